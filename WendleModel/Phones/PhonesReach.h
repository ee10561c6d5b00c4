#pragma once
#include "Common/Tasks.h"
#include "WendleModel/Drawings.h"
#include "WendleSync/ShareServer.h"

#include <QString>
#include <QUuid>
#include <functional>

namespace wendle {

// What the crew phones' feature reaches besides the boards; the model fills it.
struct PhonesReach {
    // The share service's client as configured now, asked afresh at each use.
    std::function<ShareServer()> shareServer;
    // The shot list's preview picture, as the views draw it.
    std::function<Drawings&()> drawings;
    // Fetches the ticks the crew made since the page went online and applies them.
    std::function<Tasks::Task(const QUuid& board)> takePhoneTicks;
    // Drops the ticks made here that the board's phones have not had yet.
    std::function<void(const QUuid& board)> dropTicks;
};

}  // namespace wendle
