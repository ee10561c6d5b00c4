#include "WendleUI/ShotList/ShotDrop.h"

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
    if (id.isNull()) return std::nullopt;
    return id;
}

ShotDropTarget effective(const ShotDropTarget& target, QPointF at, QSizeF size, bool vertical) {
    using Kind = ShotDropTarget::Kind;
    if (target.kind == Kind::start || target.kind == Kind::end) return target;
    const double position = vertical ? at.y() : at.x();
    const double half = (vertical ? size.height() : size.width()) * 0.5;
    return position > half ? ShotDropTarget::after(target.shot) : ShotDropTarget::before(target.shot);
}

void land(BoardShots& shots, const QUuid& board, const QUuid& shot, const ShotDropTarget& at) {
    using Kind = ShotDropTarget::Kind;
    switch (at.kind) {
    case Kind::before: shots.moveShot(shot, at.shot, false, board); return;
    case Kind::after: shots.moveShot(shot, at.shot, true, board); return;
    case Kind::start: shots.moveShot(shot, std::int64_t(at.scene), true, board); return;
    case Kind::end: shots.moveShot(shot, std::int64_t(at.scene), false, board); return;
    }
}

}  // namespace wendle::ShotDrop
