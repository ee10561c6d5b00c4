#include "Harness.h"
#include "Support/RecordedSystem.h"

#include "VeskarModel/Drives/VolumeEject.h"
#include "VeskarModel/Drives/VolumeEvents.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <unistd.h>

namespace {

// The unmount beneath the model's eject, on its own.
class VolumeEjecting : public ModelFixture {};

// Whatever looks at a volume holds it for that moment, and the kernel refuses
// to unmount it meanwhile (the model's own read of the drives and mounts,
// running beside an eject, did): the unmount is tried again, so a volume freed
// by then goes, as does one unmounted elsewhere meanwhile (its folder left, or
// removed), and one held throughout is refused once the retry's time is up and
// stays mounted. Its top is held open here, as a look at it holds it.
TEST_F(VolumeEjecting, AVolumeBusyForAMomentIsUnmountedOnceItIsFree) {
    enum class OnceRefused { freed, unmountedElsewhere, unmountedAndRemoved, stillHeld };
    const struct {
        const char* name;
        OnceRefused then;
    } cases[] = {{"FAKE-MOMENT", OnceRefused::freed},
                 {"FAKE-ELSEWHERE", OnceRefused::unmountedElsewhere},
                 {"FAKE-REMOVED", OnceRefused::unmountedAndRemoved},
                 {"FAKE-HELD", OnceRefused::stillHeld}};
    const QDBusConnection noBus("no bus");
    ASSERT_FALSE(noBus.isConnected());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MountedVolume work(space.volumeRoot(), c.name);
        REQUIRE_VOLUME(work);
        int held = ::open(QFile::encodeName(work.mountPoint()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(held, 0);
        const auto letGo = [&held] {
            if (held >= 0) ::close(held);
            held = -1;
        };
        const auto closeAnyway = qScopeGuard(letGo);
        int refusals = 0;
        VolumeEject::BusyRetry retry;
        // Time runs out only for the volume held throughout; the others must
        // go long before, however slowly this machine runs.
        retry.seconds = c.then == OnceRefused::stillHeld ? 0.3 : 30;
        retry.refused = [&] {
            if (++refusals > 1 || c.then == OnceRefused::stillHeld) return;
            letGo();
            if (c.then == OnceRefused::freed) return;
            EXPECT_TRUE(work.volume->unmount());
            if (c.then == OnceRefused::unmountedAndRemoved) {
                EXPECT_TRUE(QDir().rmdir(work.mountPoint()));
            }
        };

        const std::optional<QString> refused = VolumeEject::eject(work.mountPoint(), noBus, {}, retry);
        EXPECT_GE(refusals, 1) << "never found busy";
        if (c.then != OnceRefused::stillHeld) {
            EXPECT_EQ(refused, std::nullopt) << refused.value_or("").toStdString();
            EXPECT_FALSE(Platform::mountAt(work.mountPoint())) << "still mounted";
        } else {
            EXPECT_EQ(refused, "Device or resource busy");
            EXPECT_TRUE(Platform::mountAt(work.mountPoint())) << "unmounted while held";
        }
    }
}

// A stand-in for udisks2 that answers Unmount on every block device object
// with the answers given in turn (an error's name, "" for done; the last one
// again once they run out) and knows no property, recording the objects asked.
class StandInUdisks : public QDBusVirtualObject {
public:
    void answer(const QStringList& answers) {
        std::lock_guard l(lock_);
        answers_ = answers;
        unmounted_.clear();
    }
    QStringList unmounted() const {
        std::lock_guard l(lock_);
        return unmounted_;
    }

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.interface() == "org.freedesktop.UDisks2.Filesystem" && message.member() == "Unmount") {
            std::lock_guard l(lock_);
            const QString answer = answers_.value(unmounted_.size(), answers_.value(answers_.size() - 1));
            unmounted_ << message.path();
            connection.send(answer.isEmpty() ? message.createReply()
                                             : message.createErrorReply(answer, "answered " + answer));
        } else {
            connection.send(message.createErrorReply("org.freedesktop.DBus.Error.UnknownProperty", "not here"));
        }
        return true;
    }

private:
    mutable std::mutex lock_;
    QStringList answers_{QString()};
    QStringList unmounted_;
};

// The stand-in serving as udisks2 on the test's bus, on a thread of its own
// while an eject waits for it; registered before it moves, so that what the
// bus hangs on it moves with it.
class UdisksOnTheBus {
public:
    UdisksOnTheBus() {
        if (!bus_.isConnected() || !bus_.registerVirtualObject(path_, &udisks, QDBusConnection::SubPath)) return;
        udisks.moveToThread(&serving_);
        serving_.start();
        ready_ = bus_.registerService(SystemVolumeEvents::udisksService);
    }
    ~UdisksOnTheBus() {
        bus_.unregisterService(SystemVolumeEvents::udisksService);
        bus_.unregisterObject(path_, QDBusConnection::UnregisterTree);
        serving_.quit();
        serving_.wait();
        QDBusConnection::disconnectFromBus("stand-in-udisks");
    }
    UdisksOnTheBus(const UdisksOnTheBus&) = delete;
    UdisksOnTheBus& operator=(const UdisksOnTheBus&) = delete;
    bool ready() const { return ready_; }

