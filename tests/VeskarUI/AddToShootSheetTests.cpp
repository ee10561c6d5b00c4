// The add-to-project sheet over a real model, catalog and
// ext4 working drive (offscreen, clicked and keyed for real): the projects
// offered, choices reset by a switch, a stale index, camera rows and the
// camera question's answers, the day note and photo line, the drive unplugged
// and back, progress that never re-plans; Add making exactly the folders it
// previewed, by clicks and by keys alone.
#include "ShootFixture.h"
#include "Appearance.h"
#include "Screenshots/LayoutCheck.h"
#include "HeldMediaRead.h"
#include "StalledDrive.h"

#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarCore/Shoots/AddToShootMissing.h"
#include "VeskarCore/Shoots/ShootDays.h"
#include "VeskarModel/Cards/CardSession.h"
#include "VeskarModel/Messages.h"
#include "VeskarModel/Popover.h"
#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/Texts.h"
#include "VeskarUI/MainWindow/MainView.h"
#include "VeskarUI/ShootSheets/AddToShootLines.h"
#include "VeskarUI/ShootSheets/AddToShootSheet.h"
#include "VeskarUI/ShootSheets/CameraRow.h"
#include "VeskarUI/ShootSheets/FolderTree.h"
#include "VeskarUI/ShootSheets/SheetDialog.h"
#include "VeskarUI/ShootSheets/SheetParts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

