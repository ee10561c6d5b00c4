/*
 * Draws what a section shows under its title strip and supplies the words that go with it. Both
 * paint() and words() choose by the section's kind: paint() draws the empty slots of a picture
 * section and leaves boxes, text panels, the budget and the call sheet to their own items, while
 * words() answers for those kinds too. The slot label drawn in a mosaic and the one words()
 * returns both come from emptySlot(), so they agree. Nothing is kept between calls; each answer is
 * worked out from the section passed in.
 */
#include "WendleUI/Canvas/SectionBody.h"

#include "WendleCore/Layout/SectionTiles.h"
#include "WendleUI/Canvas/SectionPlaces.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QPainter>

namespace wendle::SectionBody {

namespace {

bool isBoxes(SectionKind kind) {
    return kind == SectionKind::hero || kind == SectionKind::cover || kind == SectionKind::brief;
}

void paintMosaic(QPainter& p, const BoardSection& section, QSizeF content, const CanvasLook& look, bool readOnly,
                 bool dropOn) {
    // The pictures themselves are tiles of their own over these frames.
    const std::vector<QRectF> frames = SectionTiles::frames(section, content);
    // Pictures take the frames in order, so the empty slots are those left over: with 3 pictures
    // and 5 frames, slots 3 and 4 are drawn. With as many pictures as frames, or more, the loop
    // does not run.
    for (std::size_t i = section.items.size(); i < frames.size(); ++i) {
        const QRectF frame = frames[i];
        if (readOnly) continue;
        QColor fill = look.raised();
        fill.setAlphaF(0.4f);
        p.setBrush(fill);
        // Blue while files or pictures dragged over the section would land in it.
        QPen dashed(dropOn ? CanvasLook::pick() : look.hairline(), 1.5);
        // Qt counts dashes in pen widths, so dividing by the width of 1.5 gives dashes of 5 points
        // and gaps of 4.
        dashed.setDashPattern({5 / 1.5, 4 / 1.5});
        p.setPen(dashed);
        // Drawn in by half the pen's width, which keeps the whole stroke inside the slot.
        p.drawRect(frame.adjusted(0.75, 0.75, -0.75, -0.75));
        if (i == 0) {  // no picture yet: the first slot says what goes here
            p.setPen(look.dimInk());
            p.setFont(planningFont(12));
            p.drawText(frame.adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap, emptySlot(section.kind));
        }
    }
}

// The frame and plain summary of a kind whose own body comes later.
void paintSummary(QPainter& p, const BoardSection& section, QSizeF content, const CanvasLook& look, const QString& words) {
    const QRectF panel(QPointF(0, 0), content);
    p.setPen(QPen(look.hairline(), 0.5));
    p.setBrush(Qt::transparent);
    p.drawRect(panel.adjusted(0.25, 0.25, -0.25, -0.25));
    const QRectF inside = panel.adjusted(14, 14, -14, -14);
    p.setPen(look.dimInk());
    p.setFont(planningFont(11, QFont::DemiBold));
    p.drawText(inside, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, section.title.toUpper());
    const QRectF body = inside.adjusted(0, 22, 0, 0);
    p.setFont(planningFont(14));
    p.setPen(look.ink());
    p.drawText(body, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, words);
}

}  // namespace

QString placeholder(SectionKind kind) {
    switch (kind) {
    case SectionKind::idea: return QStringLiteral("Two or three lines that sell it. What will people feel?");
    case SectionKind::approach: return QStringLiteral("Camera, light, edit. Keep it short.");
    case SectionKind::nextSteps: return QStringLiteral("Dates, budget, sign-off.");
    case SectionKind::words: return QStringLiteral("A few words for the feel: raw, warm, quiet…");
    case SectionKind::beats: return QStringLiteral("Beat 1. What happens, in a line.\nBeat 2.\nBeat 3.");
    case SectionKind::hooks: return QStringLiteral("The first second that stops the scroll. One per line.");
    case SectionKind::captions: return QStringLiteral("One per cut-down, so the client can approve them.");
    default: return {};
    }
}

// Every kind but the moodboard gets the second label, so ask only for picture kinds, as both
// callers here do.
QString emptySlot(SectionKind kind) {
    return kind == SectionKind::moodboard ? QStringLiteral("Drop photos here")
                                          : QStringLiteral("Frames from your hero video land here");
}

QString summary(const BoardSection& section) {
    switch (section.kind) {
    case SectionKind::logistics: {
        QStringList lines;
        // Blank entries are skipped, and the lines keep the order of the section's own text
        // entries.
        for (const auto& [key, text] : section.text)
            if (!text.trimmed().isEmpty()) lines << text.trimmed();
        return lines.isEmpty() ? QStringLiteral("Shoot days, location, talent, kit and tone.") : lines.join(QLatin1Char('\n'));
    }
    case SectionKind::budget: {
        // A section without a budget counts as having no lines and reads "0 lines".
        const std::size_t lines = section.budget ? section.budget->lines.size() : 0;
        return lines == 1 ? QStringLiteral("1 line") : QStringLiteral("%1 lines").arg(lines);
    }
    default: return {};
    }
}

// The order of the checks decides. Logistics and budget always have a summary, so a "body" text in
// them is never reached; other kinds fall through to their writing, then to the prompt.
QString words(const BoardSection& section, bool readOnly) {
    if (isBoxes(section.kind)) return {};
    if (isMosaic(section.kind)) return section.items.empty() && !readOnly ? emptySlot(section.kind) : QString();
    if (const QString own = summary(section); !own.isEmpty()) return own;
    const auto body = section.text.find(QStringLiteral("body"));
    // Trimming only tests for blank writing; the text is returned with its spaces and line breaks
    // as written.
    if (body != section.text.end() && !body->second.trimmed().isEmpty()) return body->second;
    return readOnly ? QString() : placeholder(section.kind);
}

// The origin must already be at the body's top left corner, below the strip, as SectionItem::paint
// sets it.
void paint(QPainter& p, const BoardSection& section, QSizeF content, const CanvasLook& look, bool readOnly, bool dropOn) {
    // Boxes and text panels are items of their own over the section, which take typing.
    // So is the budget block (BudgetItem), with its rows and money fields.
    if (isBoxes(section.kind) || SectionPlaces::isTextPanel(section.kind) || section.kind == SectionKind::budget ||
        content.isEmpty())
        return;
    if (section.kind == SectionKind::logistics) return;  // the call sheet is an item of its own
    // Clip, pen, brush and font all change below, and the caller goes on drawing with the same
    // painter, so they are put back at the end.
    p.save();
    p.setClipRect(QRectF(QPointF(0, 0), content));
    if (isMosaic(section.kind)) {
        paintMosaic(p, section, content, look, readOnly, dropOn);
    } else if (const QString own = summary(section); !own.isEmpty()) {
        paintSummary(p, section, content, look, own);
    }
    p.restore();
}

}  // namespace wendle::SectionBody
