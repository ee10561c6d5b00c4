// The walk of a volume: a folder swapped after it was looked at is not
// followed, a btrfs subvolume is walked while a mount inside is not, a deep
// volume holds few descriptors, and paths past the system's limit are passed
// over as they always were.
#include "Scanning.h"

#include <QScopeGuard>

#include <climits>
#include <cstring>
#include <optional>
#include <sys/mount.h>

namespace {

using namespace ScanHelpers;

int openDescriptors() {
    int count = 0;
    QDir fds("/proc/self/fd");
    for (const QString& name : fds.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        Q_UNUSED(name);
        ++count;
    }
    return count;
}

// What is put in the place of DCIM/101TEST once the walk has seen it to be a
// folder and is about to list it.
enum class SwapIn { linkOffTheVolume, linkOnTheVolume, linkAboveIt, anotherVolume };

const char* nameOf(SwapIn s) {
    switch (s) {
    case SwapIn::linkOffTheVolume: return "a link to a folder off the volume";
    case SwapIn::linkOnTheVolume: return "a link to another folder of the volume";
    case SwapIn::linkAboveIt: return "DCIM swapped for a link to a folder off the volume";
    case SwapIn::anotherVolume: return "another volume mounted on it";
    }
    return "";
}

}  // namespace

// The walk names the folder it is about to list (its progress) after it saw
// the folder to be one: the swap is made there, between the look and the
// opening. Nothing the swap leads to is catalogued. A card counts the folder as
// one it cannot read; a drive's read stops, as for any folder it cannot list.
TEST(DriveScannerWalk, AFolderSwappedBetweenItsLookAndItsOpeningIsNotFollowed) {
    for (const SwapIn swap : {SwapIn::linkOffTheVolume, SwapIn::linkOnTheVolume, SwapIn::linkAboveIt,
                              SwapIn::anotherVolume}) {
        for (const DriveRole role : {DriveRole::card, DriveRole::working}) {
            SCOPED_TRACE(std::string(nameOf(swap)) + (role == DriveRole::card ? ", card" : ", working drive"));
            TestVolumes::Volume volume(Type::ext4);
            if (!volume.ok()) GTEST_SKIP() << volume.skipReason().toStdString();
            const QString mp = volume.mountPoint();
            put(mp, "DCIM/100TEST/IMG_0001.JPG", 50'000, 1);
            put(mp, "DCIM/101TEST/IMG_0002.JPG", 50'000, 2);
            QTemporaryDir elsewhere;
            put(elsewhere.path(), "IMG_9999.JPG", 50'000, 3);
            put(elsewhere.path(), "101TEST/IMG_9999.JPG", 50'000, 3);
            std::optional<TestVolumes::Volume> inner;

            WorkContext work;
            bool swapped = false;
            work.onProgress([&](const WorkContext::Progress& p) {
                if (swapped || p.current != "DCIM/101TEST") return;
                switch (swap) {
                case SwapIn::linkOffTheVolume:
                    swapped = QDir().rename(mp + "/DCIM/101TEST", mp + "/DCIM/Aside") &&
                              QFile::link(elsewhere.path(), mp + "/DCIM/101TEST");
                    break;
                case SwapIn::linkOnTheVolume:
                    swapped = QDir().rename(mp + "/DCIM/101TEST", mp + "/DCIM/Aside") &&
                              ::symlink("100TEST", QFile::encodeName(mp + "/DCIM/101TEST").constData()) == 0;
                    break;
                case SwapIn::linkAboveIt:
                    swapped = QDir().rename(mp + "/DCIM", mp + "/Aside") && QFile::link(elsewhere.path(), mp + "/DCIM");
                    break;
                case SwapIn::anotherVolume: {
                    TestVolumes::Volume::Options at;
                    at.at = mp + "/DCIM/101TEST";
                    inner.emplace(Type::tmpfs, at);
                    swapped = inner->ok() && !put(inner->mountPoint(), "IMG_9999.JPG", 50'000, 3).isEmpty();
                    break;
                }
                }
            });
            Scanning s;
            std::optional<DriveScanner::ScanError::Kind> failed;
            try {
                s.scanner.scan(mp, as(role), work);
            } catch (const DriveScanner::ScanError& e) {
                failed = e.kind();
                EXPECT_EQ(e.folder(), "DCIM/101TEST");
            }
            ASSERT_TRUE(swapped);
            EXPECT_EQ(failed, role == DriveRole::card ? std::nullopt
                                                      : std::optional(DriveScanner::ScanError::Kind::cannotList));
            const auto drives = s.catalog->drives();
            for (const DriveRecord& d : drives) {
                EXPECT_EQ(row(s.catalog->files(d.uuid), "DCIM/101TEST/IMG_9999.JPG"), nullptr);
            }
            if (role != DriveRole::card) continue;
            ASSERT_EQ(drives.size(), 1u);
            const auto rows = s.catalog->files(drives.front().uuid);
            EXPECT_EQ(row(rows, "DCIM/101TEST/IMG_9999.JPG"), nullptr) << "a file off the volume was catalogued";
            EXPECT_EQ(row(rows, "DCIM/101TEST/IMG_0001.JPG"), nullptr) << "a folder was catalogued twice";
            EXPECT_EQ(row(rows, "DCIM/101TEST/101TEST/IMG_9999.JPG"), nullptr);
            const FileRecord* folder = row(rows, "DCIM/101TEST");
            EXPECT_EQ(folder ? folder->reason : std::nullopt, MediaRules::unreadableFolderReason);
            // DCIM itself was listed before it was swapped, so what it held was walked
            // unless its turn came after the swap.
            if (swap != SwapIn::linkAboveIt) {
                EXPECT_NE(row(rows, "DCIM/100TEST/IMG_0001.JPG"), nullptr);
            }
        }
    }
}

// A btrfs subvolume inside the volume is part of it (a device number of its
// own, but no mount of its own): its files, and those of a subvolume inside
// it, are walked, listed and fingerprinted, with the kernel's opening beneath
// and without it (each folder opened one name at a time from the top). Another
// file system mounted inside is not walked, nor a subvolume bound over a
// folder of the volume (a mount of the same file system).
TEST(DriveScannerWalk, ABtrfsSubvolumeIsWalkedWithAndWithoutOpenat2AndAMountInsideIsNot) {
    TestVolumes::Volume volume(Type::btrfs);
    ASSERT_TRUE(volume.ok()) << volume.skipReason().toStdString();
    const QString mp = volume.mountPoint();
    QDir().mkpath(mp + "/Footage");
    for (const QString& sub : {mp + "/Footage/Sub", mp + "/Footage/Sub/Nested"}) ASSERT_TRUE(TestVolumes::makeSubvolume(sub));
    put(mp, "Footage/top.MOV", 1'000, 1);
    put(mp, "Footage/Sub/A.MOV", 2'000, 2);
    put(mp, "Footage/Sub/Deeper/B.MOV", 3'000, 3);
    put(mp, "Footage/Sub/Nested/C.MOV", 4'000, 4);

    TestVolumes::Volume::Options at;
    at.at = mp + "/Other";
    TestVolumes::Volume inner(Type::tmpfs, at);
    ASSERT_TRUE(inner.ok()) << inner.skipReason().toStdString();
    put(inner.mountPoint(), "X.MOV", 1'000, 5);
    QDir().mkpath(mp + "/Bound");
    const QByteArray bound = QFile::encodeName(mp + "/Bound");
    ASSERT_EQ(::mount(QFile::encodeName(mp + "/Footage/Sub").constData(), bound.constData(), nullptr, MS_BIND, nullptr),
              0)
        << std::strerror(errno);
    const auto unbind = qScopeGuard([&bound] { ::umount2(bound.constData(), MNT_DETACH); });

    for (const bool openat2 : {true, false}) {
        SCOPED_TRACE(openat2 ? "with openat2" : "without openat2");
        Scanning s;
        auto options = as(DriveRole::working);
        options.fingerprintAll = true;
        int refused = 0;
        if (!openat2) {
            options.folderOpener = [&refused](int, const char*) {
                ++refused;
                errno = ENOSYS;
                return -1;
            };
        }
        const auto report = s.scan(mp, options);
        const auto rows = s.catalog->files(report.drive.uuid);
        EXPECT_EQ(paths(rows), QStringList({"Footage/Sub/A.MOV", "Footage/Sub/Deeper/B.MOV",
                                            "Footage/Sub/Nested/C.MOV", "Footage/top.MOV"}));
        EXPECT_EQ(report.hashed, 4);
        for (const FileRecord& r : rows) EXPECT_TRUE(r.hash) << r.path.toStdString();
        EXPECT_FALSE(s.catalog->folders(report.drive.uuid).contains("Other"));
        EXPECT_FALSE(s.catalog->folders(report.drive.uuid).contains("Bound"));
        EXPECT_EQ(refused, openat2 ? 0 : 1) << "the walk did not fall back to opening one name at a time";
    }
}

// A volume 300 folders deep is walked whole with the volume's top and the
// folder being read open, not a descriptor for each level.
TEST(DriveScannerWalk, ADeepVolumeIsWalkedWithFewDescriptors) {
    TestVolumes::Volume volume(Type::ext4);
    if (!volume.ok()) GTEST_SKIP() << volume.skipReason().toStdString();
    const QString mp = volume.mountPoint();
    QString deep;
    for (int level = 0; level < 300; ++level) deep += (deep.isEmpty() ? "" : "/") + QString("d");
    put(mp, deep + "/IMG_0001.JPG", 1'000, 1);
    put(mp, "d/IMG_0002.JPG", 1'000, 2);

    // Counted from the walk's start (the top folder named, not yet opened) at
    // each folder it names and each file it counts.
    WorkContext work;
    std::optional<int> before;
    int most = 0;
    work.onProgress([&](const WorkContext::Progress& p) {
        const int now = openDescriptors();
        if (!before && p.current.isEmpty()) before = now;
        most = std::max(most, now);
    });
    Scanning s;
    const auto report = s.scanner.scan(mp, as(DriveRole::working), work);
    QStringList found = paths(s.catalog->files(report.drive.uuid));
    found.sort();
    EXPECT_EQ(found, QStringList({"d/IMG_0002.JPG", deep + "/IMG_0001.JPG"}));
    EXPECT_EQ(report.folders, 300);
    ASSERT_TRUE(before);
    EXPECT_LE(most - *before, 2) << "descriptors open at once during the walk";
}

// Entries whose path (mount point included) is longer than the system takes
// are passed over, counted as skipped and held by rows of their own, and
// nothing below them is walked; the rest of the chain is catalogued.
TEST(DriveScannerWalk, EntriesPastThePathLimitArePassedOver) {
    TestVolumes::Volume volume(Type::ext4);
    if (!volume.ok()) GTEST_SKIP() << volume.skipReason().toStdString();
    const QString mp = volume.mountPoint();
    const qsizetype top = QFile::encodeName(mp).size();

    // A chain of long folder names, each with a picture, made through
    // descriptors (its paths are past what mkdir takes by path).
    QStringList expected;
    int expectedSkipped = 0;
    QString rel;
    int fd = ::open(QFile::encodeName(mp).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    for (int level = 0; level < 20; ++level) {
        const QString folder = QString("%1").arg(level, 2, 10, QChar('0')) + QString(240, QChar('f'));
        const QString file = QString("IMG_%1.JPG").arg(level, 4, 10, QChar('0'));
        ASSERT_EQ(::mkdirat(fd, QFile::encodeName(folder).constData(), 0755), 0);
        const int made = ::openat(fd, QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(made, 0);
        ASSERT_EQ(::write(made, "picture", 7), 7);
        ::close(made);
        const int next = ::openat(fd, QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        ASSERT_GE(next, 0);
        fd = next;
        // Listed while the folder's own path is within the limit.
        const qsizetype here = top + (rel.isEmpty() ? 0 : 1 + rel.size());
        const auto fits = [&](const QString& name) { return here + 1 + name.size() < PATH_MAX; };
        if (here < PATH_MAX) {
            for (const QString& name : {file, folder}) {
                const QString path = rel.isEmpty() ? name : rel + "/" + name;
                if (!fits(name)) {
                    ++expectedSkipped;
                    expected << path;  // held by a row: a working drive's file that no backup holds
                } else if (name == file) {
                    expected << path;
                }
            }
        }
        rel = rel.isEmpty() ? folder : rel + "/" + folder;
    }
    ::close(fd);
    ASSERT_GT(top + 1 + rel.size(), PATH_MAX);
    ASSERT_GE(expectedSkipped, 1);

    Scanning s;
    const auto report = s.scan(mp, as(DriveRole::working));
    QStringList catalogued = paths(s.catalog->files(report.drive.uuid));
    catalogued.sort();
    expected.sort();
    EXPECT_EQ(catalogued, expected);
    EXPECT_EQ(report.skipped, expectedSkipped);
}

// An eject waits for the walk, which holds its volume, and once the scan
// ends, however it ends, the volume is no longer held: walked whole (the
// let-go given up at once), stopped (as an eject stops it), or ended by the
// let-go itself, the walk reading nothing more of a volume being let go.
TEST(DriveScannerWalk, AnEjectWaitsForTheWalkAndTheVolumeIsLetGoOnceItEnds) {
    TestVolumes::Volume volume(Type::ext4);
    if (!volume.ok()) GTEST_SKIP() << volume.skipReason().toStdString();
    const QString mp = volume.mountPoint();
    put(mp, "DCIM/100TEST/IMG_0001.JPG", 1'000, 1);
    put(mp, "DCIM/101TEST/IMG_0002.JPG", 1'000, 2);

    enum class End { whole, stopped, letGo };
    for (const End end : {End::whole, End::stopped, End::letGo}) {
        SCOPED_TRACE(end == End::whole ? "walked whole" : end == End::stopped ? "stopped" : "let go");
        WorkContext work;
        std::optional<bool> letGo;
        QStringList after;  // the folders named after the let-go
        work.onProgress([&](const WorkContext::Progress& p) {
            if (letGo) {
                if (p.current.startsWith("DCIM/") && !after.contains(p.current)) after << p.current;
                return;
            }
            if (p.current != "DCIM/100TEST") return;
            letGo = ReadOnlyFile::letGo(mp, 0);
            if (end != End::letGo) ReadOnlyFile::volumeReleased(mp);
            if (end == End::stopped) work.requestStop();
        });
        Scanning s;
        std::optional<End> ended;
        try {
            s.scanner.scan(mp, as(DriveRole::card), work);
            ended = End::whole;
        } catch (const WorkContext::Stopped&) {
            ended = End::stopped;
        } catch (const ReadOnlyFile::ReadError& e) {
            if (e.kind() == ReadOnlyFile::ReadError::Kind::volumeLeaving) ended = End::letGo;
        }
        EXPECT_EQ(letGo, false) << "the walk did not hold its volume";
        EXPECT_EQ(ended, end);
        if (end == End::letGo) {
            EXPECT_EQ(after, QStringList()) << "read on while let go";
        }
        EXPECT_TRUE(ReadOnlyFile::letGo(mp, 0)) << "the volume is still held";
        ReadOnlyFile::volumeReleased(mp);
    }
}
