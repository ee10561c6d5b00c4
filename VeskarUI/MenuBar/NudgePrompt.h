#pragma once
#include <QString>
#include <functional>

// What the new-downloads nudge reads from the app model's pending prompt and
// calls on it. The shell connects these to the model's prompt members.
struct NudgePrompt {
    // The prompt's title; empty: "New download".
    std::function<QString()> title = [] { return QString(); };
    // How many downloads wait.
    std::function<int()> count = [] { return 1; };
    // The user clicked the orb: accept the prompt.
    std::function<void()> open = [] {};
    // The pointer came onto the orb (true) or left it (false).
    std::function<void(bool)> hover = [](bool) {};
};
