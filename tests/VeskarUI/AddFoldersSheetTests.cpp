// The add-folders sheet over a real model, catalog and ext4 working drive
// (offscreen, clicked and keyed for real): the levels missing above a card's
// destination, Create making exactly them, by keys alone too, and the sheet
// waiting while the popover holds a form.
#include "ShootFixture.h"
#include "Screenshots/LayoutCheck.h"

#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarCore/Shoots/AddToShootMissing.h"
#include "VeskarCore/Shoots/ShootDays.h"
#include "VeskarModel/Messages.h"
#include "VeskarModel/Popover.h"
#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/MainWindow/MainView.h"
#include "VeskarUI/ShootSheets/AddFoldersSheet.h"
#include "VeskarUI/ShootSheets/FolderTree.h"
#include "VeskarUI/ShootSheets/SheetDialog.h"

#include <QDir>
#include <QLabel>
#include <QTest>
#include <QWindow>

namespace {

using namespace ShootFixture;

class AddFoldersSheets : public ShootDrives {
protected:
    // A working drive with two projects of Acme on the card's day.
    QString ready(MountedVolume& work) {
        return ShootDrives::ready(work, {"Clients/Acme/2024-05-03 Party/Video", "Clients/Acme/2024-05-03 Gala"});
    }

    // What the model offers for a destination that is not on the drive, of
    // `files` files: worked out by the engine from the drive as it is.
    std::optional<AppModel::AddFolders> offer(MountedVolume& work, const QString& uuid, const QString& destination,
                                              int files) {
        AppModel& m = model();
        const AddToShoot::DestinationState state =
            AddToShoot::state(destination, work.mountPoint(), FolderTemplate::forDrive(uuid, m.catalog()),
                              ShootDays::all(m.catalog(), uuid));
        if (state.state != AddToShoot::DestinationState::Case::missing) return std::nullopt;
        AppModel::AddFolders pending;
        pending.card = cardId;
        pending.files = files;
        pending.missing = state.missing;
        return pending;
    }
};

// The tree lines of the sheet the main window shows, each "name status · count".
QStringList shownLines(MainView& view) {
    auto* dialog = qobject_cast<SheetDialog*>(view.presented());
    if (!dialog) return {"(no sheet)"};
    QStringList lines;
    for (const QWidget* row : dialog->content()->findChildren<QWidget*>("treeLine")) {
        auto* count = row->findChild<QLabel*>("treeCount");
        lines << row->findChild<QLabel*>("treeName")->text() + " " + row->findChild<QLabel*>("treeStatus")->text() +
                     (count ? " · " + count->text() : "");
    }
    return lines;
}

TEST_F(AddFoldersSheets, ShowsTheMissingLevelsAndMakesExactlyThem) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    const QString uuid = ready(work);
    AppModel& m = model();
    const auto offered = offer(work, uuid, "Clients/Acme/2024-05-03 Party/Cards/A001", 4);
    ASSERT_TRUE(offered);
    const AppModel::AddFolders& pending = *offered;
    ASSERT_EQ(pending.missing.create,
              (QStringList{"Clients/Acme/2024-05-03 Party/Cards", "Clients/Acme/2024-05-03 Party/Cards/A001"}));
    m.shootForms().setAddFolders(pending);
    m.setSelection(std::nullopt);
    MainView view(m);
    view.show();
    ASSERT_TRUE(runUntil([&] { return view.presentedName() == "addFolders"; }));
    auto* dialog = qobject_cast<SheetDialog*>(view.presented());
    QWidget* sheet = dialog->content();
    EXPECT_EQ(sheet->findChild<QLabel*>("heading")->text(), "Add Cards \u203A A001 to 2024-05-03 Party");
    EXPECT_EQ(sheet->findChild<QLabel*>("placeLine")->text(),
              "FAKE-WORK \u203A Clients \u203A Acme \u203A 2024-05-03 Party");
    EXPECT_EQ(sheet->findChild<QLabel*>("explained")->text(),
              "This card's files go to Cards \u203A A001, but it isn't in 2024-05-03 Party any more.");
    EXPECT_EQ(sheet->findChild<QLabel*>("note")->text(), "Empty folders only. Nothing else in the project changes.");
    EXPECT_EQ(sheet->findChild<KitButton*>("mainButton")->text(), "Create Cards \u203A A001");
    EXPECT_EQ(shownLines(view), (QStringList{"2024-05-03 Party already there", "Cards new", "A001 new · 4 files go here"}));

