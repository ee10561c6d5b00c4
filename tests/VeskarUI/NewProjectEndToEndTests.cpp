// From a card's page to a card safe to format, through the main window on
// real volumes: "New project…" opens the new-project sheet, a client and a
// project are typed and a camera folder renamed, Create makes exactly the
// folders the sheet previewed, and the copy fills that camera folder until
// the header reads "Safe to format".
#include "ShootFixture.h"
#include "HeldMediaRead.h"

#include "VeskarCore/Status/CardStatus.h"
#include "VeskarModel/Cards/CardSession.h"
#include "VeskarModel/Messages.h"
#include "VeskarUI/CardPage/CardHeader.h"
#include "VeskarUI/CardPage/CardView.h"
#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/MainWindow/MainView.h"
#include "VeskarUI/ShootSheets/ClientField.h"
#include "VeskarUI/ShootSheets/FolderTree.h"
#include "VeskarUI/ShootSheets/NewShootSheet.h"
#include "VeskarUI/ShootSheets/ProjectField.h"
#include "VeskarUI/ShootSheets/SheetDialog.h"

#include <QComboBox>
#include <QDirIterator>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <algorithm>

namespace {

using namespace ShootFixture;

// Drives the new-project sheet with real clicks and keys on mounted volumes, then compares what it
// promised with the folders found on disk. Both tests catalogue a card beside a working drive
// before the model starts, wait until the model is idle, fill in the sheet and press Create. The
// first goes through the main window and on to the finished copy; the second shows the sheet alone
// and interrupts its read of the card. Work goes on in the background, so nearly every step waits
// for a condition with a time limit before the next one relies on it.
class NewProjectEndToEnd : public Cards {
protected:
    void SetUp() override {
        // No widget can be built before the application object exists, so this comes first.
        ensureApplication();
        ShootSheets::install();
    }
};

// The names of the files under a folder, at any depth.
QStringList fileNamesUnder(const QString& top) {
    // Names without their paths, so two trees with different folders can be compared. A name found
    // in two folders is listed twice, so a lost duplicate still shows. Sorted, because the
    // iterator promises no order.
    QStringList out;
    QDirIterator it(top, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) out << QFileInfo(it.next()).fileName();
    out.sort();
    return out;
}

TEST_F(NewProjectEndToEnd, TheCardPagesNewProjectCreatesThePreviewedFoldersAndTheCardCopiesUntilSafe) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, roomy);
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    const CardBeside s = catalogueCardBeside(card, work, 300000);
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle(), 30000));
    CardPage::install(m);
    // Selected before the window is built, so that the window opens on this card's page.
    m.setSelection(s.card);
    MainView view(m);
    view.resize(1100, 700);
    view.show();
    auto* page = qobject_cast<CardView*>(view.page());
    ASSERT_NE(page, nullptr);

    auto* newProject = page->findChild<KitButton*>("newProject");
    ASSERT_NE(newProject, nullptr) << "a card with no project of its day is offered one";
    QTest::mouseClick(newProject, Qt::LeftButton);
    ASSERT_TRUE(runUntil([&] { return view.presentedName() == "newShoot"; }));
    auto* dialog = qobject_cast<SheetDialog*>(view.presented());
    ASSERT_NE(dialog, nullptr);
    auto* sheet = qobject_cast<NewShootSheet*>(dialog->content());
    ASSERT_NE(sheet, nullptr);
    // The media and the plan arrive some time after the sheet opens; the camera pickers are looked
    // up only once both are there.
    ASSERT_TRUE(runUntil([&] { return sheet->draft().media.has_value() && sheet->shownPlan(); }, 30000));

    QTest::keyClicks(sheet->findChild<ClientField*>()->edit(), "Acme");
    QTest::keyClicks(sheet->findChild<ProjectField*>()->edit(), "Party");
    const QList<QComboBox*> pickers = sheet->findChildren<QComboBox*>("cameraFolder");
    ASSERT_FALSE(pickers.isEmpty());
    const QString before = pickers[0]->currentText();
    // Down moves the picker to its next entry. The new name is read back from the picker, and the
    // check that it differs catches a list with nowhere to move to.
    QTest::keyClick(pickers[0], Qt::Key_Down);
    const QString renamed = pickers[0]->currentText();
    ASSERT_NE(renamed, before);
    EXPECT_EQ(sheet->draft().names.value(0), renamed);

    auto* create = sheet->findChild<KitButton*>("mainButton");
    // The plan follows the typing with a delay, so the test waits for Create and then makes sure
    // that the plan shown is the one for the names just entered.
    ASSERT_TRUE(runUntil([&] { return create->isEnabled(); }, 30000));
    ASSERT_EQ(sheet->shownPlan()->request.client, "Acme");
    ASSERT_EQ(sheet->shownPlan()->request.cameraFolders.value(0), renamed);
    QStringList previewedNew;
    for (const QWidget* line : sheet->findChild<FolderTree*>()->findChildren<QWidget*>("treeLine")) {
        const auto* status = line->findChild<QLabel*>("treeStatus");
        if (status && status->text() == "new") {
            const QString p = line->property("path").toString();
            // Brings both kinds of path to one form, starting at the volume's root: "Clients/Acme"
            // and the same folder written with the mount point in front both become
            // "/Clients/Acme".
            previewedNew << (p.startsWith(work.mountPoint()) ? p.mid(work.mountPoint().size()) : "/" + p);
        }
    }
    // The lists are compared in order further down, so this one is sorted.
    previewedNew.sort();
    // The slash in front of the name keeps out a folder whose own name merely ends in the same
    // letters.
    const auto cameraFolder = std::find_if(previewedNew.begin(), previewedNew.end(),
                                           [&](const QString& p) { return p.endsWith("/" + renamed); });
    ASSERT_TRUE(cameraFolder != previewedNew.end()) << previewedNew.join(", ").toStdString();
    const QString clipsGoTo = work.mountPoint() + *cameraFolder;

    // Taken before the click, so that the folders made by Create, and later any made by the copy,
    // can be told from those already there.
    const QStringList foldersBefore = foldersUnder(work.mountPoint());
    QTest::mouseClick(create, Qt::LeftButton);
    ASSERT_TRUE(finished(m.idle(), 30000));  // the folders are made off the GUI thread
    ASSERT_FALSE(m.messages().sentence()) << m.messages().sentence()->toStdString();
    EXPECT_FALSE(m.shootForms().newShootFor()) << "a successful create closes the forms";
    // The sheet closes in its own time; the pointers to it and its controls are not used after
    // this.
    ASSERT_TRUE(runUntil([&] { return !view.presented(); }));
    EXPECT_EQ(madeSince(foldersBefore, work.mountPoint()), previewedNew) << "exactly the folders the sheet previewed";

    // The card now has its project: its page offers the copy, which fills the renamed folder.
    copyPace = 0.05;
    ASSERT_TRUE(runUntil([&] { return page->findChild<KitButton*>("copy") != nullptr; }, 30000));
    QTest::mouseClick(page->findChild<KitButton*>("copy"), Qt::LeftButton);
    ASSERT_TRUE(runUntil([&] { return page->header()->shown().state == CardHeader::State::safe; }, 60000));
    // The header can say safe while work is still going on, so the files are compared only once
    // the model is idle.
    ASSERT_TRUE(finished(m.idle(), 60000));
    EXPECT_EQ(page->header()->shown().content.title, "Safe to format");
    // Compares names alone, since the card's folders under DCIM need not be repeated in the camera
    // folder.
    EXPECT_EQ(fileNamesUnder(clipsGoTo), fileNamesUnder(card.mountPoint() + "/DCIM"))
        << "every clip of the card went into its camera folder";
    EXPECT_EQ(madeSince(foldersBefore, work.mountPoint()), previewedNew) << "the copy made no folder of its own";
}


