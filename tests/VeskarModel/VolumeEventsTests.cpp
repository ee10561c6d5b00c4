#include "Harness.h"

#include "VeskarCore/Drives/PlugInNotes.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QFile>
#include <QVariantMap>

namespace {

using InterfaceMap = QMap<QString, QVariantMap>;

class VolumeNotices : public ModelFixture {};

// The block device behind a udisks2 object path, and nothing for a path that is
// not one or that would name something odd.
TEST_F(VolumeNotices, BlockDevicesFromUdisksPaths) {
    const QString block = "/org/freedesktop/UDisks2/block_devices/";
    const struct {
        QString path;
        QString device;
    } cases[] = {
        {block + "sdb1", "sdb1"},
        {block + "dm_2d0", "dm-0"},
        {block + "mmcblk0p1", "mmcblk0p1"},
        {block + "sd_2f..", ""},      // a "/" inside the name
        {block + "sd_00", ""},        // a NUL byte
        {block + "sd_4", ""},         // a cut escape
        {block + "a/b", ""},
        {block, ""},
        {"/org/freedesktop/UDisks2/drives/sdb1", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(SystemVolumeEvents::blockDeviceOf(c.path), c.device) << c.path.toStdString();
}

// The start of udisks2's unmount job gives the early notice for the device's
// mounts in the volume roots; the same signal sent by a connection that does not
// own udisks2's name is ignored.
TEST_F(VolumeNotices, UdisksUnmountJobGivesTheEarlyNoticeOnlyFromTheNamesOwner) {
    qDBusRegisterMetaType<InterfaceMap>();
    qDBusRegisterMetaType<QList<QDBusObjectPath>>();
    const QString card = space.volumeRoot() + "/FAKE-CARD";
    const QString mountInfo = space.path() + "/mountinfo";
    {
        QFile f(mountInfo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("30 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
                               "40 30 8:33 / %1 rw - vfat /dev/sdc1 rw\n"
                               "41 30 8:34 / /elsewhere rw - vfat /dev/sdc2 rw\n")
                    .arg(card)
                    .toUtf8());
    }
    Platform::VolumeSources sources;
    sources.mountInfo = mountInfo;
    sources.sysfs = space.path() + "/sys";

    QDBusConnection owner = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "fake-udisks");
    QDBusConnection stranger = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "stranger");
    ASSERT_TRUE(owner.isConnected() && stranger.isConnected());
    ASSERT_TRUE(owner.registerService(SystemVolumeEvents::udisksService));

    SystemVolumeEvents events(nullptr, QDBusConnection::sessionBus(), sources);
    QStringList notices;
    QObject::connect(&events, &VolumeEvents::aboutToUnmount, [&](const QString& point) { notices << point; });

    auto jobFor = [](const QString& device) {
        QDBusMessage signal = QDBusMessage::createSignal(SystemVolumeEvents::udisksRoot,
                                                         "org.freedesktop.DBus.ObjectManager", "InterfacesAdded");
        QVariantMap job{{"Operation", "filesystem-unmount"},
                        {"Objects", QVariant::fromValue(QList<QDBusObjectPath>{
                                        QDBusObjectPath("/org/freedesktop/UDisks2/block_devices/" + device)})}};
        signal << QVariant::fromValue(QDBusObjectPath("/org/freedesktop/UDisks2/jobs/7"))
               << QVariant::fromValue(InterfaceMap{{"org.freedesktop.UDisks2.Job", job}});
        return signal;
    };
    // The bus passes the stranger's signal on before it answers the stranger's
    // call, so it reaches us before anything the owner sends after that.
    ASSERT_TRUE(stranger.send(jobFor("sdc1")));
    ASSERT_EQ(stranger.call(QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                           "org.freedesktop.DBus", "GetId"))
                  .type(),
              QDBusMessage::ReplyMessage);
    ASSERT_TRUE(drained());
    EXPECT_TRUE(notices.isEmpty());
    ASSERT_TRUE(owner.send(jobFor("sdc2")));  // mounted outside the volume roots
    ASSERT_TRUE(owner.send(jobFor("sdc1")));
    EXPECT_TRUE(runUntil([&] { return !notices.isEmpty(); }));
    ASSERT_TRUE(drained());
    EXPECT_EQ(notices, QStringList{card});

