#include "WendleModel/WendleModel.h"

namespace wendle {

void WendleModel::startHeroVideo(const QString& movie, const QUuid& board) {
    onModelThread();
    if (movie.isEmpty() || !boardHandle(board)) return;
    parts_->startVideo(*this, movie, board, true);
}

}  // namespace wendle
