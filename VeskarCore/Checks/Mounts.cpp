#include "VeskarCore/Checks/Mounts.h"

#include <memory>
#include <mutex>

namespace Mounts {
namespace {

// The filter is set on the main thread and read from scans and checks on
// worker threads; callers get a shared copy so the call runs outside the lock.
std::mutex filterLock;
std::shared_ptr<const std::function<bool(const QString&)>> filter;

}  // namespace

bool allow(const QString& mountPoint) {
    std::shared_ptr<const std::function<bool(const QString&)>> current;
    {
        std::lock_guard lock(filterLock);
        current = filter;
    }
    return !current || (*current)(mountPoint);
}

void setAllow(std::function<bool(const QString&)> newFilter) {
    auto next = newFilter ? std::make_shared<const std::function<bool(const QString&)>>(std::move(newFilter)) : nullptr;
    std::lock_guard lock(filterLock);
    filter = std::move(next);
}

}  // namespace Mounts
