// The backup progress window and the backup result alert, over a real model
// and its runner (offscreen, clicked and typed at for real). The runner's
// state is set through its probe; every press goes to the real runner.
#include "Application.h"
#include "BackupRunnerProbe.h"
#include "DrawnLines.h"
#include "Harness.h"
#include "Screenshots/LayoutCheck.h"

#include "VeskarModel/Backups/BackupRunner.h"
#include "VeskarUI/Backups/BackupProgressRowView.h"
#include "VeskarUI/Backups/BackupRing.h"
#include "VeskarUI/Backups/BackupProgressView.h"
#include "VeskarUI/Backups/BackupResultAlert.h"
#include "VeskarUI/Backups/BackupWaitingRow.h"
#include "VeskarUI/Backups/BackupWindow.h"
#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/MainWindow/MainView.h"
#include "VeskarUI/MainWindow/Sidebar.h"

#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>

namespace {

using F = BackupRunner::Field;

class BackupWindowTest : public ModelFixture {
protected:
    // The drives here are catalog rows with plain names, outside the test drives' scope.
    EnvironmentValue allDrives_{"VeskarDriveScope", QString("all")};
    void SetUp() override { ensureApplication(); }

    AppModel& startWithDrives() {
        {
            Catalog c(space.catalogPath());
            catalogueDrive(c, "B1", "Vault", DriveRole::backup);
            catalogueDrive(c, "B2", "Archive", DriveRole::backup);
        }
        return start();
    }
    static BackupJob job(const QString& backup, const QString& label) {
        return BackupJob{.id = QUuid::createUuid(), .working = "W", .backup = backup, .label = label};
    }
    // Sets the runner's fields and tells the view, as the runner itself would.
    static void announceAll(BackupRunner& r) {
        for (F f : {F::jobs, F::progress, F::needsFolders}) BackupRunnerProbe::announce(r, f);
    }
};

}  // namespace

TEST_F(BackupWindowTest, NothingToShowIsOneLine) {
    AppModel& m = startWithDrives();
    BackupRunner& r = m.backupRunner();
    // A queued job for an unplugged drive has no row of its own.
    BackupRunnerProbe::jobs(r) = {job("B1", "Wedding")};
    BackupProgressView view(r);
    view.show();
    EXPECT_TRUE(view.emptyLine()->isVisible());
    EXPECT_EQ(view.emptyLine()->text(), "Nothing is being backed up right now.");
    EXPECT_TRUE(view.progressRows().empty());
    EXPECT_TRUE(view.waitingRows().empty());
    EXPECT_EQ(view.width(), 440);
}

