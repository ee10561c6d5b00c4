#include "Support/TestVolumes.h"
#include "VeskarCore/Checks/Mounts.h"
#include "VeskarCore/Drives/DriveScope.h"
#include "VeskarCore/Files/ReadOnlyFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

namespace {

// Points the volume roots at the given folders for one test, and puts back the
// filter and the folder hook it may have changed.
struct Roots {
    std::optional<std::string> old;
    explicit Roots(const QStringList& folders) {
        if (const char* o = std::getenv("VESKAR_VOLUME_ROOTS")) old = o;
        ::setenv("VESKAR_VOLUME_ROOTS", folders.join(u':').toLocal8Bit().constData(), 1);
    }
    ~Roots() {
        if (old) ::setenv("VESKAR_VOLUME_ROOTS", old->c_str(), 1); else ::unsetenv("VESKAR_VOLUME_ROOTS");
        Mounts::setAllow({});
        ReadOnlyFile::setFolderVolumeHook({});
    }
    Roots(const Roots&) = delete;
    Roots& operator=(const Roots&) = delete;
};

DriveRecord mountsDrive(const QString& uuid, const QString& lastMount) {
    DriveRecord d;
    d.uuid = uuid;
    d.name = "Drive";
    d.lastMount = lastMount;
    return d;
}

TestVolumes::Volume::Options ext4(const QString& name, const QString& uuid, const QString& at) {
    TestVolumes::Volume::Options o;
    o.name = name;
    o.uuid = uuid;
    o.at = at;
    return o;
}

const QString movedUUID = "5e1f0a2b-0c3d-4e5f-8a6b-7c8d9e0f1a01";
const QString otherUUID = "5e1f0a2b-0c3d-4e5f-8a6b-7c8d9e0f1a02";
const QString outsideUUID = "5e1f0a2b-0c3d-4e5f-8a6b-7c8d9e0f1a03";

}  // namespace

// A remembered path answers when the volume is still there, even outside the
// volume roots; otherwise the roots are searched by uuid, and a volume of
// another uuid at the remembered path never answers for the drive.
TEST(Mounts, FindsTheDriveByUUIDWhereverItIsMountedNow) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString rootA = tmp.path() + "/a", rootB = tmp.path() + "/b", missing = tmp.path() + "/missing";
    ASSERT_TRUE(QDir().mkpath(rootA) && QDir().mkpath(rootB));
    using TestVolumes::Volume;
    Volume moved(Volume::Type::ext4, ext4("FAKE_MOVED", movedUUID, rootB + "/FAKE_MOVED"));
    if (!moved.ok()) GTEST_SKIP() << moved.skipReason().toStdString();
    Volume other(Volume::Type::ext4, ext4("FAKE_OTHER", otherUUID, rootA + "/FAKE_OTHER"));
    ASSERT_TRUE(other.ok()) << other.skipReason().toStdString();
    Volume outside(Volume::Type::ext4, ext4("FAKE_OUT", outsideUUID, tmp.path() + "/elsewhere/FAKE_OUT"));
    ASSERT_TRUE(outside.ok()) << outside.skipReason().toStdString();
    ASSERT_TRUE(QDir().mkpath(rootA + "/not-a-volume"));
    Roots roots({missing, rootA, rootB});  // a root that cannot be listed adds nothing

    const QString at = rootB + "/FAKE_MOVED";
    struct Case { QString lastMount; std::optional<QString> found; };
    const Case cases[] = {
        {at, at},
        {at + "/", at},                       // the volume's own mount point, not the remembered text
        {rootA + "/FAKE_MOVED", at},          // renamed since it was last seen
        {rootA + "/FAKE_OTHER", at},          // another volume is mounted where it was
        {rootA + "/not-a-volume", at},
        {"", at},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mounts::currentMount(mountsDrive(movedUUID, c.lastMount)), c.found) << c.lastMount.toStdString();
    }
    // Outside the roots only the remembered path can find a volume.
    EXPECT_EQ(Mounts::currentMount(mountsDrive(outsideUUID, outside.mountPoint())), outside.mountPoint());
    EXPECT_EQ(Mounts::currentMount(mountsDrive(outsideUUID, rootA + "/FAKE_OUT")), std::nullopt);
    EXPECT_TRUE(Mounts::allMounts(outsideUUID).isEmpty());

    EXPECT_EQ(Mounts::allMounts(movedUUID), QStringList{at});
    EXPECT_EQ(Mounts::currentMount(mountsDrive("no-such-uuid", at)), std::nullopt);
    EXPECT_TRUE(Mounts::allMounts("no-such-uuid").isEmpty());
    EXPECT_TRUE(Mounts::allMounts("").isEmpty());

    // The filter hides a volume from both questions, remembered path included.
    Mounts::setAllow([](const QString& path) { return !path.endsWith("/FAKE_MOVED"); });
    EXPECT_EQ(Mounts::currentMount(mountsDrive(movedUUID, at)), std::nullopt);
    EXPECT_TRUE(Mounts::allMounts(movedUUID).isEmpty());
    EXPECT_EQ(Mounts::currentMount(mountsDrive(otherUUID, "")), rootA + "/FAKE_OTHER");
}

