// The planning model in the running program: made at start-up, its boards
// written at once by every way of quitting, and a program that goes on when
// no folder for the boards can be made.
#include "ShellFixture.h"

#include "Platform/Folders.h"
#include "Support/TestVolumes.h"
#include "VeskarCore/Files/WorkContext.h"
#include "VeskarCore/Status/AutoUpdate.h"
#include "VeskarModel/Settings/QuietUpdates.h"
#include "VeskarApp/Wendle/TwoAreas.h"
#include "WendleCore/Store/Storage.h"
#include "WendleModel/Budgets/BoardBudgets.h"
#include "WendleModel/Removals/FileRemovals.h"
#include "WendleModel/WendleWords.h"
#include "WendleUI/RootView/WendleRootView.h"

#include <QAbstractButton>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>
#include <QTest>
#include <functional>
#include <optional>
#include <gtest/gtest.h>
#include <sys/mount.h>

using wendle::Board;

namespace {

class PlanningShell : public Shell {
protected:
    // One board titled `title` put in the model as a view would, not yet saved.
    void change(AppDelegate& d, const QString& title) {
        Board b;
        b.id = QUuid(QStringLiteral("{00000000-0000-4000-8000-000000000001}"));
        b.title = title;
        d.planning().recordUndo(std::nullopt);
        d.planning().setBoards({std::make_shared<const Board>(b)});
        d.planning().boardsChanged();
    }
    // The planning store of `o` on a tmpfs volume of its own, which
    // storeWritable(false) turns read-only and storeWritable(true) back.
    void storeOnItsOwnVolume(const AppDelegate::Options& o) {
        TestVolumes::Volume::Options at;
        at.at = Platform::dataHome() + u'/' + o.planningFolder;
        storeVolume.emplace(TestVolumes::Volume::Type::tmpfs, at);
    }
    bool storeWritable(bool yes) {
        return ::mount(nullptr, storeVolume->mountPoint().toLocal8Bit().constData(), nullptr,
                       MS_REMOUNT | (yes ? 0 : MS_RDONLY), nullptr) == 0;
    }
    std::optional<TestVolumes::Volume> storeVolume;
    // The program, its store on a volume of its own holding one board titled
    // "Saved"; none when no such volume can be made.
    AppDelegate* launchWithASavedBoard() {
        introDone(true);
        AppDelegate::Options o = options();
        storeOnItsOwnVolume(o);
        if (!storeVolume->ok()) return nullptr;
        AppDelegate& d = launch(std::move(o));
        change(d, "Saved");
        d.planning().saveAndWait();
        return &d;
    }
    // The button of `box` titled `text`; none without one (or without a box).
    static QAbstractButton* button(QMessageBox* box, const QString& text) {
        for (QAbstractButton* b : box ? box->buttons() : QList<QAbstractButton*>())
            if (b->text() == text) return b;
        return nullptr;
    }
    // With a copy that does not stop: quits and stops it, changes a board that
    // cannot be written, and lets the quit's time limit pass; the alert about
    // the change, or none.
    QMessageBox* pastTheLimit(AppDelegate& d, const QString& title) {
        d.action("quit")->trigger();
        QMessageBox* quit = d.quitAlert();
        if (!quit || !quit->isVisible() || !button(quit, AppDelegate::stopAndQuit)) return nullptr;
        button(quit, AppDelegate::stopAndQuit)->click();
        EXPECT_TRUE(d.quitting());
        EXPECT_TRUE(storeWritable(false));
        change(d, title);
        clock = Date::fromUnix(clock.unixSeconds() + 20.1);
        const auto asked = [&] { return d.unsavedBoardsAlert() && d.unsavedBoardsAlert()->isVisible(); };
        EXPECT_TRUE(runUntil([&] { return endedNow > 0 || asked(); }));
        return asked() ? d.unsavedBoardsAlert() : nullptr;
    }
    // The titles boards.json holds now, read by a store of its own.
    static QStringList storedTitles(AppDelegate& d) {
        const QString root = d.planning().storage()->root();
        wendle::Storage reader(root, QFileInfo(root).path());
        QStringList titles;
        for (const Board& b : reader.loadBoards()) titles << b.title;
        return titles;
    }
};

}  // namespace

