// The sort window over a real model, a real test home folder and working
// drives on real volumes, clicked and typed at for real (offscreen): the two
// columns, the footer and its keys, the copy, its result and the move of the
// originals to the Bin, and a download going from the Downloads watch to a
// project's Assets folder.
#include "Appearance.h"
#include "Application.h"
#include "VeskarModel/Sorting/DownloadsWatch.h"
#include "DesktopPrivacy.h"
#include "KeptInMemory.h"
#include "PoolTaken.h"
#include "SortWindowTest.h"

#include "VeskarCore/Copy/Tidy.h"
#include "VeskarModel/Drives/DrivesGone.h"
#include "VeskarModel/StopFlags.h"
#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/LinkButton.h"
#include "VeskarUI/Sorting/DestinationBox.h"
#include "VeskarUI/Sorting/DestinationListModel.h"
#include "VeskarUI/Sorting/DownloadListModel.h"
#include "VeskarUI/Sorting/DownloadsColumn.h"
#include "VeskarUI/Sorting/PutColumn.h"
#include "VeskarUI/Sorting/SortDoneView.h"
#include "VeskarUI/Sorting/SortFooter.h"
#include "VeskarUI/Sorting/SortRowList.h"
#include "VeskarUI/Sorting/SortWindow.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QSemaphore>
#include <QSet>
#include <QTest>
#include <QToolButton>

// ---- The downloads column ----

TEST_F(SortWindowTest, TicksSelectAllAndSourcesFromTheDownloadsColumn) {
    download("a.wav", "a", 300);
    download("b.cube", "b", 200);
    download("c.mp3", "c", 100);
    download("notes.txt", "not a kind worth sorting", 50);
    download("d.wav", "d", 60, home() + "/Documents");
    QDir().mkpath(home() + "/Desktop");
    AppModel& m = startSorting();
    SortWindow& w = open(m);
    DownloadsColumn& col = *view(w).downloads();
    ASSERT_EQ(col.list()->model()->rowCount(), 3);
    EXPECT_EQ(col.list()->model()->index(0, 0).data().toString(), "c.mp3");  // newest first
    EXPECT_TRUE(shown(col.selectAllButton()));
    EXPECT_TRUE(shown(col.dot()));
    EXPECT_FALSE(shown(col.unselectAllButton()));
    EXPECT_FALSE(shown(col.message()));
    EXPECT_EQ(col.sourceButton()->text(), "Downloads");

    QTest::mouseClick(col.selectAllButton(), Qt::LeftButton);
    EXPECT_EQ(m.sorting().state()->picked.size(), 3);
    EXPECT_EQ(col.countLabel()->text(), "3 ticked");
    EXPECT_TRUE(shown(col.unselectAllButton()));
    QTest::mouseClick(col.unselectAllButton(), Qt::LeftButton);
    EXPECT_TRUE(m.sorting().state()->picked.isEmpty());
    EXPECT_TRUE(shown(col.selectAllButton()));

    // A click on the row's empty space ticks it; Space ticks and unticks the focused row.
    clickRow(col.list(), 0, 0.95);
    EXPECT_EQ(m.sorting().state()->picked, QSet<QString>{downloads() + "/c.mp3"});
    EXPECT_EQ(col.countLabel()->text(), "1 ticked");
    col.list()->setFocus();
    QTest::keyClick(col.list(), Qt::Key_Down);
    QTest::keyClick(col.list(), Qt::Key_Space);
    EXPECT_EQ(m.sorting().state()->picked, (QSet<QString>{downloads() + "/c.mp3", downloads() + "/b.cube"}));
    QTest::keyClick(col.list(), Qt::Key_Space);
    EXPECT_EQ(m.sorting().state()->picked, QSet<QString>{downloads() + "/c.mp3"});
    EXPECT_TRUE(col.list()->model()->index(0, 0).data(DownloadListModel::tickedRole).toBool());
    EXPECT_EQ(col.list()->model()->index(0, 0).data(DownloadListModel::ageRole).toString(), "1 min ago");

    // "Show all files" lists the text file too and keeps the ticks.
    col.everythingAction()->trigger();
    ASSERT_TRUE(settled(m));
    EXPECT_EQ(col.list()->model()->rowCount(), 4);
    EXPECT_EQ(m.sorting().state()->picked, QSet<QString>{downloads() + "/c.mp3"});
    EXPECT_TRUE(col.everythingAction()->isChecked());

    // Another source clears the ticks; an empty one says so.
    const QList<QAction*> items = col.sourceMenu()->actions();
    ASSERT_EQ(items.size(), 5);
    items[1]->trigger();
    ASSERT_TRUE(settled(m));
    EXPECT_EQ(col.sourceButton()->text(), "Documents");
    EXPECT_TRUE(m.sorting().state()->picked.isEmpty());
    EXPECT_EQ(col.list()->model()->rowCount(), 1);
    items[2]->trigger();
    ASSERT_TRUE(settled(m));
    EXPECT_TRUE(shown(col.message()));
    EXPECT_EQ(col.message()->text(), "Nothing new in Desktop in the last 14 days.");
    EXPECT_FALSE(shown(col.selectAllButton()));
    EXPECT_FALSE(shown(col.dot()));

    m.sortSettings().setHome(std::nullopt);
    m.sorting().reload(false);
    ASSERT_TRUE(settled(m));
    EXPECT_EQ(col.message()->text(), "Test mode: no fake Desktop folder.");
}