// Volumes are told apart by uuid alone: two volumes of the same name in two
// roots each answer for their own drive, and unplugging the name hides both.
TEST(Mounts, VolumesWithTheSameNameAreToldApartByUUID) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString rootA = tmp.path() + "/a", rootB = tmp.path() + "/b";
    using TestVolumes::Volume;
    Volume first(Volume::Type::ext4, ext4("FAKE_SAME", movedUUID, rootA + "/FAKE_SAME"));
    if (!first.ok()) GTEST_SKIP() << first.skipReason().toStdString();
    Volume second(Volume::Type::ext4, ext4("FAKE_SAME", otherUUID, rootB + "/FAKE_SAME"));
    ASSERT_TRUE(second.ok()) << second.skipReason().toStdString();
    Roots roots({rootA, rootB});

    EXPECT_EQ(Mounts::currentMount(mountsDrive(movedUUID, rootB + "/FAKE_SAME")), rootA + "/FAKE_SAME");
    EXPECT_EQ(Mounts::currentMount(mountsDrive(otherUUID, rootA + "/FAKE_SAME")), rootB + "/FAKE_SAME");
    EXPECT_EQ(Mounts::allMounts(movedUUID), QStringList{rootA + "/FAKE_SAME"});
    EXPECT_EQ(Mounts::allMounts(otherUUID), QStringList{rootB + "/FAKE_SAME"});

    {
        Mounts::UnpluggedBinding unplug({"FAKE_SAME"});
        EXPECT_EQ(Mounts::currentMount(mountsDrive(movedUUID, rootA + "/FAKE_SAME")), std::nullopt);
        EXPECT_TRUE(Mounts::allMounts(otherUUID).isEmpty());
    }
    EXPECT_EQ(Mounts::currentMount(mountsDrive(movedUUID, "")), rootA + "/FAKE_SAME");
}

// One uuid mounted twice (an image and its copy) gives both mount points.
TEST(Mounts, AllMountsListsEveryVolumeOfTheUUID) {
    const QString drivePoint = TestVolumes::mountPoint(TestVolumes::drive);
    const QString twinPoint = TestVolumes::mountPoint(TestVolumes::twin);
    if (drivePoint.isEmpty()) GTEST_SKIP() << TestVolumes::skipReason(TestVolumes::drive).toStdString();
    if (twinPoint.isEmpty()) GTEST_SKIP() << TestVolumes::skipReason(TestVolumes::twin).toStdString();
    Roots roots({TestVolumes::volumesFolder()});

    QStringList all = Mounts::allMounts(TestVolumes::driveUUID);
    all.sort();
    EXPECT_EQ(all, (QStringList{drivePoint, twinPoint}));
    const std::optional<QString> one = Mounts::currentMount(mountsDrive(TestVolumes::driveUUID, ""));
    ASSERT_TRUE(one.has_value());
    EXPECT_TRUE(*one == drivePoint || *one == twinPoint) << one->toStdString();
    {
        Mounts::UnpluggedBinding unplug({TestVolumes::drive});
        EXPECT_EQ(Mounts::allMounts(TestVolumes::driveUUID), QStringList{twinPoint});
        EXPECT_EQ(Mounts::currentMount(mountsDrive(TestVolumes::driveUUID, drivePoint)), twinPoint);
    }
}