    StandInUdisks udisks;

private:
    QDBusConnection bus_ = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "stand-in-udisks");
    const QString path_ = SystemVolumeEvents::udisksRoot + "/block_devices";
    QThread serving_;
    bool ready_ = false;
};

// udisks2 is asked to unmount the block device the mount stands on, named by
// the kernel: for an encrypted or LVM volume (/dev/mapper/…) that is "dm-N",
// found by the device number, never the mapper name it has no object for.
TEST_F(VolumeEjecting, AsksUdisksForTheKernelsBlockDevice) {
    TestVolumes::RecordedSystem sys;
    sys.disk("virtual", "dm-0", "253:0", "", "0", "0");
    sys.typicalDisks();
    sys.mount("30 1 8:1 / / rw - ext4 /dev/sda1 rw");
    sys.mount("40 30 253:0 / /media/me/Crypt\\040Card rw - exfat /dev/mapper/luks-1234 rw");
    sys.mount("41 30 8:17 / /media/me/CARD rw - vfat /dev/disk/by-uuid/AB-CD rw");
    sys.mount("42 30 9:9 / /media/me/Unknown rw - vfat /dev/sdz1 rw");

    const struct {
        QString mountPoint;
        QString device;
    } cases[] = {{"/media/me/Crypt Card", "dm-0"}, {"/media/me/CARD", "sdb1"}, {"/media/me/Unknown", "sdz1"}};
    for (const auto& c : cases)
        EXPECT_EQ(VolumeEject::blockDeviceName(*Platform::mountAt(c.mountPoint, sys.sources()), sys.sources()), c.device)
            << c.mountPoint.toStdString();

    UdisksOnTheBus served;
    ASSERT_TRUE(served.ready());
    const std::optional<QString> failed =
        VolumeEject::eject("/media/me/Crypt Card", QDBusConnection::sessionBus(), sys.sources());
    EXPECT_EQ(failed, std::nullopt) << failed.value_or("").toStdString();
    EXPECT_EQ(served.udisks.unmounted(), QStringList{"/org/freedesktop/UDisks2/block_devices/dm_2d0"});
}

// udisks2 refusing a volume as busy is asked again until the retry's time is
// up: a volume freed by then goes, as does one unmounted elsewhere meanwhile,
// and one whose drive went altogether meanwhile (udisks2 no longer knows its
// block device, and the mount point is no mount point, or no longer there);
// one still busy is refused with udisks2's message. Any other refusal is told
// at once, a volume not mounted at the first try among them, as is one
// udisks2 never knew (mounted by hand) that cannot be unmounted here.
TEST_F(VolumeEjecting, UdisksRefusingABusyVolumeIsAskedAgain) {
    const QTemporaryDir folders;
    ASSERT_TRUE(folders.isValid());
    const QString noMountPoint = folders.filePath("NOMOUNT");  // a folder, never mounted on
    const QString missing = folders.filePath("MISSING");       // no such folder
    ASSERT_TRUE(QDir().mkdir(noMountPoint));
    TestVolumes::RecordedSystem sys;
    sys.typicalDisks();
    sys.mount("30 1 8:1 / / rw - ext4 /dev/sda1 rw");
    sys.mount("41 30 8:17 / /media/me/CARD rw - vfat /dev/disk/by-uuid/AB-CD rw");
    sys.mount("42 30 8:17 / " + QFile::encodeName(noMountPoint) + " rw - vfat /dev/sdb1 rw");
    sys.mount("43 30 8:17 / " + QFile::encodeName(missing) + " rw - vfat /dev/sdb1 rw");
    UdisksOnTheBus served;
    ASSERT_TRUE(served.ready());
    const QString card = "/media/me/CARD";
    const QString busy = "org.freedesktop.UDisks2.Error.DeviceBusy";
    const QString failed = "org.freedesktop.UDisks2.Error.Failed";
    const QString notMounted = "org.freedesktop.UDisks2.Error.NotMounted";
    const QString unknown = "org.freedesktop.DBus.Error.UnknownObject";
    const struct {
        QString mountPoint;
        QStringList answers;
        std::optional<QString> refused;
        int asked;  // how many times udisks2 was asked; -1: again and again, until the time was up
    } cases[] = {
        {card, {busy, busy, ""}, std::nullopt, 3},
        {card, {busy, notMounted}, std::nullopt, 2},
        {noMountPoint, {busy, unknown}, std::nullopt, 2},
        {missing, {busy, unknown}, std::nullopt, 2},
        {card, {busy}, "answered " + busy, -1},
        {card, {failed}, "answered " + failed, 1},
        {card, {notMounted}, "answered " + notMounted, 1},
        {noMountPoint, {unknown}, "Invalid argument", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.mountPoint + ": " + c.answers.join(", ")).toStdString());
        served.udisks.answer(c.answers);
        // Time runs out only where udisks2 refuses throughout; the others
        // must end long before, however slowly this machine runs.
        VolumeEject::BusyRetry retry;
        retry.seconds = c.asked < 0 ? 0.3 : 30;
        EXPECT_EQ(VolumeEject::eject(c.mountPoint, QDBusConnection::sessionBus(), sys.sources(), retry), c.refused);
        const qsizetype asked = served.udisks.unmounted().size();
        if (c.asked < 0) EXPECT_GE(asked, 2);
        else EXPECT_EQ(asked, c.asked);
    }
}

}  // namespace
