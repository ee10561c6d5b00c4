/*
 * Runs ReadOnlyFile::volumeInfo against real mounts and compares the VolumeInfo it returns, or the
 * ReadError it throws, with what each mount was made with. The first tests share the volumes
 * TestVolumes offers by name and are skipped when one is absent. The last two mount their own and
 * fail if that is impossible. Throughout, a path counts as a volume only when it is the top of the
 * mount now seen there.
 */
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "Support/TestVolumes.h"

#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <gtest/gtest.h>

using ReadOnlyFile::ReadError;
using ReadOnlyFile::VolumeInfo;

namespace {

// Turns the throw into a value, so a test can check both that a call failed and how. The error is
// copied out, since the caught object ends with the handler. Another exception type is not caught
// here and fails the test.
std::optional<ReadError> volumeErrorOf(const QString& path) {
    try {
        ReadOnlyFile::volumeInfo(path);
    } catch (const ReadError& e) {
        return e;
    }
    return std::nullopt;
}

// A macro, not a function, because GTEST_SKIP returns from the function it stands in, which has to
// be the test body. It also declares var there, so it cannot be the body of an unbraced if.
#define NEED_VOLUME(var, name)                                                             \
    const QString var = TestVolumes::mountPoint(name);                                     \
    if (var.isEmpty()) GTEST_SKIP() << TestVolumes::skipReason(name).toStdString()

}  // namespace

// Code that fills in a VolumeInfo without naming isLocal, as the hook further down does, thus
// describes a local volume.
TEST(VolumeInfo, MadeWithoutLocalCountsAsLocal) { EXPECT_TRUE(VolumeInfo{}.isLocal); }

TEST(VolumeInfo, Ext4VolumeAndItsTwin) {
    NEED_VOLUME(card, TestVolumes::card);
    // Asked with a trailing slash, answered without one.
    const VolumeInfo v = ReadOnlyFile::volumeInfo(card + "/");
    EXPECT_EQ(v.mountPoint, card);
    EXPECT_EQ(v.uuid, TestVolumes::cardUUID);
    EXPECT_EQ(v.name, "FAKE_CARD");
    EXPECT_EQ(v.fileSystem, "ext4");
    EXPECT_GT(v.capacity, 10 << 20);
    EXPECT_GT(v.free, 0);
    EXPECT_LE(v.free, v.capacity);
    EXPECT_TRUE(v.isLocal);
    EXPECT_FALSE(v.isInternal);

    // When either of these is absent the test is reported as skipped, though the card's checks
    // above have already run. Drive and twin carry the same UUID, so only the mount point tells
    // them apart.
    NEED_VOLUME(drive, TestVolumes::drive);
    NEED_VOLUME(twin, TestVolumes::twin);
    const VolumeInfo a = ReadOnlyFile::volumeInfo(drive);
    const VolumeInfo b = ReadOnlyFile::volumeInfo(twin);
    EXPECT_EQ(a.uuid, TestVolumes::driveUUID);
    EXPECT_EQ(b.uuid, a.uuid);
    EXPECT_EQ(b.name, "FAKE_DRIVE");   // the label, not the mount point's "FAKE_DRIVE 1"
    EXPECT_EQ(b.mountPoint, twin);     // a space in the mount table's form is undone
}

TEST(VolumeInfo, ExfatThroughFuseIsNamedFromTheDevice) {
    NEED_VOLUME(exfat, TestVolumes::exfat);
    const VolumeInfo v = ReadOnlyFile::volumeInfo(exfat);
    EXPECT_EQ(v.uuid, TestVolumes::exfatUUID);
    EXPECT_EQ(v.name, "FAKE_EXFAT");
    EXPECT_EQ(v.fileSystem, "exFAT");
    EXPECT_GT(v.capacity, 0);
}

