#include "Harness.h"

#include <QFile>
#include <QTimer>

namespace {

class Eject : public ModelFixture {
protected:
    void TearDown() override {
        AppModel::ejectFollowUpSeconds = 10;
        ModelFixture::TearDown();
    }
    static bool watched(AppModel& m, const QString& id) { return ModelProbe::watchers(m).contains(id); }
};

// A volume about to leave while a card file is held open: its jobs are
// cancelled and its flag set before anything waits; the wait runs off the
// model's thread (its timers keep firing); then the message; the volume stays,
// so the follow-up takes it back: the flag goes, the card settles again and its
// files can be read again.
TEST_F(Eject, HeldFilesDelayNothingAndAVolumeThatStaysIsTakenBack) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    REQUIRE_VOLUME(card);
    const QString file = card.mountPoint() + "/A001.MOV";
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("footage");
    }
    QString id;
    {
        Catalog c(space.catalogPath());
        id = catalogueVolume(c, card.mountPoint(), DriveRole::card).uuid;
    }
    AppModel::ejectFollowUpSeconds = 0.5;
    AppModel& m = start();
    HeldJob settling, fingerprints;
    ModelProbe::verifyJobs(m)[id] = settling.future();
    ModelProbe::fingerprintJobs(m)[id] = fingerprints.future();

    auto reader = std::make_unique<ReadOnlyFile::Reader>(file);
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(100);

    const AppModel::Task letGo = m.volumeWillUnmount(card.mountPoint());
    EXPECT_TRUE(m.stopFlags().shouldStop(id));
    EXPECT_TRUE(settling.future().isCanceled());
    EXPECT_TRUE(fingerprints.future().isCanceled());
    EXPECT_FALSE(m.message());
    ASSERT_TRUE(finished(letGo));
    EXPECT_GE(ticks, 15);  // about 3 s of 100 ms ticks
    EXPECT_EQ(m.message(), "Still reading " + card.mountPoint() + ". Try ejecting again in a moment.");
    reader.reset();

    ASSERT_TRUE(runUntil([&] { return !m.stopFlags().shouldStop(id); }));
    EXPECT_NO_THROW(ReadOnlyFile::Reader again(file));
}

// Nothing held open: no message; a working drive that stays is watched again
// and leaves the stop flags; one that went is left alone.
TEST_F(Eject, TheFollowUpByWhatHappened) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    QString id;
    {
        Catalog c(space.catalogPath());
        id = catalogueVolume(c, work.mountPoint(), DriveRole::working).uuid;
    }
    AppModel::ejectFollowUpSeconds = 1;
    AppModel& m = start();
    m.watchDrive(id, work.mountPoint());
    ASSERT_TRUE(watched(m, id));

    ASSERT_TRUE(finished(m.volumeWillUnmount(work.mountPoint())));
    EXPECT_FALSE(watched(m, id));
    EXPECT_FALSE(m.message());
    ASSERT_TRUE(runUntil([&] { return watched(m, id); }));
    EXPECT_FALSE(m.stopFlags().shouldStop(id));

    // This time the eject happens.
    ASSERT_TRUE(finished(m.volumeWillUnmount(work.mountPoint())));
    const QString point = work.mountPoint();
    ASSERT_TRUE(work.volume->unmount());
    emit events().unmounted(point);
    ASSERT_TRUE(runUntil([&] { return !m.mounts().contains(id); }));
    runFor(500);
    EXPECT_FALSE(watched(m, id));
    EXPECT_TRUE(m.stopFlags().shouldStop(id));  // cleared when the drive's work is next accepted
}

// Our own eject: work and reads stop first; a volume in use is refused with
// the system's reason and stays (and is taken back later); an idle one goes.
TEST_F(Eject, EjectingADrive) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    QString id;
    {
        Catalog c(space.catalogPath());
        id = catalogueVolume(c, work.mountPoint(), DriveRole::working).uuid;
    }
    AppModel::ejectFollowUpSeconds = 0.5;
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    m.watchDrive(id, work.mountPoint());
    HeldJob knowing;
    ModelProbe::fingerprintJobs(m)[id] = knowing.future();

    {
        QFile busy(work.mountPoint() + "/open.MOV");
        ASSERT_TRUE(busy.open(QIODevice::WriteOnly));
        ASSERT_TRUE(finished(m.eject(id), 20000));
        EXPECT_TRUE(knowing.future().isCanceled());
        EXPECT_EQ(m.message(), "Couldn't eject FAKE-WORK: Device or resource busy");
        EXPECT_TRUE(m.mounts().contains(id));
    }
    ASSERT_TRUE(runUntil([&] { return watched(m, id); }));  // taken back
    EXPECT_FALSE(m.stopFlags().shouldStop(id));

    m.dismissMessage();
    ASSERT_TRUE(finished(m.eject(id), 20000));
    EXPECT_FALSE(m.message());
    EXPECT_FALSE(m.mounts().contains(id));
    EXPECT_FALSE(watched(m, id));
    EXPECT_TRUE(finished(m.eject(id)));  // not plugged in: nothing
}

}  // namespace

