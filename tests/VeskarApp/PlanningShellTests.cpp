// The planning model in the running program: made at start-up, its boards
// written at once by every way of quitting, and a program that goes on when
// no folder for the boards can be made.
#include "ShellFixture.h"

#include "WendleCore/Store/Storage.h"
#include "WendleModel/WendleWords.h"

#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QMetaObject>
#include <gtest/gtest.h>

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
            ModelProbe::cards(d.model()).slot("FAKE-C1", &CardSession::copying) = {};
            d.requestQuit(false);
            EXPECT_EQ(quits, 0) << "the copy is still stopping";
            break;
        case Way::forcedEnd: {
            ModelProbe::cards(d.model()).slot("FAKE-C1", &CardSession::copying) = {};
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
    d.planning().addPendingRemoval(QStringLiteral("dropped.jpg"));
    change(d, "Before logout");

    d.commitData();
    EXPECT_EQ(storedTitles(d), QStringList{"Before logout"});
    EXPECT_TRUE(QFile::exists(unused.fileName()));
    EXPECT_EQ(d.planning().pendingRemoval().size(), 1u);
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
