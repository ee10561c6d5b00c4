#pragma once
#include "WendleCore/Board/Board.h"

#include <QString>
#include <QUuid>
#include <functional>

namespace wendle {

// Filled by the board's views, which know how much room words take when they
// are drawn: within a change of the board, gives the words now stored under
// `key` in the section the room that typing them gives them (a box grows down,
// a text panel's section grows), so that no end of them hides under an edge.
using WordsRoom = std::function<void(Board& board, const QUuid& section, const QString& key)>;

}  // namespace wendle
