/*
 * Works out where the parts of a shot tile lie and paints them from values gathered beforehand.
 * The rectangles hang on one another: the description takes the foot of the tile, the picture what
 * is left above it, and the buttons line up leftwards from the picture's right edge. paintBody
 * draws what lies inside the tile, while the picked outline and the focus ring are separate calls.
 * Places are measured from the tile's top-left corner, so the painter must be moved there first.
 * Fonts, words and badge text must be set before painting, which neither cuts nor formats them.
 */
#include "WendleUI/ShotGrid/ShotTileLook.h"

#include "WendleUI/ShotGrid/FrameButtonStyle.h"
#include "WendleUI/ShotGrid/ShotGridTones.h"
#include "WendleUI/ShotGrid/ShotGridWords.h"
#include "WendleUI/ShotGrid/ShotImageChange.h"
#include "WendleUI/ShotGrid/ShotPicture.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>
#include <QTextLayout>
#include <algorithm>

namespace wendle {

namespace {
constexpr double kTileBadgePad = 6;
}  // namespace

bool ShotTileShown::sameShot(const Shot& a, const Shot& b) {
    // Two absent frames are equal and one absent frame is a difference; only when both exist are
    // their values read.
    const auto sameFrame = [](const std::optional<MediaItem>& x, const std::optional<MediaItem>& y) {
        if (!x || !y) return !x && !y;
        return x->id == y->id && x->file == y->file && x->aspect == y->aspect && x->edits == y->edits;
    };
    return a.id == b.id && a.number == b.number && a.summary == b.summary && a.framing == b.framing &&
           a.angle == b.angle && a.movement == b.movement && a.lens == b.lens && a.fps == b.fps &&
           a.length == b.length && a.audio == b.audio && a.talent == b.talent && a.mustHave == b.mustHave &&
           a.done == b.done && a.setup == b.setup && sameFrame(a.frame, b.frame);
}

QFont ShotTileLook::badgeFontNow() {
    QFont font = planningFont(10, QFont::DemiBold);
    font.setStyleHint(QFont::Monospace);
    return font;
}

QFont ShotTileLook::textFontNow() { return planningFont(12.5); }

QFont ShotTileLook::dropFontNow() { return planningFont(11); }

// Lays the text out in lines of `width` and joins what the first two hold. Text that fits comes
// back unchanged. paintDescription wraps the result again inside textArea, so the cut holds on
// screen only when `width` is that area's width and `font` the one drawn with.
QString ShotTileLook::cut(const QString& text, const QFont& font, double width) {
    const QFontMetricsF metrics(font);
    QTextLayout layout(text, font);
    // A word longer than the line breaks inside it, as the drawing's wrap does.
    QTextOption wrap;
    wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(wrap);
    layout.beginLayout();
    QString shown;
    for (int line = 0; line < 2; ++line) {
        QTextLine row = layout.createLine();
        if (!row.isValid()) break;
        // The line has no extent until it gets its width, so this must come before its start and
        // length are read.
        row.setLineWidth(width);
        const QString part = text.mid(row.textStart(), row.textLength());
        const bool more = row.textStart() + row.textLength() < text.size();
        if (line == 1 && more) {
            // The elision takes everything from the second line's start, not just that line's
            // part: only then is the text too wide and gets its ellipsis. Line breaks and runs of
            // spaces become single spaces first, so the rest is measured as one line.
            shown += metrics.elidedText(text.mid(row.textStart()).simplified(), Qt::ElideRight, width);
            break;
        }
        shown += part;
    }
    layout.endLayout();
    return shown;
}

// "7" gives "07", "007" also "07", "123" stays "123" and "-5" stays "-5", as the sign counts
// towards the two places. "12a" and an empty number give "00".
QString ShotTileLook::badge(const QString& number) {
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    if (!whole.match(number).hasMatch()) return QStringLiteral("00");
    bool ok = false;
    const qlonglong value = number.toLongLong(&ok);
    // Digits alone can still be too many for 64 bits; such a number falls back to 00 as well.
    if (!ok) return QStringLiteral("00");
    return QString::asprintf("%02lld", value);
}

// A tile 200 by 150 gives a strip from 112 to 150, or from 80 while typing. A tile lower than the
// strip gives it its whole height, so the top never goes negative and the picture shrinks to
// nothing.
QRectF ShotTileLook::descriptionArea(const ShotTileShown& shown) {
    const double h = shown.typing ? kDescriptionTyping : kDescription;
    return QRectF(0, std::max(0.0, shown.size.height() - h), shown.size.width(), std::min(h, shown.size.height()));
}

QRectF ShotTileLook::pictureArea(const ShotTileShown& shown) {
    return QRectF(0, 0, shown.size.width(), descriptionArea(shown).top());
}

// For a 200 by 150 tile at rest this is 189 by 32, starting at (8, 116).
QRectF ShotTileLook::textArea(const ShotTileShown& shown) { return descriptionArea(shown).adjusted(3 + 5, 4, -3, -2); }

QRectF ShotTileLook::badgeRect(const QString& text, const QFont& font) {
    const QFontMetricsF metrics(font);
    return QRectF(kTileBadgePad, kTileBadgePad, metrics.horizontalAdvance(text) + 12, metrics.height() + 4);
}

// The rightmost button, 6 in from the picture's top and right edges. The other two are placed from
// it, so moving it moves them, and its null rectangle makes theirs null too.
QRectF ShotTileLook::removeRect(const ShotTileShown& shown, bool controls) {
    if (!controls) return {};
    const QRectF area = pictureArea(shown);
    return QRectF(area.right() - 6 - FrameButtonStyle::kWidth, area.top() + 6, FrameButtonStyle::kWidth,
                  FrameButtonStyle::kHeight);
}

QRectF ShotTileLook::cropRect(const ShotTileShown& shown, bool controls) {
    const QRectF remove = removeRect(shown, controls);
    if (remove.isNull()) return {};
    return remove.translated(-(FrameButtonStyle::kWidth + 4), 0);
}

QRectF ShotTileLook::changeRect(const ShotTileShown& shown, bool controls) {
    const QRectF crop = cropRect(shown, controls);
    if (crop.isNull()) return {};
    // Taken at x 0 first, because the button's width must be known before it can be set to the
    // left of the crop button with a gap of 4.
    const QRectF change = ShotImageChange::rect(QPointF(0, crop.top()));
    return change.translated(crop.left() - 4 - change.width(), 0);
}

QString ShotTileLook::describedAs(const ShotTileShown& shown) {
    return shown.shot.summary.isEmpty() ? ShotGridWords::describeShot() : shown.shot.summary;
}

// The edge comes last, or the fills of the picture and the surface would cover it. Its half-point
// line is drawn 0.25 inside the tile, so none of it falls outside.
void ShotTileLook::paintBody(QPainter& p) const {
    const bool look = shown.dark;
    const QRectF tile(QPointF(0, 0), shown.size);
    p.fillRect(tile, shotGridTone(Planning::surface(), look));
    paintPicture(p);
    paintDescription(p);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(shotGridTone(Planning::edge(), look), 0.5));
    p.drawRect(tile.adjusted(0.25, 0.25, -0.25, -0.25));
}