// A row tells its file's age as it is when the row is drawn: with the window
// left open, a file that was new reads its minutes when its row is drawn again
// (the pointer passing over it, say), not "Just now" until the list is loaded again.
TEST_F(SortWindowTest, ARowTellsItsAgeWhenItIsDrawn) {
    download("take.wav", "RIFF", 10);
    AppModel& m = startSorting();
    QDateTime clock = QDateTime::currentDateTime();
    SortDownloadsView::Options options;
    options.now = [&clock] { return clock; };
    SortWindow& w = open(m, options);
    const QModelIndex row = view(w).downloads()->list()->model()->index(0, 0);
    ASSERT_EQ(row.data().toString(), "take.wav");
    EXPECT_EQ(row.data(DownloadListModel::ageRole).toString(), "Just now");
    clock = clock.addSecs(10 * 60);
    EXPECT_EQ(row.data(DownloadListModel::ageRole).toString(), "10 min ago");
}

// ---- The put column ----

TEST_F(SortWindowTest, PutColumnGoesFromDrivesToProjectsAndSearches) {
    AppModel& none = startSorting();
    SortWindow& first = open(none);
    EXPECT_EQ(view(first).put()->title()->text(), "Put them in");
    EXPECT_EQ(view(first).put()->message()->text(), "Plug in your working drive.");
    EXPECT_FALSE(shown(view(first).put()->list()));
    first.close();
    release();

    const QString one = workingDrive("FAKE-ONE");
    const QString two = workingDrive("FAKE-TWO");
    ASSERT_FALSE(one.isEmpty());
    ASSERT_FALSE(two.isEmpty());
    for (int i = 1; i <= 4; ++i) project(day(2025, i, 1), QString("Job %1").arg(i));
    project(day(2024, 1, 1), "Oldest", 0, "Zeta");
    AppModel& m = startSorting();
    SortWindow& w = open(m);
    PutColumn& put = *view(w).put();
    EXPECT_EQ(put.title()->text(), "Put them on");
    EXPECT_EQ(titles(put), (QStringList{"FAKE-ONE", "FAKE-TWO"}));
    EXPECT_EQ(put.rows().rows()[0].detail, "Working drive");

    clickRow(put.list(), 0, 0.97);
    ASSERT_TRUE(settled(m));
    EXPECT_EQ(m.sorting().state()->drive, one);
    EXPECT_TRUE(shown(put.backLink()));
    EXPECT_EQ(put.backLink()->text(), "‹ FAKE-ONE");
    EXPECT_EQ(put.title()->text(), "Put them in");
    EXPECT_FALSE(shown(put.driveName()));
    EXPECT_EQ(titles(put), (QStringList{"Acme *", "Acme", "Acme"}));
    EXPECT_EQ(put.rows().rows()[0].detail, m.sorting().shoots(one)[0].name + " · Clients");
    EXPECT_TRUE(shown(put.anotherLink()));
    EXPECT_TRUE(shown(put.hint()));

    // Browsing: the search filters by path in any letter case; a pick ends it.
    QTest::mouseClick(put.anotherLink(), Qt::LeftButton);
    ASSERT_TRUE(shown(put.search()));
    EXPECT_EQ(put.rows().rows().size(), 5u);
    QTest::keyClicks(put.search(), " ZETA ");
    EXPECT_EQ(m.sorting().state()->search, " ZETA ");
    EXPECT_EQ(titles(put), QStringList{"Zeta"});
    clickRow(put.list(), 0);
    ASSERT_TRUE(settled(m));
    EXPECT_FALSE(m.sorting().state()->browsing);
    EXPECT_TRUE(m.sorting().state()->search.isEmpty());
    EXPECT_FALSE(shown(put.search()));
    // The chosen project stays in view as the third row.
    EXPECT_EQ(titles(put), (QStringList{"Acme", "Acme", "Zeta *"}));

    QTest::mouseClick(put.backLink(), Qt::LeftButton);
    EXPECT_EQ(put.title()->text(), "Put them on");
    clickRow(put.list(), 1);
    ASSERT_TRUE(settled(m));
    EXPECT_EQ(put.message()->text(), "No projects on FAKE-TWO yet. Make one with New project when a card goes in.");
    EXPECT_TRUE(put.rows().rows().empty());
}

TEST_F(SortWindowTest, OneDriveIsChosenAndNamedWithoutABackLink) {
    const QString work = workingDrive("FAKE-WORK");
    ASSERT_FALSE(work.isEmpty());
    for (int i = 1; i <= 3; ++i) project(day(2025, i, 1), QString("Job %1").arg(i));
    AppModel& m = startSorting();
    SortWindow& w = open(m);
    PutColumn& put = *view(w).put();
    EXPECT_FALSE(shown(put.backLink()));
    EXPECT_TRUE(shown(put.driveName()));
    EXPECT_EQ(put.driveName()->text(), "FAKE-WORK");
    EXPECT_EQ(put.rows().rows().size(), 3u);
    EXPECT_FALSE(shown(put.anotherLink()));
    EXPECT_TRUE(shown(put.hint()));
    // The title row names the key only while the program holds it, told of
    // each change with the window open.
    EXPECT_FALSE(shown(view(w).shortcut()));
    m.globalKeys().setHold(GlobalKeys::Key::sort, GlobalKeys::Hold::held);
    EXPECT_TRUE(shown(view(w).shortcut()));
    EXPECT_EQ(view(w).shortcut()->text(), "Ctrl+Alt+B");
    m.globalKeys().setHold(GlobalKeys::Key::openBoth, GlobalKeys::Hold::otherProgram);
    EXPECT_TRUE(shown(view(w).shortcut()));
    m.globalKeys().setHold(GlobalKeys::Key::sort, GlobalKeys::Hold::otherProgram);
    EXPECT_FALSE(shown(view(w).shortcut()));
}

// ---- The footer, the copy, the result and the Bin ----

