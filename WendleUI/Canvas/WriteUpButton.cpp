/*
 * A small focusable text button with an icon, drawn by hand inside a canvas item. Its owner places
 * it by its right edge and caption middle; mouse and keyboard both end in press(), which runs the
 * callback given at construction. The static helpers let the canvas find a button and see whether
 * a press belongs to it.
 */
#include "WendleUI/Canvas/WriteUpButton.h"

#include "VeskarUI/Kit/Look.h"
#include "WendleUI/Small/PlanningLabel.h"
#include "WendleUI/WriteUp/WriteUpWords.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QWidget>

namespace wendle {

namespace {

constexpr double kWriteUpIcon = 11, kWriteUpIconGap = 4, kWriteUpPad = 3, kWriteUpHeight = 18;

QFont writeUpButtonFont() { return planningFont(10.5, QFont::DemiBold); }

}  // namespace

WriteUpButton::WriteUpButton(std::function<void()> press, QGraphicsItem* parent)
    : QGraphicsObject(parent), press_(std::move(press)) {
    setToolTip(Look::plainTip(WriteUpWords::writeItUpHelp()));
    setCursor(Qt::PointingHandCursor);
    setAcceptedMouseButtons(Qt::LeftButton);
    setFlag(QGraphicsItem::ItemIsFocusable);
}

// The left edge follows from the measured words, so it shifts with the translation. With a middle
// of 20, the 18-high button starts at 11. Moving repaints by itself; only a change of the dark
// flag needs update().
void WriteUpButton::place(double right, double middle, bool dark) {
    const QPointF at(right - width(), middle - kWriteUpHeight / 2);
    if (pos() != at) setPos(at);
    if (dark_ == dark) return;
    dark_ = dark;
    update();
}

WriteUpButton* WriteUpButton::within(const QGraphicsItem* holder) {
    if (!holder) return nullptr;
    // Only direct children are searched, and the first button found wins.
    for (QGraphicsItem* child : holder->childItems())
        if (auto* found = dynamic_cast<WriteUpButton*>(child)) return found;
    return nullptr;
}

// Expects the items topmost first, as a scene lists them by default. A button lying under another
// item does not count.
bool WriteUpButton::takesPress(const QList<QGraphicsItem*>& items) {
    return !items.isEmpty() && items.front()->isVisible() && dynamic_cast<WriteUpButton*>(items.front());
}

void WriteUpButton::press() {
    if (press_) press_();
}

double WriteUpButton::width() const {
    return kWriteUpPad + kWriteUpIcon + kWriteUpIconGap +
           QFontMetricsF(writeUpButtonFont()).horizontalAdvance(WriteUpWords::writeItUp()) + kWriteUpPad;
}

QColor WriteUpButton::blue() const { return dark_ ? QColor(0x0A, 0x84, 0xFF) : QColor(0x00, 0x7A, 0xFF); }

QRectF WriteUpButton::boundingRect() const { return QRectF(0, 0, width(), kWriteUpHeight); }

void WriteUpButton::paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget* widget) {
    p->setRenderHint(QPainter::Antialiasing);
    if (hasFocus()) {
        p->setPen(QPen(blue(), 1.5));
        p->setBrush(Qt::NoBrush);
        // The inset is half the pen's width, which keeps the ring's stroke inside boundingRect.
        p->drawRoundedRect(boundingRect().adjusted(0.75, 0.75, -0.75, -0.75), 4, 4);
    }
    // There may be no widget, as when the scene is rendered to an image; the symbol is then made
    // at scale 1.
    const qreal scale = widget ? widget->devicePixelRatioF() : 1.0;
    const QRectF icon(kWriteUpPad, (kWriteUpHeight - kWriteUpIcon) / 2, kWriteUpIcon, kWriteUpIcon);
    const QPixmap symbol = Look::tinted(QStringLiteral("text.redaction"), blue(), int(kWriteUpIcon), scale);
    // The source is the whole pixmap in its own pixels, so the icon fills 11 points at any screen
    // scale.
    p->drawPixmap(icon, symbol, QRectF(QPointF(0, 0), QSizeF(symbol.size())));
    p->setPen(blue());
    p->setFont(writeUpButtonFont());
    p->drawText(QRectF(icon.right() + kWriteUpIconGap, 0, width(), kWriteUpHeight), Qt::AlignLeft | Qt::AlignVCenter,
                WriteUpWords::writeItUp());
}

// Accepting makes this item the mouse grabber; without it the release would not arrive here.
void WriteUpButton::mousePressEvent(QGraphicsSceneMouseEvent* event) { event->accept(); }

void WriteUpButton::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
    event->accept();
    // Letting go outside the button cancels the click.
    if (boundingRect().contains(event->pos())) press();
}

void WriteUpButton::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key != Qt::Key_Space && key != Qt::Key_Return && key != Qt::Key_Enter) {
        QGraphicsObject::keyPressEvent(event);
        return;
    }
    event->accept();
    // A held key is still consumed, but its repeats do not start the action again.
    if (!event->isAutoRepeat()) press();
}

void WriteUpButton::focusInEvent(QFocusEvent* event) {
    QGraphicsObject::focusInEvent(event);
    update();
}

void WriteUpButton::focusOutEvent(QFocusEvent* event) {
    QGraphicsObject::focusOutEvent(event);
    update();
}

}  // namespace wendle
