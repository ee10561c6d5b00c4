// What the shoot sheets and the intro's pages show from the catalog and the
// volumes, read by the model off the GUI thread and published: each view is
// opened in a real offscreen window without reading the catalog on the GUI
// thread, shows its "not known yet" state, and shows the value once it lands.
#include "ShootFixture.h"

#include "VeskarCore/Catalog/CatalogThreadGuard.h"
#include "VeskarCore/Media/CameraNames.h"
#include "VeskarCore/Shoots/AddToShootMissing.h"
#include "VeskarUI/Intro/AllSetView.h"
#include "VeskarUI/Intro/DriveStep.h"
#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/PickRow.h"
#include "VeskarUI/ShootSheets/AddToShootSheet.h"
#include "VeskarUI/ShootSheets/FolderTree.h"
#include "VeskarUI/ShootSheets/NewShootSheet.h"
#include "VeskarUI/ShootSheets/SheetDialog.h"
#include "VeskarUI/ShootSheets/ShootTexts.h"
#include "VeskarUI/Setup/WizardTexts.h"

#include <QLabel>
#include <QStackedLayout>

namespace {

using namespace ShootFixture;

CardMedia sheetFactsMedia() {
    return CardMedia("2024-05-03", {}, {camera("Sony FX3", "1111", 3)}, {});
}

// Runs `open` with the catalog forbidden on this thread; false when it read it.
template <class F>
bool openedWithoutCatalog(F&& open) {
    const int64_t before = CatalogThreadGuard::forbiddenUses();
    {
        const CatalogThreadGuard::Forbid noCatalog;
        open();
    }
    return CatalogThreadGuard::forbiddenUses() == before;
}

// Every label's text under a widget.
QStringList labelTextsUnder(QWidget* w) {
    QStringList out;
    for (const QLabel* l : w->findChildren<QLabel*>()) out << l->text();
    return out;
}

class SheetFactsShown : public ShootDrives {};

}  // namespace

// The new-project sheet names the card's camera folders with the user's names
// and lays out the preview by the drive's layout only once the model's read of
// both has landed; until then no folder name is guessed and Create waits.
TEST_F(SheetFactsShown, TheNewProjectSheetShowsTheUsersCameraNamesAndTheLayoutOnceRead) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    {
        Catalog c(space.catalogPath());
        CameraNames::setOverrides({{"Sony FX3", "A Cam"}}, c);
    }
    const QString uuid = ready(work, {"Clients/Acme"});
    AppModel& m = model();
    EXPECT_FALSE(m.sheetFacts().cameraNames()) << "nothing read before a sheet asks";
    NewShootSheet* sheet = nullptr;
    ASSERT_TRUE(openedWithoutCatalog([&] { sheet = new NewShootSheet(m, cardId, "Acme", "Party", sheetFactsMedia()); }))
        << "the sheet read the catalog on the GUI thread";
    SheetDialog dialog(sheet, "New project", nullptr);
    dialog.show();
    EXPECT_TRUE(sheet->draft().names.isEmpty()) << "no camera folder is named before the user's names landed";
    EXPECT_FALSE(sheet->shownPlan());
    EXPECT_FALSE(sheet->findChild<KitButton*>("mainButton")->isEnabled());

    ASSERT_TRUE(runUntil([&] { return sheet->shownPlan() != nullptr; }, 20000));
    ASSERT_TRUE(m.sheetFacts().cameraNames());
    EXPECT_EQ(m.sheetFacts().cameraNames()->value("Sony FX3"), "A Cam");
    ASSERT_TRUE(m.sheetFacts().driveLayout(uuid));
    EXPECT_EQ(*m.sheetFacts().driveLayout(uuid), FolderTemplate::presets().front().template_);
    EXPECT_EQ(sheet->draft().names, QStringList{"A Cam"});
    EXPECT_EQ(sheet->findChild<QLabel*>("headerLine")->text(), "Creates the folders on FAKE-WORK \u203A Clients");
    EXPECT_EQ(sheet->shownPlan()->request.cameraFolders, QStringList{"A Cam"});
}

