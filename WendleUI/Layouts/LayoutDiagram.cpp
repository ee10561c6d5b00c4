/*
 * Turns a layout into a list of kinds and widths and paints that list as a row of small blocks.
 * The plansOf functions make the list, blockWidths shares out the row, and paintBlock fills one
 * block from the stack of pieces miniature() names for its kind. The painting is static, so
 * LayoutChip draws the same picture into its own area without making a LayoutDiagram; the widget's
 * paintEvent merely fits the area and calls it.
 */
#include "WendleUI/Layouts/LayoutDiagram.h"

#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/Layouts/LayoutWords.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace wendle {

namespace {

// In the painter's units, whatever the diagram's size: a larger diagram gives its extra room to
// the blocks and their flexible pieces, while pads, gaps and lines stay the same.
constexpr double kDiagramPad = 7, kDiagramGap = 3, kBlockPad = 4, kDiagramSpacing = 3, kLine = 3;

// One piece of a block's miniature, top to bottom.
struct DiagramPiece {
    enum class Kind { bar, lines, pictures, spacer, callRow } kind;
    double size = 0;  // bar: its height; lines: their count; pictures: how many side by side
    double barWidth = 0;  // bar: its width, 0 for the full width
    bool flexible() const { return kind == Kind::pictures || kind == Kind::spacer || kind == Kind::callRow; }
    // A flexible piece counts 0 here and gets its height in paintBlock. Lines have a gap between
    // them but none after the last: three take 3 * 3 + 2 * 3 = 15.
    double height() const {
        if (kind == Kind::bar) return size;
        if (kind == Kind::lines) return size * kLine + (size - 1) * kDiagramSpacing;
        return 0;
    }
};

DiagramPiece bar(double h, double w = 0) { return {DiagramPiece::Kind::bar, h, w}; }
DiagramPiece lines(int n) { return {DiagramPiece::Kind::lines, double(n)}; }
DiagramPiece pictures(int n) { return {DiagramPiece::Kind::pictures, double(n)}; }
DiagramPiece spacer() { return {DiagramPiece::Kind::spacer}; }
DiagramPiece callRow() { return {DiagramPiece::Kind::callRow}; }

std::vector<DiagramPiece> miniature(SectionKind kind) {
    // There is no default label, so a compiler that checks switches over enums can point out a
    // kind that has no miniature yet. A stack with no flexible piece would leave the rest of its
    // block bare, which is why the text kinds end in a spacer.
    switch (kind) {
    case SectionKind::hero: return {pictures(2), bar(4), lines(3), bar(4), lines(2)};
    case SectionKind::references:
    case SectionKind::moodboard: return {pictures(1), pictures(1), pictures(1), pictures(1)};
    case SectionKind::logistics: return {callRow(), callRow(), callRow(), callRow(), callRow()};
    case SectionKind::cover: return {pictures(1), bar(5), lines(1)};
    case SectionKind::beats: return {bar(4, 10), pictures(1), bar(4, 10), pictures(1), bar(4, 10), pictures(1)};
    case SectionKind::cutdowns: return {pictures(4)};
    case SectionKind::brief: return {bar(5), lines(5), bar(5), lines(3), spacer()};
    case SectionKind::shots: return {pictures(3), pictures(3)};
    case SectionKind::idea:
    case SectionKind::approach:
    case SectionKind::nextSteps:
    case SectionKind::words:
    case SectionKind::hooks:
    case SectionKind::captions:
    case SectionKind::budget: return {bar(5), lines(4), spacer()};
    }
    return {};
}

struct Colours {
    QColor well, card, muted, hairline, faint;
};

void paintLines(QPainter& p, const QRectF& r, int count, const Colours& c) {
    for (int i = 0; i < count; ++i) {
        // Every second line is short, at most 30, so that the group reads as text; in a block
        // narrower than that it is as wide as the others.
        const double w = i % 2 == 0 ? r.width() : std::min(30.0, r.width());
        p.fillRect(QRectF(r.left(), r.top() + i * (kLine + kDiagramSpacing), w, kLine), c.hairline);
    }
}

void paintPicture(QPainter& p, const QRectF& r, const Colours& c) {
    // The gradient runs from corner to corner of this one tile, so tiles side by side each show
    // the full change of colour and stay distinct without an outline.
    QLinearGradient gradient(r.topLeft(), r.bottomRight());
    gradient.setColorAt(0, c.faint);
    gradient.setColorAt(1, c.hairline);
    p.fillRect(r, gradient);
}

// Works in two passes: the first adds up the fixed heights and counts the flexible pieces, the
// second draws from top to bottom with what is left shared equally among them.
void paintBlock(QPainter& p, const QRectF& block, SectionKind kind, const Colours& c) {
    p.fillRect(block, c.card);
    const QRectF inner = block.adjusted(kBlockPad, kBlockPad, -kBlockPad, -kBlockPad);
    // A block at the minimum width of 8 has nothing left between its two pads of 4 and stays a
    // plain card.
    if (inner.width() <= 0 || inner.height() <= 0) return;
    const std::vector<DiagramPiece> pieces = miniature(kind);
    // For a cover in a diagram 100 high, the inner height is 100 - 14 - 8 = 78. Two gaps (6), the
    // bar (5) and one line (3) make 14 fixed, which leaves 64 for the picture.
    double fixed = kDiagramSpacing * double(pieces.size() - 1);
    int flexible = 0;
    for (const DiagramPiece& piece : pieces) {
        fixed += piece.height();
        flexible += piece.flexible() ? 1 : 0;
    }
    // When the fixed pieces alone are too tall, the flexible ones shrink to nothing instead of
    // getting a negative height, and the clip below cuts what runs past the bottom.
    const double share = flexible ? std::max(0.0, inner.height() - fixed) / flexible : 0;
    p.save();
    p.setClipRect(inner);
    double y = inner.top();
    for (const DiagramPiece& piece : pieces) {
        const double h = piece.flexible() ? share : piece.height();
        const QRectF r(inner.left(), y, inner.width(), h);
        switch (piece.kind) {
        case DiagramPiece::Kind::bar: p.fillRect(QRectF(r.left(), r.top(), piece.barWidth ? piece.barWidth : r.width(), h), c.muted); break;
        case DiagramPiece::Kind::lines: paintLines(p, r, int(piece.size), c); break;
        case DiagramPiece::Kind::pictures: {
            const int n = int(piece.size);
            // Tiles side by side stand 2 apart: four in an inner width of 50 are (50 - 6) / 4 = 11
            // wide.
            const double w = (r.width() - 2.0 * (n - 1)) / n;
            for (int i = 0; i < n; ++i) paintPicture(p, QRectF(r.left() + i * (w + 2), r.top(), w, h), c);
            break;
        }
        case DiagramPiece::Kind::callRow:
            p.fillRect(QRectF(r.left(), r.top(), 9, h), c.well);
            // The text beside the 9-wide call box starts after one more gap, so a row narrower
            // than 12 has no room for it and its width is held at 0.
            paintLines(p, QRectF(r.left() + 9 + kDiagramSpacing, r.top(), std::max(0.0, r.width() - 9 - kDiagramSpacing), h), 2, c);
            break;
        case DiagramPiece::Kind::spacer: break;
        }
        y += h + kDiagramSpacing;
    }
    p.restore();
}

// The empty layout: an arrow pointer over "Drop anything", centred.
void paintEmpty(QPainter& p, const QRectF& area, const QColor& faint) {
    const QFont font = planningFont(10);
    const QFontMetricsF metrics(font);
    const double arrow = 14, total = arrow + 4 + metrics.height();
    const double top = area.center().y() - total / 2;
    // The pointer's outline reaches from x to 0.75 of its size to the right, so starting about
    // half of that left of the centre makes it look centred.
    const double x = area.center().x() - arrow * 0.35;
    QPainterPath path;
    path.moveTo(x, top);
    path.lineTo(x, top + arrow);
    path.lineTo(x + arrow * 0.28, top + arrow * 0.75);
    path.lineTo(x + arrow * 0.48, top + arrow * 1.0);
    path.lineTo(x + arrow * 0.6, top + arrow * 0.94);
    path.lineTo(x + arrow * 0.42, top + arrow * 0.7);
    path.lineTo(x + arrow * 0.75, top + arrow * 0.68);
    path.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(faint);
    p.drawPath(path);
    p.setFont(font);
    p.setPen(faint);
    p.drawText(QRectF(area.left(), top + arrow + 4, area.width(), metrics.height()), Qt::AlignHCenter | Qt::AlignTop,
               LayoutWords::dropAnything());
}

}  // namespace