// A download arrives in the watched folder, the prompt is answered, and the
// file goes into the project's Assets folder and its original to the Bin:
// clicks only.
TEST_F(SortWindowTest, ADownloadGoesToAssetsAndItsOriginalToTheBin) {
    const QString work = workingDrive("FAKE-WORK", copySpace);
    ASSERT_FALSE(work.isEmpty());
    const QString shoot = project(day(2025, 6, 1), "Launch");
    AppModel& m = startSorting();
    SortWindow::install(m);
    int prompts = 0;
    m.hooks().windows.showSortPrompt = [&] { ++prompts; };
    m.downloadsWatch().start();
    ASSERT_TRUE(finished(m.downloadsWatch().settled(), 10000));
    const QString song = download("song.wav", "RIFF song bytes");
    ASSERT_TRUE(runUntil([&] { return prompts == 1; }));
    m.downloadsWatch().yes();
    ASSERT_TRUE(settled(m));
    SortWindow* w = SortWindow::existing(m);
    ASSERT_TRUE(w && w->isVisible());
    SortFooter& footer = *view(*w).footer();
    EXPECT_EQ(m.sorting().state()->picked, QSet<QString>{song});

    // Where it goes, with the Assets folder still to be made.
    ASSERT_TRUE(footer.destination()->line());
    EXPECT_EQ(footer.destination()->line()->trail, "FAKE-WORK › " + shoot.split('/').join(" › ") + " › ");
    EXPECT_EQ(footer.destination()->line()->folder, "Assets");
    EXPECT_TRUE(shown(footer.destination()->badge()));
    EXPECT_EQ(footer.copyButton()->text(), "Copy 1 file");
    EXPECT_TRUE(footer.copyButton()->isEnabled());
    EXPECT_EQ(footer.stays()->text(), "Downloads stays as it is.");

    QTest::mouseClick(footer.copyButton(), Qt::LeftButton);
    ASSERT_TRUE(runUntil([&] { return view(*w).done() != nullptr; }, 30000));
    SortDoneView& done = *view(*w).done();
    const QString copy = mountOf() + "/" + shoot + "/Assets/song.wav";
    EXPECT_TRUE(QFileInfo::exists(copy));
    EXPECT_TRUE(done.allGood());
    EXPECT_TRUE(done.summaryLines().empty()) << "a whole copy read back from the drive has nothing more to say";
    EXPECT_EQ(done.title()->text(), "1 file copied and checked");
    EXPECT_EQ(done.place()->text(), "FAKE-WORK › Acme › " + shoot.section('/', -1) + " › Assets");
    EXPECT_EQ(done.status()->text(), "The originals are still in Downloads.");
    ASSERT_TRUE(done.moveButton());
    EXPECT_EQ(done.moveButton()->text(), "Move original to Bin");
    EXPECT_FALSE(done.binWarning()) << "this desktop keeps what is in the Bin";
    ASSERT_EQ(done.fileLines().size(), 1u);
    EXPECT_EQ(done.fileLines()[0]->accessibleName(), "song.wav");

    QTest::mouseClick(done.moveButton(), Qt::LeftButton);
    EXPECT_TRUE(m.sorting().done()->binning);
    ASSERT_TRUE(view(*w).done());
    EXPECT_TRUE(view(*w).done()->checking());
    EXPECT_FALSE(view(*w).done()->moveButton());
    EXPECT_FALSE(view(*w).done()->binWarning());
    ASSERT_TRUE(finished(m.sorting().binned(), 30000));
    SortDoneView& after = *view(*w).done();
    EXPECT_EQ(after.status()->text(), "1 original moved to the Bin. You can put it back from there.");
    EXPECT_EQ(after.fileLines()[0]->accessibleName(), "song.wav · original in the Bin");
    EXPECT_FALSE(QFileInfo::exists(song));
    EXPECT_TRUE(QFileInfo::exists(trash() + "/song.wav"));

    // Sort more: back to the columns, the Assets folder now there.
    QTest::mouseClick(after.sortMoreButton(), Qt::LeftButton);
    ASSERT_TRUE(settled(m));
    EXPECT_FALSE(view(*w).done());
    EXPECT_FALSE(shown(footer.destination()->badge()));
    EXPECT_EQ(footer.copyButton()->text(), "Copy");
    EXPECT_FALSE(footer.copyButton()->isEnabled());
    QTest::mouseClick(footer.closeButton(), Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(m.sorting().state());
}

// A working drive whose memory may have answered the copy's read-back: the
// sort copy went through whole, and its result says which copies were maybe
// checked from memory, and nothing else of its summary.
TEST_F(SortWindowTest, ACopyMaybeCheckedFromMemorySaysSo) {
    OneSong s;
    ASSERT_NO_FATAL_FAILURE(openWithASong(s));
    AppModel& m = *s.m;
    SortWindow& w = *s.w;
    KeptInMemory faults;
    const VerifiedCopy::Seam::Install installed(faults);
    m.sorting().toggle(s.song);
    QTest::mouseClick(view(w).footer()->copyButton(), Qt::LeftButton);
    ASSERT_TRUE(runUntil([&] { return view(w).done() != nullptr; }, 30000));
    SortDoneView& done = *view(w).done();
    EXPECT_TRUE(done.allGood());
    EXPECT_EQ(done.title()->text(), "1 file copied and checked");
    QStringList lines;
    for (QLabel* line : done.summaryLines()) lines << line->text();
    EXPECT_EQ(lines, QStringList{"Maybe checked from memory rather than read back from FAKE-WORK (1): song.wav."});
}

// The same road by keys alone: Return copies, Tab and Space move the original,
// Return ends it.
TEST_F(SortWindowTest, KeysAloneCopyAndBin) {
    OneSong s;
    ASSERT_NO_FATAL_FAILURE(openWithASong(s));
    AppModel& m = *s.m;
    SortWindow& w = *s.w;
    DownloadsColumn& col = *view(w).downloads();
    w.activateWindow();
    col.list()->setFocus();
    // Return does nothing without a pick; Space ticks the focused row.
    QTest::keyClick(col.list(), Qt::Key_Return);
    EXPECT_FALSE(m.sorting().progress());
    QTest::keyClick(col.list(), Qt::Key_Down);
    QTest::keyClick(col.list(), Qt::Key_Space);
    EXPECT_EQ(m.sorting().state()->picked, QSet<QString>{s.song});
    QTest::keyClick(col.list(), Qt::Key_Return);
    ASSERT_TRUE(runUntil([&] { return view(w).done() != nullptr; }, 30000));
    SortDoneView* done = view(w).done();
    // Tab to the move button, Space presses it.
    for (int i = 0; i < 8 && QApplication::focusWidget() != done->moveButton(); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), done->moveButton());
    QTest::keyClick(done->moveButton(), Qt::Key_Space);
    ASSERT_TRUE(finished(m.sorting().binned(), 30000));
    EXPECT_TRUE(QFileInfo::exists(trash() + "/song.wav"));
    QTest::keyClick(view(w).done(), Qt::Key_Return);
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(m.sorting().state());
    EXPECT_FALSE(m.sorting().done());
}