// A change waits for its delayed save, which never comes here; each quit
// writes it before the program can end, also the forced end of a copy that
// never stops, with what changed during the wait.
TEST_F(PlanningShell, EveryQuitWritesTheBoardsAtOnce) {
    introDone(true);
    enum class Way { quitItem, sigtermDuringCopy, forcedEnd, sessionEnds };
    for (Way way : {Way::quitItem, Way::sigtermDuringCopy, Way::forcedEnd, Way::sessionEnds}) {
        SCOPED_TRACE(static_cast<int>(way));
        if (delegate) {
            const QString root = delegate->planning().storage()->root();
            delegate.reset();
            QDir(root).removeRecursively();
        }
        quits = endedNow = 0;
        AppDelegate& d = launch();
        ASSERT_TRUE(d.planning().storage());
        EXPECT_EQ(d.planning().saveDelay(), wendle::WendleModel::kSaveDelay);
        change(d, "Shoot plan");
        EXPECT_TRUE(d.planning().saveWaiting());
        EXPECT_EQ(storedTitles(d), QStringList());

        switch (way) {
        case Way::quitItem:
            d.action("quit")->trigger();
            EXPECT_EQ(quits, 1);
            break;
        case Way::sigtermDuringCopy:
            d.model().openCard("FAKE-C1").setCopying({});
            d.requestQuit(false);
            EXPECT_EQ(quits, 0) << "the copy is still stopping";
            break;
        case Way::forcedEnd: {
            d.model().openCard("FAKE-C1").setCopying({});
            const Date start = clock;
            d.requestQuit(false);
            change(d, "Changed while the copy stops");
            clock = Date::fromUnix(start.unixSeconds() + 20.1);
            ASSERT_TRUE(runUntil([&] { return endedNow == 1; }, 2000));
            EXPECT_EQ(storedTitles(d), QStringList{"Changed while the copy stops"});
            continue;
        }
        case Way::sessionEnds:
            ASSERT_TRUE(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit"));
            break;
        }
        EXPECT_EQ(storedTitles(d), QStringList{"Shoot plan"});
        EXPECT_FALSE(d.planning().saveWaiting());
    }
}

// Boards changed and not yet written hold a quiet update's install: the
// install ends the process, and the change would go with it. Once they are in
// their file nothing holds it.
TEST_F(PlanningShell, UnsavedBoardsHoldAQuietInstall) {
    introDone(true);
    AppDelegate& d = launch({"veskar", "--login"});
    ASSERT_TRUE(d.planning().storage());
    const auto waitReason = [&] { return AutoUpdate::wait(d.model().quietUpdates().autoUpdateNow(3600, false)); };
    EXPECT_EQ(waitReason(), std::nullopt);
    change(d, "Shoot plan");
    ASSERT_TRUE(d.planning().saveWaiting());
    EXPECT_EQ(waitReason(), std::optional<AutoUpdate::Wait>(AutoUpdate::Wait::otherWork));
    d.planning().saveAndWait();
    EXPECT_EQ(storedTitles(d), QStringList{"Shoot plan"});
    EXPECT_EQ(waitReason(), std::nullopt);
}

// The desktop's logout asks for the work first: the boards are written, and
// nothing is deleted while the logout may still be cancelled.
TEST_F(PlanningShell, LogoutSavesWithoutCleaningUp) {
    introDone(true);
    AppDelegate& d = launch();
    const QString media = d.planning().storage()->mediaFolder();
    QDir().mkpath(media);
    QFile unused(media + QStringLiteral("/dropped.jpg"));
    ASSERT_TRUE(unused.open(QIODevice::WriteOnly));
    unused.close();
    d.planning().removals().add(QStringLiteral("dropped.jpg"));
    change(d, "Before logout");

    d.commitData();
    EXPECT_EQ(storedTitles(d), QStringList{"Before logout"});
    EXPECT_TRUE(QFile::exists(unused.fileName()));
    EXPECT_EQ(d.planning().removals().pending().size(), 1u);
}

// Quitting while a copy stops: the boards are written at once, but the
// planning area stays in use until the copy has stopped, so nothing is
// deleted before then. A receipt removed earlier and brought back by Undo
// in that wait keeps its file.
TEST_F(PlanningShell, AnUndoWhileTheCopyStopsKeepsTheReceiptItBringsBack) {
    introDone(true);
    AppDelegate& d = launch();
    wendle::WendleModel& planning = d.planning();
    const QString receipt = planning.storage()->saveMedia("%PDF-1 receipt", QStringLiteral("pdf"));
    Board b;
    b.id = QUuid(QStringLiteral("{00000000-0000-4000-8000-000000000001}"));
    b.title = QStringLiteral("Shoot plan");
    wendle::BoardSection costs(QUuid::createUuid(), wendle::SectionKind::budget, QStringLiteral("Budget"));
    const QUuid line = QUuid::createUuid();
    wendle::Budget budget = wendle::Budget::starting();
    budget.lines = {wendle::BudgetLine(line, {}, 120.0, std::nullopt,
                                       wendle::MediaItem(QUuid::createUuid(), receipt, 0.7, std::nullopt, false))};
    costs.budget = budget;
    b.sections.push_back(costs);
    planning.setBoards({std::make_shared<const Board>(b)});
    planning.boardsChanged();
    planning.setScreen(wendle::WendleModel::Screen::board(b.id));
    planning.budgets().removeReceipt(line, costs.id, b.id);
    ASSERT_EQ(planning.removals().pending(), std::set<QString>{receipt});

    AppModel& m = d.model();
    m.openCard("FAKE-C1").setCopying({});
    d.requestQuit(false);
    EXPECT_EQ(quits, 0) << "the copy is still stopping";
    planning.undo();
    const auto kept = [&] { return planning.board(b.id)->sections.front().budget->lines.front().receipt; };
    ASSERT_TRUE(kept());
    EXPECT_EQ(kept()->file, receipt);

    dropCardValue(m, "FAKE-C1", &CardSession::dropCopying);
    ASSERT_TRUE(runUntil([&] { return quits == 1; }));
    EXPECT_TRUE(QFileInfo::exists(planning.storage()->url(receipt))) << "the receipt the board names is on disk";
    const QString root = planning.storage()->root();
    const std::vector<Board> stored = wendle::Storage(root, QFileInfo(root).path()).loadBoards();
    ASSERT_EQ(stored.size(), 1u);
    ASSERT_TRUE(stored.front().sections.front().budget->lines.front().receipt);
    EXPECT_EQ(stored.front().sections.front().budget->lines.front().receipt->file, receipt);
}

// The boards' store turns read-only: the failure of the queued save reaches
// the user as the alert and as the notice over the planning area, which stays
// while saves fail. A quit then asks: keeping on trying keeps the program and
// the edits, and once a save works the notice goes and a quit asks nothing;
// quitting and losing them quits with the file as it was.
TEST_F(PlanningShell, AFailingSaveIsShownAndAQuitAsksFirst) {
    introDone(true);
    AppDelegate::Options o = options();
    storeOnItsOwnVolume(o);
    if (!storeVolume->ok()) GTEST_SKIP() << storeVolume->skipReason().toStdString();
    const auto writable = [this](bool yes) { return storeWritable(yes); };
    auto wakes = std::make_shared<std::vector<std::function<void()>>>();  // the delayed saves, woken by hand
    o.planning.clock = {[this] { return clock; }, [wakes](double, std::function<void()> wake) { wakes->push_back(wake); }};
    AppDelegate& d = launch(std::move(o));
    change(d, "Saved");
    d.planning().saveAndWait();
    ASSERT_EQ(storedTitles(d), QStringList{"Saved"});
    auto* two = qobject_cast<TwoAreas*>(d.mainWindow()->centralWidget());
    ASSERT_NE(two, nullptr);
    d.wendle().setArea(Wendle::Area::wendle);
    QLabel* notice = two->planning()->saveNotice();
    EXPECT_FALSE(notice->isVisible());
    auto typeAndWait = [&](const QString& title) {
        change(d, title);
        std::vector<std::function<void()>> due;
        due.swap(*wakes);
        for (auto& wake : due) wake();
        wendle::WendleModel::waitForSaveQueue();
    };
    const QString failed = wendle::WendleWords::couldNotSave(QStringLiteral("Read-only file system."));

    ASSERT_TRUE(writable(false));
    typeAndWait("Lost 1");
    QMessageBox* alert = nullptr;
    ASSERT_TRUE(runUntil([&] {
        alert = d.mainWindow()->findChild<QMessageBox*>(QStringLiteral("planningProblem"));
        return alert && alert->isVisible();
    }));
    EXPECT_EQ(alert->informativeText(), failed);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(), failed);
    QTest::keyClick(alert, Qt::Key_Return);  // OK
    typeAndWait("Lost 2");
    EXPECT_TRUE(notice->isVisible());  // still failing

    d.action("quit")->trigger();
    EXPECT_EQ(quits, 0);
    QMessageBox* ask = d.unsavedBoardsAlert();
    ASSERT_TRUE(ask && ask->isVisible());
    EXPECT_EQ(ask->text(), failed);
    EXPECT_EQ(ask->informativeText(), wendle::WendleWords::unsavedWhenQuitting());
    ASSERT_NE(button(ask, wendle::WendleWords::keepTrying()), nullptr);
    button(ask, wendle::WendleWords::keepTrying())->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(quits, 0);
    EXPECT_EQ(d.planning().board(QUuid(QStringLiteral("{00000000-0000-4000-8000-000000000001}")))->title, "Lost 2");

    // The store takes writes again: the next save works, the notice goes, a quit asks nothing.
    ASSERT_TRUE(writable(true));
    typeAndWait("Kept");
    EXPECT_TRUE(runUntil([&] { return !notice->isVisible(); }));
    EXPECT_EQ(storedTitles(d), QStringList{"Kept"});

    // Failing again, the user quits and loses the change.
    ASSERT_TRUE(writable(false));
    typeAndWait("Lost 3");
    d.action("quit")->trigger();
    ask = d.unsavedBoardsAlert();
    ASSERT_TRUE(ask && ask->isVisible());
    button(ask, wendle::WendleWords::quitAndLoseChanges())->click();
    EXPECT_TRUE(runUntil([&] { return quits == 1; }));
    EXPECT_EQ(storedTitles(d), QStringList{"Kept"});
    ASSERT_TRUE(writable(true));
    delegate.reset();  // before its store's volume goes
}

