/*
 * Paints a small two-state button whose state is set from outside: a click only emits the button's
 * signal, and the look changes when setOn is called.
 */
#include "WendleUI/ShotList/MustChip.h"

#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/ShotList/ShotListWords.h"
#include "WendleUI/Small/PlanningLabel.h"
#include "WendleUI/Small/ReturnPress.h"

#include <QFontMetricsF>
#include <QPainter>

namespace wendle {

namespace {
QFont mustChipFont() { return planningFont(10.5, QFont::DemiBold); }
}  // namespace

MustChip::MustChip(QWidget* parent) : QAbstractButton(parent) {
    setText(ShotListWords::must());
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setToolTip(ShotListWords::mustOffHelp());
    ReturnPress::on(this);
}

void MustChip::setOn(bool on) {
    // The same state again costs no repaint.
    if (on == on_) return;
    on_ = on;
    setToolTip(on ? ShotListWords::mustOnHelp() : ShotListWords::mustOffHelp());
    update();
}

QSize MustChip::sizeHint() const { return shownSize(); }

QSize MustChip::shownSize() {
    const QFontMetricsF metrics(mustChipFont());
    // toSize rounds to the nearest whole number, so one is added to keep the words from being cut:
    // 43.4 becomes 43, then 44.
    return QSizeF(metrics.horizontalAdvance(ShotListWords::must()) + 12, metrics.height() + 2).toSize() + QSize(1, 1);
}

void MustChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(on_ ? 1.0 : 0.7);
    const QRectF box = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
    p.setPen(on_ ? QPen(Qt::NoPen) : QPen(Planning::edge().in(this), 0.5));
    p.setBrush(on_ ? Planning::pickFill().in(this) : QColor(Qt::transparent));
    p.drawRoundedRect(box, 4, 4);
    p.setFont(mustChipFont());
    p.setPen(on_ ? Planning::pickInk().in(this) : Planning::inkFaint().in(this));
    p.drawText(rect(), Qt::AlignCenter, text());
    if (hasFocus()) {
        // The off chip is painted at 0.7; without this the focus ring would be faded along with
        // it.
        p.setOpacity(1);
        p.setPen(QPen(Planning::systemBlue(palette()), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box, 4, 4);
    }
}

}  // namespace wendle