// With files ticked, Tab from the downloads list still reaches the projects
// and "Another project…", and Space on that link starts the search.
TEST_F(SortWindowTest, TabReachesThePutColumnWithFilesTicked) {
    ASSERT_FALSE(workingDrive("FAKE-WORK", copySpace).isEmpty());
    for (int i = 1; i <= 4; ++i) project(day(2025, i, 1), QString("Job %1").arg(i));
    project(day(2024, 1, 1), "Oldest", 0, "Zeta");
    const QString song = download("song.wav", "RIFF");
    AppModel& m = startSorting();
    SortWindow& w = open(m);
    DownloadsColumn& col = *view(w).downloads();
    PutColumn& put = *view(w).put();
    w.activateWindow();
    col.list()->setFocus();
    m.sorting().toggle(song);
    ASSERT_TRUE(settled(m));
    QSet<QWidget*> reached;
    for (int i = 0; i < 12 && QApplication::focusWidget() != put.anotherLink(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached.insert(QApplication::focusWidget());
    }
    ASSERT_EQ(QApplication::focusWidget(), put.anotherLink());
    EXPECT_TRUE(reached.contains(put.list()));
    QTest::keyClick(put.anotherLink(), Qt::Key_Space);
    EXPECT_TRUE(m.sorting().state()->browsing);
    EXPECT_TRUE(shown(put.search()));
}

// Return presses the button the keyboard's focus was moved to, not the
// window's default: "Unselect all" unticks rather than copies, and "Sort
// more" goes back to the columns rather than closing the window.
TEST_F(SortWindowTest, ReturnPressesTheFocusedButton) {
    OneSong s;
    ASSERT_NO_FATAL_FAILURE(openWithASong(s));
    AppModel& m = *s.m;
    SortWindow& w = *s.w;
    DownloadsColumn& col = *view(w).downloads();
    w.activateWindow();
    col.list()->setFocus();
    m.sorting().toggle(s.song);
    ASSERT_TRUE(tabTo(col.unselectAllButton()));
    QTest::keyClick(col.unselectAllButton(), Qt::Key_Return);
    EXPECT_TRUE(m.sorting().state()->picked.isEmpty());
    EXPECT_FALSE(m.sorting().progress());
    EXPECT_FALSE(m.sorting().done());

    m.sorting().toggle(s.song);
    QTest::mouseClick(view(w).footer()->copyButton(), Qt::LeftButton);
    ASSERT_TRUE(runUntil([&] { return view(w).done() != nullptr; }, 30000));
    SortDoneView* done = view(w).done();
    ASSERT_TRUE(tabTo(done->sortMoreButton()));
    QTest::keyClick(done->sortMoreButton(), Qt::Key_Return);
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(m.sorting().done());
    EXPECT_TRUE(m.sorting().state());
}

// The result is drawn again as its originals are checked and once they are:
// the keyboard stays on the button it was moved to meanwhile, so a key meant
// for "Show in File Manager" doesn't close the window on "Done".
TEST_F(SortWindowTest, TheKeyboardStaysOnItsButtonWhileTheOriginalsAreChecked) {
    OneSong s;
    ASSERT_NO_FATAL_FAILURE(openWithASong(s));
    AppModel& m = *s.m;
    SortWindow& w = *s.w;
    m.sorting().toggle(s.song);
    QTest::mouseClick(view(w).footer()->copyButton(), Qt::LeftButton);
    ASSERT_TRUE(runUntil([&] { return view(w).done() != nullptr; }, 30000));
    auto checked = std::make_shared<QSemaphore>(0);
    m.hooks().desktop.bin = [checked, bin = Tidy::realBin()](const QUrl& file) {
        checked->tryAcquire(1, 60000);
        return bin(file);
    };
    w.activateWindow();
    QTest::mouseClick(view(w).done()->moveButton(), Qt::LeftButton);
    ASSERT_TRUE(view(w).done()->checking());
    KitButton* show = view(w).done()->showButton();
    for (int i = 0; i < 8 && QApplication::focusWidget() != show; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), show);
    checked->release();
    ASSERT_TRUE(finished(m.sorting().binned(), 30000));
    ASSERT_TRUE(view(w).done());
    EXPECT_EQ(view(w).done()->status()->text(), "1 original moved to the Bin. You can put it back from there.");
    EXPECT_EQ(QApplication::focusWidget(), view(w).done()->showButton());
}

