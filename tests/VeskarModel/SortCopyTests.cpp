#include "SortingFixture.h"
#include "HoldBeforeItem.h"

#include "VeskarCore/Shoots/ShootDays.h"
#include "VeskarModel/ChecksOff.h"

#include <QSemaphore>

// Sorting downloads through the app model: the verified copy into a project's
// Assets folder, and moving the originals to the Bin (the real desktop trash
// under the space's XDG_DATA_HOME). Real working drives, a real catalog, real
// files.

namespace {

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A plugged-in working drive of 160 MiB (room for copies and the spare) with
// one project, "Launch", dated 1 June 2025.
class SortingToAProject : public Sorting {
protected:
    void SetUp() override {
        workId = workingDrive("FAKE-WORK", 160);
        REQUIRE_VOLUME(*volumes.back());
        shoot = project(day(2025, 6, 1), "Launch");
    }
    QString assets(const QString& name) const { return mountOf() + "/" + shoot + "/Assets/" + name; }

    QString workId, shoot;
};

// Every thread the sort's planning (and its listing) runs on held until letGo.
class HeldPlanning {
public:
    explicit HeldPlanning(AppModel& m) : threads_(m.pool(AppModel::Pool::userInitiated).maxThreadCount()) {
        for (int i = 0; i < threads_; ++i)
            m.pool(AppModel::Pool::userInitiated).start([started = started_, release = release_] {
                started->release();
                release->acquire();
            });
    }
    ~HeldPlanning() { letGo(); }
    bool holding() { return started_->tryAcquire(threads_, 30000); }
    void letGo() { release_->release(std::exchange(threads_, 0)); }

private:
    int threads_;
    std::shared_ptr<QSemaphore> started_ = std::make_shared<QSemaphore>(0);
    std::shared_ptr<QSemaphore> release_ = std::make_shared<QSemaphore>(0);
};

}  // namespace

// ---- End to end ----

// A WAV and a LUT go into the newest project's Assets folder, checked and
// catalogued; the project a later copy went into is offered first next time.
TEST_F(SortingToAProject, DownloadsGoIntoTheNewestProjectAndAreCatalogued) {
    const QString older = project(day(2025, 3, 1), "Older");
    const QString newest = shoot;
    download("song.wav", "RIFF song bytes");
    download("grade.cube", "LUT_3D_SIZE 2");
    download("brief.pdf", "a pdf");  // not a kind worth sorting: not listed
    int shown = 0;
    AppModel& m = startSorting();
    m.hooks().windows.showSort = [&] { ++shown; };

    open(m);
    EXPECT_EQ(shown, 1);
    ASSERT_TRUE(m.sorting().state());
    EXPECT_EQ(m.sorting().state()->drive, workId);
    EXPECT_EQ(m.sorting().state()->shoot, newest);
    const QStringList listed = namesOf(m.sorting().state()->downloads);
    EXPECT_EQ(QSet<QString>(listed.begin(), listed.end()), (QSet<QString>{"song.wav", "grade.cube"}));
    ASSERT_TRUE(m.sorting().target());
    EXPECT_FALSE(m.sorting().target()->assetsExists);
    m.sorting().selectAll();
    EXPECT_EQ(m.sorting().pickedDownloads().size(), 2u);

    copyAndWait(m);
    ASSERT_TRUE(m.sorting().done());
    EXPECT_EQ(m.sorting().progress(), std::nullopt);
    EXPECT_EQ(m.sorting().done()->report.copied().size(), 2u);
    EXPECT_TRUE(m.sorting().done()->lines().value(0).startsWith("Copied and checked: 2 files")) << m.sorting().done()->lines().join('|').toStdString();
    EXPECT_EQ(bytesOf(assets("song.wav")), "RIFF song bytes");
    EXPECT_EQ(bytesOf(assets("grade.cube")), "LUT_3D_SIZE 2");
    const auto row = m.catalog().file(workId, newest + "/Assets/song.wav");
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->hash.has_value());
    EXPECT_TRUE(m.sorting().done()->canBin());

    // The older project, worked on just now, is offered first next time.
    m.sorting().chooseShoot(older);
    settle(m);
    m.sorting().again();
    settle(m);
    download("again.wav", "again");
    m.sorting().reload(false);
    settle(m);
    m.sorting().toggle(downloads() + "/again.wav");
    copyAndWait(m);
    m.sorting().windowClosed();
    EXPECT_EQ(m.sorting().state(), std::nullopt);
    EXPECT_EQ(m.sorting().done(), std::nullopt);
    open(m);
    EXPECT_EQ(m.sorting().shoots(workId).front().path, older);
    EXPECT_EQ(m.sorting().state()->shoot, older);
    EXPECT_EQ(m.sorting().lastUsed(workId), "Acme");
}

