#include "SortFixture.h"

#include "VeskarModel/Drives/DrivesGone.h"
#include "VeskarModel/Messages.h"

#include <QDir>
#include <QFile>

// A sort copy asked for while its working drive is being ejected (the eject
// refused, its follow-up not yet come): it waits for the eject to be over, and
// runs once the drive stayed, or says it was not made once the drive went.
// Nothing is written to the drive meanwhile, not even the Assets folder. It
// shows meanwhile as a copy whose first file has not started, and a stop
// withdraws it.

namespace {

class SortToADriveBeingEjected : public SortFixture {
protected:
    void SetUp() override {
        workId = workingDrive("FAKE-WORK", 160);
        REQUIRE_VOLUME(*volumes.back());
        shoot = project(day(2025, 6, 1), "Launch");
        download("song.wav", "RIFF song bytes");
        // The eject's follow-up waits longer than any test: its let-go stays
        // under way until the test takes the volume back.
        beforeStart = [](AppModel::Setup& setup) { setup.ejectFollowUpSeconds = 3600; };
        AppModel& m = startSorting();
        if (nameless) {
            DriveRecord d = m.catalog().drive(workId).value();
            d.name.clear();
            m.catalog().upsertDrive(d);
            ASSERT_TRUE(finished(m.refreshOffThread()));
        }
        m.openSort();
        ASSERT_TRUE(settled(m));
        m.sorting().selectAll();
        {
            QFile busy(mountOf() + "/open.MOV");
            ASSERT_TRUE(busy.open(QIODevice::WriteOnly));
            ASSERT_TRUE(finished(m.plugged(workId)->eject(), 20000));
        }
        ASSERT_EQ(m.messages().sentence(), "Couldn't eject FAKE-WORK: Device or resource busy");
        ASSERT_TRUE(m.stopFlags().shouldStop(workId));
        m.messages().dismiss();
        m.sorting().copy(false);
        ASSERT_TRUE(poolIdle(m.pool(AppModel::Pool::userInitiated)) && drained());
        ASSERT_TRUE(m.sorting().progress()) << "the waiting copy shows nothing";
        EXPECT_EQ(m.sorting().progress()->file, 0) << "the copy started";
        EXPECT_EQ(m.sorting().progress()->files, 1);
        EXPECT_FALSE(m.sorting().done());
        EXPECT_FALSE(QDir(assets()).exists()) << "written to the drive being ejected";
    }

    QString assets() const { return mountOf() + "/" + shoot + "/Assets"; }

    QString workId, shoot;
    bool nameless = false;  // the working drive catalogued without a name of its own
};

// The same, the working drive without a name of its own: it is named by its folder.
class SortToANamelessDriveBeingEjected : public SortToADriveBeingEjected {
protected:
    void SetUp() override {
        nameless = true;
        SortToADriveBeingEjected::SetUp();
    }
};

TEST_F(SortToADriveBeingEjected, RunsOnceTheDriveStays) {
    AppModel& m = model();
    m.gone().setFollowUp(0.1, {});
    ASSERT_TRUE(finished(m.volumeWillUnmount(mountOf())));
    ASSERT_TRUE(runUntil([&] { return m.sorting().done().has_value(); }, 30000));
    ASSERT_TRUE(finished(m.sorting().copied(), 30000));
    ASSERT_TRUE(finished(m.idle(), 30000));
    EXPECT_EQ(m.sorting().done()->report.copied().size(), 1u);
    QFile copy(assets() + "/song.wav");
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), "RIFF song bytes");
}

TEST_F(SortToADriveBeingEjected, IsToldNotMadeOnceTheDriveWent) {
    AppModel& m = model();
    const QString mount = mountOf();
    ASSERT_TRUE(finished(m.plugged(workId)->eject(), 20000));
    ASSERT_TRUE(runUntil([&] { return !mountedAt(m, workId); }));
    ASSERT_TRUE(runUntil([&] { return m.sorting().state() && m.sorting().state()->problem; }, 30000));
    EXPECT_EQ(m.sorting().state()->problem, "FAKE-WORK isn't plugged in as your working drive. Nothing was copied.");
    EXPECT_FALSE(m.sorting().progress());
    EXPECT_FALSE(m.sorting().done());
    EXPECT_FALSE(QDir(mount + "/" + shoot + "/Assets").exists()) << "written where the drive was mounted";
}

// Stopped while it waits: it goes at once, and nothing of it comes once the drive stays.
TEST_F(SortToADriveBeingEjected, StopWithdrawsIt) {
    AppModel& m = model();
    m.sorting().stopCopy();
    EXPECT_FALSE(m.sorting().progress()) << "still shown as copying";
    m.gone().setFollowUp(0.1, {});
    ASSERT_TRUE(finished(m.volumeWillUnmount(mountOf())));
    ASSERT_TRUE(finished(m.gone().letGoOver(workId), 30000));
    ASSERT_TRUE(finished(m.idle(), 30000) && drained());
    EXPECT_FALSE(m.sorting().progress());
    EXPECT_FALSE(m.sorting().done()) << "copied after it was stopped";
    EXPECT_FALSE(m.sorting().state()->problem);
    EXPECT_FALSE(QDir(assets()).exists()) << "written to the drive after the stop";
    // It is a copy like any other once stopped: asked for again, it runs.
    m.sorting().copy(false);
    ASSERT_TRUE(runUntil([&] { return m.sorting().done().has_value(); }, 30000));
    EXPECT_EQ(m.sorting().done()->report.copied().size(), 1u);
}

TEST_F(SortToANamelessDriveBeingEjected, IsNamedByItsFolderOnceItStayedOrWent) {
    AppModel& m = model();
    ASSERT_EQ(m.drive(workId).value().name, QString()) << "the drive was given a name";
    ASSERT_TRUE(finished(m.plugged(workId)->eject(), 20000));
    ASSERT_TRUE(runUntil([&] { return !mountedAt(m, workId); }));
    ASSERT_TRUE(runUntil([&] { return m.sorting().state() && m.sorting().state()->problem; }, 30000));
    EXPECT_EQ(m.sorting().state()->problem, "FAKE-WORK isn't plugged in as your working drive. Nothing was copied.");
}

TEST_F(SortToANamelessDriveBeingEjected, ItsCopyIsToldByItsFolder) {
    AppModel& m = model();
    m.gone().setFollowUp(0.1, {});
    ASSERT_TRUE(finished(m.volumeWillUnmount(mountOf())));
    ASSERT_TRUE(runUntil([&] { return m.sorting().done().has_value(); }, 30000));
    ASSERT_TRUE(finished(m.sorting().copied(), 30000));
    EXPECT_EQ(m.sorting().done()->report.copied().size(), 1u);
    EXPECT_EQ(m.sorting().done()->drive, "FAKE-WORK");
}

}  // namespace
