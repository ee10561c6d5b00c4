#pragma once
#include "Common/Tasks.h"
#include "WendleSync/ShareServer.h"

#include <QUuid>

#include <QString>
#include <functional>

namespace wendle {

// What moving boards reaches besides the boards: the share service for the
// settings of the moment, and this computer's own id on it.
struct HandoffReach {
    std::function<ShareServer()> shareServer;
    std::function<QString()> macID;
    // Sending a project away, until the feature sends on its own.
    std::function<Tasks::Task(const QUuid& project)> sendToOtherMac;
};

}  // namespace wendle
