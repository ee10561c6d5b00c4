#pragma once
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Puts another file of the same size in the file's place, with other bytes and
// its access and modification times, as a copy that keeps times would: only
// its birth (and change) time shows it. The new file is made again until the
// system's coarse clock gives it a birth time other than the old file's.
inline void replaceKeepingTimes(const QString& full) {
    const QByteArray name = QFile::encodeName(full), spare = name + ".new";
    struct statx before {};
    ASSERT_EQ(::statx(AT_FDCWD, name.constData(), 0, STATX_BASIC_STATS | STATX_BTIME, &before), 0);
    ASSERT_TRUE(before.stx_mask & STATX_BTIME) << "the file system keeps no birth times";
    const timespec times[2] = {{before.stx_atime.tv_sec, before.stx_atime.tv_nsec},
                               {before.stx_mtime.tv_sec, before.stx_mtime.tv_nsec}};
    for (int attempt = 0; attempt < 200; ++attempt) {
        QFile f(QString::fromUtf8(spare));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(QByteArray(static_cast<qsizetype>(before.stx_size), '!')), static_cast<qint64>(before.stx_size));
        f.close();
        ASSERT_EQ(::utimensat(AT_FDCWD, spare.constData(), times, 0), 0);
        struct statx made {};
        ASSERT_EQ(::statx(AT_FDCWD, spare.constData(), 0, STATX_BTIME, &made), 0);
        if (made.stx_btime.tv_sec != before.stx_btime.tv_sec || made.stx_btime.tv_nsec != before.stx_btime.tv_nsec) {
            ASSERT_EQ(::rename(spare.constData(), name.constData()), 0);
            return;
        }
        ASSERT_EQ(::unlink(spare.constData()), 0);
        ::usleep(5'000);
    }
    FAIL() << "no new birth time for " << full.toStdString();
}

}  // namespace Check2TestFiles
