#include "WendleModel/WendleModel.h"

// The focus of Delete on the board: the shot whose frame well has the keyboard.
namespace wendle {

std::optional<QUuid> WendleModel::focusedShotFrame() const {
    onModelThread();
    static const QString prefix = QStringLiteral("frame:");
    if (!activeBox_ || activeBox_->typing || !activeBox_->key.startsWith(prefix)) return std::nullopt;
    const QUuid shot(activeBox_->key.mid(prefix.size()));
    if (shot.isNull()) return std::nullopt;
    return shot;
}

}  // namespace wendle