namespace {

using namespace ShootFixture;

// The card most tests here put in the sheet: one photo, three clips of a Sony FX3 and one of a
// drone, all of one day. The uneven counts let a test tell "3 clips" from "1 clip". A camera's
// choices are kept under its model and serial number joined by a bar, as in "Sony FX3|1111".
CardMedia media() {
    return CardMedia("2024-05-03", {"DCIM/100/P1.JPG"}, {camera("Sony FX3", "1111", 3), camera("Drone", "2222", 1)}, {});
}

// Finds a camera's row by the key it carries as a property, not by its place in the list. The
// tests that change a choice call this again after the next plan instead of keeping the old
// pointer, since the row may have been replaced. The result is null when no row has the key.
QWidget* rowFor(QWidget* sheet, const QString& key) {
    for (QWidget* row : sheet->findChildren<QWidget*>("cameraRow"))
        if (row->property("key").toString() == key) return row;
    return nullptr;
}

// Adds to the drive fixture the three projects that the tests offer and a wait for a finished
// plan. Tests that need other folders on the drive call the base class's ready with their own
// list.
class AddToSheets : public ShootDrives {
protected:
    // A working drive with two projects of Acme on the card's day.
    QString ready(MountedVolume& work) {
        // Party gets a Video folder and Gala is left bare, so a card added to Party finds its
        // footage folder there. The returned uuid is the drive's key in the model's table of
        // mounts, by which a test can take the drive away and give it back.
        return ShootDrives::ready(work, {"Clients/Acme/2024-05-03 Party/Video", "Clients/Acme/2024-05-03 Gala"});
    }
    // Each project is its client, its name and its path from the root of the drive. The tests put
    // the mount point and a slash before the path to reach the folder on disk.
    const AddToShoot::Shoot party{"Acme", "2024-05-03 Party", "Clients/Acme/2024-05-03 Party"};
    const AddToShoot::Shoot gala{"Acme", "2024-05-03 Gala", "Clients/Acme/2024-05-03 Gala"};
    // A project without a client, lying at the root of the drive: the picker lists it by its name
    // alone, with no client and arrow before it.
    const AddToShoot::Shoot loose{"", "Loose", "Loose"};
    // The plan of what the sheet shows, once what the catalog holds for the
    // project has landed and the plan made off the GUI thread with it.
    static bool planned(AddToShootSheet& s) {
        // Both halves are needed. A choice starts a new plan and planning() is true until that one
        // lands, so a plan on hand may still be the one from before the choice. The result is
        // false if the time runs out, which is why callers assert it.
        return runUntil([&] { return s.currentPlan().has_value() && !s.planning(); }, 20000);
    }
};

// A problem given more room than its words need (the sheet lays its rows out
// taller than one line) starts its first line level with the warning symbol.
TEST(SheetProblemRow, ItsFirstLineIsLevelWithTheSymbol) {
    // This is a plain TEST with no fixture to start an application, and Qt can't make a widget
    // before a QApplication exists.
    ensureApplication();
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    QWidget* row = SheetParts::problemRow("Nothing on this card needs adding.", &host);
    column->addWidget(row);
    // The row is the only thing in the column, so the layout stretches it over nearly all of the
    // 80 pixels, far more than one line of words needs.
    host.resize(400, 80);
    host.show();
    QCoreApplication::processEvents();
    auto* words = row->findChild<QLabel*>("problemText");
    // The symbol has no name looked up here: it is taken to be the label in the row that isn't the
    // words. A further label added to the row would make this pick ambiguous.
    QLabel* symbol = nullptr;
    for (QLabel* l : row->findChildren<QLabel*>())
        if (l != words) symbol = l;
    ASSERT_TRUE(words && symbol);
    // Without room to spare, words centred in the row and words set at its top would be drawn in
    // the same place, and the check at the end would pass either way.
    ASSERT_GT(row->height(), 2 * words->fontMetrics().lineSpacing()) << "the row has room to spare";
    const QImage face = row->grab().toImage();
    // The bottom right corner stands for the background, so nothing may be drawn there: the search
    // below compares each pixel with this one.
    const QColor back = face.pixelColor(face.width() - 1, face.height() - 1);
    // The first line of the face drawn within a widget's columns.
    const auto topOf = [&](const QWidget* w) {
        // Goes down the picture row by row and stops at the first pixel that clearly differs from
        // the background. The differences in red, green and blue are added up: on white, a grey of
        // 225 gives 3 x 30 = 90 and is passed over, while 224 gives 93 and counts. Faint smoothing
        // at the edges of letters is thus left out. The widget's own coordinates serve as picture
        // columns, which holds for direct children of the row drawn at one pixel per unit.
        for (int y = 0; y < face.height(); ++y) {
            for (int x = w->x(); x <= std::min(w->geometry().right(), face.width() - 1); ++x) {
                const QColor c = face.pixelColor(x, y);
                if (std::abs(c.red() - back.red()) + std::abs(c.green() - back.green()) + std::abs(c.blue() - back.blue()) > 90)
                    return y;
            }
        }
        // Nothing was drawn in these columns. The caller rules this value out before comparing, as
        // two blank widgets would otherwise both give -1 and look level.
        return -1;
    };
    const int symbolTop = topOf(symbol), wordsTop = topOf(words);
    ASSERT_GE(symbolTop, 0);
    ASSERT_GE(wordsTop, 0);
    EXPECT_LE(std::abs(wordsTop - symbolTop), 6) << "symbol at " << symbolTop << ", words at " << wordsTop;
}

TEST_F(AddToSheets, ThePreferredProjectComesFirstOnceAndASwitchForgetsTheChoices) {
    start();
    AppModel& m = model();
    // The preferred project is also in the day's list, and in second place there. The picker must
    // move it to the front without listing it twice: Gala, Party, Loose becomes Party, Gala,
    // Loose.
    m.openCard(cardId).setSameDayShoots({gala, party, loose});
    m.shootForms().setPreferredShoot(party);
    AddToShootSheet sheet(m, cardId, media());
    auto* picker = sheet.findChild<QComboBox*>("projectPicker");
    // The sheet is never shown in this test, so isVisible() would be false whatever the sheet
    // decided. isVisibleTo asks whether the picker would show if the sheet did.
    ASSERT_TRUE(picker->isVisibleTo(&sheet));
    QStringList entries;
    for (int i = 0; i < picker->count(); ++i) entries << picker->itemText(i);
    EXPECT_EQ(entries, (QStringList{"Acme \u203A 2024-05-03 Party", "Acme \u203A 2024-05-03 Gala", "Loose"}));
    EXPECT_EQ(sheet.findChild<QLabel*>("heading")->text(), "Add to 2024-05-03 Party");
    // No drive is set up in this test, so the subtitle opens with the general words "Working
    // drive". With a drive mounted its name stands there instead, as the test of Add below
    // expects.
    EXPECT_EQ(sheet.findChild<QLabel*>("subtitle")->text(), "Working drive \u203A Clients \u203A Acme \u203A 2024-05-03 Party");

    sheet.choose("Sony FX3|1111", "B Cam");
    picker->setFocus();
    // Down in a closed combo box moves straight to the next entry, here from Party at 0 to Gala at
    // 1, and the sheet takes it as a switch made by the user.
    QTest::keyClick(picker, Qt::Key_Down);
    EXPECT_EQ(sheet.shootIndex(), 1);
    EXPECT_TRUE(sheet.choices().empty()) << "a switch of project empties the choices";
    EXPECT_EQ(sheet.findChild<QLabel*>("heading")->text(), "Add to 2024-05-03 Gala");

    // The list shrinks under the index: the first project stands in, the index is kept.
    sheet.setShootIndex(2);
    // With the day's list empty, only the preferred Party is left to offer. The index of 2 now
    // points past the end, so the sheet must fall back to the first project rather than read
    // beyond the list.
    m.openCard(cardId).setSameDayShoots({});
    // The list was changed on the card's session, and this tells the sheet about it. The tests do
    // the same after each change of the day's list under an open sheet.
    cardSays(m, cardId, CardPart::sameDayShoots);
    EXPECT_EQ(sheet.shootIndex(), 2);
    EXPECT_EQ(sheet.findChild<QLabel*>("heading")->text(), "Add to 2024-05-03 Party");
    EXPECT_FALSE(picker->isVisibleTo(&sheet)) << "one project: no picker";

    // The day's list is already empty, so dropping the preferred project leaves nothing to add to.
    // The sheet must say so and hold the button back. The new heading is expected at once, without
    // running the event loop.
    m.shootForms().setPreferredShoot(std::nullopt);
    EXPECT_EQ(sheet.findChild<QLabel*>("heading")->text(), "Add to project");
    EXPECT_EQ(sheet.findChild<QLabel*>("subtitle")->text(), "No project folder for this day.");
    EXPECT_FALSE(sheet.findChild<KitButton*>("mainButton")->isEnabled());
}

// Another project of the card's day found while the sheet is open, listed
// before the one picked (or the one a camera's folder was chosen for): the
// card still goes to that project, with the choices made for it.
TEST_F(AddToSheets, TheProjectPickedOrChosenForStaysWhenTheDaysListGrowsBeforeIt) {
    start();
    AppModel& m = model();
    // The preferred Party goes before this list, so the picker reads Party, Gala, Loose, and the
    // two Down keys below end on Loose at index 2.
    m.openCard(cardId).setSameDayShoots({gala, loose});
    m.shootForms().setPreferredShoot(party);
    AddToShootSheet sheet(m, cardId, media());
    auto* picker = sheet.findChild<QComboBox*>("projectPicker");
    picker->setFocus();
    QTest::keyClick(picker, Qt::Key_Down);
    QTest::keyClick(picker, Qt::Key_Down);
    ASSERT_EQ(sheet.findChild<QLabel*>("heading")->text(), "Add to Loose");
    sheet.choose("Sony FX3|1111", "B Cam");

    const AddToShoot::Shoot brunch{"Acme", "2024-05-03 Brunch", "Clients/Acme/2024-05-03 Brunch"};
    // The picker now reads Party, Brunch, Gala, Loose. Loose has moved from index 2 to 3, and a
    // sheet that kept only the number would now show Gala and file the card there, with the choice
    // that was made for Loose.
    m.openCard(cardId).setSameDayShoots({brunch, gala, loose});
    cardSays(m, cardId, CardPart::sameDayShoots);
    EXPECT_EQ(sheet.findChild<QLabel*>("heading")->text(), "Add to Loose");
    EXPECT_EQ(picker->currentText(), "Loose");
    EXPECT_EQ(sheet.choices(), (std::map<QString, QString>{{"Sony FX3|1111", "B Cam"}}));

    // Without a pick, the first project shown is the one a choice was made for.
    m.shootForms().setPreferredShoot(std::nullopt);
    m.openCard(cardId).setSameDayShoots({gala, loose});
    // A second sheet in which the picker is never touched. Gala stands at index 0 only because it
    // is first in the list, and the choice made below is what ties the sheet to it.
    AddToShootSheet unpicked(m, cardId, media());
    ASSERT_EQ(unpicked.findChild<QLabel*>("heading")->text(), "Add to 2024-05-03 Gala");
    unpicked.choose("Sony FX3|1111", "B Cam");
    m.openCard(cardId).setSameDayShoots({brunch, gala, loose});
    cardSays(m, cardId, CardPart::sameDayShoots);
    // Brunch now holds index 0. Following the first place would carry the choice "B Cam" over to a
    // project it was not made for.
    EXPECT_EQ(unpicked.findChild<QLabel*>("heading")->text(), "Add to 2024-05-03 Gala");
}

// "New project instead…" swaps the form for the new-project one of the same
// card, also once the card has gone and its session with it.
TEST_F(AddToSheets, NewProjectInsteadOpensTheNewProjectFormEvenForACardThatWent) {
    AppModel& m = start();
    // The same steps run with the card's session alive and ended. The sheet gets the card's media
    // as an argument, so it can be made and used in both runs.
    for (const bool gone : {false, true}) {
        SCOPED_TRACE(gone ? "card gone" : "card here");
        m.openCard(cardId).setSameDayShoots({party});
        m.shootForms().showAddTo(cardId, party);
        // The form is opened first and the session ended after it, as when a card is pulled out
        // while its form is showing. The form's request is kept by card id, which outlives the
        // session.
        if (gone) m.endCardSession(cardId);
        ASSERT_EQ(m.card(cardId) == nullptr, gone);
        AddToShootSheet sheet(m, cardId, media());
        sheet.show();
        auto* instead = sheet.findChild<KitButton*>("newProjectInstead");
        ASSERT_TRUE(instead->isVisibleTo(&sheet));
        QTest::mouseClick(instead, Qt::LeftButton);
        // Both sides of the swap are checked: the new-project form is asked for the same card, and
        // the request for this form is gone. If both were set, two forms would be wanted at once.
        EXPECT_EQ(m.shootForms().newShootFor(), cardId);
        EXPECT_FALSE(m.shootForms().addToShootFor());
        // Clears the new-project request, so that the second run starts with no form open.
        m.shootForms().closeShootForms();
    }
}

TEST_F(AddToSheets, AddMakesExactlyThePreviewedFoldersAndTheDriveComingAndGoingReplans) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    const QString uuid = ready(work);
    AppModel& m = model();
    m.shootForms().showAddTo(cardId, party);
    auto* sheet = new AddToShootSheet(m, cardId, media());
    SheetDialog dialog(sheet, "Add", nullptr);
    dialog.show();
    ASSERT_TRUE(planned(*sheet));
    // A copy, as the sheet drops its own plan when the drive goes. It is compared with the plan
    // made after the drive is back.
    const AddToShoot::Plan plan = *sheet->currentPlan();
    EXPECT_EQ(sheet->findChild<QLabel*>("subtitle")->text(),
              "FAKE-WORK \u203A Clients \u203A Acme \u203A 2024-05-03 Party");
    const QList<QWidget*> rows = sheet->findChildren<QWidget*>("cameraRow");
    // There is one row for each camera with clips and one for each camera with photos. The cameras
    // with clips come first, so rows 0 and 1 are the FX3 and the drone.
    ASSERT_EQ(rows.size(), qsizetype(plan.cameras.size() + plan.photoCameras.size()));
    EXPECT_EQ(sheet->findChild<QLabel*>("camerasHeading")->text(), "Cameras on this card");
    EXPECT_EQ(rows[0]->findChild<QLabel*>("fileCount")->text(), "3 clips");
    EXPECT_EQ(rows[1]->findChild<QLabel*>("fileCount")->text(), "1 clip");
    EXPECT_EQ(rows[1]->findChild<QLabel*>("cameraIcon")->property("symbol"), "airplane");

