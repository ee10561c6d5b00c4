#pragma once
// The drive scanner tests' pieces: a catalog in a private folder with a
// scanner recording its status texts, files of known bytes put on a volume,
// and the scanned rows looked up by path.
#include "VeskarCore/Drives/DriveScanner.h"

#include "Support/CatalogRows.h"
#include "Support/ChangeInPlace.h"
#include "Support/TestVolumes.h"
#include "VeskarCore/Checks/Check1Quick.h"
#include "VeskarCore/Files/WorkLog.h"
#include "VeskarCore/Files/Fingerprint.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Media/MediaRules.h"

#include "Support/Printers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <memory>
#include <thread>
#include <utility>

// A catalog in a private folder and a scanner recording its status texts.
struct Scanning {
    QTemporaryDir dir;
    std::unique_ptr<Catalog> catalog = std::make_unique<Catalog>(dir.filePath("catalog.sqlite"));
    DriveScanner scanner{*catalog};
    QStringList texts;
    DriveScanner::Report scan(const QString& mountPoint, DriveScanner::Options options) {
        texts.clear();
        WorkContext work;
        work.onStatus([this](const QString& t) { texts << t; });
        return scanner.scan(mountPoint, options, work);
    }
};

// Files put on a volume and rows looked up, and the kinds of test volume;
// each test file takes them with `using namespace ScanHelpers;`.
namespace ScanHelpers {

using Type = TestVolumes::Volume::Type;

inline QByteArray bytes(qint64 size, int seed) {
    QByteArray b(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i) b[i] = char((i * 131 + seed * 7919) >> 3);
    return b;
}

inline QByteArray put(const QString& root, const QString& rel, qint64 size, int seed = 1) {
    const QString path = root + "/" + rel;
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    const QByteArray content = bytes(size, seed);
    f.write(content);
    return content;
}

inline QStringList paths(const std::vector<FileRecord>& rows) {
    QStringList out;
    for (const FileRecord& r : rows) out << r.path;
    return out;
}

inline const FileRecord* row(const std::vector<FileRecord>& rows, const QString& path) {
    for (const FileRecord& r : rows) {
        if (r.path == path) return &r;
    }
    return nullptr;
}

inline DriveScanner::Options as(DriveRole role) {
    DriveScanner::Options o;
    o.role = role;
    o.fingerprintCard = false;
    return o;
}

// The bytes of a name that read, as text, as `asText` with U+FFFD in place of 0xFF.
inline QByteArray notText(const QString& asText) { return QFile::encodeName(asText).replace("\xef\xbf\xbd", "\xff"); }

// Writes a file under the raw name `rel` (relative to `root`).
inline void putRaw(const QString& root, const QByteArray& rel, qint64 size, int seed) {
    const QByteArray path = QFile::encodeName(root) + '/' + rel;
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << path.toStdString();
    const QByteArray content = bytes(size, seed);
    ASSERT_EQ(::write(fd, content.constData(), size_t(content.size())), content.size());
    ::close(fd);
}

// Clears the inode of the file at `rel` with the volume unmounted: its folder
// still lists its name, and the file system refuses its facts as damaged.
inline void clearInode(TestVolumes::Volume& volume, const QString& rel) {
    const QString full = volume.mountPoint() + "/" + rel;
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(full).constData(), &st), 0);
    ASSERT_TRUE(volume.unmount());
    QProcess clear;
    clear.start("debugfs", {"-w", "-R", QString("clri <%1>").arg(st.st_ino), volume.device()});
    ASSERT_TRUE(clear.waitForFinished(30000));
    ASSERT_EQ(clear.exitCode(), 0) << clear.readAllStandardError().toStdString();
    ASSERT_TRUE(volume.remount());
    ASSERT_TRUE(ReadOnlyFile::list(QFileInfo(full).path()).contains(rel.section('/', -1)));
    struct statx refused {};
    ASSERT_NE(::statx(AT_FDCWD, QFile::encodeName(full).constData(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS, &refused), 0);
    EXPECT_TRUE(errno == EUCLEAN || errno == EIO) << std::strerror(errno);
    ASSERT_FALSE(ReadOnlyFile::info(full));
}

}  // namespace ScanHelpers

// A plain folder that reads as the drive `uuid` mounted there (as a folder on
// this computer does) while this lives; other paths are asked as before.
struct FolderAsDrive {
    ReadOnlyFile::FolderVolumeHook before = ReadOnlyFile::folderVolumeHook();
    FolderAsDrive(const QString& folder, const QString& uuid) {
        const QString top = QFileInfo(folder).canonicalFilePath();
        ReadOnlyFile::setFolderVolumeHook(
            [top, uuid, before = before](const QString& path) -> std::optional<ReadOnlyFile::VolumeInfo> {
                if (path == top) return ReadOnlyFile::VolumeInfo{.mountPoint = path, .uuid = uuid};
                return before ? before(path) : std::nullopt;
            });
    }
    ~FolderAsDrive() { ReadOnlyFile::setFolderVolumeHook(before); }
    FolderAsDrive(const FolderAsDrive&) = delete;
    FolderAsDrive& operator=(const FolderAsDrive&) = delete;
};

// A camera card and a working drive, ext4 volumes named FAKE_SHOT and
// FAKE_KEEP, scanned into one catalog with every file fingerprinted, and the
// card's check against the drive.
struct CardBesideDrive {
    static TestVolumes::Volume::Options named(const char* name) {
        TestVolumes::Volume::Options options;
        options.name = QString::fromLatin1(name);
        return options;
    }
    TestVolumes::Volume card{TestVolumes::Volume::Type::ext4, named("FAKE_SHOT")};
    TestVolumes::Volume work{TestVolumes::Volume::Type::ext4, named("FAKE_KEEP")};
    Scanning s;
    QString cardUUID, workUUID;

    // Why the two volumes cannot be had; empty when they are there.
    std::string missing() const {
        return (card.ok() ? work.skipReason() : card.skipReason()).toStdString();
    }
    // The card (role card) or the drive (any other role) scanned, every file fingerprinted.
    DriveScanner::Report scanAs(DriveRole role) {
        const bool isCard = role == DriveRole::card;
        DriveScanner::Options options = ScanHelpers::as(role);
        options.fingerprintAll = true;
        const DriveScanner::Report report = s.scan((isCard ? card : work).mountPoint(), options);
        (isCard ? cardUUID : workUUID) = report.drive.uuid;
        return report;
    }
    DriveScanner::Report scanCard() { return scanAs(DriveRole::card); }
    DriveScanner::Report scanWork() { return scanAs(DriveRole::working); }
    // The card checked against the drive, plugged in or, without it, from the catalog alone.
    Check1Result check(bool plugged = true) {
        const std::vector<Check1::Target> looked{{workUUID, plugged ? std::optional(work.mountPoint()) : std::nullopt}};
        return Check1::quick(*s.catalog, cardUUID, looked);
    }
};
