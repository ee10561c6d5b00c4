#pragma once
#include <QUuid>

namespace wendle {

// A request to show one picture of a board full size. Its identity is the
// board, so stepping to another picture of the board keeps the viewer open.
struct Viewer {
    QUuid boardID;
    QUuid item;

    Viewer(QUuid board, QUuid item) : boardID(board), item(item) {}
    const QUuid& id() const { return boardID; }
    bool operator==(const Viewer&) const = default;
};

}  // namespace wendle
