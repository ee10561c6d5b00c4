/*
 * Switches the immutable flag through ioctl calls on a descriptor opened just for that.
 */
#include "Support/ImmutableFlag.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace ImmutableFlag {

bool set(const QString& path, bool on) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        // Starting from the flags just read keeps the others as they were.
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    // close() may change errno.
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return ok;
}

}  // namespace ImmutableFlag