// The add-to sheet plans with the camera folders remembered for the project,
// read off the GUI thread: "Reading the card…" until they land, then the plan
// sends the camera to its remembered folder.
TEST_F(SheetFactsShown, TheAddToSheetPlansWithTheRememberedFoldersOnceRead) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    const AddToShoot::Shoot gala{"Acme", "2024-05-03 Gala", "Clients/Acme/2024-05-03 Gala"};
    const QString uuid = ready(work, {"Clients/Acme/2024-05-03 Gala/Video/B Cam"});
    AddToShoot::remember({{"Sony FX3|1111", "B Cam"}}, model().catalog(), uuid, gala.path);
    AppModel& m = model();
    m.shootForms().showAddTo(cardId, gala);
    AddToShootSheet* sheet = nullptr;
    ASSERT_TRUE(openedWithoutCatalog([&] { sheet = new AddToShootSheet(m, cardId, sheetFactsMedia()); }))
        << "the sheet read the catalog on the GUI thread";
    SheetDialog dialog(sheet, "Add", nullptr);
    dialog.show();
    EXPECT_FALSE(sheet->currentPlan()) << "no plan before what the catalog holds for the project landed";
    EXPECT_EQ(sheet->findChild<QLabel*>("folderMessage")->text(), ShootTexts::readingCard);
    EXPECT_FALSE(sheet->findChild<KitButton*>("mainButton")->isEnabled());

    ASSERT_TRUE(runUntil([&] { return sheet->currentPlan().has_value(); }, 20000));
    ASSERT_TRUE(m.sheetFacts().addToFacts(uuid, gala));
    EXPECT_EQ(m.sheetFacts().addToFacts(uuid, gala)->remembered.at("Sony FX3|1111"), "B Cam");
    ASSERT_EQ(sheet->currentPlan()->cameras.size(), 1u);
    EXPECT_EQ(sheet->currentPlan()->cameras.front().folder, "B Cam");
    EXPECT_TRUE(sheet->findChild<FolderTree*>()->isVisibleTo(sheet));
}

// The intro's drive page waits for a drive until the model's read of the
// volumes lands, then offers the working drive; the all-set page shows the
// drive's layout words once read.
TEST_F(SheetFactsShown, TheIntroPagesShowTheVolumesAndTheLayoutOnceRead) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    const QString uuid = ready(work, {});
    AppModel& m = model();

    std::unique_ptr<DriveStep> drives;
    ASSERT_TRUE(openedWithoutCatalog([&] { drives = std::make_unique<DriveStep>(m); }))
        << "the drive page read the catalog on the GUI thread";
    QObject::connect(&m, &AppModel::changed, drives.get(), [&](AppModel::Field f) { drives->refresh(f); });
    drives->resize(520, 600);
    drives->show();
    EXPECT_TRUE(drives->waitingRow()) << "until the volumes are read the page waits, as with none plugged in";
    EXPECT_TRUE(drives->rows().empty());
    ASSERT_TRUE(runUntil([&] { return !drives->rows().empty(); }, 20000));
    EXPECT_FALSE(drives->waitingRow());
    EXPECT_EQ(drives->rows().front().first, uuid);
    EXPECT_TRUE(labelTextsUnder(drives->rows().front().second).contains("Drive \u00B7 your working drive"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(labelTextsUnder(drives.get()).count("or"), 1) << "the list rebuilt on landing leaves no word of the old one";

    const std::optional<DriveRecord> drive = m.drive(uuid);
    ASSERT_TRUE(drive);
    std::unique_ptr<AllSetView> allSet;
    ASSERT_TRUE(openedWithoutCatalog([&] { allSet = std::make_unique<AllSetView>(m, drive, [] {}); }))
        << "the all-set page read the catalog on the GUI thread";
    allSet->resize(520, 600);
    allSet->show();
    ASSERT_TRUE(runUntil([&] { return !allSet->layoutWords()->text().isEmpty(); }, 20000));
    EXPECT_EQ(allSet->layoutWords()->text(),
              WizardTexts::summaryThisYear(FolderTemplate::presets().front().template_, WizardTexts::yearOf(m.now())));
}