// A desktop whose Bin empties itself after 30 days (its privacy settings, in
// the store this program's settings read); kept again afterwards.
class SortWindowBinEmptiesItself : public SortWindowTest {
protected:
    void SetUp() override {
        DesktopPrivacy::setBinEmptiesAfterDays(30);
        SortWindowTest::SetUp();
    }
    void TearDown() override {
        SortWindowTest::TearDown();
        DesktopPrivacy::setBinEmptiesAfterDays(std::nullopt);
    }
};

// The warning stands above the move button exactly while the move is offered:
// not for files from another folder than Downloads, gone once checking starts,
// and not after.
TEST_F(SortWindowBinEmptiesItself, TheWarningShowsOnlyWhileTheMoveIsOffered) {
    ASSERT_TRUE(Tidy::binEmptiesItself());
    ASSERT_FALSE(workingDrive("FAKE-WORK", copySpace).isEmpty());
    project(day(2025, 6, 1), "Launch");
    const QString song = download("song.wav", "RIFF song");
    download("take.wav", "RIFF take", 60, home() + "/Documents");
    AppModel& m = startSorting();
    SortWindow& w = open(m);
    DownloadsColumn& col = *view(w).downloads();
    SortFooter& footer = *view(w).footer();

    // From Documents: nothing is offered for the Bin, so no warning.
    const QList<QAction*> sources = col.sourceMenu()->actions();
    ASSERT_GE(sources.size(), 2);
    sources[1]->trigger();
    ASSERT_TRUE(settled(m));
    ASSERT_EQ(col.sourceButton()->text(), "Documents");
    m.sorting().selectAll();
    QTest::mouseClick(footer.copyButton(), Qt::LeftButton);
    ASSERT_TRUE(runUntil([&] { return view(w).done() != nullptr; }, 30000));
    EXPECT_TRUE(view(w).done()->allGood());
    EXPECT_FALSE(view(w).done()->moveButton());
    EXPECT_FALSE(view(w).done()->binWarning());

    // From Downloads: the move is offered, and the warning with it.
    QTest::mouseClick(view(w).done()->sortMoreButton(), Qt::LeftButton);
    ASSERT_TRUE(settled(m));
    col.sourceMenu()->actions()[0]->trigger();
    ASSERT_TRUE(settled(m));
    ASSERT_EQ(col.sourceButton()->text(), "Downloads");
    m.sorting().toggle(song);
    QTest::mouseClick(footer.copyButton(), Qt::LeftButton);
    ASSERT_TRUE(runUntil([&] { return view(w).done() != nullptr; }, 30000));
    SortDoneView& done = *view(w).done();
    ASSERT_TRUE(done.moveButton());
    ASSERT_TRUE(done.binWarning());
    EXPECT_TRUE(shown(done.binWarning()));
    EXPECT_EQ(done.binWarning()->text(),
              "Your Bin empties itself after 30 days. After that, the copy on FAKE-WORK will be the only one.");
    EXPECT_LT(done.binWarning()->mapTo(&w, QPoint(0, 0)).y(), done.moveButton()->mapTo(&w, QPoint(0, 0)).y());

    // Checking the copies: the warning goes with the button; and stays gone.
    QTest::mouseClick(done.moveButton(), Qt::LeftButton);
    ASSERT_TRUE(view(w).done());
    EXPECT_TRUE(view(w).done()->checking());
    EXPECT_FALSE(view(w).done()->moveButton());
    EXPECT_FALSE(view(w).done()->binWarning());
    ASSERT_TRUE(finished(m.sorting().binned(), 30000));
    EXPECT_TRUE(QFileInfo::exists(trash() + "/song.wav"));
    EXPECT_FALSE(view(w).done()->moveButton());
    EXPECT_FALSE(view(w).done()->binWarning());
}

// A binning that breaks off (here the Bin itself throws) is no "Nothing was
// moved": the result says it failed and the move is offered again.
TEST_F(SortWindowTest, ABinningThatBreaksOffSaysSoAndOffersTheMoveAgain) {
    ASSERT_FALSE(workingDrive("FAKE-WORK", copySpace).isEmpty());
    project(day(2025, 6, 1), "Launch");
    const QString song = download("song.wav", "RIFF song");
    AppModel& m = startSorting();
    m.hooks().desktop.bin = [](const QUrl&) -> std::optional<QString> { throw std::runtime_error("no Bin"); };
    SortWindow& w = open(m);
    m.sorting().toggle(song);
    QTest::mouseClick(view(w).footer()->copyButton(), Qt::LeftButton);
    ASSERT_TRUE(runUntil([&] { return view(w).done() != nullptr; }, 30000));
    ASSERT_TRUE(view(w).done()->moveButton());
    QTest::mouseClick(view(w).done()->moveButton(), Qt::LeftButton);
    ASSERT_TRUE(finished(m.sorting().binned(), 30000));
    ASSERT_TRUE(settled(m));
    SortDoneView& done = *view(w).done();
    EXPECT_EQ(done.status()->text(), "Moving the originals to the Bin failed. Any not moved are still in Downloads.");
    EXPECT_FALSE(done.checking());
    ASSERT_TRUE(done.moveButton());
    EXPECT_TRUE(QFileInfo::exists(song));

    // Pressed again with a working Bin, the originals go.
    m.hooks().desktop.bin = Tidy::realBin();
    QTest::mouseClick(done.moveButton(), Qt::LeftButton);
    ASSERT_TRUE(finished(m.sorting().binned(), 30000));
    ASSERT_TRUE(settled(m));
    EXPECT_TRUE(QFileInfo::exists(trash() + "/song.wav"));
    EXPECT_EQ(view(w).done()->status()->text(), "1 original moved to the Bin. You can put it back from there.");
}