// A running backup and a job waiting for folders keep the window's whole width:
// the drive's name, the amount and the time left read whole.
TEST_F(BackupWindowTest, RowsKeepTheWholeWidth) {
    AppModel& m = startWithDrives();
    BackupRunner& r = m.backupRunner();
    BackupProgressView view(r);
    view.show();
    const BackupJob waiting = job("B2", "31.05.25 Wedding");
    BackupRunnerProbe::jobs(r) = {job("B1", "A001 Sony"), job("B1", "A002 Sony"), waiting};
    BackupRunnerProbe::progress(r)["B1"] = {.label = "A001 Sony", .file = 14, .files = 212, .bytesDone = 18'400'000'000,
                                            .bytesTotal = 61'000'000'000, .secondsLeft = 1260};
    BackupRunnerProbe::needsFolders(r)[waiting.id] = {"2025", "2025/Client work"};
    announceAll(r);
    QCoreApplication::processEvents();
    EXPECT_EQ(view.width(), BackupProgressView::contentWidth);
    EXPECT_EQ(LayoutCheck::problems(view), QStringList());
}

// A backup drive with a long name: its row's one-line title ends in "…" and
// is given whole in its tip; the waiting row's words wrap.
TEST_F(BackupWindowTest, LongNamesAreCutWithAnEllipsis) {
    {
        Catalog c(space.catalogPath());
        catalogueDrive(c, "B1", "Vault of the whole summer season of weddings and launch films", DriveRole::backup);
    }
    AppModel& m = start();
    BackupRunner& r = m.backupRunner();
    BackupProgressView view(r);
    view.show();
    const BackupJob waiting = job("B1", "31.05.25 Wedding of the Year at the Old Harbour Hall");
    const QString label = "A001 Sony of the Summer Wedding Season Film Crew Two";
    BackupRunnerProbe::jobs(r) = {job("B1", label), waiting};
    BackupRunnerProbe::progress(r)["B1"] = {.label = label, .file = 14, .files = 212, .bytesDone = 18'400'000'000,
                                            .bytesTotal = 61'000'000'000, .secondsLeft = 1260};
    BackupRunnerProbe::needsFolders(r)[waiting.id] = {"2025", "2025/Client work of the whole summer season"};
    announceAll(r);
    QCoreApplication::processEvents();
    EXPECT_EQ(LayoutCheck::problems(view), QStringList());
    ASSERT_EQ(view.progressRows().size(), 1u);
    const QString title = "Backing up to Vault of the whole summer season of weddings and launch films";
    EXPECT_EQ(view.progressRows().front()->titleText(), title);
    QLabel* shown = nullptr;
    for (QLabel* l : view.progressRows().front()->findChildren<QLabel*>()) {
        if (l->text().startsWith("Backing up to")) shown = l;
    }
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->text().endsWith("\u2026")) << shown->text().toStdString();
    EXPECT_EQ(shown->toolTip(), Look::plainTip(title));
}

// A backup of close to a terabyte, hours to go and jobs queued behind it: the
// amount line wraps inside the window rather than losing "2 more waiting"
// mid-letter at its edge.
TEST_F(BackupWindowTest, TheAmountOfALargeBackupWithJobsBehindItFits) {
    AppModel& m = startWithDrives();
    BackupRunner& r = m.backupRunner();
    BackupProgressView view(r);
    view.show();
    BackupRunnerProbe::jobs(r) = {job("B1", "Wedding"), job("B1", "Launch"), job("B1", "A001 Sony")};
    BackupRunnerProbe::progress(r)["B1"] = {.label = "Wedding", .file = 14, .files = 212,
                                            .bytesDone = 184'374'000'000, .bytesTotal = 961'454'000'000,
                                            .secondsLeft = 13 * 3600 + 47 * 60};
    announceAll(r);
    QCoreApplication::processEvents();
    ASSERT_EQ(view.progressRows().size(), 1u);
    QLabel* amount = view.progressRows().front()->findChild<QLabel*>("amount");
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->text(), "184.37 GB of 961.45 GB \u2014 about 13 h 47 min left \u00b7 2 more waiting");
    expectLinesFit(amount);
    EXPECT_GE(amount->height(), amount->heightForWidth(amount->width())) << "every line it wraps to is shown";
    EXPECT_EQ(view.width(), BackupProgressView::contentWidth);
}

// A backup of empty files only, a job behind it: the amount line names the
// job waiting, never starting with a lone separator.
TEST_F(BackupWindowTest, TheAmountOfABackupOfEmptyFilesNamesOnlyTheJobsBehindIt) {
    AppModel& m = startWithDrives();
    BackupRunner& r = m.backupRunner();
    BackupProgressView view(r);
    view.show();
    BackupRunnerProbe::jobs(r) = {job("B1", "Markers"), job("B1", "Launch")};
    BackupRunnerProbe::progress(r)["B1"] = {.label = "Markers", .file = 1, .files = 3, .bytesDone = 0, .bytesTotal = 0};
    announceAll(r);
    QCoreApplication::processEvents();
    ASSERT_EQ(view.progressRows().size(), 1u);
    QLabel* amount = view.progressRows().front()->findChild<QLabel*>("amount");
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->text(), "1 more waiting");
}

// A waiting job whose project and folder are named without a space (as many
// name them, with underscores): the row's headline and sentence break those
// names where the window's width runs out, never drawn past its edge.
TEST_F(BackupWindowTest, AWaitingRowBreaksNamesWithoutSpacesInsideTheWindow) {
    AppModel& m = startWithDrives();
    BackupRunner& r = m.backupRunner();
    BackupProgressView view(r);
    view.show();
    const BackupJob waiting = job("B1", "20250531_SmithJones_Wedding_Highlights_Final_Delivery_Masters");
    BackupRunnerProbe::jobs(r) = {waiting};
    BackupRunnerProbe::needsFolders(r)[waiting.id] = {"2025", "2025/Client_Work_Archive_of_the_Whole_Summer_Season"};
    announceAll(r);
    QCoreApplication::processEvents();
    ASSERT_EQ(view.waitingRows().size(), 1u);
    BackupWaitingRow* row = view.waitingRows().front();
    int checked = 0;
    for (QLabel* l : row->findChildren<QLabel*>()) {
        if (l->text() != row->headline() && l->text() != row->sentence()) continue;
        SCOPED_TRACE(l->text().toStdString());
        expectLinesFit(l);
        ++checked;
    }
    EXPECT_EQ(checked, 2) << "the headline and the sentence";
    EXPECT_EQ(view.width(), BackupProgressView::contentWidth);
    EXPECT_EQ(LayoutCheck::problems(view), QStringList());
}