    // Progress elsewhere never plans again; the drive going and coming does.
    const int made = sheet->plansMade();
    m.standInChanged(AppModel::Field::copying);
    // The number of plans made is compared, not the plan itself: planning the unchanged project
    // again would give an equal plan and hide the needless work.
    EXPECT_EQ(sheet->plansMade(), made);
    // The path is copied before its entry is erased, as it is needed to put the drive back. Only
    // the model's table of mounts changes here: the volume stays mounted on disk with its folders
    // untouched, so the same plan can be expected later.
    const QString mount = *mountedAt(m, uuid);
    StandInDrives::mounts(m).erase(uuid);
    m.standInChanged(AppModel::Field::mounts);
    // The plan must be gone as soon as the change is announced, with no wait in between. A plan
    // that outlived the drive would leave Add enabled with nowhere to make its folders.
    EXPECT_FALSE(sheet->currentPlan());
    EXPECT_EQ(sheet->findChild<QLabel*>("folderMessage")->text(), "Plug in your working drive.");
    auto* add = sheet->findChild<KitButton*>("mainButton");
    EXPECT_FALSE(add->isEnabled());
    EXPECT_EQ(add->text(), "Add to project");
    StandInDrives::mounts(m)[uuid] = mount;
    m.standInChanged(AppModel::Field::mounts);
    ASSERT_TRUE(planned(*sheet)) << "plugging it in plans again";
    EXPECT_EQ(*sheet->currentPlan(), plan);
    // While the drive was away the button had its general title. With a plan it says what it will
    // make, so the title must be worked out again and not only the enabled state.
    EXPECT_EQ(add->text(), AddToShootLines::addButtonTitle(plan));
    ASSERT_NE(add->text(), "Add to project") << "the plan makes folders";
    EXPECT_EQ(add->accessibleName(), add->text()) << "a screen reader says what the button does";

    // Gathers what the preview promises: the paths of the tree lines marked "new". The lines hold
    // paths from the root of the drive and madeSince gives them with a slash in front, so
    // "Clients/Acme" has to become "/Clients/Acme". Both lists must be in the same order to
    // compare equal, hence the sort.
    QStringList previewedNew;
    for (const QWidget* row : sheet->findChild<FolderTree*>()->findChildren<QWidget*>("treeLine"))
        if (row->findChild<QLabel*>("treeStatus")->text() == "new") previewedNew << "/" + row->property("path").toString();
    previewedNew.sort();
    // An empty preview and an add that made nothing would also be equal, and the comparison at the
    // end would prove nothing.
    ASSERT_FALSE(previewedNew.isEmpty());
    const QStringList before = foldersUnder(work.mountPoint());
    ASSERT_TRUE(add->isEnabled()) << plan.problems.size();
    // The key goes to the dialog and not to the button, so this also checks that Return stands for
    // Add wherever the focus is not on a control of its own.
    QTest::keyClick(&dialog, Qt::Key_Return);
    ASSERT_TRUE(finished(m.idle(), 30000));  // the folders are made off the GUI thread
    // A failed add leaves a sentence for the user in the model's messages. It is printed here, so
    // that the reason shows in the test's output.
    ASSERT_FALSE(m.messages().sentence()) << m.messages().sentence()->toStdString();
    EXPECT_FALSE(m.shootForms().addToShootFor()) << "a successful add closes the forms";
    EXPECT_EQ(madeSince(before, work.mountPoint()), previewedNew) << "exactly the folders the preview called new";
}

// Add refused because the project changed since the preview (another program
// made the FX3's new folder): the sheet plans again from the project as it is
// now, and the next Add files the card there.
TEST_F(AddToSheets, AnAddRefusedForAChangedProjectPlansAgainAndTheNextAddGoesThrough) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    ready(work);
    AppModel& m = model();
    m.shootForms().showAddTo(cardId, party);
    auto* sheet = new AddToShootSheet(m, cardId, media());
    SheetDialog dialog(sheet, "Add", nullptr);
    dialog.show();
    ASSERT_TRUE(planned(*sheet));
    const QString fx3Folder = party.path + "/Video/Sony FX3";
    // The conflict made below depends on this: the plan on show must count the FX3's folder among
    // those it will create.
    ASSERT_TRUE(sheet->currentPlan()->create.contains(fx3Folder));

    // The folder is made directly on the drive, past the model, so the sheet still holds a plan
    // that calls it new when Add is clicked.
    ASSERT_TRUE(QDir().mkpath(work.mountPoint() + "/" + fx3Folder));
    auto* add = sheet->findChild<KitButton*>("mainButton");
    QTest::mouseClick(add, Qt::LeftButton);
    ASSERT_TRUE(finished(m.idle(), 30000));
    ASSERT_TRUE(m.messages().sentence());
    EXPECT_TRUE(m.messages().sentence()->contains("project changed")) << m.messages().sentence()->toStdString();
    EXPECT_EQ(m.shootForms().addToShootFor(), cardId) << "the form stays open";
    // All three conditions matter. The plan may be absent for a moment while it is replaced, so it
    // is tested before it is read, and the old plan still lists the folder, so a finished plan
    // alone doesn't show that the project was read again.
    ASSERT_TRUE(runUntil([&] {
        return sheet->currentPlan() && !sheet->planning() && !sheet->currentPlan()->create.contains(fx3Folder);
    }, 20000)) << "the preview shows the FX3's folder that is there now";

    // The refusal's sentence would otherwise still be there after the second Add and be taken for
    // a new failure.
    m.messages().dismiss();
    ASSERT_TRUE(add->isEnabled());
    QTest::mouseClick(add, Qt::LeftButton);
    ASSERT_TRUE(finished(m.idle(), 30000));
    ASSERT_FALSE(m.messages().sentence()) << m.messages().sentence()->toStdString();
    EXPECT_FALSE(m.shootForms().addToShootFor()) << "the second Add went through";
}