// A desktop set to empty its Bin sooner: the warning tells its own days.
TEST_F(SortWindowBinEmptiesItself, TheWarningTellsTheDesktopsDays) {
    DesktopPrivacy::setBinEmptiesAfterDays(7);
    ASSERT_FALSE(workingDrive("FAKE-WORK", copySpace).isEmpty());
    project(day(2025, 6, 1), "Launch");
    const QString song = download("song.wav", "RIFF song");
    AppModel& m = startSorting();
    SortWindow& w = open(m);
    m.sorting().toggle(song);
    QTest::mouseClick(view(w).footer()->copyButton(), Qt::LeftButton);
    ASSERT_TRUE(runUntil([&] { return view(w).done() != nullptr; }, 30000));
    ASSERT_TRUE(view(w).done()->binWarning());
    EXPECT_EQ(view(w).done()->binWarning()->text(),
              "Your Bin empties itself after 7 days. After that, the copy on FAKE-WORK will be the only one.");
}

// Names already in Assets: the question with Cancel (Escape) and "Copy the
// others" (Return), absent when every pick clashes. A slowed copy shows its
// progress with the columns disabled, and Stop ends it.
TEST_F(SortWindowTest, ClashesAskAndStopEndsACopy) {
    ASSERT_FALSE(workingDrive("FAKE-WORK", copySpace).isEmpty());
    const QString shoot = project(day(2025, 6, 1), "Launch");
    ASSERT_TRUE(alreadyInAssets(shoot, "a.wav"));
    const QString a = download("a.wav", "a");
    download("b.wav", "b");
    download("c.wav", "c");
    AppModel& m = startSorting();
    SortWindow& w = open(m);
    SortFooter& footer = *view(w).footer();
    EXPECT_FALSE(shown(footer.destination()->badge()));

    m.sorting().toggle(a);
    QTest::keyClick(&w, Qt::Key_Return);
    ASSERT_TRUE(runUntil([&] { return m.sorting().state()->clashes.has_value(); }, 10000));
    EXPECT_TRUE(shown(footer.clashRow()));
    EXPECT_FALSE(shown(footer.normalRow()));
    EXPECT_EQ(footer.clashMessage()->text(), "A file called a.wav is already in Assets. Veskar never overwrites.");
    EXPECT_FALSE(shown(footer.copyOthersButton()));  // every pick clashes
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(m.sorting().state()->clashes);
    EXPECT_TRUE(shown(footer.normalRow()));
    EXPECT_TRUE(w.isVisible());

    // Three picks, one clash: copy the others, slowly, and stop.
    m.sorting().selectAll();
    QTest::mouseClick(footer.copyButton(), Qt::LeftButton);
    ASSERT_TRUE(runUntil([&] { return m.sorting().state()->clashes.has_value(); }, 10000));
    ASSERT_TRUE(shown(footer.copyOthersButton()));
    copyPace = 0.5;
    QTest::keyClick(&w, Qt::Key_Return);
    // Stopped once its files are being copied (a stop while it is planned withdraws it).
    ASSERT_TRUE(runUntil([&] { return m.sorting().progress() && m.sorting().progress()->file >= 1; }, 30000));
    EXPECT_TRUE(shown(footer.copyingRow()));
    EXPECT_FALSE(view(w).columns()->isEnabled());
    EXPECT_TRUE(footer.isEnabled());
    EXPECT_TRUE(footer.progressLine()->text().startsWith("Copying ")) << footer.progressLine()->text().toStdString();
    QTest::keyClick(&w, Qt::Key_Escape);  // no cancel button while copying
    EXPECT_TRUE(w.isVisible());
    QTest::mouseClick(footer.stopButton(), Qt::LeftButton);
    ASSERT_TRUE(finished(m.sorting().copied(), 30000));
    ASSERT_TRUE(view(w).done());
    EXPECT_FALSE(view(w).done()->allGood());
    EXPECT_FALSE(view(w).done()->summaryLines().empty());
    EXPECT_TRUE(view(w).columns()->isEnabled());
}

// A copy asked for from the keyboard that does not start (a name already in
// Assets) gives the keyboard back to the file it was on: the columns let go of
// it while the copy was planned, and it was left nowhere, so Space ticked
// nothing and Tab started again from the top of the window.
TEST_F(SortWindowTest, TheKeyboardComesBackToItsFileWhenACopyDoesNotStart) {
    ASSERT_FALSE(workingDrive("FAKE-WORK", copySpace).isEmpty());
    const QString shoot = project(day(2025, 6, 1), "Launch");
    ASSERT_TRUE(alreadyInAssets(shoot, "a.wav"));
    const QString a = download("a.wav", "a", 60);
    const QString b = download("b.wav", "b", 120);
    AppModel& m = startSorting();
    SortWindow& w = open(m);
    SortRowList& list = *view(w).downloads()->list();
    w.activateWindow();
    list.setFocus();
    list.setCurrentIndex(list.model()->index(0, 0));
    QTest::keyClick(&list, Qt::Key_Space);
    QTest::keyClick(&list, Qt::Key_Down);
    QTest::keyClick(&list, Qt::Key_Space);
    ASSERT_EQ(m.sorting().state()->picked, (QSet<QString>{a, b}));
    const int row = list.currentIndex().row();
    QTest::keyClick(&list, Qt::Key_Return);
    ASSERT_TRUE(runUntil([&] { return m.sorting().state()->clashes.has_value(); }, 10000));
    EXPECT_EQ(QApplication::focusWidget(), &list);
    EXPECT_EQ(list.currentIndex().row(), row);
    QTest::keyClick(&w, Qt::Key_Escape);
    ASSERT_FALSE(m.sorting().state()->clashes);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, Qt::Key_Space);
    EXPECT_EQ(m.sorting().state()->picked.size(), 1) << "Space unticks the file the keyboard was on";
}

