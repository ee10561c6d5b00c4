#pragma once
#include "Common/Tasks.h"

#include <functional>

// An ask for the next read of the drives off the GUI thread: its task, ended
// once a read asked after it has landed, and what runs in that landing.
struct RefreshAsk {
    Tasks::Promise done;
    std::function<void()> then;
};
