#pragma once
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

namespace wendle {

class BoardShots;
struct ShotScene;

// Where a dragged shot lands: in front of or behind a shot, or first or last
// in a scene (by its position in the board's scenes).
struct ShotDropTarget {
    enum class Kind { before, after, start, end };
    Kind kind = Kind::before;
    QUuid shot;     // before, after
    int scene = 0;  // start, end

    static ShotDropTarget before(const QUuid& shot) { return {Kind::before, shot, 0}; }
    static ShotDropTarget after(const QUuid& shot) { return {Kind::after, shot, 0}; }
    static ShotDropTarget start(int scene) { return {Kind::start, {}, scene}; }
    static ShotDropTarget end(int scene) { return {Kind::end, {}, scene}; }
    bool operator==(const ShotDropTarget& o) const {
        if (kind != o.kind) return false;
        return kind == Kind::before || kind == Kind::after ? shot == o.shot : scene == o.scene;
    }
};

// The text a dragged shot carries and where it lands.
namespace ShotDrop {

inline constexpr const char* kPrefix = "veskar-wendle-shot:";

// "veskar-wendle-shot:" and the shot's id in upper case, nothing around it.
QString payload(const QUuid& shot);
// The shot a payload names: the prefix, then a UUID in either case and nothing
// else (untrimmed); none for any other text.
std::optional<QUuid> parse(const QString& text);
// The zone's target at a point of the zone: scene starts and ends as they
// are; a shot zone's side by the half of its height (stacked zones) or width,
// exactly half and less giving `before`.
ShotDropTarget effective(const ShotDropTarget& target, QPointF at, QSizeF size, bool vertical);
// Where a shot one place earlier (`by` -1) or later (+1) lands: before the
// shot in front of it or after the one behind it; from a scene's first place
// to the end of the scene before, from its last to the start of the next.
// None past either end of the list, or for a shot not in it.
std::optional<ShotDropTarget> step(const std::vector<ShotScene>& scenes, const QUuid& shot, int by);
// The one move a drop makes; nothing for a shot or scene no longer there.
void land(BoardShots& shots, const QUuid& board, const QUuid& shot, const ShotDropTarget& at);

}  // namespace ShotDrop
}  // namespace wendle
