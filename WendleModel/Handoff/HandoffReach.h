#pragma once
#include "WendleModel/UndoHistory.h"
#include "WendleSync/ShareServer.h"

#include <QFuture>
#include <QString>
#include <QUuid>
#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace wendle {

// What moving a project reaches besides the boards; the model fills it.
struct HandoffReach {
    // The share service as configured now (none: a service that is off).
    std::function<ShareServer()> shareServer;
    // This computer's id, which a listing says it came from.
    std::function<QString()> macID;
    // The board's shoot day on the service was replaced by a newer one of its
    // link that is on: the switch-offs waiting for the old one go.
    std::function<void(const QUuid& board)> shootDayReplaced;
    // Empties the scope's undo and redo steps (its save state stays).
    std::function<void(const UndoHistory::Scope&)> forgetHistory;
    // The boards as they stand now written to the file, then the callback,
    // from the event loop, with the write's failure in the user's words (none:
    // the file holds them). The other computer hears of a move only after.
    std::function<void(std::function<void(std::optional<QString>)>)> written;
    // The writes still under way of these pictures: a pasted card lands
    // before its picture's file is there.
    std::function<std::vector<QFuture<void>>(const std::set<QString>&)> pictureWrites;
};

}  // namespace wendle
