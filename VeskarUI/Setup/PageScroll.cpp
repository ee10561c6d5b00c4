#include "VeskarUI/Setup/PageScroll.h"

#include <QApplication>
#include <QFocusEvent>

PageScroll::PageScroll(QWidget* parent) : QScrollArea(parent) { qApp->installEventFilter(this); }

PageScroll::~PageScroll() { qApp->removeEventFilter(this); }

// The focus moving on is seen arriving (below): the area's own scrolling to
// the whole of the widget would centre a tall list far past its box.
bool PageScroll::focusNextPrevChild(bool next) { return QWidget::focusNextPrevChild(next); }

bool PageScroll::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::FocusIn || !watched->isWidgetType()) return false;
    switch (static_cast<QFocusEvent*>(event)->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::OtherFocusReason: bringIntoSight(static_cast<QWidget*>(watched)); break;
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
