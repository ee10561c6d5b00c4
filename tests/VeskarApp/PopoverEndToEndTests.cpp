// A card from plug-in to eject through the tray popover alone, on real
// volumes: a working drive with a saved layout and a card whose destination
// was told before. The program's pop-up shows the popover without taking the
// keyboard; a click on "Copy" runs the copy to "Safe to format"; reopened
// from the tray, Return ejects the card. A second run presses "Stop" halfway.
#include "CopyGate.h"
#include "ShellFixture.h"

#include "VeskarModel/Messages.h"
#include "VeskarModel/Popover.h"
#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/MenuBar/MenuBarController.h"
#include "VeskarUI/MenuBar/MenuPopoverView.h"
#include "VeskarUI/MenuBar/PopoverActions.h"
#include "VeskarUI/MenuBar/PopoverCard.h"
#include "VeskarUI/MenuBar/PopoverPresenter.h"
#include "VeskarUI/MenuBar/TrayPopover.h"
#include "VeskarUI/MenuBar/TrayPopoverController.h"

#include <QAbstractButton>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QStorageInfo>
#include <QTest>

#include <memory>

namespace {

QByteArray contentsOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList everyFileUnder(const QString& top) {
    QStringList out;
    QDirIterator it(top, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) out << it.next().mid(top.size() + 1);
    return out;
}

// The texts of the labels the popover shows now.
QStringList shownTexts(QWidget* top) {
    QStringList out;
    for (QLabel* l : top->findChildren<QLabel*>())
        if (l->isVisibleTo(top)) out << l->text();
    return out;
}

// Shown so that the window manager neither activates nor focuses it.
bool unasked(QWidget* w) {
    return w->testAttribute(Qt::WA_ShowWithoutActivating) && w->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus);
}

class PopoverEndToEnd : public Shell {
protected:
    void TearDown() override {
        Shell::TearDown();
    }

    // The working drive with a saved layout and the project's video folder;
    // the program launched over it with the intro done.
    void launchBesideTheWorkingDrive() {
        drive = catalogueWorkingDrive(work.mountPoint());
        introDone(true);
        popUpGrace = 0.05;
        AppDelegate::Options o = options();
        events = o.model.events.get();
        d = &launch(std::move(o));
        ASSERT_TRUE(finished(d->model().idle(), 30000));
        ASSERT_TRUE(finished(d->model().gettingToKnow().done(), 30000));
        d->mainWindow()->close();
        ASSERT_NE(d->trayPopover(), nullptr);
    }

    // Clips whose destination the user gave on an earlier visit of the
    // card; the card plugged in.
    void plugIn(MountedVolume& card, int clips, int size) {
        cardId = card.uuid;
        ASSERT_NO_FATAL_FAILURE(writeToldClips(card, drive, clips, size));
        emit events->mounted(card.mountPoint());
    }

    TrayPopover* popover() const { return d->trayPopover()->popover(); }
    PopoverActions* actions() const {
        PopoverCard* card = popover()->view()->card();
        return card ? card->actions() : nullptr;
    }
    PopoverPresenter::Block block() const {
        PopoverActions* a = actions();
        return a ? a->block() : PopoverPresenter::Block::nothing;
    }
    QString statusLine() const {
        PopoverCard* card = popover()->view()->card();
        QLabel* line = card ? card->findChild<QLabel*>("statusLine") : nullptr;
        return line ? line->text() : QString();
    }

    MountedVolume work{space.volumeRoot(), "FAKE-WORK", {}, 160};
    AppDelegate* d = nullptr;
    VolumeEvents* events = nullptr;
    WorkingDrive drive;
    QString cardId;
};

}  // namespace

