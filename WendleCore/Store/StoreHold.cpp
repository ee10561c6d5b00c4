#include "WendleCore/Store/StoreHold.h"

#include "WendleCore/Store/StoreLog.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wendle {

namespace {

// The process's holds, by folder: the lock's descriptor (-1: held without a
// lock) and how many stores share it. Taken and let go under one mutex, so a
// store going never lets go of a lock another store of the process has just
// been given.
struct Held {
    int fd = -1;
    int stores = 0;
};
std::mutex holdsLock;
// 0, or the error of an exclusive lock that is not had at once.
int lock(int fd) {
    int e = 0;
    do e = ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
    while (e == EINTR);
    return e;
}
std::map<std::pair<dev_t, ino_t>, Held>& holds() {
    static auto* made = new std::map<std::pair<dev_t, ino_t>, Held>;  // stores may go at the process's end
    return *made;
}

}  // namespace

std::unique_ptr<StoreHold> StoreHold::take(int folder, const QString& path) {
    struct stat st {};
    if (::fstat(folder, &st) != 0) {
        qCWarning(lcStore) << "the store's folder" << path << "cannot be held:" << strerror(errno);
        return std::unique_ptr<StoreHold>(new StoreHold({0, 0}));
    }
    const Key key{st.st_dev, st.st_ino};
    std::lock_guard guard(holdsLock);
    if (auto found = holds().find(key); found != holds().end()) {
        ++found->second.stores;
        return std::unique_ptr<StoreHold>(new StoreHold(key));
    }
    Held held;
    // Open only for reading: a file open for writing would keep the volume
    // from being made read-only while the store is open.
    held.fd = ::openat(folder, ".lock", O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (held.fd < 0) {
        qCWarning(lcStore) << "the store's folder" << path << "is used without a hold on it:" << strerror(errno);
    } else {
        int e = lock(held.fd);
        // NFS locks a file alone only when it is open for writing.
        if (e == EBADF) {
            if (const int writable = ::openat(folder, ".lock", O_RDWR | O_NOFOLLOW | O_CLOEXEC); writable >= 0) {
                ::close(held.fd);
                held.fd = writable;
                e = lock(held.fd);
            }
        }
        if (e == EWOULDBLOCK) {
            ::close(held.fd);
            return nullptr;
        }
        if (e != 0) {
            qCWarning(lcStore) << "the store's folder" << path << "is used without a hold on it:" << strerror(e);
            ::close(held.fd);
            held.fd = -1;
        }
    }
    held.stores = 1;
    holds()[key] = held;
    return std::unique_ptr<StoreHold>(new StoreHold(key));
}

StoreHold::~StoreHold() {
    std::lock_guard guard(holdsLock);
    const auto found = holds().find(key_);
    if (found == holds().end() || --found->second.stores > 0) return;
    if (found->second.fd >= 0) ::close(found->second.fd);
    holds().erase(found);
}

}  // namespace wendle
