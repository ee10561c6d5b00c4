// The card file table following a real copy on real volumes while the card's
// plan is made again under it: a second working drive plugged in mid-copy
// makes the card's plan again, but the rows still follow the copy that runs;
// another drive picked in "Copy to" mid-copy leaves the page on the drive the
// copy writes to; a working drive holding none of the card is not named where
// the copied card's second copy is asked for.
#include "Application.h"
#include "CardPageTest.h"
#include "VeskarModel/CardFaults.h"

#include "VeskarCore/Copy/Private/Seam.h"

#include "VeskarUI/Backups/CardSecondCopy.h"
#include "VeskarUI/CardPage/CardFileTable.h"
#include "VeskarUI/CardPage/CardView.h"
#include "VeskarUI/CardPage/CopyTarget.h"
#include "VeskarUI/Kit/Notes.h"
#include "VeskarUI/MainWindow/MainView.h"

#include <QLabel>
#include <QTimer>

#include <condition_variable>
#include <mutex>
#include <set>

namespace {

// Holds a verified copy before each of the chosen files starts, the files
// before it finished and verified, until the test lets it go on there.
struct HoldBeforeItems : VerifiedCopy::Seam::Faults {
    explicit HoldBeforeItems(std::set<int> items) : items(std::move(items)) {}
    ~HoldBeforeItems() override {
        for (const int item : items) letGo(item);
    }
    void at(VerifiedCopy::Seam::Step& step) override {
        if (step.point != VerifiedCopy::Seam::Point::beforeItem || !items.contains(step.item)) return;
        std::unique_lock lock(mutex);
        held.insert(step.item);
        wake.wait(lock, [&] { return released.contains(step.item); });
    }
    bool finishEachBeforeNext() const override { return true; }
    bool heldAt(int item) {
        const std::lock_guard lock(mutex);
        return held.contains(item);
    }
    void letGo(int item) {
        const std::lock_guard lock(mutex);
        released.insert(item);
        wake.notify_all();
    }
    const std::set<int> items;
    std::mutex mutex;
    std::condition_variable wake;
    std::set<int> held, released;
};

class CopyFollowed : public CardFaults {
protected:
    void SetUp() override { ensureApplication(); }

    // The card made ready to copy to FAKE-WORK, `other` catalogued as a working
    // drive too and pulled out; with its id, empty when it could not be pulled out.
    std::pair<Setup, QString> readyWithSecondOut(MountedVolume& card, MountedVolume& work, MountedVolume& other) {
        QString second;
        {
            Catalog c(space.catalogPath());
            second = catalogueVolume(c, other.mountPoint(), DriveRole::working).uuid;
        }
        if (!pullOut(other.mountPoint())) second.clear();
        return {ready(card, work), second};
    }
    // `other` plugged back in, read, and the model settled.
    bool plugBackIn(MountedVolume& other, const QString& second) {
        if (!other.volume->remount()) return false;
        emit events().mounted(other.mountPoint());
        return runUntil([&] { return mountedAt(m(), second) != nullptr; }, 30000) && finished(m().idle(), 60000);
    }

