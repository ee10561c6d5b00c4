#pragma once
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QUuid>
#include <optional>
#include <functional>

namespace wendle {

class BoardScene;
class HeroVideoBox;
class WendleModel;

// The hero-video boxes of the shown board's hero and cover sections, kept as
// children of the sections' items in line with the board, the picked box, the
// posters the model has read and the read-only switch. A press on a tile picks
// it (Delete then takes it off the board); its strip's button takes it off at
// once; a press on the drop area asks for a movie, which becomes a hero video.
class HeroVideoBoxes final {
public:
    HeroVideoBoxes(WendleModel& model, BoardScene& scene);

    // After the section items are drawn.
    void follow();
    // Files dragged over the board: the editable box under the point lights up
    // (none: the drag left or ended).
    void setDragAt(std::optional<QPointF> scenePoint);
    // The box under a scene point, topmost first.
    HeroVideoBox* boxAt(QPointF scenePoint) const;
    HeroVideoBox* box(const QString& key) const;
    // The box of a section under its key, the held one included.
    HeroVideoBox* box(const QUuid& section, const QString& key) const;
    // The section of the editable box under a scene point, where files dropped
    // there go (a movie becoming a hero video).
    std::optional<QUuid> sectionAt(QPointF scenePoint) const;
    // A press on an editable board; false when it hit no box. `chooseMovie`
    // gives the movie picked (empty: cancelled).
    bool press(QPointF scenePoint, const std::function<QString()>& chooseMovie);
    // A box being dragged: shown at its live frame (scene points) above
    // everything, out of its section's item, until it is let go; the section
    // that holds it.
    void hold(HeroVideoBox& box, const QRectF& frame, bool lifted);
    void letGo();
    HeroVideoBox* held() const { return held_ ? held_->box : nullptr; }
    std::optional<QUuid> heldSection() const { return held_ ? std::optional(held_->section) : std::nullopt; }

private:
    WendleModel& model_;
    BoardScene& scene_;
    QString lit_;  // the key of the box files are dragged over
    struct Held {
        HeroVideoBox* box;
        QUuid section;
    };
    std::optional<Held> held_;
};

}  // namespace wendle
