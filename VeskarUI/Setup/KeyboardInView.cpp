/*
 * Watches focus changes across the whole application through one event filter, and scrolls the
 * area when the newly focused widget lies inside it.
 */
#include "VeskarUI/Setup/KeyboardInView.h"

#include <QApplication>
#include <QFocusEvent>
#include <QScrollArea>

KeyboardInView::KeyboardInView(QScrollArea* area) : QObject(area), area_(area) { qApp->installEventFilter(this); }

KeyboardInView::~KeyboardInView() { qApp->removeEventFilter(this); }

bool KeyboardInView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::FocusIn || !watched->isWidgetType()) return false;
    switch (static_cast<QFocusEvent*>(event)->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::OtherFocusReason: break;
    default: return false;
    }
    auto* control = static_cast<QWidget*>(watched);
    if (area_->widget() && area_->widget()->isAncestorOf(control)) area_->ensureWidgetVisible(control);
    // Returning false lets the event go on to its widget; this filter watches and never consumes
    // it.
    return false;
}