// The user chose to lose the boards' unsaved changes for a quit that a copy
// then held back ("Keep copying", or the alert closed): the program goes on,
// and a later quit asks about the changes again rather than losing them unasked.
TEST_F(PlanningShell, AQuitHeldBackByACopyAsksAgainAboutUnsavedBoards) {
    AppDelegate* launched = launchWithASavedBoard();
    if (!launched) GTEST_SKIP() << storeVolume->skipReason().toStdString();
    AppDelegate& d = *launched;
    ASSERT_EQ(storedTitles(d), QStringList{"Saved"});
    AppModel& m = d.model();
    const WorkContext work;
    m.openCard("FAKE-C1").setCopyWork(work);
    m.openCard("FAKE-C1").setCopying({});
    ASSERT_TRUE(storeWritable(false));
    change(d, "Not saved");

    const struct {
        const char* way;
        std::function<void(QMessageBox*)> callOff;
    } ways[] = {
        {"Keep copying", [&](QMessageBox* box) { button(box, AppDelegate::keepCopying)->click(); }},
        {"the alert closed", [](QMessageBox* box) { box->close(); }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        d.action("quit")->trigger();
        QMessageBox* ask = d.unsavedBoardsAlert();
        ASSERT_TRUE(ask && ask->isVisible());
        button(ask, wendle::WendleWords::quitAndLoseChanges())->click();
        ASSERT_TRUE(runUntil([&] { return d.quitAlert() && d.quitAlert()->isVisible(); }));
        w.callOff(d.quitAlert());
        ASSERT_TRUE(drainGuiQueue());
        EXPECT_EQ(quits, 0);
        EXPECT_FALSE(work.stopRequested());

        // Still failing: the next quit asks about the changes first.
        d.action("quit")->trigger();
        ask = d.unsavedBoardsAlert();
        EXPECT_TRUE(ask && ask->isVisible()) << "the changes would go unasked";
        EXPECT_EQ(d.quitAlert(), nullptr);
        EXPECT_EQ(quits, 0);
        if (ask) button(ask, wendle::WendleWords::keepTrying())->click();
        ASSERT_TRUE(drainGuiQueue());
    }
    ASSERT_TRUE(storeWritable(true));
    dropCardValue(m, "FAKE-C1", &CardSession::dropCopying);
    delegate.reset();  // before its store's volume goes
}

// The desktop's logout while the boards' last changes cannot be written: the
// logout is held and the user asked, as a quit asks, rather than the session
// ending the program with the changes. Once a save works the logout goes on.
TEST_F(PlanningShell, ALogoutWhileSavesFailAsksFirst) {
    AppDelegate* launched = launchWithASavedBoard();
    if (!launched) GTEST_SKIP() << storeVolume->skipReason().toStdString();
    AppDelegate& d = *launched;
    ASSERT_EQ(storedTitles(d), QStringList{"Saved"});
    ASSERT_TRUE(storeWritable(false));
    change(d, "Not saved");

    EXPECT_FALSE(d.commitData()) << "the logout would end the program with the change";
    QMessageBox* ask = d.unsavedBoardsAlert();
    ASSERT_TRUE(ask && ask->isVisible());
    EXPECT_EQ(ask->informativeText(), wendle::WendleWords::unsavedWhenQuitting());
    EXPECT_EQ(quits, 0);

    ASSERT_TRUE(storeWritable(true));
    for (QAbstractButton* b : ask->buttons())
        if (b->text() == wendle::WendleWords::keepTrying()) b->click();
    ASSERT_TRUE(drainGuiQueue());
    EXPECT_EQ(quits, 0);
    EXPECT_TRUE(d.commitData());
    EXPECT_EQ(storedTitles(d), QStringList{"Not saved"});
    EXPECT_FALSE(d.unsavedBoardsAlert() && d.unsavedBoardsAlert()->isVisible());
    delegate.reset();  // before its store's volume goes
}

// The user stops the copy to quit, and boards changed while it stops cannot be
// written: once the copy has stopped the user is asked, as at the quit, rather
// than the program ending with the change. Kept trying, it is written.
TEST_F(PlanningShell, BoardsThatCannotBeWrittenWhileTheCopyStopsAreAskedAbout) {
    AppDelegate* launched = launchWithASavedBoard();
    if (!launched) GTEST_SKIP() << storeVolume->skipReason().toStdString();
    AppDelegate& d = *launched;
    AppModel& m = d.model();
    m.openCard("FAKE-C1").setCopying({});
    d.action("quit")->trigger();
    ASSERT_TRUE(d.quitAlert() && d.quitAlert()->isVisible());
    for (QAbstractButton* b : d.quitAlert()->buttons())
        if (b->text() == AppDelegate::stopAndQuit) b->click();
    ASSERT_TRUE(d.quitting());
    ASSERT_TRUE(storeWritable(false));
    change(d, "Changed while the copy stops");
    dropCardValue(m, "FAKE-C1", &CardSession::dropCopying);

    ASSERT_TRUE(runUntil([&] { return quits > 0 || (d.unsavedBoardsAlert() && d.unsavedBoardsAlert()->isVisible()); }));
    EXPECT_EQ(quits, 0) << "the change would go with the program";
    QMessageBox* ask = d.unsavedBoardsAlert();
    ASSERT_TRUE(ask && ask->isVisible());
    ASSERT_TRUE(storeWritable(true));
    for (QAbstractButton* b : ask->buttons())
        if (b->text() == wendle::WendleWords::keepTrying()) b->click();
    ASSERT_TRUE(drainGuiQueue());
    EXPECT_EQ(quits, 0);
    EXPECT_EQ(storedTitles(d), QStringList{"Changed while the copy stops"});
    d.action("quit")->trigger();
    EXPECT_EQ(quits, 1);
    delegate.reset();  // before its store's volume goes
}

// A copy that never stops (held running here) past the quit's time limit,
// with boards that cannot be written: the user who stopped it is asked before
// the process ends, as at the quit, and the wait is logged with why. Kept
// trying, the change is written and the program goes on; quitting and losing
// it ends the process at once, logged.
TEST_F(PlanningShell, BoardsThatCannotBeWrittenWhenTheCopyNeverStopsAreAskedAbout) {
    AppDelegate* launched = launchWithASavedBoard();
    if (!launched) GTEST_SKIP() << storeVolume->skipReason().toStdString();
    AppDelegate& d = *launched;
    AppModel& m = d.model();
    m.openCard("FAKE-C1").setCopying({});  // and never dropped: the copy does not stop
    QMessageBox* ask = pastTheLimit(d, "Changed while the copy would not stop");
    EXPECT_EQ(endedNow, 0) << "the change would go with the process, unasked";
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->informativeText(), wendle::WendleWords::unsavedWhenQuitting());
    EXPECT_EQ(log->count("veskar.shell", QtWarningMsg, "Read-only file system"), 1);
    ASSERT_TRUE(storeWritable(true));
    button(ask, wendle::WendleWords::keepTrying())->click();
    ASSERT_TRUE(drainGuiQueue());
    EXPECT_EQ(endedNow, 0);
    EXPECT_FALSE(d.quitting());
    EXPECT_EQ(storedTitles(d), QStringList{"Changed while the copy would not stop"});

    ask = pastTheLimit(d, "Lost as asked");
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(endedNow, 0);
    button(ask, wendle::WendleWords::quitAndLoseChanges())->click();
    EXPECT_TRUE(runUntil([&] { return endedNow == 1; }));
    EXPECT_EQ(storedTitles(d), QStringList{"Changed while the copy would not stop"});
    EXPECT_EQ(log->count("veskar.shell", QtWarningMsg, "ending as asked with the boards' last changes not saved"), 1);
    ASSERT_TRUE(storeWritable(true));
    dropCardValue(m, "FAKE-C1", &CardSession::dropCopying);
    delegate.reset();  // before its store's volume goes
}