TEST_F(AddToSheets, KeysAloneSwitchTheProjectRefileACameraAndAdd) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    // The two projects differ on purpose: only Gala has a camera folder. Finding "A Cam" in the
    // plan after the switch shows that Gala was read, not Party.
    ShootDrives::ready(work, {"Clients/Acme/2024-05-03 Party", "Clients/Acme/2024-05-03 Gala/Video/A Cam"});
    AppModel& m = model();
    m.openCard(cardId).setSameDayShoots({party, gala});
    m.shootForms().showAddTo(cardId, party);
    auto* sheet = new AddToShootSheet(m, cardId, media());
    SheetDialog dialog(sheet, "Add", nullptr);
    dialog.show();
    dialog.activateWindow();
    // The press calls below name no widget, so their keys go to whatever has the focus, and that
    // needs an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));

    auto* picker = sheet->findChild<QComboBox*>("projectPicker");
    ASSERT_TRUE(tabTo(picker));
    press(Qt::Key_Down);
    EXPECT_EQ(sheet->findChild<QLabel*>("heading")->text(), "Add to 2024-05-03 Gala");
    ASSERT_TRUE(planned(*sheet));
    EXPECT_EQ(sheet->currentPlan()->existingCameras, QStringList{"A Cam"});

    // The FX3 would get a folder of its own; the arrows send it to A Cam instead.
    const QString fx3 = sheet->currentPlan()->cameras.at(0).key;
    // The picker lists the folders already in the project first and the new one after them: "A
    // Cam", then "Sony FX3 (new folder)". One Up from the default therefore lands on "A Cam".
    auto* folder = rowFor(sheet, fx3)->findChild<QComboBox*>("cameraFolder");
    EXPECT_EQ(folder->currentText(), "Sony FX3 (new folder)");
    ASSERT_TRUE(tabTo(folder));
    press(Qt::Key_Up);
    EXPECT_EQ(sheet->choices().at(fx3), "A Cam");
    ASSERT_TRUE(planned(*sheet));
    // The row is looked up again, as planning may have replaced it along with the picker that was
    // used above. The focus check below is about this new picker.
    QWidget* row = rowFor(sheet, fx3);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->findChild<QLabel*>("reason")->text(), "Your choice.");
    EXPECT_EQ(QApplication::focusWidget(), row->findChild<QComboBox*>("cameraFolder"))
        << "the keyboard stays on the camera's folder after the sheet plans again";
    EXPECT_EQ(row->findChild<QComboBox*>("cameraFolder")->currentText(), "A Cam");

    QStringList previewedNew;
    for (const QWidget* line : sheet->findChild<FolderTree*>()->findChildren<QWidget*>("treeLine"))
        if (line->findChild<QLabel*>("treeStatus")->text() == "new") previewedNew << "/" + line->property("path").toString();
    previewedNew.sort();
    // With its clips going to A Cam, the FX3 no longer needs a folder, and the preview must have
    // dropped it. The drone made no choice and still gets its own, which is checked on disk below.
    EXPECT_FALSE(previewedNew.contains("/" + gala.path + "/Video/Sony FX3"));
    const QStringList before = foldersUnder(work.mountPoint());
    press(Qt::Key_Return);
    ASSERT_TRUE(finished(m.idle(), 30000));  // the folders are made off the GUI thread
    ASSERT_FALSE(m.messages().sentence()) << m.messages().sentence()->toStdString();
    EXPECT_FALSE(m.shootForms().addToShootFor()) << "Return added and closed the forms";
    EXPECT_EQ(madeSince(before, work.mountPoint()), previewedNew);
    EXPECT_TRUE(QFileInfo(work.mountPoint() + "/" + gala.path + "/Video/Drone").isDir());
    // Party was set up without a Video folder, so finding one there could only mean that the add
    // went to the project shown first.
    EXPECT_FALSE(QFileInfo::exists(work.mountPoint() + "/" + party.path + "/Video")) << "nothing made in the first project";
}

// A choice plans again from the project's folders as read off the GUI thread:
// a working drive that stops answering never holds the window, and Add waits
// for the plan of the choice shown, then makes its folders.
TEST_F(AddToSheets, AChoiceIsPlannedWithoutReadingTheDriveOnTheGuiThread) {
    // The volume is exFAT here because it is then served by a process of its own, which the test
    // can halt. A read of the drive in that state waits, as with a real drive that stops
    // answering.
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, 16, TestVolumes::Volume::Type::exfat);
    REQUIRE_VOLUME(work);
    ShootDrives::ready(work, {"Clients/Acme/2024-05-03 Gala/Video/A Cam"});
    AppModel& m = model();
    m.shootForms().showAddTo(cardId, gala);
    auto* sheet = new AddToShootSheet(m, cardId, media());
    SheetDialog dialog(sheet, "Add", nullptr);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    ASSERT_TRUE(planned(*sheet));
    // The model must be idle before the drive is halted: other work still reading it could be
    // mistaken for a read by the window.
    ASSERT_TRUE(finished(m.idle(), 30000));
    const QString fx3 = sheet->currentPlan()->cameras.at(0).key;
    auto* folder = rowFor(sheet, fx3)->findChild<QComboBox*>("cameraFolder");
    ASSERT_EQ(folder->currentText(), "Sony FX3 (new folder)");
    // The focus is put on the picker while the drive still answers, leaving only the choice itself
    // to happen during the stall.
    ASSERT_TRUE(tabTo(folder));
    auto* add = sheet->findChild<KitButton*>("mainButton");
    {
        // What has been written is flushed first, so that none of it is still waiting for the
        // process about to be halted.
        ASSERT_TRUE(flushFileSystemOf(work.mountPoint().toLocal8Bit().constData()));
        // The inner block bounds the stall. The checks inside it are those the sheet must meet
        // without the drive, and the wait for the new plan and the making of folders come after
        // it.
        StalledDrive stalled(work.volume->fuseDaemon(), std::chrono::seconds(20));
        ASSERT_TRUE(stalled.stopped());
        press(Qt::Key_Up);
        EXPECT_EQ(sheet->choices().at(fx3), "A Cam");
        // The choice is recorded at once while its plan is still to come. In between, the button
        // must be off and Return must do nothing, or the FX3 would get the new folder of the
        // earlier plan in spite of the choice.
        EXPECT_TRUE(sheet->planning());
        EXPECT_FALSE(add->isEnabled()) << "Add waits for the plan of the choice";
        press(Qt::Key_Return);
        EXPECT_TRUE(m.shootForms().addToShootFor()) << "nothing was added with the plan before the choice";
        // Asked last, so that it covers the choice, the redrawn rows and the ignored Return
        // together.
        EXPECT_FALSE(stalled.waited()) << "the GUI thread read the stalled drive";
    }
    ASSERT_TRUE(planned(*sheet));
    EXPECT_EQ(sheet->currentPlan()->cameras.at(0).folder, "A Cam");
    ASSERT_TRUE(add->isEnabled());
    const QStringList before = foldersUnder(work.mountPoint());
    press(Qt::Key_Return);
    ASSERT_TRUE(finished(m.idle(), 30000));  // the folders are made off the GUI thread
    ASSERT_FALSE(m.messages().sentence()) << m.messages().sentence()->toStdString();
    EXPECT_FALSE(m.shootForms().addToShootFor());
    const QStringList made = madeSince(before, work.mountPoint());
    EXPECT_TRUE(made.contains("/" + gala.path + "/Video/Drone"));
    EXPECT_FALSE(made.contains("/" + gala.path + "/Video/Sony FX3")) << "the FX3 went to A Cam as chosen";
}

