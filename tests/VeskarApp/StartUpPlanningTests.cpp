// The planning store at start-up: opened and read on a thread of its own while
// the GUI thread goes on turning its events, and the planning area then starts
// with what was read, a damaged boards file told as ever.
#include "HeldUntilTheGuiTurns.h"
#include "ShellFixture.h"

#include "Platform/Folders.h"
#include "VeskarApp/StartUpPlanning.h"
#include "WendleCore/Store/Storage.h"

#include <QDir>
#include <QFile>

using StartUpPlanningTest = Shell;

TEST_F(StartUpPlanningTest, TheGuiThreadTurnsWhileTheStoreIsReadAndThePlanningAreaStartsWithWhatWasRead) {
    AppDelegate::Options o = options();
    const QString root = Platform::dataHome() + u'/' + o.planningFolder;
    ASSERT_TRUE(QDir().mkpath(root));
    const wendle::Board harbour(QUuid::createUuid(), "Harbour", "Nordlys", wendle::LayoutKind::blank, clock);
    {
        // Saved twice: the second save keeps the first as the backup.
        wendle::Storage store(root, Platform::dataHome());
        store.saveBoards({harbour});
        store.saveBoards({harbour});
    }
    const auto write = [&](const QByteArray& bytes) {
        QFile file(root + "/boards.json");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    };
    write("not json");

    HeldUntilTheGuiTurns held;
    wendle::WendleModel::OpenedStore opened = StartUpPlanning::open(o.planningFolder, held.hold());
    EXPECT_TRUE(held.released()) << "the GUI thread stood still while the planning store was read";
    ASSERT_TRUE(opened.store);
    EXPECT_FALSE(opened.temporary);

    // The model takes what was read, not what the file holds by the time it is made.
    write("[]");
    o.planningStore = std::move(opened);
    AppDelegate& d = launch(std::move(o));
    EXPECT_EQ(d.planning().storage()->root(), root);
    ASSERT_EQ(d.planning().boards().size(), 1u);
    EXPECT_EQ(d.planning().boards().front()->title, "Harbour");
    const QStringList aside = QDir(root).entryList({"boards-unreadable-*.json"});
    ASSERT_EQ(aside.size(), 1);
    ASSERT_TRUE(d.planning().problem());
    EXPECT_TRUE(d.planning().problem()->startsWith("Your boards file was damaged, so Veskar Wendle opened the copy saved "));
    EXPECT_TRUE(d.planning().problem()->endsWith("The damaged file is kept, unchanged, as \"" + aside.front() + "\"."));
}
