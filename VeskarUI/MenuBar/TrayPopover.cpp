#include "VeskarUI/MenuBar/TrayPopover.h"

#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/MenuBar/MenuPopoverView.h"

#include <QKeyEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>

TrayPopover::TrayPopover(AppModel& model, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(name);
    setWindowTitle(QStringLiteral("Veskar"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    view_ = new MenuPopoverView(model, [this] { close(); }, this);
    layout->addWidget(view_);
    connect(view_, &MenuPopoverView::resized, this, [this] { fit(); });
    connect(view_, &MenuPopoverView::formOpened, this, [this] { takeKeyboard(); });
}

void TrayPopover::open(const QPoint& corner, bool fromBottom, bool activate) {
    fromBottom_ = fromBottom;
    wasActive_ = false;
    // Each opening starts with Return on the card's default action, until the
    // user moves the focus with Tab.
    if (!reopening_) setAttribute(Qt::WA_KeyboardFocusChange, false);
    setAttribute(Qt::WA_ShowWithoutActivating, !activate);
    setWindowFlag(Qt::WindowDoesNotAcceptFocus, !activate);
    adjustSize();
    move(corner);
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
    open(pos(), fromBottom_, true);
    reopening_ = false;
}

void TrayPopover::fit() {
    if (!isVisible()) return;
    const QRect before = geometry();
    adjustSize();
    // The edge facing the panel stays where it is.
    if (fromBottom_ && height() != before.height()) move(before.x(), before.bottom() + 1 - height());
}

void TrayPopover::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The content grew or shrank on its own (a form's plan landed, its
    // problems came): the window follows it from the panel's edge too.
    if (fromBottom_ && isVisible() && y() + height() != panelEdge_) move(x(), panelEdge_ - height());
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