TEST_F(AddToSheets, TreeLinesBringInTheProjectAndCountTheFilesOfEachDestination) {
    // The plan is filled in by hand, so the lines can be checked without a drive. Only the FX3's
    // folder is to be created; the Video folder is on no list and has to be brought in as the
    // level above it.
    AddToShoot::Plan plan;
    plan.shoot = party;
    plan.footageFolder = party.path + "/Video";
    plan.existingCameras = {"A Cam"};
    AddToShoot::Assignment a;
    a.folder = "FX3";
    a.path = party.path + "/Video/FX3";
    a.isNew = true;
    plan.cameras = {a};
    plan.create = {party.path + "/Video/FX3"};
    plan.existingDayFolders = {party.path + "/Day 1"};
    // Two sources end in the same folder, so that line must count 2 files, while folders that
    // nothing goes to carry no count.
    plan.destinations = {{"C1", a.path}, {"C2", a.path}};
    QStringList seen;
    // The project's path is cut from the front of each line, which leaves the project itself as an
    // empty text followed by " bold".
    for (const FolderTree::Line& l : AddToShootLines::treeLines(plan))
        seen << l.path.mid(party.path.size()) + (l.exists ? "" : " new") + (l.bold ? " bold" : "") +
                    (l.files ? QString(" %1").arg(*l.files) : "");
    EXPECT_EQ(seen, (QStringList{" bold", "/Day 1", "/Video", "/Video/A Cam", "/Video/FX3 new 2"}));
    EXPECT_EQ(AddToShootLines::addButtonTitle(plan), "Create FX3");
    // Without a footage folder there is nothing to place the existing "A Cam" under, so it drops
    // out. Video stays, as the level above the folder to be created. With no camera left to name,
    // the button falls back to "Create folders".
    plan.cameras.clear();
    plan.footageFolder.reset();
    seen.clear();
    for (const FolderTree::Line& l : AddToShootLines::treeLines(plan)) seen << l.path.mid(party.path.size());
    EXPECT_EQ(seen, (QStringList{"", "/Day 1", "/Video", "/Video/FX3"})) << "no footage base: no camera folders listed";
    EXPECT_EQ(AddToShootLines::addButtonTitle(plan), "Create folders");
}

// ---- What the rows say ----

