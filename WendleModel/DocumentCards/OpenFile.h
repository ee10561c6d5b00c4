#pragma once
#include <QUuid>

namespace wendle {

// Which document card the viewer shows: the board that holds it and the card.
struct OpenFile {
    QUuid boardID;
    QUuid card;
    bool operator==(const OpenFile&) const = default;
};

}  // namespace wendle
