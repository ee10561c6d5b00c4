#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>
#include <fcntl.h>
#include <unistd.h>

// Writes `mib` mebibytes of one byte at `path` and drops them from the page
// cache, so that every read of the file asks its drive. False when it fails.
inline bool writeUncachedFile(const QString& path, int mib) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    const QByteArray block(1 << 20, 'v');
    for (int i = 0; i < mib; ++i)
        if (f.write(block) != block.size()) return false;
    return f.flush() && ::fsync(f.handle()) == 0 && ::posix_fadvise(f.handle(), 0, 0, POSIX_FADV_DONTNEED) == 0;
}