TEST_F(AddToSheets, TheCameraQuestionsTwoAnswersFileTheClipsAndSayWhy) {
    // An empty FX3 folder: the engine can't tell whether the card's FX3 is the body that left it.
    // One project each, as an answer is remembered for the project it was given in.
    struct Case {
        // The name of the answer's button, used both to pick the button to click and to mark the
        // run in the output.
        const char* answer;
        AddToShoot::Shoot shoot;
        QString folder, reason;
        bool made;
    };
    // "Same" files the clips in the FX3 folder that exists and makes nothing for them. "Different"
    // needs a folder beside it, named with the next letter as FX3 B. The drone's folder is made in
    // both runs, so Add has work to do either way.
    const Case cases[] = {
        {"sameCamera", party, "FX3", "Your choice.", false},
        {"differentCamera", gala, "FX3 B", "Your choice. Creates FX3 B when you click below.", true},
    };
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    ShootDrives::ready(work, {party.path + "/Video/FX3", gala.path + "/Video/FX3"});
    AppModel& m = model();
    const CardMedia card("2024-05-03", {}, {camera("FX3", "1111", 2), camera("Drone", "2222", 1)}, {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        m.shootForms().showAddTo(cardId, c.shoot);
        AddToShootSheet sheet(m, cardId, card);
        sheet.show();
        ASSERT_TRUE(planned(sheet));
        const QString fx3 = sheet.currentPlan()->cameras.at(0).key, drone = sheet.currentPlan()->cameras.at(1).key;
        QWidget* row = rowFor(&sheet, fx3);
        EXPECT_EQ(row->findChild<QLabel*>("question")->text(),
                  "Is this the same FX3 as the one in FX3? Veskar can't tell: FX3 has no clips to compare with.");
        // The row shows either a question or a reason. Both at once would state a decision that
        // the user has yet to make.
        EXPECT_FALSE(row->findChild<QLabel*>("reason")) << "the question stands in for the reason";
        auto* same = row->findChild<QAbstractButton*>("sameCamera");
        auto* other = row->findChild<QAbstractButton*>("differentCamera");
        EXPECT_EQ(same->text(), "Same camera \u2192 FX3");
        EXPECT_EQ(other->text(), "Different camera \u2192 FX3 B");
        auto* folders = row->findChild<QComboBox*>("cameraFolder");
        QStringList entries;
        for (int i = 0; i < folders->count(); ++i) entries << folders->itemText(i);
        EXPECT_EQ(entries, (QStringList{"FX3", "FX3 B (new folder)"}));
        EXPECT_EQ(rowFor(&sheet, drone)->findChild<QLabel*>("reason")->text(),
                  "First Drone in this project. Creates Drone when you click below.");
        auto* add = sheet.findChild<KitButton*>("mainButton");
        // The drone is settled, but one open question is enough to keep the whole card from being
        // added.
        EXPECT_FALSE(add->isEnabled()) << "an open question holds the add back";

        QTest::mouseClick(c.answer == QString("sameCamera") ? same : other, Qt::LeftButton);
        // Widgets given up with deleteLater go only when this event is delivered. Sending it now
        // keeps the search for the row from finding an old one that still shows the question.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(sheet.choices().at(fx3), c.folder);
        ASSERT_TRUE(planned(sheet));
        row = rowFor(&sheet, fx3);
        ASSERT_TRUE(row);
        EXPECT_FALSE(row->findChild<QLabel*>("question")) << "answered";
        auto* reason = row->findChild<QLabel*>("reason");
        EXPECT_EQ(reason->text(), c.reason);
        // The colour is compared with the row's own palette, and the result must match whether a
        // folder will be made: blue for FX3 B, not blue for the existing FX3.
        EXPECT_EQ(reason->palette().color(QPalette::WindowText) == Look::systemBlue(reason->palette()), c.made)
            << "a folder to be made is said in blue";
        // The entry's data is the bare folder name, whereas its text may have "(new folder)"
        // added. Comparing the data works for both answers.
        EXPECT_EQ(row->findChild<QComboBox*>("cameraFolder")->currentData().toString(), c.folder);
        ASSERT_TRUE(add->isEnabled());
        QTest::mouseClick(add, Qt::LeftButton);
        ASSERT_TRUE(finished(m.idle(), 30000));
        ASSERT_FALSE(m.messages().sentence()) << m.messages().sentence()->toStdString();
        const QString video = work.mountPoint() + "/" + c.shoot.path + "/Video/";
        EXPECT_EQ(QFileInfo(video + "FX3 B").isDir(), c.made);
        EXPECT_TRUE(QFileInfo(video + "Drone").isDir());
    }
}

TEST_F(AddToSheets, ACameraRowsCountIconAndReasonLine) {
    struct Case {
        bool photo;
        QString model, reason;
        bool isNew;
        std::optional<QString> question;
        QStringList alternatives;
        int files;
        QString symbol, count, below;
    };
    // The line below a camera is its reason with a capital first letter and a full stop, then
    // "Creates Cam when you click below." if the folder is new; an empty reason leaves just the
    // stop. The question takes its place only with two alternatives, one for each button: with one
    // or three, the same camera shows its reason instead. The counts of 0, 1, 2 and 24 check the
    // singular and plural.
    const Case cases[] = {
        {false, "Drone", "first camera in this project", true, {}, {}, 1, "airplane", "1 clip",
         "First camera in this project. Creates Cam when you click below."},
        {false, "FX3", "same camera — the serial number matches", false, {}, {}, 24, "video", "24 clips",
         "Same camera — the serial number matches."},
        {true, "R5", "", false, {}, {}, 0, "photo", "0 photos", "."},
        {true, "R5", "", true, {}, {}, 1, "photo", "1 photo", ". Creates Cam when you click below."},
        {false, "FX3", "can't tell yet", true, "Same?", {"A"}, 2, "video", "2 clips",
         "Can't tell yet. Creates Cam when you click below."},
        {false, "FX3", "can't tell yet", true, "Same?", {"A", "B", "C"}, 2, "video", "2 clips",
         "Can't tell yet. Creates Cam when you click below."},
        {false, "FX3", "can't tell yet", true, "Same?", {"A", "Cam"}, 2, "video", "2 clips", "Same?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.model + " " + c.below).toStdString());
        AddToShoot::Assignment a;
        a.body = {c.model, "1"};
        a.folder = "Cam";
        a.isNew = c.isNew;
        a.reason = c.reason;
        a.question = c.question;
        a.alternatives = c.alternatives;
        a.key = "k";
        for (int i = 0; i < c.files; ++i) a.files << QString("F%1").arg(i);
        AddToShoot::Plan plan;
        std::vector<std::pair<QString, QString>> chosen;
        // The row is given a function to call with its key and the chosen folder, and has no sheet
        // or model behind it. The test collects the calls to see what each button sends.
        CameraRow row(a, c.photo, plan, std::nullopt, {}, [&](const QString& k, const QString& f) { chosen.emplace_back(k, f); });
        row.show();
        EXPECT_EQ(row.findChild<QLabel*>("cameraIcon")->property("symbol").toString(), c.symbol);
        EXPECT_EQ(row.findChild<QLabel*>("fileCount")->text(), c.count);
        auto* reason = row.findChild<QLabel*>("reason");
        auto* question = row.findChild<QLabel*>("question");
        ASSERT_TRUE(reason || question);
        EXPECT_EQ((reason ? reason : question)->text(), c.below);
        if (!question) continue;
        QTest::mouseClick(row.findChild<QAbstractButton*>("sameCamera"), Qt::LeftButton);
        QTest::mouseClick(row.findChild<QAbstractButton*>("differentCamera"), Qt::LeftButton);
        // The first alternative belongs to "same camera" and the second to "different camera", so
        // the order of the alternatives carries meaning: swapping them would swap the answers.
        EXPECT_EQ(chosen, (std::vector<std::pair<QString, QString>>{{"k", "A"}, {"k", "Cam"}}));
    }
}

// The desktop turning dark and back while the sheet shows: a camera row's
// symbol and its blue "Creates" line, and the sheet's blue day note, take the
// appearance in force, where colours set once when they were made kept the
// light sheet's (a dark grey symbol and a dark blue line on a dark sheet).
TEST_F(AddToSheets, SymbolsAndBlueLinesFollowTheAppearance) {
    start();
    QWidget holder;
    // The palette is set on the holder alone and reaches the row and the sheet as its children, as
    // a change of the desktop's appearance would reach them from above.
    holder.setPalette(Appearance::scheme(false));
    auto* column = new QVBoxLayout(&holder);
    AddToShoot::Assignment a;
    a.body = {"Drone", "1"};
    a.folder = "Cam";
    a.isNew = true;
    a.reason = "first camera in this project";
    a.key = "k";
    const AddToShoot::Plan plan;
    auto* row = new CameraRow(a, false, plan, std::nullopt, {}, [](const QString&, const QString&) {}, &holder);
    column->addWidget(row);
    auto* sheet = new AddToShootSheet(model(), cardId, media(), &holder);
    column->addWidget(sheet);
    holder.show();
    // Light comes twice: the last step catches colours that follow the change to dark but don't
    // come back from it.
    for (const bool dark : {false, true, false}) {
        holder.setPalette(Appearance::scheme(dark));
        SCOPED_TRACE(dark ? "dark" : "light");
        // A symbol must stand out from its background, so its ink is light (above 127 of 255)
        // exactly when the sheet is dark.
        EXPECT_EQ(Appearance::symbolInk(row->findChild<QLabel*>("cameraIcon")->pixmap()).lightness() > 127, dark) << "the camera's symbol";
        for (const QLabel* blue : {row->findChild<QLabel*>("reason"), sheet->findChild<QLabel*>("dayNote")}) {
            ASSERT_NE(blue, nullptr);
            // The expected blue is worked out from the scheme in force and not from the label's
            // own palette, which could be out of date in the same way as the colour under test.
            EXPECT_EQ(blue->palette().color(QPalette::WindowText), Look::systemBlue(Appearance::scheme(dark))) << blue->objectName().toStdString();
        }
    }
}

// The longest names a user gives, for a camera, its folder and the day's
// projects: every one stays within the sheet's width, read whole or cut with
// "…" and given whole as its tip.
TEST_F(AddToSheets, LongNamesAreCutWithinTheSheet) {
    start();
    AppModel& m = model();
    const QString client = "Northern Lights Wedding And Events Photography Collective";
    const QString name = "2024-05-03 Harbour Festival Evening Reception And Fireworks Over The Bay";
    // A second project is offered besides the long one, because the picker is hidden when there is
    // only one.
    m.openCard(cardId).setSameDayShoots({{client, name, "Clients/" + client + "/" + name}, party});
    AddToShootSheet sheet(m, cardId, media());
    sheet.show();

    AddToShoot::Assignment a;
    a.body = {"Sony ILME-FX3 Full-Frame Cinema Line Camera Body Of The Second Shooter", "1234567890"};
    a.folder = "A Camera Folder With A Very Long Name Given By The Second Shooter";
    a.isNew = true;
    a.reason = "first camera in this project";
    a.key = "k";
    a.files << "F1";
    QWidget host;
    // The width is fixed so that the row has to cut its long names. In a free host it could simply
    // grow wider and nothing would be cut.
    host.setFixedWidth(sheet.width() - 36);  // the sheet's width within its padding
    auto* column = new QVBoxLayout(&host);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new CameraRow(a, false, AddToShoot::Plan{}, std::nullopt, {}, [](const QString&, const QString&) {}, &host));
    host.show();
    QCoreApplication::processEvents();
    for (QWidget* top : {static_cast<QWidget*>(&sheet), &host}) {
        top->grab();  // drawn, as on the screen
        EXPECT_EQ(runOff(*top), QStringList());
        EXPECT_EQ(LayoutCheck::problems(*top), QStringList());
    }
    const struct {
        QComboBox* picker;
        QString whole;
    } pickers[] = {{sheet.findChild<QComboBox*>("projectPicker"), client + " \u203A " + name},
                   {host.findChild<QComboBox*>("cameraFolder"), a.folder + " (new folder)"}};
    for (const auto& p : pickers) {
        SCOPED_TRACE(p.whole.toStdString());
        // The picker's text stays whole even when it is drawn cut, so code that reads it back
        // still gets the full name.
        EXPECT_EQ(p.picker->currentText(), p.whole);
        // Makes sure that the case is a real one: if the name fitted in the picker, the check of
        // its tip would say nothing about cut names.
        EXPECT_LT(p.picker->width(), p.picker->fontMetrics().horizontalAdvance(p.whole)) << "the choice is longer than its menu";
        EXPECT_EQ(p.picker->toolTip(), Look::plainTip(p.whole)) << "the cut choice is read whole from its tip";
    }
    for (QLabel* l : host.findChildren<QLabel*>()) {
        if (l->text() != a.body.label()) continue;
        EXPECT_EQ(l->toolTip(), Look::plainTip(a.body.label())) << "the cut body is read whole from its tip";
    }
}

// A setup without a photo folder puts the photos straight into the project:
// the line naming a long project keeps within the sheet, cut with "…" and
// read whole from its tip.
TEST_F(AddToSheets, PhotosStraightIntoALongNamedProjectKeepWithinTheSheet) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    const QString name = "2024-05-03 Harbour Festival Evening Reception And Fireworks Over The Bay";
    const AddToShoot::Shoot harbour{"Acme", name, "Clients/Acme/" + name};
    // The project's folder is made by hand, as this test sets up the drive itself instead of
    // calling ready: the drive needs a folder setup of its own before the model starts.
    QDir().mkpath(work.mountPoint() + "/" + harbour.path);
    QString uuid;
    {
        // The catalog is open only within this block, so it is closed again, with the drive and
        // its setup saved, before the model starts on the same file.
        Catalog c(space.catalogPath());
        uuid = catalogueVolume(c, work.mountPoint(), DriveRole::working).uuid;
        FolderTemplate noPhotos = FolderTemplate::presets().front().template_;
        // The preset was copied first, so taking out the folder for photos changes this drive's
        // setup and leaves the preset as it was for other tests.
        std::erase_if(noPhotos.inside, [](const FolderTemplate::Folder& f) { return f.role == FolderTemplate::Folder::Role::photos; });
        noPhotos.save(uuid, c);
    }
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle(), 30000));
    m.shootForms().showAddTo(cardId, harbour);
    // The card needs a photo for the line to appear at all; its one camera keeps a normal row on
    // the sheet beside it.
    auto* sheet = new AddToShootSheet(m, cardId, CardMedia("2024-05-03", {"DCIM/100/P1.JPG"}, {camera("Sony FX3", "1111", 3)}, {}));
    SheetDialog dialog(sheet, "Add", nullptr);
    dialog.show();
    ASSERT_TRUE(planned(*sheet));
    auto* line = sheet->findChild<QLabel*>("photoLine");
    ASSERT_TRUE(line) << "the photos go straight into the project";
    EXPECT_EQ(line->text(), "Photos \u2192 straight into " + name);
    QCoreApplication::processEvents();
    dialog.grab();  // drawn, as on the screen
    EXPECT_EQ(runOff(*sheet), QStringList());
    EXPECT_EQ(LayoutCheck::problems(*sheet), QStringList());
    // The width must be the sheet's usual one: a label that asks for room for its whole text would
    // pass the checks above by making the sheet wider.
    EXPECT_EQ(sheet->width(), 520);
    EXPECT_EQ(line->toolTip(), Look::plainTip(line->text())) << "the cut line is read whole from its tip";
}

