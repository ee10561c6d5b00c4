#pragma once
#include "WendleUI/ShotList/ShotDrop.h"

#include <QHash>
#include <QObject>
#include <functional>
#include <optional>

class QWidget;

namespace wendle {

// The Shots tab's one drop marker and the zones that set it. A zone takes
// plain-text drags: over it the marker names its target at the pointer;
// leaving it clears the marker only while it still names this zone's target
// (another zone may have claimed it first); a drop clears it, then lands the
// shot the text names. Text that names no shot shows the marker and changes
// nothing.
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

    Land land_;
    std::optional<ShotDropTarget> dropAt_;
    QHash<QObject*, Zone> zones_;
};

}  // namespace wendle