// Running rows first, then waiting ones with their dividers and words; rows
// are updated in place, so a focused button keeps its focus through updates.
TEST_F(BackupWindowTest, RowsDividersWordsAndInPlaceUpdates) {
    AppModel& m = startWithDrives();
    BackupRunner& r = m.backupRunner();
    BackupProgressView view(r);
    view.show();

    const BackupJob one = job("B2", "Launch"), two = job("UNKNOWN", "Wedding");
    BackupRunnerProbe::jobs(r) = {job("B1", "Card 7"), one, two};
    BackupRunnerProbe::progress(r)["B1"] = {.label = "Card 7", .file = 1, .files = 3, .bytesDone = 0, .bytesTotal = 0};
    BackupRunnerProbe::needsFolders(r)[one.id] = {"2025"};
    BackupRunnerProbe::needsFolders(r)[two.id] = {"2025", "2025/Client work"};
    announceAll(r);

    ASSERT_EQ(view.progressRows().size(), 1u);
    ASSERT_EQ(view.waitingRows().size(), 2u);
    EXPECT_FALSE(view.emptyLine()->isVisible());
    BackupProgressRowView* row = view.progressRows()[0];
    EXPECT_EQ(row->titleText(), "Backing up to Vault");
    EXPECT_EQ(row->bar()->maximum(), 0) << "no byte total yet: an indeterminate bar";
    EXPECT_FALSE(row->findChild<QFrame*>("divider")->isVisible());
    BackupWaitingRow* first = view.waitingRows()[0];
    BackupWaitingRow* second = view.waitingRows()[1];
    EXPECT_TRUE(first->findChild<QFrame*>("divider")->isVisible());
    EXPECT_EQ(first->headline(), "Archive doesn't have 2025 yet.");
    EXPECT_EQ(first->sentence(), "Backing up Launch waits until Veskar may make it there.");
    EXPECT_EQ(first->makeButton()->text(), "Make it");
    EXPECT_EQ(second->headline(), "The backup drive doesn't have 2025 › Client work yet.");
    EXPECT_EQ(second->sentence(), "Backing up Wedding waits until Veskar may make these folders there.");
    EXPECT_EQ(second->makeButton()->text(), "Make them");

    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    row->pauseButton()->setFocus();
    for (int i = 1; i <= 10; ++i) {
        BackupRunnerProbe::progress(r)["B1"] = {.label = "Card 7", .file = 1, .files = 3, .bytesDone = i * 100,
                                                .bytesTotal = 1000};
        BackupRunnerProbe::announce(r, F::progress);
    }
    ASSERT_EQ(view.progressRows()[0], row) << "the same row, updated";
    EXPECT_TRUE(row->pauseButton()->hasFocus());
    EXPECT_EQ(row->bar()->value(), 1000);
    EXPECT_EQ(row->amountText(), "1 kB of 1 kB");

    // A label that looks like markup is read whole from the tip as written.
    BackupRunnerProbe::progress(r)["B1"].label = "<b>Card</b> <img src=\"x.png\"> 7";
    BackupRunnerProbe::announce(r, F::progress);
    QTextDocument tip;
    tip.setHtml(row->findChild<QLabel*>("detail")->toolTip());
    EXPECT_TRUE(tip.toPlainText().startsWith("<b>Card</b> <img src=\"x.png\"> 7 · 1 of 3")) << tip.toPlainText().toStdString();

    // Only waiting rows: no divider above the first.
    BackupRunnerProbe::progress(r).clear();
    BackupRunnerProbe::announce(r, F::progress);
    EXPECT_TRUE(view.progressRows().empty());
    EXPECT_FALSE(view.waitingRows()[0]->findChild<QFrame*>("divider")->isVisible());
    EXPECT_TRUE(view.waitingRows()[1]->findChild<QFrame*>("divider")->isVisible());
}

