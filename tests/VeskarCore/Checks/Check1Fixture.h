#pragma once
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Media/Check1Result.h"
#include "VeskarCore/Media/QtPrinters.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <memory>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>

// A wall-clock time in the system's time zone, as the camera's files carry it.
inline Date localTime(const char* day, const char* time) {
    const QDateTime t(QDate::fromString(QString::fromLatin1(day), Qt::ISODate),
                      QTime::fromString(QString::fromLatin1(time), Qt::ISODate), QTimeZone::systemTimeZone());
    return Date::fromQDateTime(t);
}

inline int64_t nanos(Date d) { return static_cast<int64_t>(std::llround(d.unixSeconds() * 1e9)); }

// A real catalog file in a private folder, with shorthands for drives and files.
struct CheckCatalog {
    QTemporaryDir dir;
    std::unique_ptr<Catalog> catalog;

    CheckCatalog() : catalog(std::make_unique<Catalog>(dir.filePath(QStringLiteral("catalog.sqlite")))) {}

    DriveRecord drive(const QString& uuid, const QString& name, DriveRole role = DriveRole::working,
                      Date lastSeen = Date::fromUnix(1'700'000'000)) {
        DriveRecord d{uuid, name, role, QStringLiteral("ext4"), 1'000'000'000, 500'000'000, lastSeen,
                      QStringLiteral("/nowhere/") + name};
        catalog->upsertDrive(d);
        return d;
    }

    // A file row; `hash` empty means not fingerprinted.
    FileRecord file(const QString& drive, const QString& path, int64_t size, int64_t mtimeNs, const QString& hash = {},
                    MediaKind kind = MediaKind::video, bool counts = true) {
        FileRecord f{drive, path, size, mtimeNs, kind, counts};
        if (!hash.isEmpty()) f.hash = hash;
        catalog->upsertFile(f);
        return f;
    }
};

// Writes `bytes` to the file at `full` (making its folders) with the given
// modification time.
inline bool writeBytes(const QString& full, const QByteArray& bytes, int64_t mtimeNs) {
    QDir().mkpath(QFileInfo(full).path());
    QFile f(full);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    f.write(bytes);
    f.close();
    timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = mtimeNs / 1'000'000'000;
    times[1].tv_nsec = mtimeNs % 1'000'000'000;
    return utimensat(AT_FDCWD, full.toUtf8().constData(), times, 0) == 0;
}

// Writes `size` bytes of `fill` at root/path with the given modification time.
inline bool writeFile(const QString& root, const QString& path, int64_t size, int64_t mtimeNs, char fill = 'x') {
    return writeBytes(root + u'/' + path, QByteArray(static_cast<qsizetype>(size), fill), mtimeNs);
}
