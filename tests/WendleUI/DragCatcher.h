#pragma once
#include <QChildEvent>
#include <QDrag>
#include <QEvent>
#include <QMimeData>
#include <QObject>
#include <QPointer>

namespace PlanningFixture {

// The drags begun by a widget: what the last offered and where it began, read
// as it goes (the drag is deleted once it ends).
struct DragCatcher : QObject {
    explicit DragCatcher(QObject* from) { from->installEventFilter(this); }
    QMimeData offered;
    QPointer<QObject> source;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ChildAdded) static_cast<QChildEvent*>(event)->child()->installEventFilter(this);
        const auto* drag = event->type() == QEvent::DeferredDelete ? qobject_cast<QDrag*>(watched) : nullptr;
        if (drag && drag->mimeData()) {
            for (const QString& format : drag->mimeData()->formats()) offered.setData(format, drag->mimeData()->data(format));
            source = drag->source();
        }
        return false;
    }
};

}  // namespace PlanningFixture