// The sheet's read of the card's media is stopped by a read of the card (as
// the quiet one after every copy stops it): the sheet asks again once the card
// is checked anew, and the project it makes files the card's cameras.
TEST_F(NewProjectEndToEnd, AMediaReadStoppedByAReadOfTheCardIsAskedForAgain) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, roomy);
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    const CardBeside s = catalogueCardBeside(card, work, 300000);
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle(), 30000));
    CardSession* session = m.card(s.card);
    ASSERT_TRUE(session && session->check1());
    // In place before the sheet exists, so that the sheet's very first read is the one held.
    HeldMediaRead held(m, s.card);

    NewShootSheet sheet(m, s.card);
    sheet.show();
    ASSERT_TRUE(held.reached()) << "the sheet's read never reached the card's first file";
    // Done while the read is still held: released earlier, it could finish and leave nothing to
    // ask for again.
    session->readAskedFor();
    session->recheck();
    held.release();
    ASSERT_TRUE(runUntil([&] { return sheet.draft().media.has_value() && sheet.shownPlan(); }, 30000))
        << "the sheet has the card's media once the card is checked again";
    // The held read had got only as far as the first file, so a higher count shows that reading
    // went on after it was stopped.
    EXPECT_GT(held.files(), 1) << "it was read again";

    QTest::keyClicks(sheet.findChild<ClientField*>()->edit(), "Acme");
    QTest::keyClicks(sheet.findChild<ProjectField*>()->edit(), "Party");
    auto* create = sheet.findChild<KitButton*>("mainButton");
    // Create may be enabled while the plan is still one from before the typing, so the client's
    // name is waited for as well.
    ASSERT_TRUE(runUntil([&] { return create->isEnabled() && sheet.shownPlan()->request.client == "Acme"; }, 30000));
    // Copied before the click, so the check at the end doesn't need the sheet to have a plan
    // still.
    const QStringList cameras = sheet.shownPlan()->request.cameraFolders;
    ASSERT_FALSE(cameras.isEmpty()) << "the project files the card's cameras";
    const QStringList foldersBefore = foldersUnder(work.mountPoint());
    QTest::mouseClick(create, Qt::LeftButton);
    ASSERT_TRUE(finished(m.idle(), 30000));
    ASSERT_FALSE(m.messages().sentence()) << m.messages().sentence()->toStdString();
    const QStringList made = madeSince(foldersBefore, work.mountPoint());
    EXPECT_TRUE(std::any_of(made.begin(), made.end(), [&](const QString& f) { return f.endsWith(u'/' + cameras.front()); }))
        << made.join(", ").toStdString();
}

}  // namespace
