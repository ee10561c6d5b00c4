#pragma once
#include <QUuid>

namespace wendle {

// A request to choose one of the board's pictures for a shot: the pick sheet
// is shown while the shot list holds it.
struct ShotImagePick {
    QUuid id = QUuid::createUuid();
    QUuid boardID;
    QUuid shotID;
    double shape = 1;  // width over height of the frame well that asked

    ShotImagePick(QUuid board, QUuid shot, double shape) : boardID(board), shotID(shot), shape(shape) {}
    bool operator==(const ShotImagePick&) const = default;
};

}  // namespace wendle