// The originals go to the real Bin once their copies are checked again; one
// whose copy was altered stays, with its reason; binning happens once.
TEST_F(SortingToAProject, BinningMovesOnlyOriginalsWhoseCopiesCheckOut) {
    // The newer download is listed, and so answered, first.
    const QString wav = download("song.wav", "RIFF song bytes", 60);
    const QString lut = download("grade.cube", "LUT_3D_SIZE 2", 120);
    AppModel& m = openWithAllTicked();
    copyAndWait(m);
    ASSERT_TRUE(m.sorting().done());
    // One copy altered in place, at the same size.
    QFile altered(assets("grade.cube"));
    ASSERT_TRUE(altered.open(QIODevice::ReadWrite));
    altered.write("X");
    altered.close();

    binAndWait(m);
    ASSERT_TRUE(m.sorting().done());
    EXPECT_FALSE(m.sorting().done()->binning);
    const std::vector<Tidy::Outcome> expected{
        {"song.wav", Tidy::Result::binned()},
        {"grade.cube",
         Tidy::Result::kept("Its copy on FAKE-WORK didn't match when checked again, so the original stays.")},
    };
    ASSERT_TRUE(m.sorting().done()->binned);
    EXPECT_EQ(*m.sorting().done()->binned, expected);
    EXPECT_FALSE(QFile::exists(wav));
    EXPECT_EQ(bytesOf(trash() + "/song.wav"), "RIFF song bytes");
    EXPECT_TRUE(QFile::exists(space.dataHome() + "/Trash/info/song.wav.trashinfo"));
    EXPECT_TRUE(QFile::exists(lut));
    // Binning is done once: a second call changes nothing.
    EXPECT_FALSE(m.sorting().done()->canBin());
    const SortDone before = *m.sorting().done();
    m.sorting().binOriginals();
    EXPECT_EQ(m.sorting().done(), before);
}

// ---- The copy ----

// Names already in the Assets folder are asked about first; "Copy the others"
// copies the rest. A plan's problems stop the copy and are shown together.
TEST_F(SortingToAProject, ClashesAreAskedThenTheOthersCopied) {
    QDir().mkpath(mountOf() + "/" + shoot + "/Assets");
    QFile taken(assets("SONG.wav"));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.write("already here");
    taken.close();
    download("song.wav", "new song");
    download("other.wav", "other");
    AppModel& m = openWithAllTicked();
    copyAndWait(m);
    ASSERT_TRUE(m.sorting().state());
    EXPECT_EQ(m.sorting().state()->clashes, QStringList{"song.wav"});
    EXPECT_EQ(m.sorting().done(), std::nullopt);
    EXPECT_TRUE(ShootHistory::worked(m.catalog(), workId).empty()) << "nothing was worked on yet";
    m.sorting().cancelClashes();
    EXPECT_EQ(m.sorting().state()->clashes, std::nullopt);

    copyAndWait(m, true);
    ASSERT_TRUE(m.sorting().done());
    EXPECT_EQ(m.sorting().done()->report.copied().size(), 1u);
    EXPECT_EQ(bytesOf(assets("SONG.wav")), "already here");
    EXPECT_EQ(bytesOf(assets("other.wav")), "other");
    EXPECT_FALSE(ShootHistory::worked(m.catalog(), workId).empty());
}

TEST_F(SortingToAProject, ProblemsStopTheCopyAndAreJoined) {
    const QString a = download("a.wav", "a");
    const QString b = download("b.wav", "b");
    AppModel& m = openWithAllTicked();
    // Both vanish between listing and copying; their sentences come in the list's order.
    QStringList sentences;
    for (const QString& name : namesOf(m.sorting().pickedDownloads()))
        sentences << name + " isn't a plain file (or isn't there any more).";
    ASSERT_EQ(sentences.size(), 2);
    ASSERT_TRUE(QFile::remove(a));
    ASSERT_TRUE(QFile::remove(b));
    copyAndWait(m);
    ASSERT_TRUE(m.sorting().state());
    EXPECT_EQ(m.sorting().state()->problem, sentences.join(' '));
    EXPECT_EQ(m.sorting().done(), std::nullopt);
    // The Assets folder made for the copy stays.
    EXPECT_TRUE(QDir(mountOf() + "/" + shoot + "/Assets").exists());

    // With nothing ticked nothing happens, and the sentence stays.
    m.sorting().unselectAll();
    m.sorting().copy(false);
    EXPECT_TRUE(m.sorting().state()->problem.has_value());
}