TEST_F(AddToSheets, FolderOptionsKeepTheDefaultsNewFolderAndListEachNameOnce) {
    struct Case {
        const char* what;
        bool photo;
        std::optional<std::pair<QString, bool>> byDefault;  // the default plan's folder for the key, and whether new
        QString defaultKey;
        QStringList alternatives;
        QString folder;
        QStringList options;
    };
    // The options are the project's folders, then a new folder from the default plan, the
    // alternatives and the folder in use, each listed once. In the first case the FX3 was moved to
    // A Cam, yet its new folder FX3 stays on offer, so the user can go back. In the fourth, A Cam
    // is already there and FX3 B comes both as an alternative and as the folder in use, but each
    // appears once.
    const Case cases[] = {
        {"the default's new folder stays after another pick", false, std::pair<QString, bool>{"FX3", true}, "k", {},
         "A Cam", {"A Cam", "B Cam", "FX3"}},
        {"a default that is not new adds nothing", false, std::pair<QString, bool>{"A Cam", false}, "k", {}, "B Cam",
         {"A Cam", "B Cam"}},
        {"another camera's default is not offered", false, std::pair<QString, bool>{"FX3", true}, "other", {}, "A Cam",
         {"A Cam", "B Cam"}},
        {"alternatives then the folder, each once", false, {}, "k", {"A Cam", "FX3 B"}, "FX3 B",
         {"A Cam", "B Cam", "FX3 B"}},
        {"the photo form lists the photo folders", true, std::pair<QString, bool>{"R6", true}, "k", {}, "R6", {"R5", "R6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AddToShoot::Plan plan;
        plan.existingCameras = {"A Cam", "B Cam"};
        plan.existingPhotoCameras = {"R5"};
        AddToShoot::Assignment a;
        a.key = "k";
        a.folder = c.folder;
        a.alternatives = c.alternatives;
        std::optional<AddToShoot::Plan> byDefault;
        if (c.byDefault) {
            AddToShoot::Assignment d;
            d.key = c.defaultKey;
            d.folder = c.byDefault->first;
            d.isNew = c.byDefault->second;
            // The default plan starts as a copy of the plan on show, so both agree on the folders
            // that exist and differ only in the camera added next.
            byDefault = plan;
            (c.photo ? byDefault->photoCameras : byDefault->cameras).push_back(d);
        }
        EXPECT_EQ(AddToShootLines::folderOptions(a, c.photo, plan, byDefault), c.options);
        // The picker shows them, the ones not in the project marked new.
        CameraRow row(a, c.photo, plan, byDefault, {}, [](const QString&, const QString&) {});
        auto* pick = row.findChild<QComboBox*>("cameraFolder");
        const QStringList& existing = c.photo ? plan.existingPhotoCameras : plan.existingCameras;
        ASSERT_EQ(pick->count(), c.options.size());
        for (int i = 0; i < pick->count(); ++i)
            EXPECT_EQ(pick->itemText(i), c.options[i] + (existing.contains(c.options[i]) ? "" : " (new folder)"));
        EXPECT_EQ(pick->currentData().toString(), c.folder);
    }
}

TEST_F(AddToSheets, TheDayNoteAndThePhotoLineOverSmallPlans) {
    // The day is put into words by the same function the interface uses, so the expected note
    // doesn't depend on how a date is written.
    const QString day = Texts::shortDayText("2024-05-03");
    const CardMedia clips("2024-05-03", {}, {camera("FX3", "1", 1)}, {});
    const CardMedia mixed("2024-05-03", {"P.JPG"}, {camera("FX3", "1", 1)}, {});
    const CardMedia sound("2024-05-03", {}, {}, {"A.WAV"});
    const CardMedia photos("2024-05-03", {"P.JPG"}, {}, {});
    struct DayCase {
        std::optional<QString> dayFolder, filingDay;
        std::optional<CardMedia> media;
        std::optional<QString> note;
    };
    const QString from = "This card is from " + day + ", the project's ";
    // The note needs a filing day and a folder named "Day" with a plain number: "Day 07", "Cards"
    // and a missing folder or day give none. What goes there is named by what the card holds:
    // photos alone are "photos", clips or sound alone are "clips", and a mixture or media not yet
    // known are "files".
    const DayCase days[] = {
        {"Day 2", "2024-05-03", std::nullopt, from + "second day: its files go in Day 2."},
        {"Day 2", "2024-05-03", clips, from + "second day: its clips go in Day 2."},
        {"Day 3", "2024-05-03", mixed, from + "third day: its files go in Day 3."},
        {"Day 1", "2024-05-03", sound, from + "first day: its clips go in Day 1."},
        {"Day 10", "2024-05-03", photos, from + "tenth day: its photos go in Day 10."},
        {"Day 07", "2024-05-03", clips, std::nullopt},
        {"Cards", "2024-05-03", clips, std::nullopt},
        {std::nullopt, "2024-05-03", clips, std::nullopt},
        {"Day 2", std::nullopt, clips, std::nullopt},
    };
    for (const DayCase& c : days) {
        SCOPED_TRACE(c.dayFolder.value_or("no day folder").toStdString());
        AddToShoot::Plan plan;
        plan.dayFolder = c.dayFolder;
        plan.filingDay = c.filingDay;
        EXPECT_EQ(AddToShootLines::dayNote(plan, c.media), c.note);
    }

    struct PhotoCase {
        QString folder;
        std::optional<QString> dayFolder;
        bool made;
        QString line, note;
    };
    // The line gives the photos' folder as seen from the project, or "straight into" when it is
    // the project itself. For the note the day folder counts first: the last case makes a new
    // folder, yet says "in its own Day 2 folder" and not that a photo folder is added. Only
    // without a day folder does it matter whether the folder is new.
    const PhotoCase lines[] = {
        {party.path, std::nullopt, false, "Photos \u2192 straight into 2024-05-03 Party", "no photo folder in the setup"},
        {party.path, "Day 2", false, "Photos \u2192 straight into 2024-05-03 Party", "in its own Day 2 folder"},
        {party.path + "/Photos", std::nullopt, true, "Photos \u2192 Photos", "adds the Photo folder"},
        {party.path + "/Photos/Day 2", std::nullopt, false, "Photos \u2192 Photos \u203A Day 2",
         "beside the photos already there"},
        {party.path + "/Day 2/Photos", "Day 2", true, "Photos \u2192 Day 2 \u203A Photos", "in its own Day 2 folder"},
    };
    for (const PhotoCase& c : lines) {
        SCOPED_TRACE(c.folder.toStdString());
        AddToShoot::Plan plan;
        plan.shoot = party;
        plan.dayFolder = c.dayFolder;
        EXPECT_EQ(AddToShootLines::photoLine(plan, c.folder), c.line);
        EXPECT_EQ(AddToShootLines::photoNote(plan, c.folder, c.made), c.note);
    }
}


// The sheet's read of the card's media is stopped by a read of the card (as
// the quiet one after every copy stops it): the sheet asks again once the card
// is checked anew, plans with what it holds and offers Add.
TEST_F(AddToSheets, AMediaReadStoppedByAReadOfTheCardIsAskedForAgain) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, roomy);
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    const CardBeside s = catalogueCardBeside(card, work, 300000);
    ASSERT_TRUE(QDir().mkpath(work.mountPoint() + u'/' + party.path));
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle(), 30000));
    m.shootForms().setPreferredShoot(party);
    CardSession* session = m.card(s.card);
    // The card must have been checked once already, so that the recheck below is a new check and
    // not the first one.
    ASSERT_TRUE(session && session->check1());
    // The hold has to be in place before the sheet is made: a sheet that is given no media starts
    // to read the card itself, and could be past the first file by the time a later hold was set.
    HeldMediaRead held(m, s.card);

    AddToShootSheet sheet(m, s.card, std::nullopt);
    sheet.show();
    ASSERT_TRUE(held.reached()) << "the sheet's read never reached the card's first file";
    // The order matters. The card's read is asked for while the sheet's read is still held, which
    // stops the latter; only then is the hold released. Released first, the sheet's read could
    // finish normally and there would be nothing to ask for again.
    session->readAskedFor();
    session->recheck();
    held.release();
    ASSERT_TRUE(planned(sheet)) << "the sheet plans once the card is checked again";
    // The stopped read was held at its first file, so a count above one shows that reading went on
    // afterwards.
    EXPECT_GT(held.files(), 1) << "it was read again";
    EXPECT_FALSE(sheet.currentPlan()->cameras.empty()) << "with the card's cameras";
    // The button has a wait of its own, as it may be enabled a little after the plan has landed.
    EXPECT_TRUE(runUntil([&] { return sheet.findChild<KitButton*>("mainButton")->isEnabled(); }, 30000));
}

}  // namespace