// Two entries whose volume reports the same mount point count once.
TEST(Mounts, AllMountsListsAMountPointOnce) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    ASSERT_TRUE(QDir().mkpath(root.path() + "/one") && QDir().mkpath(root.path() + "/two"));
    Roots roots({root.path()});
    const QString shared = root.path() + "/one";
    ReadOnlyFile::setFolderVolumeHook([&](const QString& path) -> std::optional<ReadOnlyFile::VolumeInfo> {
        if (!path.startsWith(root.path() + "/")) return std::nullopt;
        ReadOnlyFile::VolumeInfo facts;
        facts.mountPoint = shared;
        facts.uuid = "FOLDER-UUID";
        facts.name = "One";
        return facts;
    });
    EXPECT_EQ(Mounts::allMounts("FOLDER-UUID"), QStringList{shared});
    EXPECT_EQ(Mounts::currentMount(mountsDrive("FOLDER-UUID", root.path() + "/two")), shared);
}

// The unplugged set belongs to the thread that binds it; a worker sees it only
// when handed the set, and bindings nest.
TEST(Mounts, UnpluggedSetIsBoundPerThread) {
    const QString card = TestVolumes::mountPoint(TestVolumes::card);
    if (card.isEmpty()) GTEST_SKIP() << TestVolumes::skipReason(TestVolumes::card).toStdString();
    Roots roots({TestVolumes::volumesFolder()});
    const DriveRecord d = mountsDrive(TestVolumes::cardUUID, card);

    EXPECT_TRUE(Mounts::unplugged().isEmpty());
    {
        Mounts::UnpluggedBinding outer({TestVolumes::card});
        EXPECT_EQ(Mounts::currentMount(d), std::nullopt);
        EXPECT_TRUE(Mounts::allMounts(TestVolumes::cardUUID).isEmpty());

        std::optional<QString> unbound, handed;
        QStringList handedAll = {"not run"};
        std::jthread([&] { unbound = Mounts::currentMount(d); }).join();
        const QSet<QString> set = Mounts::unplugged();
        std::jthread([&, set] {
            Mounts::UnpluggedBinding bind(set);
            handed = Mounts::currentMount(d);
            handedAll = Mounts::allMounts(TestVolumes::cardUUID);
        }).join();
        EXPECT_EQ(unbound, card);
        EXPECT_EQ(handed, std::nullopt);
        EXPECT_TRUE(handedAll.isEmpty());

        {
            Mounts::UnpluggedBinding inner({"FAKE_SOMETHING_ELSE"});
            EXPECT_EQ(Mounts::currentMount(d), card);
        }
        EXPECT_EQ(Mounts::unplugged(), QSet<QString>{TestVolumes::card});
    }
    EXPECT_TRUE(Mounts::unplugged().isEmpty());
    EXPECT_EQ(Mounts::currentMount(d), card);
    EXPECT_EQ(Mounts::allMounts(TestVolumes::cardUUID), QStringList{card});
}

// A catalogued drive is judged by the folder its volume was mounted at, as the
// volume was when it was plugged in and asked about, not by its label; a drive
// never seen mounted by its name.
TEST(Mounts, ADriveIsJudgedAsItsVolumeWas) {
    Roots roots({});
    Mounts::setAllow([](const QString& path) { return RealDrives::isFake(path); });
    const struct {
        QString name;
        QString lastMount;
        bool allowed;
    } cases[] = {
        {"Studio SSD", "/media/me/FAKE_STU", true},
        {"FAKE card", "/media/me/Card", false},
        {"FAKE card", "", true},
        {"Card", "", false},
    };
    for (const auto& c : cases) {
        DriveRecord d = mountsDrive(movedUUID, c.lastMount);
        d.name = c.name;
        EXPECT_EQ(Mounts::allowsDrive(d), c.allowed) << c.name.toStdString() << " at " << c.lastMount.toStdString();
    }
}
