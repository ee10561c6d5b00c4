#pragma once
#include <QString>
#include <functional>
#include <optional>

namespace wendle {

// What the planning views are given by whoever shows them. The shell fills the
// four when it hosts the planning area beside the offload area; every view
// works with all of it absent.
struct PlanningHost {
    std::optional<double> sidebarWidth;  // the planning sidebar's width; none: its own
    std::optional<QString> note;         // a line under the area switch
    std::function<void()> openVeskar;    // switches the window to the offload area
    std::function<void()> openSettings;  // opens the shell's planning settings window
};

}  // namespace wendle