// The destination gone before the copy: the Assets folder can't be made, and the sentence says why.
TEST_F(SortingToAProject, ADestinationGoneIsReported) {
    download("a.wav", "a");
    AppModel& m = openWithAllTicked();
    ASSERT_TRUE(QDir(mountOf() + "/" + shoot).removeRecursively());
    copyAndWait(m);
    ASSERT_TRUE(m.sorting().state());
    ASSERT_TRUE(m.sorting().state()->problem.has_value());
    EXPECT_EQ(m.sorting().done(), std::nullopt);
    EXPECT_FALSE(QDir(mountOf() + "/" + shoot).exists());
}

// A stop asked before the copy starts is not for it; one asked during the copy stops it.
TEST_F(SortingToAProject, StopsOnlyTheCopyUnderWay) {
    for (int i = 0; i < 6; ++i) download(QString("clip%1.wav").arg(i), QByteArray(1000 + i, 'a' + char(i)));
    AppModel& m = openWithAllTicked();
    m.sorting().stopCopy();
    copyAndWait(m);
    ASSERT_TRUE(m.sorting().done());
    EXPECT_EQ(m.sorting().done()->report.stopped, std::nullopt);
    EXPECT_EQ(m.sorting().done()->report.copied().size(), 6u);

    for (int i = 0; i < 6; ++i) download(QString("more%1.wav").arg(i), QByteArray(1000 + i, 'A' + char(i)));
    m.sorting().again();
    settle(m);
    for (int i = 0; i < 6; ++i) m.sorting().toggle(downloads() + QString("/more%1.wav").arg(i));
    copyPace = 0.05;
    m.sorting().copy(false);
    ASSERT_TRUE(runUntil([&] { return m.sorting().progress() && m.sorting().progress()->file >= 1; }, 30000));
    EXPECT_TRUE(m.copyRunning());
    m.sorting().stopCopy();
    ASSERT_TRUE(finished(m.sorting().copied(), 30000));
    ASSERT_TRUE(m.sorting().done());
    EXPECT_EQ(m.sorting().progress(), std::nullopt);
    EXPECT_EQ(m.sorting().done()->report.stopped, "You stopped the copy.");
    EXPECT_LT(m.sorting().done()->report.copied().size(), 6u);
    EXPECT_EQ(m.sorting().done()->lines().value(0), "You stopped the copy.");
    ASSERT_TRUE(finished(m.idle(), 30000));
    EXPECT_FALSE(StandInDrives::anyDrive(m, &DriveSession::copyingTo));
}

// A sort stopped before its third file bins only the originals of the two
// copied whole; the files it never reached stay in Downloads.
TEST_F(SortingToAProject, AStoppedSortBinsOnlyWhatItCopied) {
    QStringList originals;
    for (int i = 0; i < 4; ++i) originals << download(QString("clip%1.wav").arg(i), QByteArray(1000 + i, 'a' + char(i)));
    AppModel& m = openWithAllTicked();
    {
        HoldBeforeItem hold(2);
        const VerifiedCopy::Seam::Install installed(hold);
        m.sorting().copy(false);
        ASSERT_TRUE(runUntil([&] { return hold.held.load(); }, 30000)) << "the copy never reached its third file";
        m.sorting().stopCopy();
        hold.letGo();
        ASSERT_TRUE(finished(m.sorting().copied(), 30000));
        ASSERT_TRUE(finished(m.idle(), 30000));
    }
    ASSERT_TRUE(m.sorting().done());
    EXPECT_EQ(m.sorting().done()->report.stopped, "You stopped the copy.");
    QStringList copied;
    for (const VerifiedCopy::Outcome& o : m.sorting().done()->report.copied()) copied << o.item.name;
    ASSERT_EQ(copied.size(), 2) << copied.join('|').toStdString();
    ASSERT_TRUE(m.sorting().done()->canBin());

    binAndWait(m);
    ASSERT_TRUE(m.sorting().done() && m.sorting().done()->binned);
    std::vector<Tidy::Outcome> expected;
    for (const QString& name : copied) expected.push_back({name, Tidy::Result::binned()});
    EXPECT_EQ(*m.sorting().done()->binned, expected);
    for (const QString& original : originals) {
        const QString name = original.section('/', -1);
        const bool wasCopied = copied.contains(name);
        EXPECT_EQ(QFile::exists(original), !wasCopied) << name.toStdString();
        EXPECT_EQ(QFile::exists(trash() + "/" + name), wasCopied) << name.toStdString();
        if (wasCopied) {
            EXPECT_EQ(bytesOf(trash() + "/" + name), bytesOf(assets(name))) << name.toStdString();
        }
    }
}