// Real clicks and keys: pause is global and its symbol says Resume; Tab
// reaches pause and stop; Return makes the first waiting job's folders; stop
// and "Not now" drop the drive's jobs.
TEST_F(BackupWindowTest, ClicksAndKeysReachTheRunner) {
    AppModel& m = startWithDrives();
    BackupRunner& r = m.backupRunner();
    const BackupJob waiting = job("B2", "Launch");
    BackupRunnerProbe::jobs(r) = {job("B1", "Card 7"), waiting, job("B2", "Later")};
    BackupRunnerProbe::progress(r)["B1"] = {.label = "Card 7", .file = 1, .files = 3, .bytesDone = 5, .bytesTotal = 10};
    BackupRunnerProbe::needsFolders(r)[waiting.id] = {"2025"};
    BackupProgressView view(r);
    view.show();
    QApplication::setActiveWindow(&view);
    BackupProgressRowView* row = view.progressRows().at(0);

    QTest::mouseClick(row->pauseButton(), Qt::LeftButton);
    EXPECT_TRUE(r.paused());
    EXPECT_EQ(row->pauseButton()->toolTip(), "Resume");
    EXPECT_EQ(row->amountText(), "5 bytes of 10 bytes — Paused");
    QTest::mouseClick(row->pauseButton(), Qt::LeftButton);
    EXPECT_FALSE(r.paused());
    EXPECT_EQ(row->pauseButton()->toolTip(), "Pause");
    EXPECT_EQ(row->stopButton()->accessibleName(), "Stop backing up");

    view.setFocus();
    QTest::keyClick(&view, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), row->pauseButton());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), row->stopButton());

    view.setFocus();
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_TRUE(r.needsFolders().empty());
    EXPECT_TRUE(r.jobs().at(1).aboveOK);
    EXPECT_TRUE(view.waitingRows().empty());

    QTest::mouseClick(row->stopButton(), Qt::LeftButton);
    ASSERT_EQ(r.jobs().size(), 2u);
    EXPECT_EQ(r.jobs().at(0).backup, "B2");

    BackupRunnerProbe::needsFolders(r)[waiting.id] = {"2025"};
    BackupRunnerProbe::announce(r, F::needsFolders);
    ASSERT_EQ(view.waitingRows().size(), 1u);
    QTest::mouseClick(view.waitingRows()[0]->notNowButton(), Qt::LeftButton);
    EXPECT_TRUE(r.jobs().empty()) << "Not now drops every job of that drive";
    EXPECT_TRUE(r.needsFolders().empty());
}

// Tab follows the rows as they read, in the drives' name order, also when a
// drive listed first starts after one listed below it: Archive's buttons, then
// Vault's, then the waiting row's.
TEST_F(BackupWindowTest, TabFollowsTheRowsAsTheyRead) {
    AppModel& m = startWithDrives();
    BackupRunner& r = m.backupRunner();
    const BackupJob waiting = job("B2", "Launch");
    BackupRunnerProbe::jobs(r) = {job("B1", "Card 7"), job("B2", "Wedding"), waiting};
    BackupRunnerProbe::progress(r)["B1"] = {.label = "Card 7", .file = 1, .files = 3, .bytesDone = 5, .bytesTotal = 10};
    BackupProgressView view(r);
    view.show();
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    BackupRunnerProbe::progress(r)["B2"] = {.label = "Wedding", .file = 1, .files = 2, .bytesDone = 1, .bytesTotal = 10};
    BackupRunnerProbe::needsFolders(r)[waiting.id] = {"2025"};
    announceAll(r);
    ASSERT_EQ(view.progressRows().size(), 2u);
    ASSERT_EQ(view.progressRows()[0]->titleText(), "Backing up to Archive");
    ASSERT_EQ(view.waitingRows().size(), 1u);
    const std::vector<QWidget*> expected{view.progressRows()[0]->pauseButton(), view.progressRows()[0]->stopButton(),
                                         view.progressRows()[1]->pauseButton(), view.progressRows()[1]->stopButton(),
                                         view.waitingRows()[0]->notNowButton(), view.waitingRows()[0]->makeButton()};
    view.setFocus();
    for (size_t i = 0; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), expected[i]) << "stop " << i;
    }
}