    const QStringList before = foldersUnder(work.mountPoint());
    QTest::keyClick(dialog, Qt::Key_Return);
    ASSERT_TRUE(finished(m.idle(), 30000));  // the folders are made off the GUI thread
    ASSERT_FALSE(m.messages().sentence()) << m.messages().sentence()->toStdString();
    EXPECT_FALSE(m.shootForms().addFolders());
    EXPECT_EQ(madeSince(before, work.mountPoint()),
              (QStringList{"/Clients/Acme/2024-05-03 Party/Cards", "/Clients/Acme/2024-05-03 Party/Cards/A001"}));
}

TEST_F(AddFoldersSheets, ByKeysAloneTabsToCreateAndSpaceMakesTheFolder) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    const QString uuid = ready(work);
    AppModel& m = model();
    const auto pending = offer(work, uuid, "Clients/Acme/2024-05-03 Party/Video/FX3", 2);
    ASSERT_TRUE(pending);
    m.shootForms().setAddFolders(*pending);
    m.setSelection(std::nullopt);
    MainView view(m);
    view.show();
    ASSERT_TRUE(runUntil([&] { return view.presentedName() == "addFolders"; }));
    auto* dialog = qobject_cast<SheetDialog*>(view.presented());
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    auto* create = dialog->content()->findChild<KitButton*>("mainButton");
    EXPECT_EQ(create->text(), "Create FX3");
    EXPECT_EQ(dialog->content()->findChild<QLabel*>("note")->text(),
              "Empty folder only. Nothing else in the project changes.");
    ASSERT_TRUE(tabTo(create));
    const QStringList before = foldersUnder(work.mountPoint());
    press(Qt::Key_Space);
    ASSERT_TRUE(finished(m.idle(), 30000));  // the folders are made off the GUI thread
    ASSERT_FALSE(m.messages().sentence()) << m.messages().sentence()->toStdString();
    EXPECT_FALSE(m.shootForms().addFolders());
    EXPECT_EQ(madeSince(before, work.mountPoint()), QStringList{"/Clients/Acme/2024-05-03 Party/Video/FX3"});
    ASSERT_TRUE(runUntil([&] { return !view.presented(); }));
}

// The sheet's title bar names the project and the folders as they are named
// on the drive: a "[*]" kept, never taken for a not-saved mark and dropped,
// and a line break read as a space rather than breaking the title.
TEST_F(AddFoldersSheets, TheTitleBarNamesTheProjectAsItIsNamed) {
    struct Case {
        QString project, missing, shown;
    };
    const Case cases[] = {
        {"2024-05-03 Party [*]", "Cards", "Add Cards to 2024-05-03 Party [*]"},
        {"2024-05-03 Gala", "B[*][*]", "Add B[*][*] to 2024-05-03 Gala"},
        {"2024-05-03 Gala", "Line\nTwo", "Add Line Two to 2024-05-03 Gala"},
    };
    AppModel& m = start();
    m.setSelection(std::nullopt);
    MainView view(m);
    view.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing.toStdString());
        AppModel::AddFolders pending;
        pending.card = cardId;
        pending.files = 2;
        pending.missing.shoot = "Clients/Acme/" + c.project;
        pending.missing.destination = pending.missing.shoot + "/" + c.missing;
        pending.missing.create = {pending.missing.destination};
        m.shootForms().setAddFolders(pending);
        ASSERT_TRUE(runUntil([&] { return view.presentedName() == "addFolders" && view.presented()->windowHandle(); }));
        EXPECT_EQ(view.presented()->windowHandle()->title(), c.shown);
        m.shootForms().setAddFolders(std::nullopt);
        ASSERT_TRUE(runUntil([&] { return !view.presented(); }));
    }
}

TEST_F(AddFoldersSheets, TreeListsExistingFoldersBetweenTopFirst) {
    AppModel::AddFolders pending;
    pending.files = 1;
    pending.missing.shoot = "/P";
    pending.missing.destination = "/P/Video/Day 2/FX3";
    pending.missing.create = {"/P/Video/Day 2/FX3"};
    QStringList seen;
    for (const FolderTree::Line& l : AddFoldersSheet::treeLines(pending))
        seen << l.path + (l.exists ? "" : " new") + (l.bold ? " bold" : "") + (l.files ? " files" : "");
    EXPECT_EQ(seen, (QStringList{"/P bold", "/P/Video", "/P/Video/Day 2", "/P/Video/Day 2/FX3 new files"}));
    pending.missing.create.clear();
    pending.missing.destination = "/P";
    seen.clear();
    for (const FolderTree::Line& l : AddFoldersSheet::treeLines(pending)) seen << l.path;
    EXPECT_EQ(seen, QStringList{"/P"});
}

