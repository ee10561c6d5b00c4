// The open sort window while its sources and drives change under it: a
// working drive plugged in shows its own "Last used for" line, one let go
// leaves the window, the downloads column says what the load found of its
// folder, an empty column keeps its line while a reload runs, and a download
// arriving leaves the keyboard on the file it was on. Real volumes, a real
// window, real clicks and keys; nobody reloads by hand.
#include "SortWindowTest.h"

#include "VeskarCore/Shoots/ShootDays.h"
#include "VeskarModel/Messages.h"
#include "VeskarModel/Sorting/DownloadsWatch.h"
#include "VeskarUI/Kit/LinkButton.h"
#include "VeskarUI/Sorting/DownloadListModel.h"
#include "VeskarUI/Sorting/DownloadsColumn.h"

#include <QLabel>
#include <QScrollBar>
#include <memory>
#include <optional>
#include <utility>

namespace {

// The detail line of a drive's row in the put column; none when it has no row.
std::optional<QString> detailOf(const PutColumn& put, const QString& drive) {
    for (const auto& row : put.rows().rows())
        if (row.title == drive) return row.detail;
    return std::nullopt;
}

}  // namespace

TEST_F(SortWindowTest, ADrivePluggedInWhileOpenShowsItsLastUsedLineAndGoesWhenLetGo) {
    const QString one = workingDrive("FAKE-ONE");
    REQUIRE_VOLUME(*volumes.back());
    const QString first = project(day(2025, 1, 1), "First", 0, "Acme");
    AppModel& m = startSorting();
    SortWindow& w = open(m);
    PutColumn& put = *view(w).put();
    ASSERT_EQ(m.sorting().state()->drive, one);
    EXPECT_EQ(put.driveName()->text(), "FAKE-ONE");

    // A second working drive, last used for a project of Bolt's, plugged in.
    const QString two = workingDrive("FAKE-TWO");
    REQUIRE_VOLUME(*volumes.back());
    const QString second = project(day(2025, 2, 1), "Second", 1, "Bolt");
    {
        Catalog c(space.catalogPath());
        ShootHistory::touch(second, c, two, day(2025, 3, 1));
    }
    emit events().mounted(mountOf(1));
    ASSERT_TRUE(runUntil([&] { return m.sorting().drives().size() == 2; }, 30000));
    ASSERT_TRUE(settled(m));
    EXPECT_EQ(m.sorting().state()->drive, one) << "the chosen drive stays";
    ASSERT_TRUE(shown(put.backLink()));
    QTest::mouseClick(put.backLink(), Qt::LeftButton);
    EXPECT_EQ(put.title()->text(), "Put them on");
    EXPECT_EQ(detailOf(put, "FAKE-ONE"), "Working drive");
    EXPECT_EQ(detailOf(put, "FAKE-TWO"), "Last used for Bolt");

    // Chosen, then let go: the drive left is no destination and no row.
    clickRow(put.list(), titles(put).indexOf("FAKE-TWO"));
    ASSERT_TRUE(settled(m));
    ASSERT_EQ(m.sorting().state()->drive, two);
    ASSERT_TRUE(finished(m.plugged(two)->eject(), 20000));
    // An eject refused says why, and the drive then stays: no wait would end.
    ASSERT_FALSE(m.messages().sentence()) << m.messages().sentence()->toStdString();
    ASSERT_TRUE(runUntil([&] { return !mountedAt(m, two); }, 30000));
    ASSERT_TRUE(settled(m));
    EXPECT_EQ(m.sorting().state()->drive, one);
    EXPECT_EQ(m.sorting().state()->shoot, first);
    EXPECT_TRUE(shown(put.driveName()));
    EXPECT_EQ(put.driveName()->text(), "FAKE-ONE");
    EXPECT_FALSE(shown(put.backLink()));
    EXPECT_EQ(m.sorting().lastUsed(two), std::nullopt);
}

// The column's line about its folder comes from what the load found, not from
// a look at the folder each time the column is drawn again.
TEST_F(SortWindowTest, TheDownloadsColumnSaysWhatTheLoadFoundOfItsFolder) {
    download("a.wav", "a");
    AppModel& m = startSorting();
    SortWindow& w = open(m);
    DownloadsColumn& col = *view(w).downloads();
    EXPECT_EQ(m.sorting().state()->folder, downloads());
    ASSERT_EQ(col.list()->model()->rowCount(), 1);
    EXPECT_FALSE(shown(col.message()));

    // The test home goes; the listed file and the column stay as loaded.
    m.sortSettings().setHome(std::nullopt);
    clickRow(col.list(), 0, 0.95);
    EXPECT_EQ(m.sorting().state()->picked.size(), 1);
    EXPECT_FALSE(shown(col.message())) << col.message()->text().toStdString();

    m.sorting().reload(false);
    ASSERT_TRUE(settled(m));
    EXPECT_EQ(m.sorting().state()->folder, std::nullopt);
    EXPECT_EQ(col.list()->model()->rowCount(), 0);
    EXPECT_TRUE(shown(col.message()));
    EXPECT_EQ(col.message()->text(), "Test mode: no fake Downloads folder.");
}

