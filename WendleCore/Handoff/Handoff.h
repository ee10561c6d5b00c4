#pragma once
#include "Common/Date.h"
#include "WendleCore/Board/Board.h"

#include <QUuid>
#include <QtGlobal>
#include <exception>
#include <vector>

namespace wendle {

// Moving a project between the user's computers: the sizes the move is cut
// into, and how a received project arrives beside boards already here.
namespace Handoff {

// Plain bytes per piece; only a file's last piece is shorter.
inline constexpr qint64 pieceSize = 8'388'608;
// Piece uploads or downloads in flight at once.
inline constexpr int lanes = 4;

// The title a copied project gets after its own (or "Untitled board").
QString copySuffix();

// A call with nothing to copy: no boards, or no board of the project.
class Problem : public std::exception {
public:
    const char* what() const noexcept override { return "no project board among the boards to copy"; }
};

struct Copied {
    std::vector<Board> boards;
    QUuid project;
};
// The boards under fresh ids, in the same order: parents and board cards that
// name a board of the set follow it, every link and the away mark dropped,
// and the project board retitled with copySuffix and edited `now`. Throws
// Problem when `project` is not the id of one of the boards.
Copied asCopy(const std::vector<Board>& boards, const QUuid& project, Date now);

}  // namespace Handoff

}  // namespace wendle
