#include "VeskarUI/Setup/PageScroll.h"

#include <QApplication>
#include <QFocusEvent>

PageScroll::PageScroll(QWidget* parent) : QScrollArea(parent) { qApp->installEventFilter(this); }

PageScroll::~PageScroll() { qApp->removeEventFilter(this); }

// The focus moving on is seen arriving (below): the area's own scrolling to
// the whole of the widget would centre a tall list far past its box.
bool PageScroll::focusNextPrevChild(bool next) { return QWidget::focusNextPrevChild(next); }

bool PageScroll::within(QObject* watched) const {
    return watched->isWidgetType() && widget() && widget()->isAncestorOf(static_cast<QWidget*>(watched));
}

bool PageScroll::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::FocusIn:
        if (!within(watched)) break;
        switch (static_cast<QFocusEvent*>(event)->reason()) {
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::OtherFocusReason:
            keyboardLast_ = true;
            bringIntoSight(static_cast<QWidget*>(watched));
            break;
        case Qt::MouseFocusReason: keyboardLast_ = false; break;
        default: break;
        }
        break;
    case QEvent::KeyPress:
        if (within(watched)) keyboardLast_ = true;
        break;
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == window()) keyboardLast_ = false;
        break;
    case QEvent::Resize:
        // Seen before the page lays its children out anew: followed once it has.
        if (watched != widget() || !keyboardLast_) break;
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (keyboardLast_ && QApplication::focusWidget()) bringIntoSight(QApplication::focusWidget());
            },
            Qt::QueuedConnection);
        break;
    default: break;
    }
    return false;
}

void PageScroll::bringIntoSight(QWidget* control) {
    QWidget* inner = widget();
    if (!inner || !inner->isAncestorOf(control)) return;
    QRect shown = control->rect();
    for (QWidget* w = control; w != inner; w = w->parentWidget()) shown = shown.intersected(w->rect()).translated(w->pos());
    if (shown.isEmpty()) return;
    // 50 around it, as a scroll area leaves around what Tab moves to.
    ensureVisible(shown.center().x(), shown.center().y(), shown.width() / 2 + 50, shown.height() / 2 + 50);
}