// SIGTERM while the boards are asked about past the limit: no one is left to
// answer, and the limit has passed once already, so the question closes and
// the process ends at once, the boards not saved logged; the copy is not
// asked to stop again with a second wait.
TEST_F(PlanningShell, ASigtermWhileAskedPastTheLimitEndsAtOnce) {
    AppDelegate* launched = launchWithASavedBoard();
    if (!launched) GTEST_SKIP() << storeVolume->skipReason().toStdString();
    AppDelegate& d = *launched;
    AppModel& m = d.model();
    m.openCard("FAKE-C1").setCopying({});  // and never dropped: the copy does not stop
    QMessageBox* ask = pastTheLimit(d, "Lost to SIGTERM");
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(endedNow, 0);
    const QPointer<QMessageBox> alert = ask;
    d.requestQuit(false);
    EXPECT_EQ(endedNow, 1) << "a second stop would wait the limit again";
    EXPECT_FALSE(d.quitting());
    ASSERT_TRUE(drainGuiQueue());
    EXPECT_TRUE(!alert || !alert->isVisible());
    EXPECT_EQ(endedNow, 1);
    EXPECT_EQ(log->count("veskar.shell", QtWarningMsg, "ending with the boards' last changes not saved"), 1);
    EXPECT_EQ(storedTitles(d), QStringList{"Saved"});
    ASSERT_TRUE(storeWritable(true));
    dropCardValue(m, "FAKE-C1", &CardSession::dropCopying);
    delegate.reset();  // before its store's volume goes
}

