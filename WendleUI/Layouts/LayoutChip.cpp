/*
 * Paints a layout chip in three layers with one painter: the diagram, the title on a single line
 * under it, and then the border with the keyboard's mark. The size is worked out from the same
 * constants the painting uses, so a change to one has to be matched in the other. Checking a chip
 * changes its border alone; what a pick means is left to whoever listens for the click.
 */
#include "WendleUI/Layouts/LayoutChip.h"

#include "VeskarUI/Kit/FittedText.h"
#include "VeskarUI/Kit/TitleText.h"
#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QPainter>
#include <cmath>

namespace wendle {

namespace {
constexpr double kDiagramWidth = 150, kChipPad = 4, kChipSpacing = 6;
QFont chipTitleFont() { return planningFont(11.5, QFont::DemiBold); }
}  // namespace

LayoutChip::LayoutChip(const QString& title, LayoutDiagram::Plans plans, QWidget* parent)
    : QAbstractButton(parent), plans_(std::move(plans)) {
    // The title is a name: shown as written, it gives the button no Alt key.
    setText(Texts::titleText(title));
    // Being checkable, a chip flips its own state on a click, even when it was the picked one.
    // NewProjectSheet's refresh() runs on that click and sets every chip's state again.
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(title);
    setFixedSize(sizeHint());
}

QSize LayoutChip::sizeHint() const {
    // 150 / 1.6 gives a diagram 93.75 high, so the chip is 107.75 plus the title's line height,
    // rounded up, and 150 + 2 * 4 = 158 wide.
    const double height = kChipPad + kDiagramWidth / LayoutDiagram::kAspect + kChipSpacing + QFontMetricsF(chipTitleFont()).height() + kChipPad;
    return {int(kDiagramWidth + 2 * kChipPad), int(std::ceil(height))};
}

void LayoutChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF diagram(kChipPad, kChipPad, kDiagramWidth, kDiagramWidth / LayoutDiagram::kAspect);
    LayoutDiagram::paint(p, diagram, plans_, this);
    const QFont font = chipTitleFont();
    p.setFont(font);
    p.setPen(Planning::ink().in(this));
    const QRectF title(kChipPad + 2, diagram.bottom() + kChipSpacing, kDiagramWidth - 4, QFontMetricsF(font).height());
    const QString shown = Texts::readTitle(text());
    p.drawText(title, FittedText::leftInOwnDirection(shown) | Qt::AlignVCenter | Qt::TextSingleLine,
               FittedText::elidedLine(shown, font, title.width()));
    const QRectF edge = rect();
    if (isChecked()) {
        // A pen is centred on its path: 2 wide and set in by 1, it covers 0 to 2 and nothing falls
        // outside the widget. The hairline's 0.25 does the same for a width of 0.5.
        p.setPen(QPen(Planning::systemBlue(palette()), 2));
        p.drawRect(edge.adjusted(1, 1, -1, -1));
    } else {
        p.setPen(QPen(Planning::edge().in(this), 0.5));
        p.drawRect(edge.adjusted(0.25, 0.25, -0.25, -0.25));
    }
    // The keyboard's mark, inside the picked chip's border when it is on that one.
    if (hasFocus()) {
        // At 3.5 the dotted line covers 3 to 4, between the blue border and the diagram at 4; at
        // 1.5 it covers 1 to 2, clear of the hairline.
        const double inset = isChecked() ? 3.5 : 1.5;
        p.setPen(QPen(Planning::systemBlue(palette()), 1, Qt::DotLine));
        p.drawRect(edge.adjusted(inset, inset, -inset, -inset));
    }
}

}  // namespace wendle
