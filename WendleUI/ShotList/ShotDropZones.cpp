#include "WendleUI/ShotList/ShotDropZones.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

namespace wendle {

ShotDropZones::ShotDropZones(Land land, QObject* parent) : QObject(parent), land_(std::move(land)) {}

void ShotDropZones::setDropAt(std::optional<ShotDropTarget> value) {
    if (value == dropAt_) return;
    dropAt_ = std::move(value);
    emit moved();
}

void ShotDropZones::attach(QWidget* zone, std::function<ShotDropTarget()> target, bool vertical) {
    zone->setAcceptDrops(true);
    zones_.insert(zone, Zone{std::move(target), vertical, {}});
    zone->installEventFilter(this);
    connect(zone, &QObject::destroyed, this, [this](QObject* gone) { zones_.remove(gone); });
}

ShotDropTarget ShotDropZones::targetAt(const Zone& zone, const QWidget* widget, QPointF at) const {
    return ShotDrop::effective(zone.target(), at, QSizeF(widget->size()), zone.vertical);
}

void ShotDropZones::left(QWidget* zone) {
    const auto found = zones_.find(zone);
    if (found == zones_.end()) return;
    // Another zone may have claimed the marker already: it keeps it.
    if (dropAt_ && *dropAt_ == targetAt(*found, zone, found->last)) setDropAt(std::nullopt);
}

bool ShotDropZones::eventFilter(QObject* watched, QEvent* event) {
    const auto found = zones_.find(watched);
    if (found == zones_.end()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (!drag->mimeData()->hasText()) return false;
        found->last = drag->position();
        setDropAt(targetAt(*found, widget, drag->position()));
        drag->setDropAction(Qt::MoveAction);
        drag->accept();
        return true;
    }
    case QEvent::DragLeave:
        left(widget);
        return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const ShotDropTarget at = targetAt(*found, widget, drop->position());
        setDropAt(std::nullopt);
        if (!drop->mimeData()->hasText()) return false;
        drop->setDropAction(Qt::MoveAction);
        drop->accept();
        // Anything but a shot's payload changes nothing.
        if (const auto shot = ShotDrop::parse(drop->mimeData()->text())) land_(*shot, at);
        return true;
    }
    default: return false;
    }
}

}  // namespace wendle