// While a reload heard from the drives runs, the columns go on saying what
// the last load found: an empty list its line, a drive without projects its
// sentence. A drive just chosen says nothing of its projects until they are read.
TEST_F(SortWindowTest, EmptyColumnsKeepTheirLinesWhileAReloadRuns) {
    const QString work = workingDrive("FAKE-WORK");
    REQUIRE_VOLUME(*volumes.back());
    struct Loads {
        bool holdNext = false;
        std::optional<HeldJob> held;
    };
    auto loads = std::make_shared<Loads>();
    beforeStart = [loads](AppModel::Setup& setup) {
        setup.sortLoading = [loads]() -> Tasks::Task {
            if (!std::exchange(loads->holdNext, false)) return Tasks::done();
            loads->held.emplace();
            return loads->held->future();
        };
    };
    AppModel& m = startSorting();
    SortWindow& w = open(m);
    DownloadsColumn& col = *view(w).downloads();
    PutColumn& put = *view(w).put();
    const QString nothingNew = "Nothing new in Downloads in the last 14 days.";
    const QString noProjects = "No projects on FAKE-WORK yet. Make one with New project when a card goes in.";
    const auto linesShown = [&] {
        EXPECT_TRUE(shown(col.message()));
        EXPECT_EQ(col.message()->text(), nothingNew);
        EXPECT_TRUE(shown(put.message()));
        EXPECT_EQ(put.message()->text(), noProjects);
    };
    linesShown();

    loads->holdNext = true;
    ASSERT_TRUE(finished(m.refreshOffThread()));
    ASSERT_TRUE(runUntil([&] { return loads->held.has_value(); }, 30000));
    ASSERT_TRUE(m.sorting().state()->loading);
    linesShown();
    loads->held->release();
    ASSERT_TRUE(settled(m));
    linesShown();
    loads->held.reset();

    loads->holdNext = true;
    m.sorting().chooseDrive(work);
    ASSERT_TRUE(loads->held.has_value());
    EXPECT_FALSE(shown(put.message())) << put.message()->text().toStdString();
    loads->held->release();
    ASSERT_TRUE(settled(m));
    linesShown();
}

// A load that fails leaves the columns as they were: a first listing that
// failed says so (not the test mode's line), and a drive chosen whose projects
// could not be read gives way to the drive shown before, with its projects.
TEST_F(SortWindowTest, AFailedLoadLeavesTheColumnsAsTheyWere) {
    workingDrive("FAKE-ONE");
    REQUIRE_VOLUME(*volumes.back());
    project(day(2025, 1, 1), "First", 0);
    const QString two = workingDrive("FAKE-TWO");
    REQUIRE_VOLUME(*volumes.back());
    project(day(2025, 2, 1), "Second", 1);
    download("a.wav", "a");
    auto failNext = std::make_shared<bool>(true);
    beforeStart = [failNext](AppModel::Setup& setup) {
        setup.sortLoading = [failNext]() -> Tasks::Task {
            if (!std::exchange(*failNext, false)) return Tasks::done();
            return QtFuture::makeExceptionalFuture(std::make_exception_ptr(std::runtime_error("the listing failed")));
        };
    };
    AppModel& m = startSorting();
    SortWindow& w = open(m);
    DownloadsColumn& col = *view(w).downloads();
    PutColumn& put = *view(w).put();
    EXPECT_TRUE(shown(col.message()));
    EXPECT_EQ(col.message()->text(), "Veskar couldn't list Downloads.");

    m.sorting().reload(true);
    ASSERT_TRUE(settled(m));
    EXPECT_FALSE(shown(col.message()));
    ASSERT_EQ(col.list()->model()->rowCount(), 1);
    clickRow(put.list(), titles(put).indexOf("FAKE-ONE"));
    ASSERT_TRUE(settled(m));
    const QStringList oneShown = titles(put);
    ASSERT_EQ(oneShown.size(), 1);

    *failNext = true;
    m.sorting().chooseDrive(two);
    ASSERT_TRUE(settled(m));
    EXPECT_EQ(titles(put), oneShown);
    EXPECT_EQ(put.backLink()->text(), "‹ FAKE-ONE");
}

// A download arriving while the user goes down the list by keys joins it at
// the top; the keyboard stays on the file it was on, that row stays where it
// was on screen, and Space ticks that file, not another or none.
TEST_F(SortWindowTest, ADownloadArrivingKeepsTheKeyboardOnItsFile) {
    ASSERT_FALSE(workingDrive("FAKE-WORK").isEmpty());
    project(day(2025, 6, 1), "Launch");
    for (int i = 0; i < 30; ++i) download(QString("take%1.wav").arg(i, 2, 10, QChar('0')), "RIFF", 600 + 10 * i);
    AppModel& m = startSorting();
    SortWindow& w = open(m);
    m.downloadsWatch().start();
    ASSERT_TRUE(finished(m.downloadsWatch().settled(), 10000));
    SortRowList& list = *view(w).downloads()->list();
    w.activateWindow();
    list.setFocus();
    for (int i = 0; i < 20; ++i) QTest::keyClick(&list, Qt::Key_Down);
    const QModelIndex at = list.currentIndex();
    ASSERT_TRUE(at.isValid());
    const QString file = at.data(DownloadListModel::pathRole).toString();
    const int y = list.visualRect(at).top();
    ASSERT_GT(list.verticalScrollBar()->value(), 0) << "the row is further down than the list shows at first";

    download("new.wav", "RIFF new", 5);
    ASSERT_TRUE(runUntil([&] { return list.model()->rowCount() == 31; }, 30000));
    ASSERT_TRUE(settled(m));
    ASSERT_EQ(list.model()->index(0, 0).data(DownloadListModel::pathRole).toString(), downloads() + "/new.wav");
    EXPECT_EQ(list.currentIndex().data(DownloadListModel::pathRole).toString().toStdString(), file.toStdString());
    EXPECT_EQ(list.visualRect(list.currentIndex()).top(), y);
    QTest::keyClick(&list, Qt::Key_Space);
    EXPECT_EQ(m.sorting().state()->picked, QSet<QString>{file});
}
