// A card's whole trip through the running program with the catalog kept off
// the GUI thread once the program has launched and gone idle: the card plugged
// in, read and checked; the main window with its card page, the drive pages
// and a drive's browser; Copy clicked on the card page up to "Safe to format";
// the popover opened from the tray and the card ejected from it. Only the
// model's work off the GUI thread may read or write the catalog meanwhile.
#include "ShellFixture.h"

#include "VeskarUI/DrivePages/DriveBrowser.h"
#include "VeskarUI/MainWindow/MainView.h"
#include "VeskarUI/MainWindow/Sidebar.h"
#include "VeskarUI/MenuBar/MenuBarController.h"
#include "VeskarUI/MenuBar/MenuPopoverView.h"
#include "VeskarUI/MenuBar/PopoverActions.h"
#include "VeskarUI/MenuBar/PopoverCard.h"
#include "VeskarUI/MenuBar/PopoverPresenter.h"
#include "VeskarUI/MenuBar/TrayPopover.h"
#include "VeskarUI/MenuBar/TrayPopoverController.h"

#include "VeskarCore/Catalog/CatalogThreadGuard.h"
#include "Support/DoubleClick.h"
#include "VeskarModel/Messages.h"

#include <QAbstractButton>
#include <QStorageInfo>
#include <QTest>

namespace {

class CatalogOffTheGuiThread : public Shell {
protected:
    MainView* mainView() const { return d->mainWindow()->findChild<MainView*>(); }
    // The page the main window shows now, once it is the kind asked for.
    QWidget* pageOnceShown(MainView::PageChoice::Kind kind) const {
        MainView* view = mainView();
        if (!view || view->shownPage().kind != kind || !view->page()) return nullptr;
        return view->page()->isVisible() ? view->page() : nullptr;
    }
    // The drive's row in the main window's sidebar, clicked.
    void clickInSidebar(const QString& id) {
        SidebarList* list = mainView()->findChild<Sidebar*>()->list();
        const QModelIndex row = list->items().indexOf(id);
        ASSERT_TRUE(row.isValid()) << id.toStdString();
        list->scrollTo(row);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(row).center());
        ASSERT_EQ(d->model().selection(), std::optional<QString>(id));
    }
    // The drive's page, chosen in the sidebar, with its browser on screen.
    DriveBrowser* browserOnDrivePage(const QString& id, MainView::PageChoice::Kind kind) {
        clickInSidebar(id);
        DriveBrowser* browser = nullptr;
        const bool shown = runUntil([&] {
            QWidget* page = pageOnceShown(kind);
            browser = page ? page->findChild<DriveBrowser*>() : nullptr;
            return browser && browser->isVisible();
        }, 30000);
        return shown ? browser : nullptr;
    }
    PopoverPresenter::Block popoverBlock() const {
        PopoverCard* card = d->trayPopover()->popover()->view()->card();
        PopoverActions* actions = card ? card->actions() : nullptr;
        return actions ? actions->block() : PopoverPresenter::Block::nothing;
    }

    AppDelegate* d = nullptr;
};

}  // namespace