TEST(VolumeInfo, RefusesWhatIsNotTheTopOfAVolumeWithAUUID) {
    NEED_VOLUME(card, TestVolumes::card);
    const QString inside = TestVolumes::privateFolder(TestVolumes::card);
    ASSERT_TRUE(QDir().mkpath(inside + "/DCIM"));
    // The folder exists and lies on a volume that has a UUID, so the refusal can only come from
    // its not being the top.
    const QString dcim = inside + "/DCIM";
    auto e = volumeErrorOf(dcim);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->kind(), ReadError::Kind::notAVolume);
    EXPECT_EQ(e->description(), dcim + " is not the top of a drive (expected a mount point such as /media/USER/NAME)");

    // A path that does not exist is reported as cannotOpen, not as notAVolume, and the error keeps
    // the path as it was given, slash included.
    e = volumeErrorOf(card + "/missing/");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->kind(), ReadError::Kind::cannotOpen);
    EXPECT_EQ(e->path(), card + "/missing/");

    // A tmpfs is a true mount point but has no UUID, so it gets past the mount point check and
    // fails on the next one.
    NEED_VOLUME(tmp, TestVolumes::tmpfs);
    e = volumeErrorOf(tmp + "/");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->kind(), ReadError::Kind::noVolumeUUID);
    EXPECT_EQ(e->description(), tmp + "/ has no volume UUID");
}

TEST(VolumeInfo, FoldersStandingInForDrivesAnswerFirst) {
    QTemporaryDir dir;
    const QString folder = dir.filePath("Veskar Drive");
    ASSERT_TRUE(QDir().mkpath(folder));
    std::vector<QString> asked;
    // The hook has three ways to answer: a VolumeInfo is taken as the result, a thrown ReadError
    // reaches the caller, and nullopt passes the question on. It refers to the locals asked and
    // folder, so it has to be cleared before they go.
    ReadOnlyFile::setFolderVolumeHook([&](const QString& path) -> std::optional<VolumeInfo> {
        asked.push_back(path);
        if (path == folder) return VolumeInfo{.mountPoint = path, .uuid = "MAC-1", .fileSystem = "Mac folder"};
        if (path.endsWith("gone")) throw ReadError::notAVolume(path);
        return std::nullopt;
    });
    EXPECT_EQ(ReadOnlyFile::volumeInfo(folder + "/").uuid, "MAC-1");
    // This path was never created. Without the hook it would give cannotOpen, so notAVolume shows
    // that the hook's error came through.
    EXPECT_EQ(volumeErrorOf(dir.filePath("gone"))->kind(), ReadError::Kind::notAVolume);
    EXPECT_EQ(volumeErrorOf(dir.path())->kind(), ReadError::Kind::notAVolume);  // the hook said no; the volume query answers
    ReadOnlyFile::setFolderVolumeHook({});
    // The first entry has no slash although folder + "/" was asked for: the path is tidied before
    // the hook sees it.
    EXPECT_EQ(asked, (std::vector<QString>{folder, dir.filePath("gone"), dir.path()}));
    EXPECT_EQ(volumeErrorOf(folder)->kind(), ReadError::Kind::notAVolume);
}

// A btrfs drive: its top shows a device number other than the one the mount
// table gives (each subvolume has its own), whether the whole volume is
// mounted or only a subvolume of it. Both are the top of a drive; a folder
// inside either, a subvolume included, is not.
TEST(VolumeInfo, ABtrfsVolumeAndASubvolumeMountedAloneAreDrives) {
    TestVolumes::Volume::Options o;
    o.uuid = QStringLiteral("5e1f0a2b-3c4d-4e5f-8a9b-0c1d2e3f4a5b");
    o.name = QStringLiteral("BTRFS_DRIVE");
    TestVolumes::Volume volume(TestVolumes::Volume::Type::btrfs, o);
    ASSERT_TRUE(volume.ok()) << volume.skipReason().toStdString();
    const QString mp = volume.mountPoint();
    // The subvolume has to exist before the mount below can select it with subvol=Footage.
    ASSERT_TRUE(TestVolumes::makeSubvolume(mp + "/Footage"));
    QTemporaryDir dir;
    const QString alone = dir.filePath("Footage");
    ASSERT_TRUE(QDir().mkpath(alone));
    ASSERT_EQ(::mount(QFile::encodeName(volume.device()).constData(), QFile::encodeName(alone).constData(), "btrfs", 0,
                      "subvol=Footage"),
              0)
        << std::strerror(errno);
    // Declared after dir, so it runs before the temporary folder is deleted. In the other order
    // the deletion would reach through the mount into the subvolume's files.
    const auto unmount = qScopeGuard([&alone] { ::umount2(QFile::encodeName(alone).constData(), MNT_DETACH); });

    for (const QString& top : {mp, alone}) {
        SCOPED_TRACE(top.toStdString());
        // Asked for the error first, so that a refusal is printed with its description instead of
        // ending the test as an exception.
        const std::optional<ReadError> e = volumeErrorOf(top);
        ASSERT_FALSE(e) << e->description().toStdString();
        const VolumeInfo v = ReadOnlyFile::volumeInfo(top);
        EXPECT_EQ(v.mountPoint, top);
        EXPECT_EQ(v.uuid, o.uuid);
        EXPECT_EQ(v.fileSystem, "Btrfs");
    }
    QDir().mkpath(alone + "/DCIM");
    // The first is the subvolume seen through the whole mount, where it is a mere folder. The same
    // subvolume was accepted above at its own mount point.
    for (const QString& inside : {mp + "/Footage", alone + "/DCIM"}) {
        const std::optional<ReadError> e = volumeErrorOf(inside);
        ASSERT_TRUE(e) << inside.toStdString();
        EXPECT_EQ(e->kind(), ReadError::Kind::notAVolume);
    }
}

