#include "SortFixture.h"

#include "VeskarCore/Shoots/ShootDays.h"

#include <QThreadPool>
#include <memory>
#include <stdexcept>
#include <utility>

// The open sort window's loads: a change of the drives or of their mounts
// reloads it off the GUI thread, a burst of changes once, and one heard while
// a reload runs once more after it; a copy into a drive, once it has ended,
// shows in the drive's "Last used for" line; a load that fails leaves the
// window as it was. Loads are counted, one held and one failed where each
// starts (start-up's sortLoading).

namespace {

using SortDownloads::Source;

class SortLoads : public SortFixture {
protected:
    void SetUp() override {
        beforeStart = [loads = loads](AppModel::Setup& setup) {
            setup.sortLoading = [loads]() -> Tasks::Task {
                ++loads->started;
                if (std::exchange(loads->failNext, false))
                    return QtFuture::makeExceptionalFuture(std::make_exception_ptr(std::runtime_error("the listing failed")));
                if (!std::exchange(loads->holdNext, false)) return Tasks::done();
                loads->held.emplace();
                return loads->held->future();
            };
        };
    }

    // Asked on the model's thread: a held load takes no pool thread while it waits.
    struct Loads {
        int started = 0;
        bool holdNext = false;  // the next load waits until `held` is released
        std::optional<HeldJob> held;
        bool failNext = false;  // the next load fails before it lists anything
    };
    std::shared_ptr<Loads> loads = std::make_shared<Loads>();
};

class SortHearsTheDrives : public SortLoads {};
class AFailedSortLoad : public SortLoads {};

}  // namespace

// The drives and their mounts of one read make one reload; with the window
// closed, none.
TEST_F(SortHearsTheDrives, OneReadOfTheDrivesReloadsOnce) {
    AppModel& m = startSorting();
    m.openSort();
    ASSERT_TRUE(settled(m));
    const int before = loads->started;
    ASSERT_TRUE(finished(m.refreshOffThread()));
    ASSERT_TRUE(settled(m));
    EXPECT_EQ(loads->started, before + 1);

    m.sorting().windowClosed();
    ASSERT_TRUE(finished(m.refreshOffThread()));
    ASSERT_TRUE(drained());
    EXPECT_TRUE(m.sorting().settled().isFinished());
    EXPECT_EQ(loads->started, before + 1) << "a closed window was reloaded";
}

// Reads of the drives landing while a reload is held: once it has landed,
// exactly one more reload runs, and the window settles after it.
TEST_F(SortHearsTheDrives, ChangesHeardDuringAReloadMakeOneMore) {
    AppModel& m = startSorting();
    // One thread in every pool: the reads of the drives go on while the reload is held.
    const struct OneThread {
        const int before = QThreadPool::globalInstance()->maxThreadCount();
        OneThread() { QThreadPool::globalInstance()->setMaxThreadCount(1); }
        ~OneThread() { QThreadPool::globalInstance()->setMaxThreadCount(before); }
    } oneThread;
    m.pool(AppModel::Pool::userInitiated).setMaxThreadCount(1);
    m.pool(AppModel::Pool::utility).setMaxThreadCount(1);
    m.openSort();
    ASSERT_TRUE(settled(m));
    const int before = loads->started;
    loads->holdNext = true;
    m.sorting().reload(true);
    ASSERT_TRUE(loads->held);
    ASSERT_TRUE(finished(m.refreshOffThread()));
    ASSERT_TRUE(finished(m.refreshOffThread()));
    ASSERT_TRUE(drained());
    EXPECT_EQ(loads->started, before + 1) << "a reload started beside the one held";
    EXPECT_FALSE(m.sorting().settled().isFinished());
    loads->held->release();
    ASSERT_TRUE(settled(m));
    EXPECT_EQ(loads->started, before + 2);
    EXPECT_FALSE(m.sorting().state()->loading);
}

