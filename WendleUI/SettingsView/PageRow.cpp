/*
 * Makes a whole row act as one button: the pieces the caller adds let the mouse through, so a
 * press on them lands on the row. The chevron goes into the layout first and each later piece just
 * before it, which keeps it at the end. paintEvent() draws only the fill and the focus frame; the
 * child labels paint themselves on top.
 */
#include "WendleUI/SettingsView/PageRow.h"

#include "VeskarUI/Kit/Look.h"
#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/Small/KeyboardFocus.h"
#include "WendleUI/Small/ReturnPress.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace wendle {

PageRow::PageRow(const QString& name, int spacing, QWidget* parent) : QAbstractButton(parent) {
    setAccessibleName(name);
    setFocusPolicy(Qt::StrongFocus);
    ReturnPress::on(this);
    setCursor(Qt::PointingHandCursor);
    hoverToo();
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(2, 6, 2, 6);
    row_->setSpacing(spacing);
    auto* chevron = new QLabel(this);
    chevron->setObjectName(QStringLiteral("chevron"));
    chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    chevron_ = chevron;
    tintChevron();
    row_->addWidget(chevron_);
}

void PageRow::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && chevron_) tintChevron();
    // A style taken off takes its hover events with it.
    if (event->type() == QEvent::StyleChange) hoverToo();
}

// The pointer coming and going draws the row again, in its hover look and out
// of it, whatever the style gives buttons.
void PageRow::hoverToo() { setAttribute(Qt::WA_Hover); }

void PageRow::focusInEvent(QFocusEvent* event) {
    // Kept for paintEvent(). The earlier value goes in along with the reason the focus came.
    byKeyboard_ = focusByKeyboard(event->reason(), byKeyboard_);
    QAbstractButton::focusInEvent(event);
}

void PageRow::tintChevron() {
    static_cast<QLabel*>(chevron_)->setPixmap(
        Look::tinted(QStringLiteral("chevron.right"), Planning::inkFaint().in(this), 11, devicePixelRatioF()));
}

void PageRow::add(QWidget* piece, int stretch) {
    piece->setParent(this);
    piece->setAttribute(Qt::WA_TransparentForMouseEvents);
    row_->insertWidget(row_->indexOf(chevron_), piece, stretch);
}

void PageRow::addStretch(int minimum) {
    row_->insertSpacing(row_->indexOf(chevron_), minimum);
    // The index is looked up again because the spacer has moved the chevron: with one piece before
    // it, the spacer goes in at 1 and the stretch at 2.
    row_->insertStretch(row_->indexOf(chevron_), 1);
}

QSize PageRow::sizeHint() const { return row_->sizeHint(); }

void PageRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (isDown() || underMouse()) p.fillRect(rect(), Planning::well().in(this));
    if (hasFocus() && byKeyboard_) {
        p.setPen(QPen(Planning::systemBlue(palette()), 2));
        // Pulled in by half the 2-wide pen, so the whole frame stays inside the row.
        p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}

}  // namespace wendle
