#include "Harness.h"

#include "VeskarCore/Drives/PlugInNotes.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QScopeGuard>
#include <QVariantMap>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using InterfaceMap = QMap<QString, QVariantMap>;

class VolumeNotices : public ModelFixture {
protected:
    // A mount table of the root and one volume mounted at `point`.
    static QByteArray tableWith(const QString& point) {
        return QStringLiteral("30 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
                              "40 30 8:33 / %1 rw - vfat /dev/sdc1 rw\n")
            .arg(point)
            .toUtf8();
    }
    // The computer's volumes as read from the table at `mountInfo`.
    Platform::VolumeSources sourcesOver(const QString& mountInfo) const {
        Platform::VolumeSources sources;
        sources.mountInfo = mountInfo;
        sources.sysfs = space.path() + "/sys";
        return sources;
    }
    // Volume notices over the table at `mountInfo`, once they have looked, each
    // told into `told` as "mounted <point>" or "unmounted <point>".
    std::unique_ptr<SystemVolumeEvents> toldInto(const QString& mountInfo, QStringList& told) const {
        auto events = std::make_unique<SystemVolumeEvents>(nullptr, QDBusConnection::sessionBus(), sourcesOver(mountInfo));
        EXPECT_TRUE(runUntil([&] { return events->looked(); }));
        QObject::connect(events.get(), &VolumeEvents::mounted, [&told](const QString& point) { told << "mounted " + point; });
        QObject::connect(events.get(), &VolumeEvents::unmounted,
                         [&told](const QString& point) { told << "unmounted " + point; });
        return events;
    }
    // A model's set-up whose volume notices are the computer's, read from the table at `mountInfo`.
    AppModel::Setup readingTable(const QString& mountInfo, QPointer<SystemVolumeEvents>* events = nullptr) {
        const Platform::VolumeSources sources = sourcesOver(mountInfo);
        AppModel::Setup setup;
        setup.catalogPath = space.catalogPath();
        setup.parts = std::make_unique<Recorder>(record);
        auto system = std::make_unique<SystemVolumeEvents>(nullptr, QDBusConnection::sessionBus(), sources);
        if (events) *events = system.get();
        setup.events = std::move(system);
        return setup;
    }
};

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
    QStringList told;
    const std::unique_ptr<SystemVolumeEvents> events = toldInto(mountInfo, told);
    ASSERT_TRUE(events->looked());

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
        ASSERT_TRUE(QMetaObject::invokeMethod(events.get(), "mountTableChanged", Qt::DirectConnection));
        ASSERT_TRUE(drained());
        EXPECT_EQ(told, c.told);
    }
}

// A look at a mount table that cannot be read (the program out of file
// handles, say) tells no volume gone: they stay as the last look found them,
// and the look is taken again until it reads the table and tells what
// changed meanwhile.
TEST_F(VolumeNotices, ATableThatCannotBeReadTellsNoVolumeGone) {
    const QString card = space.volumeRoot() + "/EOS_DIGITAL";
    const QString mountInfo = space.path() + "/mountinfo";
    const auto table = [&](const QByteArray& text) {
        QFile f(mountInfo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(text), text.size());
    };
    table(tableWith(card));
    QStringList told;
    const std::unique_ptr<SystemVolumeEvents> events = toldInto(mountInfo, told);
    ASSERT_TRUE(events->looked());
    const auto look = [&] {
        ASSERT_TRUE(QMetaObject::invokeMethod(events.get(), "mountTableChanged", Qt::DirectConnection));
        ASSERT_TRUE(drained());
    };

    // A folder where the table was: it cannot be opened.
    ASSERT_TRUE(QFile::remove(mountInfo));
    ASSERT_TRUE(QDir().mkdir(mountInfo));
    look();
    EXPECT_TRUE(told.isEmpty()) << told.join(", ").toStdString();

    // A table read empty (a real one always holds the root) was not read either.
    ASSERT_TRUE(QDir().rmdir(mountInfo));
    table("");
    look();
    EXPECT_TRUE(told.isEmpty()) << told.join(", ").toStdString();

    // The card went while the table could not be read: the look is taken
    // again without the table changing again, and tells it.
    table("30 1 8:1 / / rw - ext4 /dev/sda1 rw\n");
    EXPECT_TRUE(runUntil([&] { return !told.isEmpty(); }, 10000)) << "the look was never taken again";
    ASSERT_TRUE(drained());
    EXPECT_EQ(told, QStringList{"unmounted " + card});
    look();
    EXPECT_EQ(told, QStringList{"unmounted " + card});
}