// A clone of the working drive (a second volume with its id) is plugged in
// while a sort copy into it runs, held between its first and second file;
// it stays, or is pulled out again before the copy goes on. The copy stops
// and says why; nothing of it counts: no file is told as copied nor
// catalogued, nothing is written after the mark, and the originals are not
// offered for the Bin.
class SortCloneMidCopy : public SortingToAProject, public ::testing::WithParamInterface<bool> {};

TEST_P(SortCloneMidCopy, StopsTheCopyAndNoneOfItCounts) {
    const bool goesAgain = GetParam();
    for (int i = 0; i < 3; ++i) download(QString("clip%1.wav").arg(i), QByteArray(1000 + i, 'a' + char(i)));
    AppModel& m = openWithAllTicked();
    {
        HoldBeforeItem hold(1);
        const VerifiedCopy::Seam::Install installed(hold);
        m.sorting().copy(false);
        ASSERT_TRUE(runUntil([&] { return hold.held.load(); }, 30000)) << "the copy never reached its second file";
        MountedVolume clone(space.volumeRoot(), "FAKE-WORK-CLONE", workId, 160);
        REQUIRE_VOLUME(clone);
        ASSERT_EQ(clone.uuid, workId);
        ASSERT_TRUE(finished(m.volumeJudging().seen(clone.mountPoint(), false)));
        ASSERT_TRUE(m.volumeMarks().twins().contains(workId));
        if (goesAgain) {
            const QString clonePoint = clone.mountPoint();
            ASSERT_TRUE(clone.volume->unmount());
            emit events().unmounted(clonePoint);
            ASSERT_TRUE(runUntil([&] { return !m.volumeMarks().twins().contains(workId); }));
        }
        hold.letGo();
        ASSERT_TRUE(finished(m.sorting().copied(), 30000));
        ASSERT_TRUE(finished(m.idle(), 30000));
    }
    ASSERT_TRUE(m.sorting().done());
    const SortDone& done = *m.sorting().done();
    const QString why = "The copy stopped: another drive with the same ID number is plugged in.";
    EXPECT_EQ(done.report.stopped, why);
    EXPECT_EQ(done.lines().value(0), why) << done.lines().join('|').toStdString();
    EXPECT_TRUE(done.report.copied().empty()) << "nothing it wrote counts";
    EXPECT_FALSE(done.canBin());
    EXPECT_EQ(QDir(mountOf() + "/" + shoot + "/Assets").entryList(QDir::Files | QDir::Hidden).size(), 1)
        << "nothing written after the mark";
    // Once the clone went, the drive is read again and lists what is on it as
    // its own read finds it; while the clone stays, nothing of it is listed.
    if (goesAgain) return;
    for (int i = 0; i < 3; ++i) {
        const QString there = shoot + QString("/Assets/clip%1.wav").arg(i);
        EXPECT_FALSE(m.catalog().file(workId, there)) << there.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(SortingToAProject, SortCloneMidCopy, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "ItsCloneGoneAgain" : "ItsCloneThere");
                         });

// Checks cannot go off while a sort copy writes: nothing is stored, the shell
// hears nothing, the sort window stays and the copy ends whole.
TEST_F(SortingToAProject, ChecksStayOnWhileASortCopyRuns) {
    for (int i = 0; i < 6; ++i) download(QString("clip%1.wav").arg(i), QByteArray(1000 + i, 'a' + char(i)));
    canSleep = true;
    AppModel& m = openWithAllTicked();
    int told = 0;
    m.hooks().windows.asleepChanged = [&](bool) { ++told; };
    copyPace = 0.05;
    m.sorting().copy(false);
    ASSERT_TRUE(runUntil([&] { return m.sorting().progress() && m.sorting().progress()->file >= 1; }, 30000));
    EXPECT_FALSE(m.checksOff().canSwitchChecksOff());
    m.checksOff().setChecks(false);
    EXPECT_FALSE(m.asleep());
    EXPECT_EQ(told, 0);
    EXPECT_TRUE(m.sorting().state().has_value());
    ASSERT_TRUE(finished(m.sorting().copied(), 30000));
    ASSERT_TRUE(finished(m.idle(), 30000));
    EXPECT_EQ(m.catalog().setting(ChecksOff::setting), std::nullopt);
    ASSERT_TRUE(m.sorting().done());
    EXPECT_EQ(m.sorting().done()->report.stopped, std::nullopt);
    EXPECT_EQ(m.sorting().done()->report.copied().size(), 6u);
}