// A sort copy into the drive notes the project as worked on; once the copy
// has ended, the drive's line names the project's client without the user
// reloading.
TEST_F(SortHearsTheDrives, ACopyThatEndedShowsInTheLastUsedLine) {
    const QString work = workingDrive("FAKE-WORK", 160);
    REQUIRE_VOLUME(*volumes.back());
    project(day(2025, 6, 1), "Launch", 0, "Bolt");
    download("song.wav", "RIFF song bytes");
    AppModel& m = startSorting();
    m.openSort();
    ASSERT_TRUE(settled(m));
    ASSERT_EQ(m.sorting().state()->drive, work);
    EXPECT_EQ(m.sorting().lastUsed(work), std::nullopt);
    m.sorting().selectAll();
    m.sorting().copy(false);
    ASSERT_TRUE(runUntil([&] { return m.sorting().done().has_value(); }, 30000));
    ASSERT_TRUE(finished(m.sorting().copied(), 30000));
    ASSERT_TRUE(finished(m.idle(), 30000));
    ASSERT_TRUE(settled(m));
    EXPECT_EQ(m.sorting().done()->report.copied().size(), 1u);
    EXPECT_EQ(m.sorting().lastUsed(work), "Bolt");
}

// The chosen drive let go while the window is open: the only drive left
// becomes the destination, and the one that went has no line any more.
TEST_F(SortHearsTheDrives, ADriveLetGoLeavesTheSort) {
    const QString one = workingDrive("FAKE-ONE");
    REQUIRE_VOLUME(*volumes.back());
    const QString two = workingDrive("FAKE-TWO");
    REQUIRE_VOLUME(*volumes.back());
    const QString first = project(day(2025, 1, 1), "First", 0, "Acme");
    const QString second = project(day(2025, 2, 1), "Second", 1, "Bolt");
    {
        Catalog c(space.catalogPath());
        ShootHistory::touch(second, c, two, day(2025, 3, 1));
    }
    AppModel& m = startSorting();
    m.openSort();
    ASSERT_TRUE(settled(m));
    m.sorting().chooseDrive(two);
    ASSERT_TRUE(settled(m));
    ASSERT_EQ(m.sorting().state()->shoot, second);
    EXPECT_EQ(m.sorting().lastUsed(two), "Bolt");

    ASSERT_TRUE(finished(m.plugged(two)->eject(), 20000));
    ASSERT_TRUE(runUntil([&] { return !mountedAt(m, two); }, 30000));
    ASSERT_TRUE(settled(m));
    EXPECT_EQ(m.sorting().state()->drive, one);
    EXPECT_EQ(m.sorting().state()->shoot, first);
    ASSERT_TRUE(m.sorting().target());
    EXPECT_EQ(m.sorting().target()->drive.uuid, one);
    EXPECT_EQ(m.sorting().lastUsed(two), std::nullopt);
}

// A reload asked for another source or other kinds that fails leaves the list
// as it was, and the choice goes back to the list's: a copy made then is told
// as coming from the folder its files were listed in, and may go to the Bin.
TEST_F(AFailedSortLoad, LeavesTheChoiceWithTheListShown) {
    workingDrive("FAKE-WORK", 160);
    REQUIRE_VOLUME(*volumes.back());
    project(day(2025, 6, 1), "Launch");
    const QString song = download("song.wav", "RIFF song bytes");
    download("notes.wav", "notes", 60, home() + "/Documents");
    AppModel& m = startSorting();
    m.openSort();
    ASSERT_TRUE(settled(m));

    loads->failNext = true;
    m.sorting().setSource(Source::documents);
    ASSERT_TRUE(settled(m));
    loads->failNext = true;
    m.sorting().showEverything(true);
    ASSERT_TRUE(settled(m));
    const SortState& s = *m.sorting().state();
    EXPECT_FALSE(s.loading);
    EXPECT_EQ(s.source, Source::downloads);
    EXPECT_FALSE(s.everything);
    EXPECT_EQ(s.folder, downloads());
    ASSERT_EQ(s.downloads.size(), 1u);
    EXPECT_EQ(s.downloads.front().path, song);

    m.sorting().selectAll();
    m.sorting().copy(false);
    ASSERT_TRUE(runUntil([&] { return m.sorting().done().has_value(); }, 30000));
    ASSERT_TRUE(finished(m.sorting().copied(), 30000));
    EXPECT_EQ(m.sorting().done()->source, Source::downloads);
    EXPECT_EQ(m.sorting().done()->report.copied().size(), 1u);
    EXPECT_TRUE(m.sorting().done()->canBin());
    ASSERT_TRUE(finished(m.idle(), 30000));
}