TEST_F(CatalogOffTheGuiThread, ACardFromPlugInToEject) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, 160);
    REQUIRE_VOLUME(work);
    MountedVolume card(space.volumeRoot(), "FAKE-CARD", {}, 40);
    REQUIRE_VOLUME(card);
    MountedVolume back(space.volumeRoot(), "FAKE-BACK", {}, 40);
    REQUIRE_VOLUME(back);
    const WorkingDrive drive = catalogueWorkingDrive(work.mountPoint());
    // A backup drive plugged in beside the working drive, and one away.
    const QString awayId = "FAKE-BACKUP-AWAY";
    {
        Catalog c(space.catalogPath());
        catalogueVolume(c, back.mountPoint(), DriveRole::backup);
        catalogueDrive(c, awayId, "FAKE Backup", DriveRole::backup, clock);
    }
    introDone(true);
    popUpGrace = 0.05;
    AppDelegate::Options o = options();
    VolumeEvents* events = o.model.events.get();
    d = &launch(std::move(o));
    AppModel& m = d->model();
    ASSERT_TRUE(finished(m.idle(), 30000));
    ASSERT_TRUE(finished(m.gettingToKnow().done(), 30000));
    d->mainWindow()->close();
    // The clips and the destination the user gave on an earlier visit, written
    // before the catalog is kept off this thread.
    ASSERT_NO_FATAL_FAILURE(writeToldClips(card, drive, 3, 2'000'000));
    const QString cardId = card.uuid;
    const QString mountPoint = card.mountPoint();

    const int64_t before = CatalogThreadGuard::forbiddenUses();
    {
        const CatalogThreadGuard::Forbid noCatalog;
        emit events->mounted(mountPoint);
        ASSERT_TRUE(runUntil([&] {
            return d->trayPopover()->isShown() && popoverBlock() == PopoverPresenter::Block::copy;
        }, 30000)) << "the card read and checked";
        ASSERT_TRUE(finished(m.idle(), 30000));

        // The main window on the card's page, then the drives' pages and
        // their browsers, a folder of the working drive opened.
        d->showMainWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(d->mainWindow()));
        ASSERT_NO_FATAL_FAILURE(clickInSidebar(cardId));
        ASSERT_TRUE(runUntil([&] { return pageOnceShown(MainView::PageChoice::Kind::card) != nullptr; }, 30000));
        DriveBrowser* browser = browserOnDrivePage(drive.id, MainView::PageChoice::Kind::working);
        ASSERT_NE(browser, nullptr);
        ASSERT_TRUE(runUntil([&] { return browser->rows()->indexOfTopRow("Clients").isValid(); }, 30000));
        const QModelIndex clients = browser->rows()->indexOfTopRow("Clients");
        browser->table()->scrollTo(clients);
        const QRect at = browser->table()->visualRect(clients);
        doubleClick(browser->table()->viewport(), Qt::LeftButton, {}, at.center());
        ASSERT_TRUE(runUntil([&] { return browser->rows()->indexOfTopRow("Clients/Acme").isValid(); }, 30000))
            << "rows " << browser->rows()->rowCount() << " first "
            << (browser->rows()->rowCount() ? browser->rows()->nodeAt(browser->rows()->index(0, 0))->item.path.toStdString() : "")
            << " at " << at.x() << "," << at.y() << " " << at.width() << "x" << at.height();
        for (const QString& backup : {back.uuid, awayId})
            ASSERT_NE(browserOnDrivePage(backup, MainView::PageChoice::Kind::backup), nullptr) << backup.toStdString();
        ASSERT_TRUE(finished(m.idle(), 30000));

        // "Copy" clicked on the card's page, up to "Safe to format".
        ASSERT_NO_FATAL_FAILURE(clickInSidebar(cardId));
        QAbstractButton* copy = nullptr;
        ASSERT_TRUE(runUntil([&] {
            QWidget* page = pageOnceShown(MainView::PageChoice::Kind::card);
            copy = page ? page->findChild<QAbstractButton*>("copy") : nullptr;
            return copy && copy->isVisible() && copy->isEnabled();
        }, 30000));
        copyPace = 0.02;
        QTest::mouseClick(copy, Qt::LeftButton);
        ASSERT_TRUE(runUntil([&] { return m.cards().values(&CardSession::copying).contains(cardId); }, 30000));
        ASSERT_TRUE(runUntil([&] { return popoverBlock() == PopoverPresenter::Block::safe; }, 60000));
        ASSERT_TRUE(m.cards().values(&CardSession::check1).at(cardId).copiedAndChecked());

        // The popover opened from the tray; Return ejects the card.
        if (d->trayPopover()->isShown()) d->menuBar()->item()->activated();
        ASSERT_FALSE(d->trayPopover()->isShown());
        d->menuBar()->item()->activated();
        ASSERT_TRUE(QTest::qWaitForWindowActive(d->trayPopover()->popover()));
        ASSERT_EQ(popoverBlock(), PopoverPresenter::Block::safe);
        QTest::keyClick(d->trayPopover()->popover(), Qt::Key_Return);
        ASSERT_TRUE(runUntil([&] { return !(m.plugged(cardId) && m.plugged(cardId)->mount()); }, 30000));
        EXPECT_NE(QStorageInfo(mountPoint).rootPath(), mountPoint);
        ASSERT_TRUE(finished(m.idle(), 30000));
        ASSERT_TRUE(drainGuiQueue());  // what the eject's landing posted has run too
        ASSERT_TRUE(finished(m.idle(), 30000));
    }
    EXPECT_EQ(CatalogThreadGuard::forbiddenUses(), before)
        << "the catalog was used on the GUI thread (each use is logged under veskar.catalog)";
    EXPECT_FALSE(m.messages().sentence()) << m.messages().sentence()->toStdString();
}