// A sort copy still being planned (every thread its planning runs on held)
// is a copy under way, shown as one whose first file has not started: checks
// stay on, and once planned it copies.
TEST_F(SortingToAProject, ChecksStayOnWhileACopyIsPlanned) {
    download("clip.wav", "RIFF clip");
    canSleep = true;
    AppModel& m = openWithAllTicked();
    HeldPlanning held(m);
    ASSERT_TRUE(held.holding());
    m.sorting().copy(false);
    ASSERT_TRUE(m.sorting().progress()) << "the copy being planned shows nothing";
    EXPECT_EQ(m.sorting().progress()->file, 0);
    EXPECT_EQ(m.sorting().progress()->files, 1);
    m.checksOff().setChecks(false);
    EXPECT_FALSE(m.asleep()) << "checks went off under a copy being planned";
    held.letGo();
    ASSERT_TRUE(runUntil([&] { return m.sorting().done().has_value(); }, 30000));
    ASSERT_TRUE(finished(m.idle(), 30000));
    EXPECT_EQ(m.sorting().progress(), std::nullopt);
    EXPECT_EQ(m.sorting().done()->report.copied().size(), 1u);
    EXPECT_TRUE(QFile::exists(assets("clip.wav")));
}

// The window closed while its copy is still being planned (every thread its
// planning runs on held): the copy is given up before anything is made on the
// drive, and the message says nothing was copied.
TEST_F(SortingToAProject, AWindowClosedWhileItsCopyIsPlannedCopiesNothing) {
    download("clip.wav", "RIFF clip");
    AppModel& m = openWithAllTicked();
    HeldPlanning held(m);
    ASSERT_TRUE(held.holding());
    m.sorting().copy(false);
    m.sorting().windowClosed();
    held.letGo();
    ASSERT_TRUE(finished(m.sorting().copied(), 30000));
    ASSERT_TRUE(finished(m.idle(), 30000));
    EXPECT_EQ(m.sorting().progress(), std::nullopt);
    EXPECT_EQ(m.sorting().done(), std::nullopt);
    EXPECT_FALSE(QDir(mountOf() + "/" + shoot + "/Assets").exists()) << "made on the drive after the window closed";
    EXPECT_TRUE(ShootHistory::worked(m.catalog(), workId).empty()) << "a copy given up counted as work";
    EXPECT_EQ(m.messages().sentence(), "Nothing was copied: the sort window closed before the copy began.");

    // The next window copies as before.
    open(m);
    m.sorting().selectAll();
    copyAndWait(m);
    ASSERT_TRUE(m.sorting().done());
    EXPECT_EQ(m.sorting().done()->report.copied().size(), 1u);
}

// Another project chosen while the copy is still being planned: the files go
// into the project the window shows, not the one chosen when Copy was pressed.
TEST_F(SortingToAProject, AProjectChosenWhileTheCopyIsPlannedGetsTheFiles) {
    const QString other = project(day(2025, 3, 1), "Teaser");
    download("clip.wav", "RIFF clip");
    AppModel& m = openWithAllTicked();
    {
        HeldPlanning held(m);
        ASSERT_TRUE(held.holding());
        m.sorting().copy(false);
        m.sorting().chooseShoot(other);
        ASSERT_EQ(m.sorting().state()->shoot, other);
    }
    ASSERT_TRUE(runUntil([&] { return m.sorting().done().has_value(); }, 30000));
    ASSERT_TRUE(finished(m.sorting().copied(), 30000));
    ASSERT_TRUE(finished(m.idle(), 30000));
    EXPECT_EQ(m.sorting().done()->shoot.path, other);
    EXPECT_EQ(bytesOf(mountOf() + "/" + other + "/Assets/clip.wav"), "RIFF clip");
    EXPECT_FALSE(QFile::exists(assets("clip.wav"))) << "copied into the project no longer chosen";
}

