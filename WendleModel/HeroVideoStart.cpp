/*
 * Starts a movie as hero video, ignoring an empty path or unknown board.
 */
#include "WendleModel/WendleModel.h"

namespace wendle {

void WendleModel::startHeroVideo(const QString& movie, const QUuid& board) {
    onModelThread();
    if (movie.isEmpty() || !boardHandle(board)) return;
    startVideo(movie, board, std::nullopt, true);
}

}  // namespace wendle