// A copy being planned (its Assets folder made and its files looked at off
// the window's thread, which a drive spinning up can make slow) shows as
// starting: the columns take no clicks, so what it copies is what is ticked,
// Copy can't be pressed into nothing, and Stop withdraws it with nothing made.
TEST_F(SortWindowTest, ACopyBeingPlannedShowsAsStartingAndStopWithdrawsIt) {
    OneSong s;
    ASSERT_NO_FATAL_FAILURE(openWithASong(s));
    AppModel& m = *s.m;
    SortWindow& w = *s.w;
    SortFooter& footer = *view(w).footer();
    const QString assets = mountOf() + "/" + *m.sorting().state()->shoot + "/Assets";
    m.sorting().toggle(s.song);
    {
        const PoolTaken taken(m.pool(AppModel::Pool::userInitiated));
        QTest::mouseClick(footer.copyButton(), Qt::LeftButton);
        EXPECT_TRUE(shown(footer.copyingRow()));
        EXPECT_FALSE(shown(footer.normalRow()));
        EXPECT_EQ(footer.progressLine()->text(), "Starting…");
        EXPECT_FALSE(view(w).columns()->isEnabled());
        ASSERT_TRUE(shown(footer.stopButton()));
        QTest::mouseClick(footer.stopButton(), Qt::LeftButton);
        EXPECT_TRUE(shown(footer.normalRow()));
        EXPECT_TRUE(view(w).columns()->isEnabled());
    }
    ASSERT_TRUE(poolIdle(m.pool(AppModel::Pool::userInitiated)) && drained());
    EXPECT_FALSE(m.sorting().progress());
    EXPECT_FALSE(view(w).done()) << "copied after it was stopped";
    EXPECT_FALSE(QDir(assets).exists()) << "written to the drive";

    // Asked again and let through, it copies.
    QTest::mouseClick(footer.copyButton(), Qt::LeftButton);
    ASSERT_TRUE(runUntil([&] { return view(w).done() != nullptr; }, 30000));
    EXPECT_TRUE(view(w).done()->allGood());
    EXPECT_TRUE(QFileInfo::exists(assets + "/song.wav"));
}

// The clash question is about the chosen project's Assets folder: choosing
// another project while it is asked takes it away, and Copy then copies into
// the project chosen.
TEST_F(SortWindowTest, AnotherProjectTakesTheClashQuestionAway) {
    ASSERT_FALSE(workingDrive("FAKE-WORK", copySpace).isEmpty());
    const QString shoot = project(day(2025, 6, 1), "Launch");
    const QString other = project(day(2025, 3, 1), "Teaser");
    ASSERT_TRUE(alreadyInAssets(shoot, "a.wav"));
    const QString a = download("a.wav", "a");
    AppModel& m = startSorting();
    SortWindow& w = open(m);
    SortFooter& footer = *view(w).footer();
    PutColumn& put = *view(w).put();
    ASSERT_EQ(m.sorting().state()->shoot, shoot);
    m.sorting().toggle(a);
    QTest::mouseClick(footer.copyButton(), Qt::LeftButton);
    ASSERT_TRUE(runUntil([&] { return m.sorting().state()->clashes.has_value(); }, 10000));
    ASSERT_TRUE(shown(footer.clashRow()));

    ASSERT_EQ(put.rows().rows().size(), 2u);
    clickRow(put.list(), 1);
    ASSERT_TRUE(settled(m));
    ASSERT_EQ(m.sorting().state()->shoot, other);
    EXPECT_EQ(m.sorting().state()->clashes, std::nullopt);
    EXPECT_FALSE(shown(footer.clashRow())) << "the question about Launch's folder still stands";
    ASSERT_TRUE(shown(footer.normalRow()));
    QTest::mouseClick(footer.copyButton(), Qt::LeftButton);
    ASSERT_TRUE(runUntil([&] { return view(w).done() != nullptr; }, 30000));
    EXPECT_TRUE(view(w).done()->allGood());
    EXPECT_TRUE(QFileInfo::exists(mountOf() + "/" + other + "/Assets/a.wav"));
}

// A copy asked for while its drive's eject was refused (its follow-up not yet
// come) waits for the eject to be over: the footer shows it as a copy not
// under way yet, and its Stop, or closing the window, withdraws it with
// nothing made on the drive; a close says so, as nothing else would.
class SortWindowEjectWait : public SortWindowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SortWindowEjectWait, ACopyWaitingForAnEjectShowsAndIsWithdrawn) {
    const bool byClosing = GetParam();
    const QString workId = workingDrive("FAKE-WORK", copySpace);
    REQUIRE_VOLUME(*volumes.back());
    const QString shoot = project(day(2025, 6, 1), "Launch");
    download("song.wav", "RIFF song bytes");
    beforeStart = [](AppModel::Setup& setup) { setup.ejectFollowUpSeconds = 3600; };
    AppModel& m = startSorting();
    SortWindow& w = open(m);
    SortFooter& footer = *view(w).footer();
    m.sorting().selectAll();
    {
        QFile busy(mountOf() + "/open.MOV");
        ASSERT_TRUE(busy.open(QIODevice::WriteOnly));
        ASSERT_TRUE(finished(m.plugged(workId)->eject(), 20000));
    }
    ASSERT_TRUE(m.stopFlags().shouldStop(workId)) << "the eject's let-go is over";
    QTest::mouseClick(footer.copyButton(), Qt::LeftButton);
    ASSERT_TRUE(poolIdle(m.pool(AppModel::Pool::userInitiated)) && drained());
    EXPECT_TRUE(shown(footer.copyingRow()));
    EXPECT_FALSE(shown(footer.normalRow()));
    EXPECT_EQ(footer.progressLine()->text(), "Starting…");
    ASSERT_TRUE(shown(footer.stopButton()));
    while (m.messages().sentence()) m.messages().put(std::nullopt);
    if (byClosing)
        w.close();
    else
        QTest::mouseClick(footer.stopButton(), Qt::LeftButton);
    EXPECT_TRUE(shown(footer.normalRow()));
    EXPECT_FALSE(shown(footer.copyingRow()));
    EXPECT_EQ(m.messages().sentence(),
              byClosing ? std::optional<QString>("Nothing was copied: the sort window closed before the copy began.")
                        : std::nullopt);
    m.gone().setFollowUp(0.1, {});
    ASSERT_TRUE(finished(m.volumeWillUnmount(mountOf())));
    ASSERT_TRUE(finished(m.gone().letGoOver(workId), 30000));
    ASSERT_TRUE(finished(m.idle(), 30000) && drained());
    EXPECT_TRUE(shown(footer.normalRow()));
    EXPECT_FALSE(view(w).done()) << "copied after it was stopped";
    EXPECT_FALSE(QDir(mountOf() + "/" + shoot + "/Assets").exists()) << "written to the drive";
}

