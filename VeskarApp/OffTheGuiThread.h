#pragma once
#include <QString>
#include <functional>

// Start-up work that reads the disk, run before any window is open: on a
// thread of its own (named `name`) while the GUI thread goes on turning its
// events; returns once the work is done.
void runOffTheGuiThread(const QString& name, const std::function<void()>& work);
