#include "VeskarUI/MenuBar/TrayPopover.h"

#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/MenuBar/MenuPopoverView.h"

#include <QKeyEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <algorithm>

TrayPopover::TrayPopover(AppModel& model, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(name);
    setWindowTitle(QStringLiteral("Veskar"));
    setAttribute(Qt::WA_TranslucentBackground);
    // The window itself holds the keyboard while no control in it does.
    setFocusPolicy(Qt::ClickFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    view_ = new MenuPopoverView(model, [this] { close(); }, this);
    layout->addWidget(view_);
    connect(view_, &MenuPopoverView::resized, this, [this] { fit(); });
    connect(view_, &MenuPopoverView::formOpened, this, [this] { takeKeyboard(); });
}

void TrayPopover::open(const QPoint& corner, const QRect& area, bool fromBottom, bool activate) {
    fromBottom_ = fromBottom;
    area_ = area;
    if (!reopening_) openedX_ = corner.x();
    wasActive_ = false;
    // Each opening starts with Return on the card's default action, until the
    // user moves the focus with Tab.
    // No control has the keyboard then: the first Tab goes to the top one (the
    // window leads the controls for Tab), and Space presses nothing.
    if (!reopening_) {
        setAttribute(Qt::WA_KeyboardFocusChange, false);
        setFocus(Qt::OtherFocusReason);
    }
    setAttribute(Qt::WA_ShowWithoutActivating, !activate);
    setWindowFlag(Qt::WindowDoesNotAcceptFocus, !activate);
    adjustSize();
    move(left(), corner.y());
    panelEdge_ = corner.y() + height();
    show();
    if (activate) {
        raise();
        activateWindow();
    }
}

void TrayPopover::takeKeyboard() {
    if (!isVisible() || !testAttribute(Qt::WA_ShowWithoutActivating)) return;
    // New window flags take a hide and a show: it is not a close.
    reopening_ = true;
    open(pos(), area_, fromBottom_, true);
    reopening_ = false;
}

void TrayPopover::fit() {
    if (!isVisible()) return;
    adjustSize();
    follow();
}

int TrayPopover::left() const {
    // A form wider than the column widens the window leftwards at the
    // screen's right edge, rather than past it.
    return std::max(area_.x(), std::min(openedX_, area_.x() + area_.width() - width()));
}

void TrayPopover::follow() {
    const QPoint to(left(), fromBottom_ ? panelEdge_ - height() : y());
    if (to != pos()) move(to);
}

void TrayPopover::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The content grew or shrank on its own (a form's plan landed, its
    // problems came): the window follows it from the panel's edge too.
    if (isVisible()) follow();
}

void TrayPopover::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Look::ink(palette(), 0.15), 1));
    p.setBrush(palette().color(QPalette::Window));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

void TrayPopover::keyPressEvent(QKeyEvent* event) {
    // Keys the content left, or that came to the window with no focus in it.
    if (view_->answerKey(event)) return;
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TrayPopover::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange) {
        // Opened for the user, it goes when the user turns to another window.
        if (isActiveWindow()) {
            wasActive_ = true;
        } else if (wasActive_ && isVisible()) {
            wasActive_ = false;
            close();
        }
    }
    QWidget::changeEvent(event);
}

void TrayPopover::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (!event->spontaneous() && !reopening_) emit closed();
}
