#pragma once
// Access times of test files: set back to long ago, so that the system's
// relatime rule would move them at the next read, and read again.

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>

namespace AccessTimes {

constexpr time_t longAgo = 1577836800;  // 2020-01-01 00:00:00 UTC

// Sets the access time of a file or folder to `longAgo`, its other times kept.
inline bool age(const QString& path) {
    const timespec times[2] = {{longAgo, 0}, {0, UTIME_OMIT}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

// The access time's whole seconds; -1 when the path cannot be looked at.
inline time_t of(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return -1;
    return st.st_atim.tv_sec;
}

}  // namespace AccessTimes
