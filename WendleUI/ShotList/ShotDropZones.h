#pragma once
#include "WendleUI/ShotList/ShotDrop.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

class QDropEvent;
class QWidget;

namespace wendle {

// The Shots tab's one drop marker and the zones that set it. A zone takes
// plain-text drags: over it the marker names its target at the pointer;
// leaving it clears the marker only while it still names this zone's target
// (another zone may have claimed it first); a drop clears it, then lands the
// shot the text names. Text that names no shot, or a drag from another
// program, shows the marker and changes nothing: it is taken as a copy when
// offered one, else refused, never as a move.
class ShotDropZones final : public QObject {
    Q_OBJECT
public:
    using Land = std::function<void(const QUuid& shot, const ShotDropTarget& at)>;
    explicit ShotDropZones(Land land, QObject* parent = nullptr);

    const std::optional<ShotDropTarget>& dropAt() const { return dropAt_; }
    void setDropAt(std::optional<ShotDropTarget> value);
    // `target` gives the zone's own target each time it is asked (a row's is
    // `before` its shot); `vertical` for zones stacked top to bottom.
    void attach(QWidget* zone, std::function<ShotDropTarget()> target, bool vertical);
    bool shows(const ShotDropTarget& target) const { return dropAt_ && *dropAt_ == target; }
    // The drag left the zone (Qt hands a leave to the zone that took the drag last;
    // a zone told late, after another one claimed the marker, leaves it alone).
    void left(QWidget* zone);
    // Where the drag being let go began, for a stand-in of the desktop's drag
    // (which alone tells a drop where its drag began); none: the desktop tells.
    void setDragSource(QObject* source) { dragSource_ = source; }

signals:
    // The marker moved, went or came.
    void moved();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Zone {
        std::function<ShotDropTarget()> target;
        bool vertical = true;
        QPointF last;
    };
    ShotDropTarget targetAt(const Zone& zone, const QWidget* widget, QPointF at) const;
    // Accepts the drag as a move when it carries a shot of this program,
    // else as a copy when offered one, else refuses it; the shot, if any.
    std::optional<QUuid> takeAs(QDropEvent& event) const;

    Land land_;
    std::optional<ShotDropTarget> dropAt_;
    QHash<QObject*, Zone> zones_;
    QPointer<QObject> dragSource_;
};

}  // namespace wendle