    static QString status(CardFileTable& table, const QString& path) {
        return table.rows()->indexOf("DCIM/100TEST/" + path).siblingAtColumn(3).data().toString();
    }
};

// The card copies its three clips to FAKE-WORK; FAKE-WORK-2, a working drive
// too, is plugged in while the second clip waits to start, and the card's
// plan is made again for the drives plugged in now (the first clip's name
// taken, the plan holds the two others). Held again before the last clip, the
// rows tell the copy as it is: the first clip copied, the second being
// copied, the last waiting. None is told copied before the copy passed it.
TEST_F(CopyFollowed, ASecondWorkingDrivePluggedInMidCopyLeavesTheRowsOnTheCopy) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, roomy);
    MountedVolume other(space.volumeRoot(), "FAKE-WORK-2", {}, roomy);
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    REQUIRE_VOLUME(other);
    const auto [s, second] = readyWithSecondOut(card, work, other);
    ASSERT_FALSE(second.isEmpty());
    ASSERT_EQ(m().cards().values(&CardSession::copyPlan).at(s.card).items.size(), 3u);
    const std::optional<DriveRecord> record = m().drive(s.card);
    ASSERT_TRUE(record);
    CardFileTable table(m(), *record);
    table.resize(900, 400);
    table.show();

    HoldBeforeItems holds({1, 2});
    const VerifiedCopy::Seam::Install installed(holds);
    m().card(s.card)->copy(false);
    ASSERT_TRUE(runUntil([&] { return holds.heldAt(1); }, 60000)) << "the copy never reached the second clip";

    // Plugged in, it is read and the card's plan made for the drives of now.
    ASSERT_TRUE(plugBackIn(other, second));

    holds.letGo(1);
    ASSERT_TRUE(runUntil([&] { return holds.heldAt(2); }, 60000)) << "the copy never reached the last clip";
    ASSERT_TRUE(runUntil([&] {
        const auto progress = m().cards().value(s.card, &CardSession::copying);
        return progress && progress->file == 2;
    }, 30000));
    QCoreApplication::processEvents();
    EXPECT_EQ(status(table, "CLIP1.MOV"), "Copied, being checked");
    EXPECT_EQ(status(table, "CLIP2.MOV"), "Copying\u2026");
    EXPECT_EQ(status(table, "CLIP3.MOV"), "Waiting to copy");
    holds.letGo(2);
    ASSERT_TRUE(copyEnds());
}

// The card copies its three clips to FAKE-WORK; held after the first clip,
// FAKE-WORK-2 is plugged in and picked in the card page's "Copy to" menu, and
// the copy let go. The pick is for the next copy: while this one runs, the
// line under the table and "Open both" stay on FAKE-WORK, where the clips go,
// and once it is done the header names only the drive that holds the copies.
TEST_F(CopyFollowed, ADrivePickedMidCopyLeavesThePageOnTheDriveTheCopyWritesTo) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, roomy);
    MountedVolume other(space.volumeRoot(), "FAKE-WORK-2", {}, roomy);
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    REQUIRE_VOLUME(other);
    const auto [s, second] = readyWithSecondOut(card, work, other);
    ASSERT_FALSE(second.isEmpty());
    CardPage::install(m());
    m().setSelection(s.card);
    MainView view(m());
    ASSERT_TRUE(showActive(view, {1100, 700}));
    std::vector<OpenBoth::Plan> opened;
    m().hooks().windows.sideBySide = [&](const OpenBoth::Plan& plan) { opened.push_back(plan); };

    HoldBeforeItems holds({1});
    const VerifiedCopy::Seam::Install installed(holds);
    m().card(s.card)->copy(false);
    ASSERT_TRUE(runUntil([&] { return holds.heldAt(1); }, 60000)) << "the copy never reached the second clip";
    ASSERT_TRUE(plugBackIn(other, second));

    // FAKE-WORK-2 picked in "Copy to" by the keyboard: Space opens the menu, Return picks.
    auto* menu = view.findChild<QToolButton*>("targetMenu");
    ASSERT_NE(menu, nullptr) << "no drive to pick on the page";
    menu->setFocus(Qt::TabFocusReason);
    QTimer::singleShot(0, menu->menu(), [list = menu->menu(), second] {
        for (QAction* a : list->actions()) {
            if (a->objectName() == second) list->setActiveAction(a);
        }
        QTest::keyClick(list, Qt::Key_Return);
    });
    QTest::keyClick(menu, Qt::Key_Space);
    ASSERT_TRUE(runUntil([&] { return m().target(s.card) && m().target(s.card)->uuid == second; }, 30000));
    ASSERT_TRUE(finished(m().idle(), 60000));
    holds.letGo(1);
    ASSERT_TRUE(runUntil([&] {
        const auto progress = m().cards().value(s.card, &CardSession::copying);
        return progress && progress->file >= 2;
    }, 30000));
    QApplication::processEvents();

    // The line under the table names the drive the copy writes to.
    auto* line = view.findChild<QWidget*>("targetLine");
    ASSERT_NE(line, nullptr);
    QStringList said;
    for (const QWidget* w : line->findChildren<QWidget*>()) {
        if (const auto* label = qobject_cast<const QLabel*>(w)) said << label->text();
        if (const auto* crumb = qobject_cast<const QAbstractButton*>(w)) said << crumb->accessibleName();
    }
    ASSERT_GE(said.size(), 2) << said.join(" | ").toStdString();
    EXPECT_EQ(said.mid(0, 2), QStringList({"Copy to", "FAKE-WORK"})) << said.join(" | ").toStdString();
    EXPECT_TRUE(said.contains(s.dest.section(u'/', -1))) << "not the copy's folder: " << said.join(" | ").toStdString();

    // "Open both" opens the card beside the copy's folder on FAKE-WORK.
    auto* openBoth = view.findChild<KitButton*>("openBoth");
    ASSERT_NE(openBoth, nullptr);
    QTest::mouseClick(openBoth, Qt::LeftButton);
    ASSERT_TRUE(runUntil([&] { return !opened.empty(); }, 30000)) << "nothing opened";
    ASSERT_TRUE(opened.front().folder);
    EXPECT_TRUE(opened.front().folder->toLocalFile().startsWith(work.mountPoint() + u'/' + s.dest))
        << opened.front().folder->toString().toStdString();

    // Done: the copies are on FAKE-WORK alone, and the header says so.
    ASSERT_TRUE(copyEnds());
    QApplication::processEvents();
    auto* page = qobject_cast<CardView*>(view.page());
    ASSERT_NE(page, nullptr);
    const QString detail = page->header()->shown().content.detail;
    EXPECT_TRUE(detail.contains("FAKE-WORK")) << detail.toStdString();
    EXPECT_FALSE(detail.contains("FAKE-WORK-2")) << detail.toStdString();
}