// The longest folder names a user gives: each tree line keeps within the box,
// its name cut with "…" and read whole from its tip, so that whether a folder
// is new and how many files go to it still show.
TEST_F(AddFoldersSheets, LongFolderNamesAreCutWithinTheBox) {
    AppModel& m = start();
    AppModel::AddFolders pending;
    pending.card = cardId;
    pending.files = 3;
    const QString last = "FX3_Second_Angle_From_The_Lighthouse_Balcony_Camera_Operator_Two";
    pending.missing.shoot = "/Clients/Northern_Lights/2024-05-03_Harbour_Festival_Evening_Reception_And_Fireworks";
    pending.missing.destination = pending.missing.shoot + "/Video/" + last;
    pending.missing.create = {pending.missing.shoot + "/Video", pending.missing.destination};
    auto* shown = new AddFoldersSheet(m, pending);
    SheetDialog dialog(shown, "Add folders", nullptr);  // as the main window shows it
    dialog.show();
    QCoreApplication::processEvents();
    dialog.grab();  // drawn, as on the screen
    const QWidget& sheet = *shown;
    EXPECT_EQ(runOff(sheet), QStringList());
    EXPECT_EQ(cutWords(sheet), QStringList());
    EXPECT_EQ(LayoutCheck::problems(sheet), QStringList());
    QLabel* name = nullptr;
    for (QLabel* l : sheet.findChildren<QLabel*>("treeName"))
        if (l->text() == last) name = l;
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->toolTip(), Look::plainTip(last));
}

TEST_F(AddFoldersSheets, WaitsWhileThePopoverHoldsAForm) {
    AppModel& m = start();
    AppModel::AddFolders pending;
    pending.card = cardId;
    pending.missing.shoot = "/P";
    pending.missing.destination = "/P/V";
    pending.missing.create = {"/P/V"};
    m.popover().setForm(AppModel::PopoverForm{AppModel::PopoverForm::Kind::newShoot, cardId});
    m.shootForms().setAddFolders(pending);
    MainView view(m);
    view.show();
    ASSERT_TRUE(drained());
    EXPECT_FALSE(view.presented());
    m.popover().setForm(std::nullopt);
    ASSERT_TRUE(runUntil([&] { return view.presentedName() == "addFolders"; }));
    QTest::keyClick(view.presented(), Qt::Key_Escape);
    ASSERT_TRUE(runUntil([&] { return !view.presented(); }));
    EXPECT_FALSE(m.shootForms().addFolders()) << "Cancel clears the request";
}

// An offer for the same destination made again while the sheet shows the one
// before (a level made meanwhile, more files waiting): the sheet shows the
// newer one, and Create makes what that one names.
TEST_F(AddFoldersSheets, ANewerOfferForTheSameDestinationTakesTheSheetsPlace) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    const QString uuid = ready(work);
    AppModel& m = model();
    const QString destination = "Clients/Acme/2024-05-03 Party/Cards/A001";
    const auto older = offer(work, uuid, destination, 4);
    ASSERT_TRUE(older);
    m.shootForms().setAddFolders(*older);
    m.setSelection(std::nullopt);
    MainView view(m);
    view.show();
    ASSERT_TRUE(runUntil([&] { return view.presentedName() == "addFolders"; }));
    EXPECT_EQ(shownLines(view), (QStringList{"2024-05-03 Party already there", "Cards new", "A001 new · 4 files go here"}));

    ASSERT_TRUE(QDir().mkpath(work.mountPoint() + "/Clients/Acme/2024-05-03 Party/Cards"));
    const auto newer = offer(work, uuid, destination, 6);
    ASSERT_TRUE(newer);
    ASSERT_EQ(newer->id(), older->id());
    m.shootForms().setAddFolders(*newer);
    const QStringList wanted{"2024-05-03 Party already there", "Cards already there", "A001 new · 6 files go here"};
    ASSERT_TRUE(runUntil([&] { return shownLines(view) == wanted; })) << shownLines(view).join(" | ").toStdString();
    EXPECT_EQ(qobject_cast<SheetDialog*>(view.presented())->content()->findChild<KitButton*>("mainButton")->text(),
              "Create A001");

    const QStringList before = foldersUnder(work.mountPoint());
    QTest::keyClick(view.presented(), Qt::Key_Return);
    ASSERT_TRUE(finished(m.idle(), 30000));
    ASSERT_FALSE(m.messages().sentence()) << m.messages().sentence()->toStdString();
    EXPECT_EQ(madeSince(before, work.mountPoint()), QStringList{"/Clients/Acme/2024-05-03 Party/Cards/A001"});
}

}  // namespace
