/*
 * Puts a FIFO, socket, folder or symbolic link at a path, and frees readers stuck on a FIFO. make
 * reports failure by returning false, while Unstaller polls on its own thread until it is
 * destroyed, sharing only two atomic flags with the thread that owns it.
 */
#include "Support/SpecialFiles.h"

#include <QFile>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace SpecialFiles {

const char* name(Kind kind) {
    switch (kind) {
    case Kind::fifo: return "a FIFO";
    case Kind::socket: return "a socket";
    case Kind::folder: return "a folder";
    case Kind::link: return "a symbolic link";
    }
    return "?";
}

bool make(const QString& path, Kind kind) {
    const QByteArray p = QFile::encodeName(path);
    switch (kind) {
    case Kind::fifo: return ::mkfifo(p.constData(), 0600) == 0;
    case Kind::folder: return ::mkdir(p.constData(), 0700) == 0;
    // The target is written first, so the link never dangles: for a path x it points at x.target,
    // which holds two bytes.
    case Kind::link: {
        const QByteArray target = p + ".target";
        QFile f(QFile::decodeName(target));
        if (!f.open(QIODevice::WriteOnly) || f.write("[]") != 2) return false;
        f.close();
        return ::symlink(target.constData(), p.constData()) == 0;
    }
    case Kind::socket: {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The path needs room for its closing zero, which the zeroed address supplies; one that
        // just fills sun_path is refused.
        if (static_cast<std::size_t>(p.size()) >= sizeof address.sun_path) return false;
        std::memcpy(address.sun_path, p.constData(), static_cast<std::size_t>(p.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return false;
        const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);  // the socket file stays, with no one listening
        return bound;
    }
    }
    return false;
}

Unstaller::Unstaller(QString path, double seconds) : path_(std::move(path)) {
    // Started in the body, once the path and both flags the thread uses are initialised.
    thread_ = std::thread([this, seconds] {
        const auto start = std::chrono::steady_clock::now();
        const QByteArray p = QFile::encodeName(path_);
        while (!stop_) {
            ::usleep(20'000);
            if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < seconds) continue;
            struct stat st {};
            // Looked up anew each round, since the FIFO may appear late or be replaced; lstat
            // keeps a link to a FIFO from counting.
            if (::lstat(p.constData(), &st) != 0 || !S_ISFIFO(st.st_mode)) continue;
            // Opening for writing without blocking succeeds only while a reader has it open.
            const int fd = ::open(p.constData(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
            if (fd >= 0) {
                needed_ = true;
                ::close(fd);
            }
        }
    });
}

Unstaller::~Unstaller() {
    // The flag must be set before the join, or the loop would never end; the wait is normally
    // about one 20 ms sleep.
    stop_ = true;
    thread_.join();
}

}  // namespace SpecialFiles