// A mount table read through a pipe: a read of it waits until the test lets
// it go (writes the table and closes its end). Were the test's thread to read
// it, it would wait for ever: a minute after hold() with no release() the
// program ends, failing, saying what held it.
class HeldTable {
public:
    HeldTable(const QString& path, QByteArray lines) : path_(QFile::encodeName(path)), lines_(std::move(lines)) {
        made_ = ::mkfifo(path_.constData(), 0600) == 0;
    }
    ~HeldTable() {
        release();
        if (watch_.joinable()) watch_.join();
    }
    bool made() const { return made_; }
    // Reads from now on wait for release(). Opened for reading too, so that
    // neither this open nor the program's ones wait for the other end.
    void hold(const char* reader) {
        if (watch_.joinable()) watch_.join();
        std::lock_guard lock(mutex_);
        // A release left the table as a plain file: a pipe again.
        struct stat st {};
        if (::stat(path_.constData(), &st) == 0 && !S_ISFIFO(st.st_mode)) {
            ::unlink(path_.constData());
            EXPECT_EQ(::mkfifo(path_.constData(), 0600), 0);
        }
        writer_ = ::open(path_.constData(), O_RDWR | O_CLOEXEC);
        watch_ = std::thread([this, reader] {
            std::unique_lock lock(mutex_);
            if (released_.wait_for(lock, std::chrono::minutes(1), [&] { return writer_ < 0; })) return;
            std::fprintf(stderr, "The mount table was read on the test's thread (%s): it waited for ever.\n", reader);
            std::_Exit(1);
        });
    }
    // A read already open on the pipe gets the lines through it; one that
    // opens after this finds the table a plain file holding them (a pipe
    // with no writer left would hold its open for ever).
    void release() {
        std::lock_guard lock(mutex_);
        if (writer_ < 0) return;
        const QByteArray plain = path_ + ".plain";
        {
            QFile file(QString::fromLocal8Bit(plain));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            EXPECT_EQ(file.write(lines_), lines_.size());
        }
        EXPECT_EQ(::rename(plain.constData(), path_.constData()), 0);
        EXPECT_EQ(::write(writer_, lines_.constData(), size_t(lines_.size())), lines_.size());
        ::close(writer_);
        writer_ = -1;
        released_.notify_all();
    }

private:
    const QByteArray path_, lines_;
    bool made_ = false;
    std::mutex mutex_;
    std::condition_variable released_;
    int writer_ = -1;
    std::thread watch_;
};