// The runner shows the window through the hook; only a close by hand tells it.
TEST_F(BackupWindowTest, TheWindowFollowsTheRunner) {
    AppModel& m = startWithDrives();
    BackupRunner& r = m.backupRunner();
    BackupWindow::install(m);
    EXPECT_EQ(BackupWindow::existing(m), nullptr) << "made on first use";
    r.showWindow();
    BackupWindow* w = BackupWindow::existing(m);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Backing up");
    EXPECT_TRUE(r.window().shown);

    m.hooks().windows.closeBackupProgress();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(r.window().shown) << "closed for the runner, not by the user";

    r.showWindow();
    EXPECT_EQ(BackupWindow::existing(m), w) << "reused";
    w->close();
    EXPECT_FALSE(r.window().shown);
}

// From the keyboard alone the window closes as the settings windows do, with
// Escape or Ctrl+W, wherever its focus is, and the runner hears of it as of
// a close by hand; Escape leaves every backup as it was.
TEST_F(BackupWindowTest, TheWindowClosesFromTheKeyboard) {
    AppModel& m = startWithDrives();
    BackupRunner& r = m.backupRunner();
    BackupRunnerProbe::jobs(r) = {job("B1", "Card 7")};
    BackupRunnerProbe::progress(r)["B1"] = {.label = "Card 7", .file = 1, .files = 3, .bytesDone = 5, .bytesTotal = 10};
    BackupWindow::install(m);
    const QKeyCombination closing[] = {QKeyCombination(Qt::Key_Escape), QKeyCombination(Qt::ControlModifier, Qt::Key_W)};
    for (const QKeyCombination keys : closing) {
        SCOPED_TRACE(QKeySequence(keys).toString().toStdString());
        r.showWindow();
        BackupWindow* w = BackupWindow::existing(m);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        ASSERT_EQ(w->view()->progressRows().size(), 1u);
        QToolButton* stop = w->view()->progressRows()[0]->stopButton();
        stop->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), stop);
        QTest::keyClick(stop, keys.key(), keys.keyboardModifiers());
        EXPECT_FALSE(w->isVisible()) << "the window stays open";
        EXPECT_FALSE(r.window().shown) << "the runner was not told of the close";
        EXPECT_EQ(r.jobs().size(), 1u) << "the backup was stopped";
        EXPECT_FALSE(r.paused());
    }
}

// The window follows the appearance: after the desktop turns dark while it
// shows (and back), its secondary words, drive symbols, divider and round
// buttons take the inks of the palette around them, never left in those of
// the appearance before (near-black on the dark window).
TEST_F(BackupWindowTest, TheWindowFollowsTheAppearance) {
    // The application's palette is put back however the test ends.
    struct PaletteBack {
        const QPalette before = QApplication::palette();
        ~PaletteBack() { QApplication::setPalette(before); }
    } back;
    QPalette light(QColor(236, 236, 236));
    QPalette dark(QColor(40, 40, 40));
    dark.setColor(QPalette::WindowText, Qt::white);
    QApplication::setPalette(light);
    AppModel& m = startWithDrives();
    BackupRunner& r = m.backupRunner();
    const BackupJob waiting = job("B2", "Launch");
    BackupRunnerProbe::jobs(r) = {job("B1", "Card 7"), waiting};
    BackupRunnerProbe::progress(r)["B1"] = {.label = "Card 7", .file = 1, .files = 3, .bytesDone = 5, .bytesTotal = 10};
    BackupRunnerProbe::needsFolders(r)[waiting.id] = {"2025"};
    BackupProgressView view(r);
    view.show();
    ASSERT_EQ(view.progressRows().size(), 1u);
    ASSERT_EQ(view.waitingRows().size(), 1u);
    BackupProgressRowView* row = view.progressRows()[0];
    BackupWaitingRow* wait = view.waitingRows()[0];

    // A symbol drawn as it is drawn in that ink.
    const auto drawnIn = [](const QString& symbol, const QColor& ink, int px) {
        return Look::tinted(symbol, ink, px).toImage();
    };
    const auto textInk = [](const QWidget* w) { return w->palette().color(QPalette::WindowText).name(QColor::HexArgb); };
    const auto labelWith = [](QWidget* in, const QString& text) {
        for (QLabel* l : in->findChildren<QLabel*>()) {
            if (l->text() == text) return l;
        }
        return static_cast<QLabel*>(nullptr);
    };
    for (const QPalette* p : {&light, &dark, &light}) {
        QApplication::setPalette(*p);
        const char* where = p == &dark ? "in dark" : "in light";
        const QColor symbolInk = Look::ink(*p, Look::secondary);
        const QString secondary = Look::ink(*p, Look::secondary).name(QColor::HexArgb);
        ASSERT_TRUE(runUntil([&] { return textInk(row->findChild<QLabel*>("amount")) == secondary; }, 5000))
            << where << ": the amount stays " << textInk(row->findChild<QLabel*>("amount")).toStdString();
        EXPECT_EQ(textInk(row->findChild<QLabel*>("detail")), secondary) << where;
        EXPECT_EQ(textInk(view.emptyLine()), secondary) << where;
        QLabel* sentence = labelWith(wait, wait->sentence());
        ASSERT_NE(sentence, nullptr);
        EXPECT_EQ(textInk(sentence), secondary) << where;
        const QFrame* line = wait->findChild<QFrame*>("divider")->findChild<QFrame*>();
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(textInk(line), Look::ink(*p, 0.12).name(QColor::HexArgb)) << where << ": the divider";
        for (QWidget* shown : std::initializer_list<QWidget*>{row, wait}) {
            int symbols = 0;
            for (const QLabel* l : shown->findChildren<QLabel*>()) {
                if (l->pixmap().isNull()) continue;
                ++symbols;
                EXPECT_TRUE(l->pixmap().toImage() == drawnIn("externaldrive.fill", symbolInk, 26))
                    << where << ": the drive symbol";
            }
            EXPECT_EQ(symbols, 1);
        }
        EXPECT_TRUE(row->pauseButton()->icon().pixmap(15).toImage() == drawnIn("pause.circle.fill", symbolInk, 15))
            << where << ": pause";
        EXPECT_TRUE(row->stopButton()->icon().pixmap(15).toImage() == drawnIn("xmark.circle.fill", symbolInk, 15))
            << where << ": stop";
    }
}

