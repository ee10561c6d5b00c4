/*
 * Filters the events of every attached zone and keeps one marker for all of them. Drag moves set
 * the marker, moved() tells listeners to paint it anew, and a drop clears it before the shot is
 * handed to land_. Each zone remembers the last pointer position, which is needed to tell whose
 * marker it is when the drag leaves.
 */
#include "WendleUI/ShotList/ShotDropZones.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

namespace wendle {

ShotDropZones::ShotDropZones(Land land, QObject* parent) : QObject(parent), land_(std::move(land)) {}

void ShotDropZones::setDropAt(std::optional<ShotDropTarget> value) {
    // Drag moves arrive in a stream, and most name the same target, so only a real change is
    // signalled.
    if (value == dropAt_) return;
    dropAt_ = std::move(value);
    emit moved();
}

void ShotDropZones::attach(QWidget* zone, std::function<ShotDropTarget()> target, bool vertical) {
    zone->setAcceptDrops(true);
    zones_.insert(zone, Zone{std::move(target), vertical, {}});
    zone->installEventFilter(this);
    // By the time of this signal the widget part is already destroyed, so the pointer serves as a
    // key only.
    connect(zone, &QObject::destroyed, this, [this](QObject* gone) { zones_.remove(gone); });
}

ShotDropTarget ShotDropZones::targetAt(const Zone& zone, const QWidget* widget, QPointF at) const {
    return ShotDrop::effective(zone.target(), at, QSizeF(widget->size()), zone.vertical);
}

std::optional<QUuid> ShotDropZones::takeAs(QDropEvent& event) const {
    // Only a shot dragged by its handle in this program moves. Told of a
    // move, another program (or a text of this one whose words were dragged)
    // would remove what the user let go here, which changes nothing.
    const bool ours = event.source() || dragSource_;
    const std::optional<QUuid> shot = ours ? ShotDrop::parse(event.mimeData()->text()) : std::nullopt;
    if (shot) {
        event.setDropAction(Qt::MoveAction);
        event.accept();
    } else if (event.possibleActions() & Qt::CopyAction) {
        event.setDropAction(Qt::CopyAction);
        event.accept();
    } else {
        event.ignore();
    }
    return shot;
}

void ShotDropZones::left(QWidget* zone) {
    // A leave event carries no position, so the zone's target is worked out again from the last
    // one stored.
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
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (!drag->mimeData()->hasText()) return false;
        found->last = drag->position();
        setDropAt(targetAt(*found, widget, drag->position()));
        // Only the answer to the drag matters here; the shot itself is used on the drop.
        takeAs(*drag);
        return true;
    }
    case QEvent::DragLeave:
        left(widget);
        return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        // Taken by value before the marker goes and before land_ runs, as landing may rearrange
        // the scenes that targets are read from.
        const ShotDropTarget at = targetAt(*found, widget, drop->position());
        // Cleared ahead of the text test, so the marker goes whatever was dropped.
        setDropAt(std::nullopt);
        if (!drop->mimeData()->hasText()) return false;
        if (const std::optional<QUuid> shot = takeAs(*drop)) land_(*shot, at);
        return true;
    }
    default: return false;
    }
}

}  // namespace wendle
