/*
 * Translates between a shot and its drag text, and turns a pointer position or a step through the
 * list into a ShotDropTarget, which land() carries out as a single moveShot() call. No state is
 * kept here.
 */
#include "WendleUI/ShotList/ShotDrop.h"

#include "WendleCore/Production/ShotList.h"
#include "WendleModel/Shots/BoardShots.h"

namespace wendle::ShotDrop {

QString payload(const QUuid& shot) {
    return QLatin1String(kPrefix) + shot.toString(QUuid::WithoutBraces).toUpper();
}

std::optional<QUuid> parse(const QString& text) {
    const QLatin1String prefix(kPrefix);
    if (!text.startsWith(prefix)) return std::nullopt;
    const QString rest = text.mid(prefix.size());
    // QUuid also reads braces; the payload carries the bare 36 characters only.
    if (rest.size() != 36) return std::nullopt;
    const QUuid id = QUuid::fromString(rest);
    // fromString() answers malformed text with the null id, so that id can never be dragged.
    if (id.isNull()) return std::nullopt;
    return id;
}

ShotDropTarget effective(const ShotDropTarget& target, QPointF at, QSizeF size, bool vertical) {
    using Kind = ShotDropTarget::Kind;
    if (target.kind == Kind::start || target.kind == Kind::end) return target;
    const double position = vertical ? at.y() : at.x();
    const double half = (vertical ? size.height() : size.width()) * 0.5;
    // In a stacked zone 80 high, y = 40 gives `before` and y = 41 gives `after`.
    return position > half ? ShotDropTarget::after(target.shot) : ShotDropTarget::before(target.shot);
}

std::optional<ShotDropTarget> step(const std::vector<ShotScene>& scenes, const QUuid& shot, int by) {
    const auto at = ShotList::locate(shot, scenes);
    if (!at || by == 0) return std::nullopt;
    const auto& in = scenes[std::size_t(at->scene)].shots;
    // Only the sign of `by` counts: -3 moves one place, just as -1 does. The last of three shots
    // in scene 0, moved by +1, goes to the start of scene 1, even if that scene is empty.
    if (by < 0) {
        if (at->shot > 0) return ShotDropTarget::before(in[std::size_t(at->shot - 1)].id);
        if (at->scene > 0) return ShotDropTarget::end(int(at->scene - 1));
        return std::nullopt;
    }
    if (at->shot + 1 < std::int64_t(in.size())) return ShotDropTarget::after(in[std::size_t(at->shot + 1)].id);
    if (at->scene + 1 < std::int64_t(scenes.size())) return ShotDropTarget::start(int(at->scene + 1));
    return std::nullopt;
}

void land(BoardShots& shots, const QUuid& board, const QUuid& shot, const ShotDropTarget& at) {
    using Kind = ShotDropTarget::Kind;
    switch (at.kind) {
    case Kind::before: shots.moveShot(shot, at.shot, false, board); return;
    case Kind::after: shots.moveShot(shot, at.shot, true, board); return;
    // The flag differs in meaning between the overloads: beside a shot, true means behind it; in a
    // scene, true means first. The cast selects the scene overload.
    case Kind::start: shots.moveShot(shot, std::int64_t(at.scene), true, board); return;
    case Kind::end: shots.moveShot(shot, std::int64_t(at.scene), false, board); return;
    }
}

}  // namespace wendle::ShotDrop
