#include "WendleModel/WendleModel.h"

// The focus of Delete on the board: the shot whose delete question shows, and
// the shot whose frame well has the keyboard.
namespace wendle {

const std::optional<QUuid>& WendleModel::askDeleteShot() const {
    onModelThread();
    return askDeleteShot_;
}

void WendleModel::setAskDeleteShot(std::optional<QUuid> value) {
    onModelThread();
    publish(askDeleteShot_, value, Field::askDeleteShot);
}

std::optional<QUuid> WendleModel::focusedShotFrame() const {
    onModelThread();
    static const QString prefix = QStringLiteral("frame:");
    if (!activeBox_ || activeBox_->typing || !activeBox_->key.startsWith(prefix)) return std::nullopt;
    const QUuid shot(activeBox_->key.mid(prefix.size()));
    if (shot.isNull()) return std::nullopt;
    return shot;
}

}  // namespace wendle
