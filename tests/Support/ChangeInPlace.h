#pragma once
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Changes one byte of a file in place and puts its access and modification
// times back, as `touch -r` with a saved copy of the times would: the size and
// times read as before; only the status-change time shows it. False when the
// file could not be changed.
inline bool changeInPlace(const QString& path, off_t offset = 0) {
    const QByteArray name = QFile::encodeName(path);
    struct stat before {};
    if (::stat(name.constData(), &before) != 0) return false;
    const int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    char byte = 0;
    bool ok = ::pread(fd, &byte, 1, offset) == 1;
    byte = static_cast<char>(~byte);
    ok = ok && ::pwrite(fd, &byte, 1, offset) == 1 && ::fsync(fd) == 0;
    ::close(fd);
    const timespec times[2] = {before.st_atim, before.st_mtim};
    // The system keeps change times at the clock's coarse tick: the times are
    // put back again until the change time has moved on from the one before.
    for (int attempt = 0; ok && attempt < 200; ++attempt) {
        struct stat after {};
        ok = ::utimensat(AT_FDCWD, name.constData(), times, 0) == 0 && ::stat(name.constData(), &after) == 0;
        if (ok && (after.st_ctim.tv_sec != before.st_ctim.tv_sec || after.st_ctim.tv_nsec != before.st_ctim.tv_nsec))
            return true;
        ::usleep(5'000);
    }
    return false;
}