// The same limit with no one to ask (SIGTERM): the process ends at the limit,
// and boards that cannot be written are logged with why, never dropped silently.
TEST_F(PlanningShell, TheQuitLimitWithNoOneToAskLogsTheBoardsNotSaved) {
    AppDelegate* launched = launchWithASavedBoard();
    if (!launched) GTEST_SKIP() << storeVolume->skipReason().toStdString();
    AppDelegate& d = *launched;
    AppModel& m = d.model();
    m.openCard("FAKE-C1").setCopying({});  // never dropped before the end
    d.requestQuit(false);
    ASSERT_TRUE(storeWritable(false));
    change(d, "Lost with no one to ask");
    clock = Date::fromUnix(clock.unixSeconds() + 20.1);
    EXPECT_TRUE(runUntil([&] { return endedNow == 1; }));
    EXPECT_EQ(d.unsavedBoardsAlert(), nullptr);
    int logged = 0;
    for (const LogCatcher::Message& message : log->messages())
        if (message.category == QLatin1String("veskar.shell") && message.type == QtWarningMsg &&
            message.text.contains("ending with the boards' last changes not saved") &&
            message.text.contains("Read-only file system"))
            ++logged;
    EXPECT_EQ(logged, 1);
    EXPECT_EQ(storedTitles(d), QStringList{"Saved"});
    ASSERT_TRUE(storeWritable(true));
    dropCardValue(m, "FAKE-C1", &CardSession::dropCopying);
    delegate.reset();  // before its store's volume goes
}

// No folder at all for the boards (a refused name, no temporary folder): the
// program goes on with its windows, the planning area empty, and says why.
TEST_F(PlanningShell, NoFolderForTheBoardsKeepsTheProgramRunning) {
    introDone(true);
    QTemporaryDir dir;
    const QString notAFolder = dir.filePath("a file");
    QFile f(notAFolder);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const QByteArray tmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", notAFolder.toLocal8Bit());
    AppDelegate::Options o = options();
    o.planningFolder = QStringLiteral("elsewhere");
    AppDelegate& d = launch(std::move(o));
    if (tmp.isNull()) qunsetenv("TMPDIR");
    else qputenv("TMPDIR", tmp);

    EXPECT_FALSE(d.planning().storage());
    EXPECT_TRUE(d.planning().boards().empty());
    ASSERT_TRUE(d.planningAlert() && d.planningAlert()->isVisible());
    EXPECT_EQ(d.planningAlert()->text(), wendle::WendleWords::noFolderAtAll());
    EXPECT_TRUE(d.mainWindow() && d.mainWindow()->isVisible());
    change(d, "Kept in memory only");
    d.action("quit")->trigger();
    EXPECT_EQ(quits, 1);
}
