#include "Harness.h"

#include "VeskarCore/Catalog/AppStorage.h"
#include "VeskarModel/Popover.h"

#include <QDir>
#include <QScopeGuard>
#include <QThread>

#include <atomic>

namespace {

class Observers : public ModelFixture {};

// A change of `copying` drops the clocks of cards that no longer copy and
// keeps the others.
TEST_F(Observers, CopyClocksFollowCopying) {
    AppModel& m = start();
    m.openCard("A").setCopyClock(CopyClock::preview(12));
    m.openCard("B").setCopyClock(CopyClock::preview(30));
    m.openCard("A").setCopying({});
    m.openCard("B").setCopying({});
    cardSays(m, "A", CardPart::copying);
    EXPECT_EQ(m.cards().values(&CardSession::copyClock).size(), 2u);

    dropCardValue(m, "B", &CardSession::dropCopying);
    cardSays(m, "B", CardPart::copying);
    EXPECT_EQ(m.card("A")->copyTimeLeft(), 12.0);
    EXPECT_EQ(m.card("B")->copyTimeLeft(), std::nullopt);
    EXPECT_FALSE(m.cards().values(&CardSession::copyClock).contains("B"));
}

// A form moves the popover's focus to its card; clearing it leaves the focus.
TEST_F(Observers, PopoverFormMovesTheFocus) {
    AppModel& m = start();
    m.popover().setForm(AppModel::PopoverForm{AppModel::PopoverForm::Kind::addTo, "C"});
    EXPECT_EQ(m.popover().focus(), QString("C"));
    m.popover().setForm(std::nullopt);
    EXPECT_EQ(m.popover().focus(), QString("C"));
}

// Opening the popover looks at the folders on this computer: one removed on
// disk (moved away) is cleaned up once (its last-seen moment stamped a single time); when it
// is moved back its work restarts and every plugged-in card is checked again.
TEST_F(Observers, OpeningThePopoverLooksAtFoldersOnThisComputer) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    REQUIRE_VOLUME(card);
    QString cardId;
    {
        Catalog c(space.catalogPath());
        cardId = catalogueVolume(c, card.mountPoint(), DriveRole::card).uuid;
    }
    Date clock = Date::fromReference(1000);
    AppModel& m = start([&] { return clock; });
    ASSERT_TRUE(finished(m.idle()));
    dropCardValue(m, cardId, &CardSession::dropCheck1);
    m.popover().setShown(true);  // nothing catalogued on this computer: only the flag
    EXPECT_TRUE(m.popover().shown());
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_FALSE(m.cards().values(&CardSession::check1).contains(cardId));

    const QString folder = AppStorage::testHome() + "/Pictures/Footage";
    ASSERT_TRUE(QDir().mkpath(folder));
    const ComputerFolders::Root root = ComputerFolders::use(folder, m.catalog(), true);
    ASSERT_TRUE(finished(m.refreshOffThread()));
    ASSERT_TRUE(mountedAt(m, root.id));

    const QString away = AppStorage::testHome() + "/Footage-away";
    ASSERT_TRUE(QDir().rename(folder, away));
    clock = Date::fromReference(2000);
    m.popover().setShown(true);
    ASSERT_TRUE(finished(m.idle()));  // the drives are read again off the GUI thread
    EXPECT_FALSE(mountedAt(m, root.id));
    EXPECT_EQ(m.drive(root.id)->lastSeen, Date::fromReference(2000));
    clock = Date::fromReference(3000);
    m.popover().setShown(true);
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_EQ(m.drive(root.id)->lastSeen, Date::fromReference(2000));  // cleaned up once
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_FALSE(pluggedSays(m, root.id, &DriveSession::watched));

    ASSERT_TRUE(QDir().rename(away, folder));
    m.popover().setShown(true);
    ASSERT_TRUE(runUntil([&] { return mountedAt(m, root.id); }));
    ASSERT_TRUE(finished(m.idle()));
    // The folder was read as a working drive to its end, and the card checked against it.
    EXPECT_TRUE(pluggedSays(m, root.id, &DriveSession::watched));
    ASSERT_TRUE(m.cards().values(&CardSession::check1).contains(cardId));
    EXPECT_EQ(m.cards().values(&CardSession::check1).at(cardId).targetUUID, root.id);
}

// Whether the folders on this computer are still there is read off the GUI
// thread when the popover opens (the folders' volume facts are asked through
// the hook that answers them), and a folder moved away is still cleaned up.
TEST_F(Observers, ThePopoverLooksAtFoldersOnThisComputerOffTheGuiThread) {
    AppModel& m = start();
    const std::optional<ComputerFolders::Root> made = footageFolder(m);
    ASSERT_TRUE(made);
    const ComputerFolders::Root root = *made;

    const ReadOnlyFile::FolderVolumeHook answer = ReadOnlyFile::folderVolumeHook();
    ASSERT_TRUE(answer);
    QThread* const gui = QThread::currentThread();
    std::atomic<int> onGui = 0, offGui = 0;
    ReadOnlyFile::setFolderVolumeHook([&, answer](const QString& path) {
        if (path == root.path) ++(QThread::currentThread() == gui ? onGui : offGui);
        return answer(path);
    });
    const auto putBack = qScopeGuard([answer] { ReadOnlyFile::setFolderVolumeHook(answer); });

    m.popover().setShown(true);
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_GT(offGui.load(), 0) << "the folder was not looked at";
    EXPECT_TRUE(mountedAt(m, root.id));

    const QString away = AppStorage::testHome() + "/Footage-away";
    ASSERT_TRUE(QDir().rename(root.path, away));
    m.popover().setShown(false);
    m.popover().setShown(true);
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_FALSE(mountedAt(m, root.id)) << "the folder moved away counts as there";
    EXPECT_EQ(onGui.load(), 0) << "the GUI thread read the folder's facts";
}

}  // namespace
