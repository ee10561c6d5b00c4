#pragma once
#include <QString>
#include <chrono>
#include <optional>
#include <set>
#include <vector>

namespace wendle {

// The names of the files the boards' paths name, as the sweep of unused video
// copies compares them: each path's own last part, and that of the file it
// resolves to (its links followed).
namespace StoredFileNames {

// How long quitting waits for the boards' paths to be looked at.
inline constexpr std::chrono::seconds kWait{5};

// Reads the disk.
std::vector<QString> of(const QString& path);
// The names of all these paths, looked at on a thread of their own: a path on
// a drive that stopped answering never resolves. None when they were not all
// looked at within `wait`; the thread is then let go, and ends when the drive answers.
std::optional<std::set<QString>> within(std::vector<QString> paths, std::chrono::milliseconds wait = kWait);

}  // namespace StoredFileNames

}  // namespace wendle