// A result shows as an alert ahead of the sheets, its lines as plain text;
// its OK clears the result.
TEST_F(BackupWindowTest, TheResultAlert) {
    AppModel& m = startWithDrives();
    BackupRunner& r = m.backupRunner();
    MainView view(m);
    view.show();
    r.setResult(QStringList{"Backing <b>Wedding</b> to Vault didn't start.", "Not enough space on Vault.",
                            "Second & line"});
    ASSERT_TRUE(runUntil([&] { return view.presentedName() == "backupResult"; }));
    auto* alert = qobject_cast<BackupResultAlert*>(view.presented());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), "Backing <b>Wedding</b> to Vault didn't start.");
    EXPECT_EQ(alert->informativeText(), "Not enough space on Vault.\nSecond & line");
    EXPECT_EQ(alert->textFormat(), Qt::PlainText);
    const auto* informative = alert->findChild<QLabel*>("qt_msgbox_informativelabel");
    ASSERT_NE(informative, nullptr);
    EXPECT_EQ(informative->textFormat(), Qt::PlainText);
    QTest::mouseClick(alert->findChild<QAbstractButton*>("ok"), Qt::LeftButton);
    ASSERT_TRUE(runUntil([&] { return !r.result() && view.presented() == nullptr; }));
}

// A backup drive's row shows the ring of its running backup: a spinner until
// the total is known, then the share done; the tooltip is the runner's line.
TEST_F(BackupWindowTest, TheSidebarRingOfARunningBackup) {
    AppModel& m = startWithDrives();
    BackupRunner& r = m.backupRunner();
    const DriveRecord vault = *m.drive(QString("B1"));
    EXPECT_NE(driveRowFacts(m, vault).indicator, DriveRowFacts::Indicator::backup);

    BackupRunnerProbe::running(r)["B1"];
    DriveRowFacts f = driveRowFacts(m, vault);
    EXPECT_EQ(f.indicator, DriveRowFacts::Indicator::backup) << "from the start of its task";
    EXPECT_FALSE(f.backupDone);

    BackupRunnerProbe::progress(r)["B1"] = {.label = "Wedding", .file = 1, .files = 2, .bytesDone = 250,
                                            .bytesTotal = 1000};
    f = driveRowFacts(m, vault);
    EXPECT_EQ(f.backupDone, 0.25);
    EXPECT_EQ(BackupRing::tip(r, "B1"), "Backing up to Vault\nWedding · 1 of 2 · 250 bytes of 1 kB");
    BackupRunnerProbe::running(r).clear();
}