// ---- The Bin ----

TEST_F(SortingToAProject, DocumentsAndDesktopNeverGoToTheBin) {
    const QString doc = download("logo.png", "png", 60, home() + "/Documents");
    const QString desk = download("font.ttf", "ttf", 60, home() + "/Desktop");
    AppModel& m = startSorting();
    int moved = 0;
    m.hooks().desktop.bin = [&](const QUrl&) -> std::optional<QString> {
        ++moved;
        return std::nullopt;
    };
    open(m);
    for (const Source s : {Source::documents, Source::desktop}) {
        m.sorting().setSource(s);
        settle(m);
        m.sorting().selectAll();
        copyAndWait(m);
        ASSERT_TRUE(m.sorting().done());
        EXPECT_EQ(m.sorting().done()->report.copied().size(), 1u);
        EXPECT_FALSE(m.sorting().done()->canBin());
        m.sorting().binOriginals();
        EXPECT_FALSE(m.sorting().done()->binning);
        EXPECT_EQ(m.sorting().done()->binned, std::nullopt);
        m.sorting().again();
        settle(m);
    }
    EXPECT_EQ(moved, 0);
    EXPECT_TRUE(QFile::exists(doc));
    EXPECT_TRUE(QFile::exists(desk));
}

// Whether the desktop empties its Bin by itself (its settings on the disk) is
// read with the copy's plan, off the GUI thread, and the result tells it.
TEST_F(SortingToAProject, TheBinsEmptyingIsReadOffTheGuiThread) {
    download("song.wav", "RIFF song");
    auto reads = std::make_shared<std::atomic<int>>(0);
    auto onGui = std::make_shared<std::atomic<int>>(0);
    QThread* gui = QThread::currentThread();
    struct Reading {
        explicit Reading(Tidy::BinAge age) { Tidy::setBinAge(std::move(age)); }
        ~Reading() { Tidy::setBinAge({}); }
    } reading([reads, onGui, gui]() -> std::optional<int> {
        ++*reads;
        if (QThread::currentThread() == gui) ++*onGui;
        return 7;
    });
    AppModel& m = openWithAllTicked();
    EXPECT_FALSE(m.sorting().binEmptiesItself()) << "no result, nothing to empty";
    copyAndWait(m);
    ASSERT_TRUE(m.sorting().done());
    EXPECT_TRUE(m.sorting().binEmptiesItself());
    EXPECT_EQ(m.sorting().binDays(), 7);
    EXPECT_GE(reads->load(), 1);
    EXPECT_EQ(onGui->load(), 0);
}

// A binning still running when the user sorts more and copies again lands on
// no result: the new result keeps its Bin button and its files their marks.
TEST_F(SortingToAProject, ABinningLandsOnlyOnItsOwnResult) {
    const QString first = download("first.wav", "first");
    AppModel& m = startSorting();
    auto gate = std::make_shared<QSemaphore>(0);
    auto moved = std::make_shared<std::atomic<int>>(0);
    m.hooks().desktop.bin = [gate, moved](const QUrl&) -> std::optional<QString> {
        gate->acquire();
        ++*moved;
        return std::nullopt;
    };
    open(m);
    m.sorting().selectAll();
    copyAndWait(m);
    ASSERT_TRUE(m.sorting().done());
    const int64_t firstId = m.sorting().done()->id;
    m.sorting().binOriginals();
    EXPECT_TRUE(m.sorting().done()->binning);
    m.sorting().binOriginals();  // the second call sees the binning under way
    EXPECT_FALSE(m.sorting().done()->canBin());

    m.sorting().again();
    settle(m);
    download("second.wav", "second");
    m.sorting().reload(false);
    settle(m);
    m.sorting().toggle(downloads() + "/second.wav");
    copyAndWait(m);
    ASSERT_TRUE(m.sorting().done());
    EXPECT_NE(m.sorting().done()->id, firstId);
    gate->release();
    ASSERT_TRUE(finished(m.sorting().binned(), 30000));
    EXPECT_EQ(*moved, 1);
    ASSERT_TRUE(m.sorting().done());
    EXPECT_FALSE(m.sorting().done()->binning);
    EXPECT_EQ(m.sorting().done()->binned, std::nullopt);
    EXPECT_TRUE(m.sorting().done()->canBin());
}