void ShotTileLook::paintPicked(QPainter& p, const ShotTileShown& shown) {
    if (!shown.picked || shown.readOnly) return;
    // 2.5 points wide, from 1.5 outside the edge to 1 inside it.
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(shotGridBlue(), 2.5));
    p.drawRect(QRectF(QPointF(0, 0), shown.size).adjusted(-0.25, -0.25, 0.25, 0.25));
}

void ShotTileLook::paintFocus(QPainter& p, const ShotTileShown& shown) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(shotGridBlue(), 2, Qt::DashLine));
    // Drawn 4 inside with a 2-point pen, the ring covers 3 to 5 from the edge and stays clear of
    // the picked outline, which ends at 1.
    p.drawRoundedRect(QRectF(QPointF(0, 0), shown.size).adjusted(4, 4, -4, -4), 3, 3);
    p.restore();
}

void ShotTileLook::paintPicture(QPainter& p) const {
    const bool look = shown.dark;
    const QRectF area = pictureArea(shown);
    p.save();
    p.setClipRect(area);
    p.fillRect(area, dropOn && !shown.readOnly ? shotGridTone(Planning::pickFill(), look)
                                               : shotGridTone(Planning::well(), look));
    // The image may be drawn only together with the shot's frame, which is dereferenced here. A
    // frame whose image is null but not marked lost matches neither branch and leaves the bare
    // well, as does a read-only tile without a picture.
    if (!frame.isNull() && shown.shot.frame) {
        ShotPicture::paint(p, area, frame, *shown.shot.frame);
    } else if (!shown.readOnly && (!shown.shot.frame || frameLost)) {
        // No frame, or one whose file cannot be read: the well invites a drop.
        // A picture with a plus, and the words, in the faint ink.
        const QColor faint = shotGridTone(Planning::inkFaint(), look);
        const QPointF mid = area.center();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(faint, 1.2));
        p.setBrush(Qt::NoBrush);
        const QRectF symbol(mid.x() - 10, mid.y() - 20, 18, 14);
        p.drawRoundedRect(symbol, 2, 2);
        p.drawLine(QPointF(symbol.left() + 3, symbol.bottom() - 3), QPointF(symbol.center().x(), symbol.center().y()));
        p.drawLine(QPointF(symbol.right() + 4, symbol.top() - 4), QPointF(symbol.right() + 4, symbol.top() + 2));
        p.drawLine(QPointF(symbol.right() + 1, symbol.top() - 1), QPointF(symbol.right() + 7, symbol.top() - 1));
        p.setFont(dropFont);
        p.drawText(QRectF(area.left(), mid.y() - 2, area.width(), 18), Qt::AlignHCenter | Qt::AlignTop,
                   ShotGridWords::dropAFrame());
    }
    // The number badge.
    FrameButtonStyle::paintDarkLabel(p, badgeRect(badgeText, badgeFont), badgeText, badgeFont,
                                     QColor(0, 0, 0, 128));
    p.setRenderHint(QPainter::Antialiasing);
    if (controls) paintControls(p);
    if (!shown.readOnly && (dropOn || shown.frameFocus)) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(shotGridBlue(), 2));
        // The 2-point line is moved in by 1, so the clip to the picture area cuts nothing off it.
        // It comes after the picture and buttons and stays visible over them.
        p.drawRect(area.adjusted(1, 1, -1, -1));
    }
    p.restore();
}