    owner.unregisterService(SystemVolumeEvents::udisksService);
    QDBusConnection::disconnectFromBus("fake-udisks");
    QDBusConnection::disconnectFromBus("stranger");
}

// Each change of the mount table is told by what is mounted in the volume
// roots, point and device: a card taken out and another of the same name put
// in before the table is looked at again is told as one that went and one that came.
TEST_F(VolumeNotices, TheMountTableToldByPointAndDevice) {
    const QString card = space.volumeRoot() + "/EOS_DIGITAL";
    const QString other = space.volumeRoot() + "/FAKE-WORK";
    const QString mountInfo = space.path() + "/mountinfo";
    auto table = [&](const QStringList& lines) {
        QFile f(mountInfo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(("30 1 8:1 / / rw - ext4 /dev/sda1 rw\n" + lines.join("\n") + "\n").toUtf8());
    };
    const QString cardA = QString("40 30 8:33 / %1 rw - vfat /dev/sdc1 rw").arg(card);
    const QString cardB = QString("41 30 8:49 / %1 rw - vfat /dev/sdd1 rw").arg(card);
    const QString work = QString("42 30 8:65 / %1 rw - ext4 /dev/sde1 rw").arg(other);
    table({cardA});
    Platform::VolumeSources sources;
    sources.mountInfo = mountInfo;
    sources.sysfs = space.path() + "/sys";
    SystemVolumeEvents events(nullptr, QDBusConnection::sessionBus(), sources);
    QStringList told;
    QObject::connect(&events, &VolumeEvents::mounted, [&](const QString& point) { told << "mounted " + point; });
    QObject::connect(&events, &VolumeEvents::unmounted, [&](const QString& point) { told << "unmounted " + point; });

    const struct {
        const char* what;
        QStringList table;
        QStringList told;
    } changes[] = {
        {"nothing of ours changed", {cardA}, {}},
        {"another card at the same point", {cardB}, {"unmounted " + card, "mounted " + card}},
        {"a drive came", {cardB, work}, {"mounted " + other}},
        {"the card went", {work}, {"unmounted " + card}},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        table(c.table);
        told.clear();
        ASSERT_TRUE(QMetaObject::invokeMethod(&events, "mountTableChanged", Qt::DirectConnection));
        EXPECT_EQ(told, c.told);
    }
}

// Played events reach the model on its thread: a mount as a fresh volume, an
// unmount as the clean-up of drives gone, a coming unmount at once.
TEST_F(VolumeNotices, EventsReachTheModel) {
    AppModel& m = start();
    StandInDrives::mounts(m)["FAKE-ID"] = "/media/x/FAKE-A";
    emit events().mounted("/media/x/FAKE-A");
    emit events().aboutToUnmount("/media/x/FAKE-A");
    EXPECT_TRUE(m.stopFlags().shouldStop("FAKE-ID"));  // at once, before the queued mount
    EXPECT_TRUE(PlugInNotes::all(m.catalog()).isEmpty());  // the mount is queued behind what runs now
    emit events().unmounted("/media/x/FAKE-A");
    EXPECT_FALSE(mountedCount(m) == 0);
    ASSERT_TRUE(runUntil([&] { return (mountedCount(m) == 0); }));  // the clean-up refreshed
    ASSERT_TRUE(finished(m.idle()));  // the mount is looked at and noted off the GUI thread
    const QStringList notes = PlugInNotes::all(m.catalog());  // seen: nothing mounted there to read
    ASSERT_EQ(notes.size(), 1);
    EXPECT_TRUE(notes[0].contains("FAKE-A") && notes[0].contains("not a whole drive")) << notes[0].toStdString();
}

}  // namespace
