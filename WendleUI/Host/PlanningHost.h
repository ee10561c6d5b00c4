#pragma once
#include "Common/Date.h"
#include "WendleCore/Handoff/WaitingBoard.h"

#include <QString>
#include <QUuid>
#include <functional>
#include <optional>
#include <vector>

namespace wendle {

// What the planning views are given by whoever shows them. The shell fills the
// first four when it hosts the planning area beside the offload area; every
// view works with all of it absent. The handoff members belong to the moving
// of boards between the user's computers: until that is built nothing waits
// and its questions are not asked.
struct PlanningHost {
    std::optional<double> sidebarWidth;  // the planning sidebar's width; none: its own
    std::optional<QString> note;         // a line under the area switch
    std::function<void()> openVeskar;    // switches the window to the offload area
    std::function<void()> openSettings;  // opens the shell's planning settings window

    std::function<std::vector<WaitingBoard>()> waitingBoards;
    std::function<void(const QUuid&)> askSendAway;
    std::function<void(const QUuid&)> askTakeBack;
    std::function<void(const QUuid&)> bringHere;

    std::vector<WaitingBoard> waiting() const { return waitingBoards ? waitingBoards() : std::vector<WaitingBoard>{}; }
    // The waiting board whose id is the project's.
    std::optional<WaitingBoard> waitingFor(const QUuid& project) const;
};

}  // namespace wendle