TEST_F(PopoverEndToEnd, FromPlugInToEjectThroughThePopoverAlone) {
    REQUIRE_VOLUME(work);
    MountedVolume card(space.volumeRoot(), "FAKE-CARD", {}, 40);
    REQUIRE_VOLUME(card);
    launchBesideTheWorkingDrive();
    AppModel& m = d->model();
    plugIn(card, 3, 4'000'000);

    // The program's pop-up: shown for the card, never taking the keyboard.
    // It comes up while the card is still being read or checked, its orb spinning.
    QStringList lines;
    std::optional<bool> spinningAtFirst;
    ASSERT_TRUE(runUntil([&] {
        if (!d->trayPopover()->isShown() || !popover()->view()->card()) return false;
        if (!spinningAtFirst) spinningAtFirst = popover()->view()->card()->header().spinning;
        if (!lines.contains(statusLine())) lines << statusLine();
        return block() == PopoverPresenter::Block::copy;
    }, 30000)) << lines.join(" / ").toStdString();
    EXPECT_TRUE(m.popover().shown());
    EXPECT_TRUE(unasked(popover()));
    EXPECT_EQ(spinningAtFirst, std::optional<bool>(true));
    // The card is still at work when it comes up: its files sorted or read, or
    // checked once read (on a busy machine the three clips may be read within
    // the grace).
    const QString first = lines.value(0);
    EXPECT_TRUE(first == "Sorting originals from proxies and sidecars…" || first == "Reading 3 files on the card…" ||
                first.startsWith("Checking against "))
        << lines.join(" / ").toStdString();
    EXPECT_FALSE(d->mainWindow()->isVisible());

    // "Copy", clicked: the copy's line and bar while it is held at its second
    // file, however quickly the machine copies, then "Safe to format".
    CopyGate gate;
    copyHold = gate.at(2);
    auto* copy = actions()->findChild<KitButton*>("copy");
    ASSERT_NE(copy, nullptr);
    QTest::mouseClick(copy, Qt::LeftButton);
    ASSERT_TRUE(runUntil([&] { return block() == PopoverPresenter::Block::copyProgress; }, 30000));
    QLabel* line = actions()->findChild<QLabel*>("copyLine");
    ASSERT_TRUE(runUntil([&] { return gate.reached() && line && line->text().startsWith("Copying "); }, 30000))
        << (line ? line->text().toStdString() : std::string("no copy line"));
    EXPECT_TRUE(actions()->findChild<QProgressBar*>("copyBar")->isVisibleTo(popover()));
    gate.letGo();
    ASSERT_TRUE(runUntil([&] { return block() == PopoverPresenter::Block::safe; }, 60000));
    EXPECT_TRUE(shownTexts(popover()).contains(PopoverPresenter::safeText));
    ASSERT_NE(popover()->view()->defaultButton(), nullptr);
    EXPECT_EQ(popover()->view()->defaultButton()->objectName(), "eject");
    for (int i = 1; i <= 3; ++i) {
        const QString name = QStringLiteral("CLIP%1.MOV").arg(i);
        EXPECT_EQ(contentsOf(work.mountPoint() + u'/' + drive.videoFolder + u'/' + name),
                  contentsOf(card.mountPoint() + "/DCIM/100TEST/" + name));
    }

    // Closed and opened again from the tray: it takes the keyboard, and
    // Return ejects the card.
    d->menuBar()->item()->activated();
    ASSERT_FALSE(d->trayPopover()->isShown());
    d->menuBar()->item()->activated();
    ASSERT_TRUE(QTest::qWaitForWindowActive(popover()));
    EXPECT_FALSE(unasked(popover()));
    const QString mountPoint = card.mountPoint();
    QTest::keyClick(popover(), Qt::Key_Return);
    EXPECT_FALSE(d->trayPopover()->isShown());
    EXPECT_FALSE(m.popover().shown());
    ASSERT_TRUE(runUntil([&] { return !(m.plugged(cardId) && m.plugged(cardId)->mount()); }, 30000));
    EXPECT_NE(QStorageInfo(mountPoint).rootPath(), mountPoint);
    EXPECT_FALSE(m.messages().sentence()) << m.messages().sentence()->toStdString();
}

// "Stop" halfway: the card is not safe to format, and every file under its
// final name is a checked copy; nothing hidden is left.
TEST_F(PopoverEndToEnd, StopHalfwayLeavesOnlyCheckedCopies) {
    REQUIRE_VOLUME(work);
    MountedVolume card(space.volumeRoot(), "FAKE-CARD", {}, 40);
    REQUIRE_VOLUME(card);
    launchBesideTheWorkingDrive();
    AppModel& m = d->model();
    plugIn(card, 5, 4'000'000);
    ASSERT_TRUE(runUntil([&] { return d->trayPopover()->isShown() && block() == PopoverPresenter::Block::copy; },
                         30000));

    // The copy is held as it reaches the third file until Stop has been clicked,
    // however quickly the machine copies; the hold is let go on every way out.
    CopyGate hold;
    copyHold = hold.at(3);
    QTest::mouseClick(actions()->findChild<KitButton*>("copy"), Qt::LeftButton);
    ASSERT_TRUE(runUntil([&] { return hold.reached() && block() == PopoverPresenter::Block::copyProgress; }, 30000));
    auto* stop = actions()->findChild<KitButton*>("stop");
    ASSERT_NE(stop, nullptr);
    QTest::mouseClick(stop, Qt::LeftButton);
    hold.letGo();
    ASSERT_TRUE(runUntil([&] { return !m.copyRunning(); }, 30000));
    // What follows the stop (its check, the popover's refresh) has landed.
    ASSERT_TRUE(finished(m.idle(), 30000));
    ASSERT_TRUE(drainGuiQueue());
    EXPECT_NE(block(), PopoverPresenter::Block::safe);
    EXPECT_FALSE(shownTexts(popover()).contains(PopoverPresenter::safeText));
    EXPECT_FALSE(m.cards().values(&CardSession::check1).at(cardId).copiedAndChecked());

    const QStringList there = everyFileUnder(work.mountPoint() + u'/' + drive.videoFolder);
    EXPECT_LT(there.size(), 5);
    for (const QString& name : there) {
        EXPECT_FALSE(name.startsWith(u'.')) << name.toStdString();
        EXPECT_EQ(contentsOf(work.mountPoint() + u'/' + drive.videoFolder + u'/' + name),
                  contentsOf(card.mountPoint() + "/DCIM/100TEST/" + name))
            << name.toStdString();
    }
}