// The card copied to FAKE-WORK, then FAKE-WORK-2, a working drive too, plugged
// in: the card is checked against both, but the page's ask for a second copy
// says the files are on FAKE-WORK, the one drive holding them.
TEST_F(CopyFollowed, TheSecondCopyAskNamesOnlyTheDriveHoldingTheCopies) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, roomy);
    MountedVolume other(space.volumeRoot(), "FAKE-WORK-2", {}, roomy);
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    REQUIRE_VOLUME(other);
    const auto [s, second] = readyWithSecondOut(card, work, other);
    ASSERT_FALSE(second.isEmpty());
    m().card(s.card)->copy(false);
    ASSERT_TRUE(copyEnds());
    ASSERT_TRUE(plugBackIn(other, second));
    ASSERT_TRUE(runUntil([&] {
        const Check1Result* r = m().cards().value(s.card, &CardSession::check1);
        return r && r->others == QStringList{"FAKE-WORK-2"};
    }, 30000)) << "the card was not checked against both drives";
    ASSERT_EQ(askCard(m().card(s.card), &CardSession::verdict), CardVerdict::safe);

    CardView page(m(), *m().drive(s.card));
    page.resize(1100, 700);
    page.show();
    auto* line = page.findChild<CardSecondCopy*>();
    ASSERT_NE(line, nullptr);
    ASSERT_TRUE(runUntil([&] { return line->shows() == CardSecondCopy::Shows::reminder; }, 30000))
        << "shows " << int(line->shows());
    const auto* note = line->findChild<SecondCopyNote*>();
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->accessibleName().toStdString(), SecondCopyNote::text("FAKE-WORK").toStdString());
}

}  // namespace
