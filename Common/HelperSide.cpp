#include "Common/HelperSide.h"

#include <cerrno>
#include <chrono>
#include <thread>
#include <unistd.h>

namespace HelperSide {

void limit(int resource, rlim_t value) {
    rlimit r{};
    if (::getrlimit(resource, &r) != 0) return;
    r.rlim_cur = (r.rlim_max == RLIM_INFINITY || value < r.rlim_max) ? value : r.rlim_max;
    ::setrlimit(resource, &r);
}

bool writeAll(int out, const QByteArray& bytes) {
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(out, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += n;
    }
    return true;
}

void endWithParent() {
    // A helper whose program is gone is handed to another parent: watched from
    // a thread of its own, so a reader stuck in a library cannot stop the watch.
    const pid_t parent = ::getppid();
    std::thread([parent] {
        for (;;) {
            if (::getppid() != parent) ::_exit(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    }).detach();
}

}  // namespace HelperSide