// A drive whose place is covered since it was mounted (its entry stays in the
// mount table, but the path shows another mount's folder of the same name): a
// tmpfs over the folder holding it, or a folder of the drive itself bound
// there (its own device number). The path is no volume; uncovered it is.
TEST(VolumeInfo, ADriveWhosePlaceIsCoveredIsNoVolumeThere) {
    using Type = TestVolumes::Volume::Type;
    struct Case {
        const char* name;
        Type drive;
        bool bound;  // else a tmpfs covers it
    };
    const Case cases[] = {
        {"btrfs, a tmpfs over it", Type::btrfs, false},
        {"btrfs, its own folder over it", Type::btrfs, true},
        {"ext4, a tmpfs over it", Type::ext4, false},
        {"ext4, its own folder over it", Type::ext4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestVolumes::Volume outer(Type::tmpfs, {.name = "OUTER"});
        ASSERT_TRUE(outer.ok()) << outer.skipReason().toStdString();
        TestVolumes::Volume drive(c.drive, {.name = "DRIVE", .at = outer.mountPoint() + "/DRIVE"});
        ASSERT_TRUE(drive.ok()) << drive.skipReason().toStdString();
        const QString top = drive.mountPoint();
        ASSERT_FALSE(volumeErrorOf(top));
        // Made while the drive is still reachable. Once Shadow is bound over the outer mount
        // point, the path top leads to this folder, which is on the drive but is not its top.
        ASSERT_TRUE(QDir().mkpath(top + "/Shadow/DRIVE"));

        // Held outside the branches so that the cover lasts until it is reset below. Being
        // declared after outer and drive, these are also undone first if an assertion leaves the
        // loop early.
        std::optional<TestVolumes::BoundFolder> bound;
        std::optional<TestVolumes::Volume> cover;
        if (c.bound) {
            ASSERT_TRUE(bound.emplace(top + "/Shadow", outer.mountPoint()).ok());
        } else {
            cover.emplace(Type::tmpfs, TestVolumes::Volume::Options{.name = "COVER", .at = outer.mountPoint()});
            ASSERT_TRUE(cover->ok()) << cover->skipReason().toStdString();
            // The fresh tmpfs is empty. Without this folder the path would not exist, and the
            // error would be cannotOpen instead.
            ASSERT_TRUE(QDir().mkpath(top));
        }
        const std::optional<ReadError> e = volumeErrorOf(top);
        EXPECT_EQ(e ? std::optional(e->kind()) : std::nullopt, ReadError::Kind::notAVolume)
            << "taken for the covered drive";

        // One of the two is empty and its reset does nothing. The other takes its cover away, and
        // the same path must be a volume again.
        bound.reset();
        cover.reset();
        const std::optional<ReadError> uncovered = volumeErrorOf(top);
        EXPECT_FALSE(uncovered) << "uncovered, the drive is no volume: " << uncovered->what();
    }
}
