#pragma once
#include "Common/Date.h"

#include <functional>

namespace wendle {

// Time for the planning model: what time it is, and calling `wake` after
// `seconds` on the model's thread (never once the model is gone).
struct PlanningClock {
    std::function<Date()> now;
    std::function<void(double seconds, std::function<void()> wake)> after;
};

}  // namespace wendle