// The mount table is read off the model's thread, and off this object's: a
// model starts and its thread goes on turning while the first read of the
// table is held open, and what that read finds was mounted before the first
// look and is not told; udisks2's notice of an unmount waits for its read of the table
// without holding the thread it came on.
TEST_F(VolumeNotices, TheMountTableIsReadOffTheModelsThread) {
    qDBusRegisterMetaType<InterfaceMap>();
    qDBusRegisterMetaType<QList<QDBusObjectPath>>();
    const QString card = space.volumeRoot() + "/EOS_DIGITAL";
    const QString mountInfo = space.path() + "/mountinfo";
    HeldTable table(mountInfo, tableWith(card));
    ASSERT_TRUE(table.made());
    table.hold("the model's start");

    QPointer<SystemVolumeEvents> events;
    start(readingTable(mountInfo, &events));
    ASSERT_TRUE(drained());
    EXPECT_FALSE(events->looked()) << "the read is still held";
    QStringList told;
    QObject::connect(events, &VolumeEvents::mounted, [&](const QString& point) { told << "mounted " + point; });
    QObject::connect(events, &VolumeEvents::aboutToUnmount, [&](const QString& point) { told << "leaving " + point; });
    table.release();
    ASSERT_TRUE(runUntil([&] { return events->looked(); }));
    ASSERT_TRUE(drained());
    EXPECT_TRUE(told.isEmpty()) << "mounted before the first look";

    QDBusConnection owner = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "fake-udisks");
    ASSERT_TRUE(owner.isConnected());
    ASSERT_TRUE(owner.registerService(SystemVolumeEvents::udisksService));
    const auto gone = qScopeGuard([&] {
        owner.unregisterService(SystemVolumeEvents::udisksService);
        QDBusConnection::disconnectFromBus("fake-udisks");
    });
    table.hold("udisks2's notice");
    QDBusMessage job = QDBusMessage::createSignal(SystemVolumeEvents::udisksRoot, "org.freedesktop.DBus.ObjectManager",
                                                  "InterfacesAdded");
    job << QVariant::fromValue(QDBusObjectPath("/org/freedesktop/UDisks2/jobs/8"))
        << QVariant::fromValue(InterfaceMap{
               {"org.freedesktop.UDisks2.Job",
                {{"Operation", "filesystem-unmount"},
                 {"Objects", QVariant::fromValue(QList<QDBusObjectPath>{
                                 QDBusObjectPath("/org/freedesktop/UDisks2/block_devices/sdc1")})}}}});
    ASSERT_TRUE(owner.send(job));
    // The bus passes the signal on before it answers this call.
    ASSERT_EQ(owner.call(QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                        "org.freedesktop.DBus", "GetId"))
                  .type(),
              QDBusMessage::ReplyMessage);
    ASSERT_TRUE(drained());
    EXPECT_TRUE(told.isEmpty()) << "the read is still held";
    table.release();
    ASSERT_TRUE(runUntil([&] { return !told.isEmpty(); }));
    EXPECT_EQ(told, QStringList{"leaving " + card});
}

// A card mounted after start-up read the drives and while the first look at
// the mount table is held is not among the volumes that look tells of: the
// model lists the volume roots once the look was taken, and meets the card
// there.
TEST_F(VolumeNotices, ACardMountedBeforeTheFirstLookAtTheTableIsMet) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    REQUIRE_VOLUME(card);
    ASSERT_TRUE(QDir().mkpath(card.mountPoint() + "/DCIM/100TEST"));
    QString id;
    {
        Catalog c(space.catalogPath());
        id = catalogueVolume(c, card.mountPoint(), DriveRole::card).uuid;
    }
    ASSERT_TRUE(card.volume->unmount());
    const QString mountInfo = space.path() + "/mountinfo";
    HeldTable table(mountInfo, tableWith(card.mountPoint()));
    ASSERT_TRUE(table.made());
    table.hold("the model's start");
    AppModel& m = start(readingTable(mountInfo));
    // Whatever start-up does before the first look has run its course.
    ASSERT_TRUE(drained());
    ASSERT_TRUE(poolIdle(m.pool(AppModel::Pool::userInitiated)));
    ASSERT_TRUE(drained());
    ASSERT_FALSE(mountedAt(m, id));

    ASSERT_TRUE(card.volume->remount());
    table.release();
    ASSERT_TRUE(finished(m.idle()));
    const QString* at = mountedAt(m, id);
    EXPECT_TRUE(at && *at == card.mountPoint()) << "the card mounted before the first look was missed";
    EXPECT_TRUE(m.cards().values(&CardSession::check1).contains(id)) << "the card was not checked";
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
