#pragma once
#include <QString>
#include <functional>

// Mounted volumes as the checks and the application see them.
namespace Mounts {

// The process-wide volume filter: a volume mounted at the given path is looked
// at only when this returns true. Until a filter is set, every path passes.
// The application sets it once at start-up from its drive scope.
bool allow(const QString& mountPoint);

// Replaces the filter; an empty function lets every path through again.
void setAllow(std::function<bool(const QString&)> filter);

}  // namespace Mounts