INSTANTIATE_TEST_SUITE_P(SortWindowTest, SortWindowEjectWait, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "ByClosingTheWindow" : "ByStop");
                         });

// Closing the window, by the user or by the model, forgets the sort once.
TEST_F(SortWindowTest, EveryCloseForgetsTheSortOnce) {
    AppModel& m = startSorting();
    SortWindow& w = open(m);
    int published = 0;
    QObject::connect(&m, &AppModel::changed, &w, [&](AppModel::Field f) {
        if (f == AppModel::Field::sort) ++published;
    });
    w.close();
    EXPECT_FALSE(m.sorting().state());
    EXPECT_EQ(published, 1);
    m.openSort();
    ASSERT_TRUE(settled(m));
    EXPECT_TRUE(w.isVisible());
    published = 0;
    QTest::mouseClick(view(w).footer()->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(published, 1);
}

// The copied files' symbols on the result (a tick, a bin for an original
// moved there) are drawn in the secondary ink of the appearance in force, also
// after the desktop turns dark and back while the result shows: tinted once,
// they stayed black on the dark window.
TEST_F(SortWindowTest, TheResultsFileSymbolsFollowTheAppearance) {
    AppModel& m = startSorting();
    SortDone record;
    record.drive = "FAKE-WORK";
    record.plan.source = VerifiedCopy::FolderSource{"Downloads", QDir::homePath() + "/Downloads"};
    record.plan.target.name = "FAKE-WORK";
    for (const QString& name : {QString("song.wav"), QString("cover.png")}) {
        VerifiedCopy::Outcome o;
        o.item.name = name;
        o.item.folder = "Launch/Assets";
        o.result = VerifiedCopy::Result::copied();
        record.report.outcomes.push_back(o);
    }
    record.binned = std::vector<Tidy::Outcome>{{"song.wav", Tidy::Result::binned()},
                                               {"cover.png", Tidy::Result::kept("Changed since the copy.")}};
    const QPalette light = lightAppearance();
    const QPalette dark = darkAppearance();
    QWidget window;
    window.setPalette(light);
    auto* done = new SortDoneView(m, record, &window);
    window.show();
    const QList<QLabel*> symbols = done->findChildren<QLabel*>("fileSymbol");
    ASSERT_EQ(symbols.size(), 2);
    for (const QPalette* palette : {&light, &dark, &light}) {
        window.setPalette(*palette);
        for (const QLabel* symbol : symbols)
            EXPECT_EQ(symbolInk(symbol).rgb(), palette->color(QPalette::WindowText).rgb())
                << symbol->property("symbol").toString().toStdString() << (palette == &dark ? " in dark" : " in light");
    }
}

// "Sort more" pressed from the keyboard after a copy started from the
// keyboard: the keyboard goes to the first control of the columns shown again
// (the copy button it was on last there is greyed out, no file being ticked).
TEST_F(SortWindowTest, SortMoreFromTheKeyboardStartsOnTheColumnsFirstControl) {
    OneSong s;
    ASSERT_NO_FATAL_FAILURE(openWithASong(s));
    AppModel& m = *s.m;
    SortWindow& w = *s.w;
    DownloadsColumn& col = *view(w).downloads();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    col.list()->setFocus();
    m.sorting().toggle(s.song);
    ASSERT_TRUE(tabTo(view(w).footer()->copyButton()));
    QTest::keyClick(view(w).footer()->copyButton(), Qt::Key_Space);
    ASSERT_TRUE(runUntil([&] { return view(w).done() != nullptr; }, 30000));
    SortDoneView* done = view(w).done();
    ASSERT_TRUE(tabTo(done->sortMoreButton()));
    QTest::keyClick(done->sortMoreButton(), Qt::Key_Space);
    ASSERT_FALSE(m.sorting().done());
    ASSERT_TRUE(settled(m));
    ASSERT_TRUE(shown(col.selectAllButton()));
    const QWidget* focused = QApplication::focusWidget();
    ASSERT_EQ(focused, col.selectAllButton()) << (focused ? focused->metaObject()->className() : "nothing") << " "
                                              << (focused ? focused->objectName().toStdString() : "");
    // From there the keyboard goes on through the columns.
    QTest::keyClick(col.selectAllButton(), Qt::Key_Space);
    EXPECT_EQ(m.sorting().state()->picked, QSet<QString>{s.song});
}