// A failed load for a drive just chosen leaves the window as it was: the drive
// chosen before, with its projects and its project.
TEST_F(AFailedSortLoad, ForADriveJustChosenGoesBackToTheDriveShown) {
    const QString one = workingDrive("FAKE-ONE");
    REQUIRE_VOLUME(*volumes.back());
    const QString first = project(day(2025, 1, 1), "First", 0);
    const QString two = workingDrive("FAKE-TWO");
    REQUIRE_VOLUME(*volumes.back());
    project(day(2025, 2, 1), "Second", 1);
    AppModel& m = startSorting();
    m.openSort();
    ASSERT_TRUE(settled(m));
    m.sorting().chooseDrive(one);
    ASSERT_TRUE(settled(m));
    ASSERT_EQ(m.sorting().state()->shoot, first);

    loads->failNext = true;
    m.sorting().chooseDrive(two);
    ASSERT_TRUE(settled(m));
    const SortState& s = *m.sorting().state();
    EXPECT_FALSE(s.loading);
    EXPECT_EQ(s.drive, one);
    EXPECT_EQ(s.shoot, first);
    EXPECT_TRUE(s.shootsRead);
    ASSERT_EQ(m.sorting().shoots(one).size(), 1u);
    EXPECT_EQ(m.sorting().shoots(one).front().path, first);
    EXPECT_TRUE(m.sorting().target());

    // Chosen again, the drive's projects are read.
    m.sorting().chooseDrive(two);
    ASSERT_TRUE(settled(m));
    EXPECT_EQ(m.sorting().state()->drive, two);
    EXPECT_EQ(m.sorting().shoots(two).size(), 1u);
}

// A first load that fails keeps the choice the window was opened on (here
// every kind, as the prompt asked for a file of no kind worth sorting); the
// next load lists with it.
TEST_F(AFailedSortLoad, TheFirstKeepsTheChoiceAskedFor) {
    download("notes.txt", "not a kind worth sorting");
    AppModel& m = startSorting();
    loads->failNext = true;
    m.sorting().openOn(Source::downloads, true, {});
    ASSERT_TRUE(settled(m));
    const SortState& s = *m.sorting().state();
    EXPECT_FALSE(s.loading);
    EXPECT_FALSE(s.listed);
    EXPECT_TRUE(s.everything);

    m.sorting().reload(true);
    ASSERT_TRUE(settled(m));
    EXPECT_TRUE(m.sorting().state()->listedEverything);
    ASSERT_EQ(m.sorting().state()->downloads.size(), 1u);
    EXPECT_EQ(m.sorting().state()->downloads.front().name, "notes.txt");
}

// The files a prompt asks to tick go with the load meant for them when it
// fails, or when the window closes before it lands: the window keeps the
// ticks it had, and no later load ticks the files the user was never shown.
TEST_F(AFailedSortLoad, DropsTheTicksItWasGiven) {
    const QString asked = download("asked.wav", "RIFF asked");
    const QString mine = download("mine.wav", "RIFF mine");
    AppModel& m = startSorting();
    m.openSort();
    ASSERT_TRUE(settled(m));
    m.sorting().toggle(mine);

    loads->failNext = true;
    m.sorting().openOn(Source::downloads, false, {asked});
    ASSERT_TRUE(settled(m));
    EXPECT_EQ(m.sorting().state()->picked, QSet<QString>{mine}) << "the failed load";
    m.sorting().reload(true);
    ASSERT_TRUE(settled(m));
    EXPECT_EQ(m.sorting().state()->picked, QSet<QString>{mine}) << "the next load";

    loads->holdNext = true;
    m.sorting().openOn(Source::downloads, false, {asked});
    ASSERT_TRUE(loads->held);
    m.sorting().windowClosed();
    loads->held->release();
    m.sorting().open();
    ASSERT_TRUE(settled(m));
    ASSERT_EQ(m.sorting().state()->downloads.size(), 2u);
    EXPECT_TRUE(m.sorting().state()->picked.isEmpty()) << "the window opened again";
}
