#pragma once
#include "WendleSync/ShareServer.h"

#include <functional>

namespace wendle {

// What the crew phones' ticks reach besides the boards; the model fills it.
struct PhoneTicksReach {
    // The share service's client as configured now, asked afresh at each use.
    std::function<ShareServer()> shareServer;
    // Calls `wake` after `seconds` on the model's thread: the boot clock, so a
    // suspend counts (the model's own clock when it was given one).
    std::function<void(double seconds, std::function<void()> wake)> after;
    // Whether the application is in front now; none: always.
    std::function<bool()> applicationActive;
};

}  // namespace wendle