// The buttons are painted with empty text and their signs drawn by hand on top, each around its
// button's centre, so they follow when the rectangles move.
void ShotTileLook::paintControls(QPainter& p) const {
    ShotImageChange::paint(p, changeRect(shown, controls));
    const QRectF crop = cropRect(shown, controls);
    const QRectF remove = removeRect(shown, controls);
    FrameButtonStyle::paint(p, crop, QString(), false);
    FrameButtonStyle::paint(p, remove, QString(), false);
    p.save();
    p.setPen(QPen(Qt::white, 1.4));
    // The crop marks: two corners crossing.
    const QPointF c = crop.center();
    p.drawPolyline(QPolygonF({c + QPointF(-3, -6), c + QPointF(-3, 3), c + QPointF(6, 3)}));
    p.drawPolyline(QPolygonF({c + QPointF(-6, -3), c + QPointF(3, -3), c + QPointF(3, 6)}));
    const QPointF x = remove.center();
    p.drawLine(x + QPointF(-4, -4), x + QPointF(4, 4));
    p.drawLine(x + QPointF(-4, 4), x + QPointF(4, -4));
    p.restore();
}

void ShotTileLook::paintDescription(QPainter& p) const {
    const QRectF area = descriptionArea(shown);
    // The words are left out here, or they would show twice, once under the editor. A read-only
    // tile ignores typing and draws its words.
    if (shown.typing && !shown.readOnly) {
        // The editor stands over it; the edge shows where the typing goes.
        p.save();
        p.setPen(QPen(shotGridBlue(), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(area.adjusted(1, 1, -1, -1));
        p.restore();
        return;
    }
    const bool empty = shown.shot.summary.isEmpty();
    if (empty && shown.readOnly) return;
    p.save();
    p.setClipRect(area);
    p.setFont(textFont);
    // The ink goes by the summary, not by `words`, since `words` may hold the invitation to
    // describe the shot, which belongs in the faint ink.
    p.setPen(empty ? shotGridTone(Planning::inkFaint(), shown.dark) : shotGridTone(Planning::ink(), shown.dark));
    p.drawText(textArea(shown), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, words);
    p.restore();
}

}  // namespace wendle
