#pragma once
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

// Files on test volumes for the backup check's tests.
namespace Check2TestFiles {

// `size` bytes made of the tag repeated: same size, other tag, other bytes.
inline QByteArray bytes(const char* tag, int size) {
    QByteArray out;
    while (out.size() < size) out += tag;
    return out.left(size);
}

inline void put(const QString& mount, const QString& path, const QByteArray& content) {
    const QString full = mount + "/" + path;
    ASSERT_TRUE(QDir().mkpath(QFileInfo(full).path()));
    QFile f(full);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(content), content.size());
}

// Moves a file's modification time by some seconds, its bytes untouched.
inline void touch(const QString& full, int seconds) {
    struct stat st {};
    ASSERT_EQ(::stat(full.toUtf8().constData(), &st), 0);
    timespec times[2] = {st.st_atim, st.st_mtim};
    times[1].tv_sec += seconds;
    ASSERT_EQ(::utimensat(AT_FDCWD, full.toUtf8().constData(), times, 0), 0);
}

}  // namespace Check2TestFiles