LayoutDiagram::Plans LayoutDiagram::plansOf(LayoutKind kind) {
    Plans out;
    for (const SectionPlan& plan : Layouts::sections(kind)) out.push_back({plan.kind, plan.width});
    return out;
}

LayoutDiagram::Plans LayoutDiagram::plansOf(const SavedLayout& layout) {
    // Sorts pointers, so no section is copied and the caller's layout keeps its order. They point
    // into the layout passed in and are used up before returning.
    std::vector<const BoardSection*> sections;
    for (const BoardSection& s : layout.sections) sections.push_back(&s);
    std::stable_sort(sections.begin(), sections.end(), [](const BoardSection* a, const BoardSection* b) {
        const double ay = a->y.value_or(0), by = b->y.value_or(0);
        // Rows come before columns: places (500, 0), (0, 300) and (0, 0), given as x and y, come
        // out as (0, 0), (500, 0), (0, 300). The y values must match exactly to count as one row.
        if (ay != by) return ay < by;
        return a->x.value_or(0) < b->x.value_or(0);
    });
    Plans out;
    for (const BoardSection* s : sections) out.push_back({s->kind, s->width.value_or(500)});
    return out;
}

std::vector<double> LayoutDiagram::blockWidths(const Plans& plans, double width) {
    double total = 0;
    for (const Plan& plan : plans) total += plan.width;
    // What remains after both outer pads and the gaps between blocks. With a width of 160 and
    // sections of 500 and 1000, the room is 160 - 14 - 3 = 143, shared as about 47.7 and 95.3.
    const double room = width - 2 * kDiagramPad - kDiagramGap * double(plans.size() - 1);
    std::vector<double> out;
    // Widths that add up to 0 would mean a division by zero, so every block then gets the minimum.
    // An empty list gives an empty result.
    for (const Plan& plan : plans) out.push_back(std::max(8.0, total > 0 ? room * plan.width / total : 8.0));
    return out;
}

