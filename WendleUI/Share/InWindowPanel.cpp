/*
 * Floats a child widget over its host and watches events to follow the host and to notice when it
 * should go. eventFilter() serves the host, the content and the whole application: the first two
 * lead back to place(), the last finds clicks outside. Escape and such clicks only call close_;
 * hiding through giveBackFocus() and deleting are the owner's part.
 */
#include "WendleUI/Share/InWindowPanel.h"

#include "WendleUI/Colours/PlanningPalette.h"

#include <QApplication>
#include <algorithm>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

namespace wendle {

namespace {
constexpr int kPanelGap = 6;
constexpr int kPanelEdge = 8;
constexpr qreal kPanelRadius = 12;
}  // namespace

InWindowPanel::InWindowPanel(QWidget* host, QWidget* anchor, std::function<void()> close)
    : QFrame(host), host_(host), anchor_(anchor), close_(std::move(close)) {
    setObjectName(QStringLiteral("inWindowPanel"));
    // The board's own keys stand aside while the focus is in here.
    setProperty("keepsItsKeys", true);
    setFixedWidth(kWidth);
    setAttribute(Qt::WA_StyledBackground, false);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    host_->installEventFilter(this);
    // Clicks outside the panel go to other widgets, so only a filter on the application sees them.
    // Events of the host and the content therefore pass through twice, which is harmless because
    // place() gives the same result each time.
    qApp->installEventFilter(this);
}

InWindowPanel::~InWindowPanel() { qApp->removeEventFilter(this); }

void InWindowPanel::setContent(QWidget* content) {
    content_ = content;
    content->setParent(this);
    layout()->addWidget(content);
    content->installEventFilter(this);
}

void InWindowPanel::place() {
    // Brings the layout up to date first, so the height asked for below is that of the present
    // content.
    layout()->activate();
    const int wanted = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(kWidth) : layout()->totalSizeHint().height();
    // Content asking for 700 in a host 600 high gets 584. The floor of 120 keeps the panel usable
    // in a very low host.
    const int tall = std::min(wanted, std::max(120, host_->height() - 2 * kPanelEdge));
    resize(kWidth, tall);
    QPoint at(kPanelEdge, kPanelEdge);
    if (anchor_) {
        // QRect's right() and bottom() name the last pixel inside, hence the + 1 below. A button
        // at x 700, 40 wide, puts the panel at 320, so both end at 740.
        const QRect button(anchor_->mapTo(host_, QPoint(0, 0)), anchor_->size());
        at = QPoint(button.right() + 1 - kWidth, button.bottom() + 1 + kPanelGap);
    }
    // In a host 400 wide the upper bound would be -28, below the lower one, which std::clamp does
    // not allow; the inner max makes it 8.
    at.setX(std::clamp(at.x(), kPanelEdge, std::max(kPanelEdge, host_->width() - kWidth - kPanelEdge)));
    move(at);
    raise();
}

void InWindowPanel::open() {
    place();
    show();
    raise();
    // The first control of the content that takes the keyboard.
    for (QWidget* child : findChildren<QWidget*>()) {
        if ((child->focusPolicy() & Qt::TabFocus) && child->isVisibleTo(this) && child->isEnabled()) {
            child->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    // With no control to take it, the panel holds the focus itself, so Escape still reaches
    // keyPressEvent().
    setFocus(Qt::OtherFocusReason);
}

void InWindowPanel::giveBackFocus() {
    // Asked before hide(), which moves the focus away. If the user has already gone elsewhere, the
    // focus is left there.
    const bool hadFocus = isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == this;
    hide();
    if (hadFocus && anchor_) anchor_->setFocus(Qt::OtherFocusReason);
}

bool InWindowPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == host_ && event->type() == QEvent::Resize) {
        if (isVisible()) place();
        return false;
    }
    // The filter runs before the content has handled the request, so placing waits for the next
    // turn of the event loop.
    if (watched == content_ && event->type() == QEvent::LayoutRequest) {
        // What the content shows changed: the panel takes its new height.
        if (isVisible()) QTimer::singleShot(0, this, &InWindowPanel::place);
        return false;
    }
    if (!isVisible() || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    const bool inside = widget == this || isAncestorOf(widget);
    // Accepting a ShortcutOverride makes Qt deliver the key as an ordinary press instead of firing
    // a shortcut.
    if (event->type() == QEvent::ShortcutOverride && inside &&
        (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape || qobject_cast<QLineEdit*>(widget))) {
        // Escape is the panel's while the focus is in it, and a field's keys
        // (copy, select all, undo) the field's: not the board's shortcuts.
        event->accept();
        return true;
    }
    // Presses in other windows, such as a menu or a dialog, do not count as outside.
    if (event->type() == QEvent::MouseButtonPress && widget->window() == window()) {
        // By where the press is: it also reaches the parents of a widget that lets it go.
        const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        const bool onPanel = QRect(mapToGlobal(QPoint(0, 0)), size()).contains(at);
        // The anchor toggles the panel itself: closing on its press would let the click that
        // follows open it again.
        const bool onAnchor = anchor_ && anchor_->isVisible() && QRect(anchor_->mapToGlobal(QPoint(0, 0)), anchor_->size()).contains(at);
        if (!onPanel && !onAnchor)
            QTimer::singleShot(0, this, [this] {
                // Deferred because the owner may delete the panel in close_, which must not happen
                // inside its own filter. Calls still waiting are dropped with the panel.
                if (close_) close_();
            });
    }
    return false;
}

// Keys that a focused child does not use climb to here, so Escape works from the content too.
void InWindowPanel::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        if (close_) close_();
        return;
    }
    QFrame::keyPressEvent(event);
}

void InWindowPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kPanelRadius, kPanelRadius);
    p.fillPath(shape, Planning::surface().in(this));
    p.setPen(QPen(Planning::edge().in(this), 1));
    p.drawPath(shape);
}

}  // namespace wendle