void LayoutDiagram::paint(QPainter& p, const QRectF& area, const Plans& plans, const QWidget* colours) {
    // Filled by position, so the order here must follow the members of Colours: well, card, muted,
    // hairline, faint.
    const Colours c{Planning::well().in(colours), Planning::surface().in(colours), Planning::inkSoft().in(colours),
                    Planning::edge().in(colours), Planning::inkFaint().in(colours)};
    // The caller's painter comes back with the pen, brush, font and clip it had, on the empty path
    // too; LayoutChip goes on to draw its title with it.
    p.save();
    p.setClipRect(area);
    p.fillRect(area, c.well);
    if (plans.empty()) {
        paintEmpty(p, area, c.faint);
        p.restore();
        return;
    }
    const std::vector<double> widths = blockWidths(plans, area.width());
    double x = area.left() + kDiagramPad;
    const double top = area.top() + kDiagramPad, height = area.height() - 2 * kDiagramPad;
    for (std::size_t i = 0; i < plans.size(); ++i) {
        paintBlock(p, QRectF(x, top, widths[i], height), plans[i].kind, c);
        x += widths[i] + kDiagramGap;
    }
    p.restore();
}

LayoutDiagram::LayoutDiagram(Plans plans, QWidget* parent) : QWidget(parent), plans_(std::move(plans)) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Rounded to the nearest whole number: 160 gives 100, and 150 gives 94 from 93.75.
int LayoutDiagram::heightForWidth(int width) const { return int(std::lround(width / kAspect)); }

QSize LayoutDiagram::sizeHint() const { return {160, heightForWidth(160)}; }

void LayoutDiagram::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The largest 1.6 rectangle the widget holds, centred.
    QRectF area = rect();
    // A widget of 300 by 100 is too wide and draws 160 by 100; one of 100 by 100 is too tall and
    // draws 100 by 62.5.
    if (area.width() / area.height() > kAspect) area.setWidth(area.height() * kAspect);
    else area.setHeight(area.width() / kAspect);
    area.moveCenter(QRectF(rect()).center());
    paint(p, area, plans_, this);
}

}  // namespace wendle
