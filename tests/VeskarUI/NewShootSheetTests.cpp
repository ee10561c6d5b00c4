// The new-project sheet over a real model, catalog and ext4 working drive
// (offscreen, typed at and clicked for real): live, offline and without a
// drive; planning once per burst, dropping older plans, refusing a stale one;
// a kept request restored; the camera clock's warning; creating exactly the
// previewed folders.
#include "Appearance.h"
#include "ShootFixture.h"
#include "HeldStep.h"
#include "Screenshots/LayoutCheck.h"
#include "Support/TickBoxSight.h"

#include "VeskarModel/Drives/DriveList.h"
#include "VeskarModel/Messages.h"
#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/LinkButton.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/ShootSheets/ClientField.h"
#include "VeskarUI/ShootSheets/FolderTree.h"
#include "VeskarUI/ShootSheets/NewShootSheet.h"
#include "VeskarUI/ShootSheets/ProjectField.h"
#include "VeskarUI/ShootSheets/SheetDialog.h"
#include "VeskarUI/ShootSheets/SuggestionMenu.h"
#include "VeskarUI/MainWindow/MainView.h"

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QStackedLayout>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

namespace {

using namespace ShootFixture;

// Two video cameras (one a drone), photos and a sound file, of one day.
CardMedia cardMedia(const QString& day = "2024-05-03") {
    return CardMedia(day, {"DCIM/100/P1.JPG", "DCIM/100/P2.JPG"}, {camera("Sony FX3", "1111", 3), camera("Drone", "2222", 2)},
                     {"AUDIO/A1.WAV"});
}

// Tab, where the keyboard's focus is, until the widget holds it.
bool newShootTabTo(const QWidget* target, int most = 16) {
    for (int i = 0; i < most && QApplication::focusWidget() != target; ++i) {
        QWidget* at = QApplication::focusWidget();
        QTest::keyClick(at ? at : QApplication::activeWindow(), Qt::Key_Tab);
    }
    return QApplication::focusWidget() == target;
}

class NewShootSheets : public ShootDrives {
protected:
    // A working drive with clients Acme, Acme Studio and Bacme, and a project of Acme.
    QString ready(MountedVolume& work) {
        return ShootDrives::ready(work, {"Clients/Acme/2024-05-02 Launch/Video", "Clients/Acme Studio", "Clients/Bacme"});
    }

    static bool planned(NewShootSheet& s) { return runUntil([&] { return s.shownPlan() != nullptr; }, 20000); }
    // A plan for what the form shows now: the one Create may take.
    static bool current(NewShootSheet& s) {
        return runUntil([&] { return s.findChild<KitButton*>("mainButton")->isEnabled(); }, 20000);
    }
    static QStringList problems(NewShootSheet& s) {
        QStringList out;
        for (QWidget* p : s.findChildren<QWidget*>("problem"))
            if (p->isVisibleTo(&s)) out << p->accessibleName();
        return out;
    }
    static QString shownPreview(NewShootSheet& s) {
        auto* stack = s.findChild<FolderTree*>()->parentWidget()->findChild<QStackedLayout*>();
        QWidget* now = stack->currentWidget();
        if (qobject_cast<FolderTree*>(now)) return "tree";
        if (auto* l = qobject_cast<QLabel*>(now)) return l->text();
        return "spinner";
    }
    static QString text(NewShootSheet& s, const char* name) { return s.findChild<QLabel*>(name)->text(); }
    // The working drive catalogued, then unplugged for real: the sheet plans offline.
    bool unplugged(MountedVolume& work) {
        const QString uuid = ready(work);
        return work.volume->unmount() && finished(model().refreshOffThread()) &&
               runUntil([&] { return !mountedAt(model(), uuid); }, 20000);
    }
    const ModelRecords::WaitingShoot* kept() {
        const CardSession* s = model().card(cardId);
        return s && s->waitingShoot() ? &*s->waitingShoot() : nullptr;
    }
};

TEST_F(NewShootSheets, TypedAndPickedNamesCreateExactlyThePreviewedFolders) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    ready(work);
    AppModel& m = model();
    m.openCard(cardId).showNewShoot();
    auto* sheet = new NewShootSheet(m, cardId, {}, {}, cardMedia());
    SheetDialog dialog(sheet, "New project", nullptr);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    ASSERT_TRUE(planned(*sheet));
    EXPECT_EQ(text(*sheet, "headerLine"), "Creates the folders on FAKE-WORK \u203A Clients");
    EXPECT_FALSE(sheet->findChild<KitButton*>("mainButton")->isEnabled()) << "no client yet";

    // The client from the drive's folders, by keys alone, once they are read
    // (they land apart from the plan).
    ASSERT_TRUE(runUntil([&] { return sheet->clientsLoaded(); }, 20000));
    auto* client = sheet->findChild<ClientField*>();
    ASSERT_TRUE(newShootTabTo(client->edit()));
    QTest::keyClicks(client->edit(), "acme");
    ASSERT_TRUE(client->menu()->isVisible());
    EXPECT_EQ(client->menu()->rows().front().text, "Acme");
    QTest::keyClick(client->edit(), Qt::Key_Return);
    EXPECT_EQ(client->text(), "Acme");
    QTest::keyClick(client->edit(), Qt::Key_Tab);
    auto* project = sheet->findChild<ProjectField*>();
    ASSERT_TRUE(project->edit()->hasFocus());
    QTest::keyClicks(project->edit(), "Party");
    QTest::keyClick(project->edit(), Qt::Key_Escape);

    // The drone's folder renamed from its picker.
    const QList<QComboBox*> pickers = sheet->findChildren<QComboBox*>("cameraFolder");
    ASSERT_EQ(pickers.size(), 2);
    EXPECT_EQ(pickers[1]->currentText(), "Drone");
    ASSERT_TRUE(newShootTabTo(pickers[1])) << "the camera folders are reached by Tab";
    QTest::keyClick(pickers[1], Qt::Key_Down);
    EXPECT_EQ(sheet->draft().names.value(1), "Drone A");
    EXPECT_EQ(sheet->findChildren<QLabel*>("clipCount").at(0)->text(), "3 clips");
    EXPECT_EQ(sheet->findChildren<QLabel*>("cameraIcon").at(1)->property("symbol"), "airplane");

    ASSERT_TRUE(current(*sheet));
    const NewShoot::Plan plan = sheet->shownPlan()->plan;
    EXPECT_EQ(sheet->shownPlan()->request.client, "Acme");
    EXPECT_EQ(sheet->shownPlan()->request.cameraFolders, (QStringList{"Sony FX3", "Drone A"}));
    QStringList previewedNew;
    for (const QWidget* row : sheet->findChild<FolderTree*>()->findChildren<QWidget*>("treeLine")) {
        if (row->findChild<QLabel*>("treeStatus") && row->findChild<QLabel*>("treeStatus")->text() == "new")
            previewedNew << row->property("path").toString();
    }
    ASSERT_FALSE(previewedNew.isEmpty());
    EXPECT_TRUE(std::any_of(previewedNew.begin(), previewedNew.end(), [](const QString& p) { return p.endsWith("/Drone A"); }));

    const QStringList before = foldersUnder(work.mountPoint());
    QTest::keyClick(&dialog, Qt::Key_Return);
    ASSERT_TRUE(finished(m.idle(), 30000));  // the folders are made off the GUI thread
    ASSERT_FALSE(m.messages().sentence()) << m.messages().sentence()->toStdString();
    EXPECT_FALSE(m.shootForms().newShootFor()) << "a successful create closes the forms";
    QStringList expected;
    for (const QString& p : previewedNew) expected << (p.startsWith(work.mountPoint()) ? p.mid(work.mountPoint().size()) : "/" + p);
    expected.sort();
    EXPECT_EQ(madeSince(before, work.mountPoint()), expected) << "exactly the folders the preview called new";
}

// Create refused, the project's folder having come onto the drive since the
// preview: the message shows over the form in the main window, and the form
// under it keeps everything typed and chosen in it, there as it was once the
// message is read.
TEST_F(NewShootSheets, ARefusedCreateLeavesTheFormAsTyped) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    ready(work);
    AppModel& m = model();
    m.setSelection(std::nullopt);
    MainView view(m);
    view.show();
    // A checked card with nothing left to place, plugged in: the sheet reads no media from it.
    setCheck(m, cardId, Check1Result{});
    StandInDrives::mounts(m)[cardId] = space.volumeRoot();
    m.openCard(cardId).showNewShoot();
    ASSERT_TRUE(runUntil([&] { return view.presentedName() == "newShoot"; }));
    QPointer<SheetDialog> dialog = qobject_cast<SheetDialog*>(view.presented());
    ASSERT_TRUE(dialog);
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    auto* sheet = qobject_cast<NewShootSheet*>(dialog->content());
    ASSERT_TRUE(sheet);
    auto* client = sheet->findChild<ClientField*>();
    ASSERT_TRUE(runUntil([&] { return sheet->clientsLoaded(); }, 20000));
    ASSERT_TRUE(newShootTabTo(client->edit()));
    QTest::keyClicks(client->edit(), "Bacme");
    QTest::keyClick(client->edit(), Qt::Key_Escape);
    QTest::keyClick(client->edit(), Qt::Key_Tab);
    auto* project = sheet->findChild<ProjectField*>();
    ASSERT_TRUE(project->edit()->hasFocus());
    QTest::keyClicks(project->edit(), "Party");
    sheet->findChild<QCheckBox*>("multiDay")->click();
    ASSERT_TRUE(current(*sheet));
    const QString folder = sheet->shownPlan()->plan.shootFolder;

    // The project's folder appears, then Create is pressed before the form looks again.
    ASSERT_TRUE(QDir().mkpath(work.mountPoint() + "/" + folder));
    QTest::mouseClick(sheet->findChild<KitButton*>("mainButton"), Qt::LeftButton);
    ASSERT_TRUE(runUntil([&] { return view.messageOver() != nullptr; }, 30000)) << "the failure is told over the form";
    ASSERT_TRUE(dialog);
    EXPECT_EQ(view.presented(), dialog.data());
    auto* box = qobject_cast<QMessageBox*>(view.messageOver());
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->text().contains("already exists")) << box->text().toStdString();
    EXPECT_EQ(client->text(), "Bacme");
    EXPECT_EQ(project->text(), "Party");
    EXPECT_TRUE(sheet->draft().multiDay);

    QTest::mouseClick(box->findChild<QPushButton*>("ok"), Qt::LeftButton);
    ASSERT_TRUE(runUntil([&] { return !view.messageOver(); }));
    ASSERT_TRUE(drained());
    EXPECT_FALSE(m.messages().sentence());
    ASSERT_TRUE(dialog) << "the form is still open";
    EXPECT_EQ(view.presented(), dialog.data());
    EXPECT_EQ(sheet->draft().client, "Bacme");
    EXPECT_EQ(sheet->draft().shootName, "Party");
    EXPECT_TRUE(sheet->draft().multiDay);
    EXPECT_EQ(m.shootForms().newShootFor(), cardId);
}

// Create refused because the drive changed since the preview (another program
// made the new client's folder): the sheet plans again from the drive as it is
// now, so the preview it asks the user to check shows it, and the next Create
// makes the project in that folder.
TEST_F(NewShootSheets, ACreateRefusedForAChangedDrivePlansAgainAndTheNextCreateGoesThrough) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    ready(work);
    AppModel& m = model();
    m.openCard(cardId).showNewShoot();
    auto* sheet = new NewShootSheet(m, cardId, "Newco", "Party", cardMedia());
    SheetDialog dialog(sheet, "New project", nullptr);
    dialog.show();
    ASSERT_TRUE(runUntil([&] { return sheet->clientsLoaded(); }, 20000));
    ASSERT_TRUE(current(*sheet));
    const auto clientShownThere = [&]() -> std::optional<bool> {
        if (!sheet->shownPlan()) return std::nullopt;
        for (const NewShoot::Plan::Folder& f : sheet->shownPlan()->plan.folders)
            if (f.path == "Clients/Newco") return f.exists;
        return std::nullopt;
    };
    ASSERT_EQ(clientShownThere(), false);

    ASSERT_TRUE(QDir().mkpath(work.mountPoint() + "/Clients/Newco"));
    QTest::mouseClick(sheet->findChild<KitButton*>("mainButton"), Qt::LeftButton);
    ASSERT_TRUE(finished(m.idle(), 30000));
    ASSERT_TRUE(m.messages().sentence());
    EXPECT_TRUE(m.messages().sentence()->contains("plan changed")) << m.messages().sentence()->toStdString();
    EXPECT_EQ(m.shootForms().newShootFor(), cardId) << "the form stays open";
    ASSERT_TRUE(runUntil([&] { return clientShownThere() == true; }, 20000))
        << "the preview shows the client's folder that is there now";
    ASSERT_TRUE(current(*sheet));
    for (const QWidget* row : sheet->findChild<FolderTree*>()->findChildren<QWidget*>("treeLine")) {
        if (row->property("path") == "Clients/Newco") {
            EXPECT_EQ(row->findChild<QLabel*>("treeStatus")->text(), "already there");
        }
    }

    m.messages().dismiss();
    const QStringList before = foldersUnder(work.mountPoint());
    QTest::mouseClick(sheet->findChild<KitButton*>("mainButton"), Qt::LeftButton);
    ASSERT_TRUE(finished(m.idle(), 30000));
    ASSERT_FALSE(m.messages().sentence()) << m.messages().sentence()->toStdString();
    EXPECT_FALSE(m.shootForms().newShootFor());
    const QStringList made = madeSince(before, work.mountPoint());
    ASSERT_FALSE(made.isEmpty());
    for (const QString& f : made) EXPECT_TRUE(f.startsWith("/Clients/Newco/2024-05-03 Party")) << f.toStdString();
}

TEST_F(NewShootSheets, ABurstOfTypingPlansOnceAndAStalePlanIsNeverCreated) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    ready(work);
    AppModel& m = model();
    m.openCard(cardId).showNewShoot();
    auto* sheet = new NewShootSheet(m, cardId, "Acme", {}, cardMedia());
    SheetDialog dialog(sheet, "New project", nullptr);
    dialog.show();
    ASSERT_TRUE(runUntil([&] { return sheet->clientsLoaded(); }, 20000));
    ASSERT_TRUE(current(*sheet));
    const int asked = sheet->plansAsked();

    auto* project = sheet->findChild<ProjectField*>();
    QTest::keyClicks(project->edit(), "Wedding");
    EXPECT_FALSE(sheet->findChild<KitButton*>("mainButton")->isEnabled())
        << "the plan shown is for the name before the typing";
    const QStringList before = foldersUnder(work.mountPoint());
    QTest::keyClick(&dialog, Qt::Key_Return);
    sheet->create();
    ASSERT_TRUE(finished(m.idle(), 30000));
    EXPECT_EQ(foldersUnder(work.mountPoint()), before) << "nothing is made from a stale plan";

    ASSERT_TRUE(current(*sheet));
    EXPECT_EQ(sheet->plansAsked(), asked + 1) << "the burst of typing planned once";
    EXPECT_TRUE(sheet->shownPlan()->plan.shootFolder.endsWith("2024-05-03 Wedding"));
}

// Create pressed again while the project is being made (the drive slow to
// answer): once as it was, and once more after the name was changed while
// waiting. One project is made, the one pressed for first; no second project
// from the name typed meanwhile.
TEST_F(NewShootSheets, CreatePressedAgainWhileTheProjectIsMadeMakesNoSecondProject) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    ready(work);
    AppModel& m = model();
    m.openCard(cardId).showNewShoot();
    auto* sheet = new NewShootSheet(m, cardId, "Acme", "Party", cardMedia());
    SheetDialog dialog(sheet, "New project", nullptr);
    dialog.show();
    ASSERT_TRUE(runUntil([&] { return sheet->clientsLoaded(); }, 20000));
    ASSERT_TRUE(current(*sheet));
    std::function<void(const QString&)> seam;
    const std::shared_ptr<HeldStep> making = HeldStep::atFirst(seam);
    m.shootForms().setMakeHold(seam);
    const QStringList before = foldersUnder(work.mountPoint());

    auto* create = sheet->findChild<KitButton*>("mainButton");
    QTest::mouseClick(create, Qt::LeftButton);
    ASSERT_TRUE(making->reached.tryAcquire(1, 30000)) << "the project was never being made";
    QTest::mouseClick(create, Qt::LeftButton);
    auto* project = sheet->findChild<ProjectField*>();
    project->edit()->selectAll();
    QTest::keyClicks(project->edit(), "Gala");
    ASSERT_TRUE(runUntil([&] { return sheet->shownPlan() && sheet->shownPlan()->request.shootName == "Gala"; }, 20000));
    QTest::mouseClick(create, Qt::LeftButton);
    sheet->create();
    making->goOn.release();
    ASSERT_TRUE(finished(m.idle(), 30000));

    const QStringList made = madeSince(before, work.mountPoint());
    ASSERT_FALSE(made.isEmpty());
    for (const QString& f : made) EXPECT_TRUE(f.startsWith("/Clients/Acme/2024-05-03 Party")) << f.toStdString();
    EXPECT_FALSE(m.shootForms().newShootFor()) << "the made project closed the forms";
}

TEST_F(NewShootSheets, AnOlderPlanLandingLateNeverShows) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    ready(work);
    auto* sheet = new NewShootSheet(model(), cardId, "Acme", "Launch", cardMedia());
    SheetDialog dialog(sheet, "New project", nullptr);
    dialog.show();
    // Before the first plan lands, the client changes: both plans are under way.
    auto* client = sheet->findChild<ClientField*>();
    client->edit()->selectAll();
    QTest::keyClicks(client->edit(), "Bacme");
    ASSERT_TRUE(planned(*sheet));
    EXPECT_EQ(sheet->shownPlan()->request.client, "Bacme") << "the first plan to show is the latest";
    ASSERT_TRUE(current(*sheet));
    EXPECT_EQ(sheet->shownPlan()->request.client, "Bacme");
}

TEST_F(NewShootSheets, OfflineKeepsTheRequestAndPluggingInReplansWithoutThePlaceholder) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    const QString uuid = ready(work);
    AppModel& m = model();
    const QString mount = *mountedAt(m, uuid);
    // Unplugged for real, so no later look at the mounts can bring it back.
    ASSERT_TRUE(work.volume->unmount());
    ASSERT_TRUE(finished(m.refreshOffThread()));
    ASSERT_TRUE(runUntil([&] { return !mountedAt(m, uuid); }, 20000));

    auto* sheet = new NewShootSheet(m, cardId, {}, {}, cardMedia());
    SheetDialog dialog(sheet, "New project", nullptr);
    dialog.show();
    ASSERT_TRUE(planned(*sheet));
    EXPECT_EQ(sheet->situation(), NewShootSheet::Situation::offline);
    EXPECT_EQ(text(*sheet, "headerLine"), "Fill it in now. Nothing is made until FAKE-WORK is plugged in.");
    auto* keep = sheet->findChild<KitButton*>("keepButton");
    EXPECT_TRUE(keep->isVisible());
    EXPECT_EQ(keep->text(), "Plug in FAKE-WORK to create and copy");
    EXPECT_FALSE(keep->isEnabled()) << "no client yet";
    EXPECT_FALSE(sheet->findChild<KitButton*>("mainButton")->isVisible());
    EXPECT_EQ(problems(*sheet), QStringList()) << "the placeholder mount's problems are not the user's";

    auto* client = sheet->findChild<ClientField*>();
    QTest::keyClicks(client->edit(), "acme");
    ASSERT_TRUE(runUntil([&] { return client->hintLabel()->text() == "Uses the existing acme folder"; }, 20000))
        << client->hintLabel()->text().toStdString();
    EXPECT_TRUE(sheet->findChild<ProjectField*>()->menu()->rows().empty()) << "no project list offline";
    QTest::keyClick(client->edit(), Qt::Key_Escape);
    QTest::keyClicks(sheet->findChild<ProjectField*>()->edit(), "Party");

    // Plugged in while the sheet is open: the placeholder's plan is no plan; a live one follows.
    // What the sheet shows is taken the moment the model reports the drive back.
    struct Seen {
        bool taken = false;
        NewShootSheet::Situation situation = NewShootSheet::Situation::noDrive;
        QString preview;
        QStringList problems;
        bool createEnabled = true;
    } back;
    QObject::connect(&m, &AppModel::changed, sheet, [&](AppModel::Field f) {
        if (f != AppModel::Field::mounts || back.taken || !mountedAt(m, uuid)) return;
        back = {true, sheet->situation(), shownPreview(*sheet), problems(*sheet),
                sheet->findChild<KitButton*>("mainButton")->isEnabled()};
    });
    ASSERT_TRUE(work.volume->remount());
    ASSERT_TRUE(finished(m.refreshOffThread()));
    ASSERT_TRUE(runUntil([&] { return back.taken; }, 20000));
    EXPECT_EQ(back.situation, NewShootSheet::Situation::live);
    EXPECT_EQ(back.preview, "spinner");
    EXPECT_EQ(back.problems, QStringList());
    EXPECT_FALSE(back.createEnabled);
    ASSERT_TRUE(current(*sheet));
    EXPECT_EQ(sheet->shownPlan()->plan.mountPoint, mount);
    EXPECT_EQ(text(*sheet, "headerLine"), "Creates the folders on FAKE-WORK \u203A Clients");

    // Unplugged again: the request is kept, with the client as the drive spells it.
    ASSERT_TRUE(work.volume->unmount());
    ASSERT_TRUE(finished(m.refreshOffThread()));
    ASSERT_TRUE(runUntil([&] { return keep->isEnabled(); }, 20000));
    QTest::mouseClick(keep, Qt::LeftButton);
    ASSERT_TRUE(m.cards().values(&CardSession::waitingShoot).contains(cardId));
    EXPECT_EQ(m.cards().values(&CardSession::waitingShoot).at(cardId).client, "Acme");
    EXPECT_EQ(m.cards().values(&CardSession::waitingShoot).at(cardId).shootName, "Party");
    EXPECT_EQ(m.cards().values(&CardSession::waitingShoot).at(cardId).day, "2024-05-03");

    // The next sheet for the card brings the kept request back.
    NewShootSheet again(m, cardId, {}, {}, cardMedia());
    EXPECT_EQ(again.draft().client, "Acme");
    EXPECT_EQ(again.draft().shootName, "Party");
    EXPECT_EQ(again.findChild<ClientField*>()->text(), "Acme");
}

// Offline, Return presses "Plug in … to create and copy" as it presses
// Create while the drive is plugged in: the request is kept by keys alone.
TEST_F(NewShootSheets, OfflineReturnKeepsTheRequest) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    ASSERT_TRUE(unplugged(work));
    auto* sheet = new NewShootSheet(model(), cardId, {}, {}, cardMedia());
    SheetDialog dialog(sheet, "New project", nullptr);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    ASSERT_TRUE(planned(*sheet));
    auto* client = sheet->findChild<ClientField*>();
    ASSERT_TRUE(newShootTabTo(client->edit()));
    QTest::keyClicks(client->edit(), "Bacme");
    QTest::keyClick(client->edit(), Qt::Key_Escape);
    QTest::keyClick(client->edit(), Qt::Key_Tab);
    QTest::keyClicks(sheet->findChild<ProjectField*>()->edit(), "Party");
    auto* keep = sheet->findChild<KitButton*>("keepButton");
    ASSERT_TRUE(runUntil([&] { return keep->isEnabled(); }, 20000));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(kept()) << "Return kept the request";
    EXPECT_EQ(kept()->client, "Bacme");
    EXPECT_EQ(kept()->shootName, "Party");
}

// Offline, the request is kept only with names checked as they are typed: a
// name changed since the last check holds the button back until the check of
// that name has landed, and a name that can't be a folder is never kept.
TEST_F(NewShootSheets, OfflineKeepWaitsForTheCheckOfTheNamesTyped) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    ASSERT_TRUE(unplugged(work));
    auto* sheet = new NewShootSheet(model(), cardId, "Acme", "Party", cardMedia());
    SheetDialog dialog(sheet, "New project", nullptr);
    dialog.show();
    auto* keep = sheet->findChild<KitButton*>("keepButton");
    ASSERT_TRUE(runUntil([&] { return keep->isEnabled(); }, 20000));
    QTest::keyClicks(sheet->findChild<ProjectField*>()->edit(), "/..");
    EXPECT_FALSE(keep->isEnabled()) << "the name typed is not checked yet";
    QTest::mouseClick(keep, Qt::LeftButton);
    EXPECT_FALSE(kept()) << "nothing kept before the check";
    ASSERT_TRUE(runUntil([&] { return !problems(*sheet).isEmpty(); }, 20000));
    EXPECT_TRUE(problems(*sheet).front().startsWith("Project name")) << problems(*sheet).front().toStdString();
    EXPECT_FALSE(keep->isEnabled());
    QTest::mouseClick(keep, Qt::LeftButton);
    EXPECT_FALSE(kept());
}

TEST_F(NewShootSheets, WithoutAWorkingDriveNothingIsPlanned) {
    start();
    model().openCard(cardId).showNewShoot();
    auto* sheet = new NewShootSheet(model(), cardId, "Acme", "Party", cardMedia());
    SheetDialog dialog(sheet, "New project", nullptr);
    dialog.show();
    // The sheet's facts have landed and nothing it asked for is under way.
    ASSERT_TRUE(runUntil([&] { return model().sheetFacts().cameraNames().has_value(); }));
    ASSERT_TRUE(finished(model().idle()) && drained());
    EXPECT_EQ(sheet->situation(), NewShootSheet::Situation::noDrive);
    EXPECT_EQ(sheet->plansAsked(), 0);
    EXPECT_EQ(shownPreview(*sheet), "Plug in your working drive.");
    EXPECT_EQ(problems(*sheet), QStringList());
    EXPECT_FALSE(sheet->findChild<KitButton*>("mainButton")->isEnabled());
    EXPECT_EQ(text(*sheet, "previewNote"), "Only the folders this card needs.");
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(model().shootForms().newShootFor());
}

// Also: the sheet says which of the card's files the project takes.
TEST_F(NewShootSheets, AWrongCameraClockDatesTheProjectTodayUntilTheCardsDateIsChosen) {
    start();
    AppModel& m = model();
    const QDate ahead = QDate::currentDate().addDays(40);
    const QString day = ahead.toString("yyyy-MM-dd");
    Check1Result r;
    r.cardUUID = cardId;
    Check1Result::File f;
    f.path = "DCIM/FX3/C1.MP4";
    f.camera = "FX3";
    f.day = day;
    f.kind = MediaKind::video;
    f.status = Status::red;
    f.capture = Date::fromQDateTime(QDateTime(ahead, QTime(12, 0)));
    r.files.push_back(f);
    Check1Result::Group g;
    g.camera = "FX3";
    g.day = day;
    g.kind = MediaKind::video;
    g.status = Status::red;
    g.files << f.path;
    g.red = g.total = 1;
    r.groups.push_back(g);
    // A stray file of another day, which this project does not take.
    g.day = "2003-11-10";
    g.files = {"DCIM/FX3/OLD.JPG"};
    g.kind = MediaKind::photo;
    r.groups.insert(r.groups.begin(), g);
    setCheck(m, cardId, r);

    NewShootSheet sheet(m, cardId, {}, {}, cardMedia(day));
    sheet.show();
    // Dated once the camera names the sheet waits for have landed.
    ASSERT_TRUE(runUntil([&] { return sheet.draft().clock.has_value(); }, 20000));
    EXPECT_EQ(NewShootDraft::localDay(sheet.draft().date), QDate::currentDate());
    // The camera rows made again with the names: once laid out, the old ones
    // are gone, not drawn on top of the new.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    int rows = 0;
    for (QWidget* row : sheet.findChildren<QWidget*>("cameraRow")) rows += row->isVisibleTo(&sheet);
    EXPECT_EQ(rows, int(sheet.draft().media->cameras.size()));
    EXPECT_EQ(LayoutCheck::problems(sheet), QStringList());
    EXPECT_EQ(text(sheet, "clockText"), "The FX3's clock says " + QLocale().toString(ahead, "d MMM yyyy") +
                                            ", so the date is today's. Check it's the day you shot.");
    EXPECT_EQ(text(sheet, "dateNote"), "· today");
    EXPECT_FALSE(sheet.findChild<QFrame*>("dateRing")->styleSheet().isEmpty()) << "the date is ringed";
    auto* use = sheet.findChild<LinkButton*>("useCardDate");
    ASSERT_TRUE(use->isVisibleTo(&sheet));
    QTest::mouseClick(use, Qt::LeftButton);
    EXPECT_EQ(NewShootDraft::localDay(sheet.draft().date), ahead);
    EXPECT_FALSE(use->isVisibleTo(&sheet)) << "the link goes once the date is the card's";
    EXPECT_EQ(text(sheet, "dateNote"), "· taken from the card");
    EXPECT_EQ(text(sheet, "takesNote"), "Takes this card's 8 files of " + QLocale().toString(ahead, "d MMM yyyy") +
                                            ". 1 file of " + QLocale().toString(QDate(2003, 11, 10), "d MMM yyyy") +
                                            " stays for another project.");
}

// A card of 1 January: the client's projects of that year and the one begun
// on 31 December that runs on into it are listed under a heading that names
// both years, not only the card's.
TEST_F(NewShootSheets, AProjectRunningOnFromDecemberIsListedUnderItsOwnYear) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    ShootDrives::ready(work, {"Clients/Acme/2024-12-31 Gala/Video", "Clients/Acme/2025-01-01 Brunch/Video",
                              "Clients/Acme/2024-12-20 Party/Video"});
    AppModel& m = model();
    m.openCard(cardId).showNewShoot();
    auto* sheet = new NewShootSheet(m, cardId, {}, {}, cardMedia("2025-01-01"));
    SheetDialog dialog(sheet, "New project", nullptr);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    auto* client = sheet->findChild<ClientField*>();
    ASSERT_TRUE(newShootTabTo(client->edit()));
    QTest::keyClicks(client->edit(), "Acme");
    QTest::keyClick(client->edit(), Qt::Key_Escape);
    QTest::keyClick(client->edit(), Qt::Key_Tab);
    auto* project = sheet->findChild<ProjectField*>();
    ASSERT_TRUE(project->edit()->hasFocus());
    ASSERT_TRUE(runUntil([&] { return project->menu()->rows().size() == 2; }, 20000));
    EXPECT_EQ(project->menu()->rows()[0].text, "2025-01-01 Brunch");
    EXPECT_EQ(project->menu()->rows()[1].text, "2024-12-31 Gala");
    EXPECT_EQ(project->menu()->heading(), "Acme, 2025, 2024");
    EXPECT_EQ(LayoutCheck::problems(*sheet), QStringList());
}

// The desktop turning dark while the sheet shows: the symbols of its camera
// rows take the dark palette's grey, not the light one's they were first
// drawn in (dark on dark).
TEST_F(NewShootSheets, CameraSymbolsTakeTheColoursOfADesktopTurningDark) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    ready(work);
    auto* sheet = new NewShootSheet(model(), cardId, "Acme", "Party", cardMedia());
    SheetDialog dialog(sheet, "New project", nullptr);
    const auto scheme = [](bool dark) {
        QPalette p(dark ? QColor(30, 30, 30) : QColor(236, 236, 236));
        p.setColor(QPalette::WindowText, dark ? QColor(235, 235, 235) : QColor(20, 20, 20));
        return p;
    };
    dialog.setPalette(scheme(false));
    dialog.show();
    ASSERT_TRUE(planned(*sheet));
    // The colour a symbol is drawn in: that of its most opaque pixel.
    const auto inkOf = [](const QLabel* icon) {
        const QImage image = icon->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        QColor most(Qt::transparent);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (const QColor c = image.pixelColor(x, y); c.alpha() > most.alpha()) most = c;
        return most;
    };
    const QList<QLabel*> icons = sheet->findChildren<QLabel*>("cameraIcon");
    ASSERT_EQ(icons.size(), 2);
    ASSERT_LT(inkOf(icons[0]).lightness(), 128) << "drawn light first";
    dialog.setPalette(scheme(true));
    for (const QLabel* icon : icons) {
        SCOPED_TRACE(icon->property("symbol").toString().toStdString());
        EXPECT_GT(inkOf(icon).lightness(), 128) << "a dark symbol on the dark sheet";
    }
}

// The form's "multi-day" box shows, ticked or not, on a light and on a dark
// desktop: an empty box is never lost against the sheet.
TEST_F(NewShootSheets, TheMultiDayBoxShowsLightAndDark) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    ready(work);
    auto* sheet = new NewShootSheet(model(), cardId, "Acme", "Party", cardMedia());
    SheetDialog dialog(sheet, "New project", nullptr);
    dialog.show();
    ASSERT_TRUE(planned(*sheet));
    auto* box = sheet->findChild<QCheckBox*>("multiDay");
    ASSERT_TRUE(box);
    for (const bool ticked : {false, true}) {
        box->setChecked(ticked);
        for (const bool dark : {false, true}) {
            dialog.setPalette(Appearance::scheme(dark));
            EXPECT_GE(tickBoxEdgeContrast(*box), 40) << (ticked ? "ticked" : "unticked") << (dark ? " in dark" : " in light");
        }
    }
}

// The preview counts each of the card's files in the folder the copy files it
// in: sound files alone go to the "Audio" camera folder of the request, the
// sound of a card with a camera to that camera's folder.
TEST(NewShootPreviewCounts, EachFileIsCountedWhereTheCopyFilesIt) {
    QTemporaryDir drive;
    ASSERT_TRUE(drive.isValid());
    const QHash<QString, QString> overrides;
    const QString project = "2025/Client work/Acme/31.05.25 Wedding";
    const struct {
        const char* what;
        CardMedia media;
        QString folder;  // below the project
        int64_t files;
    } cases[] = {
        {"sound files alone", CardMedia("2025-05-31", {}, {}, {"ZOOM/A1.WAV", "ZOOM/A2.WAV"}), "Footage/Audio", 2},
        {"a camera and a sound file", CardMedia("2025-05-31", {}, {camera("Sony FX3", "1111", 3)}, {"ZOOM/A1.WAV"}),
         "Footage/Sony FX3", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NewShootDraft draft;
        draft.client = "Acme";
        draft.shootName = "Wedding";
        draft.date = Date::fromQDateTime(QDateTime(QDate(2025, 5, 31), QTime(12, 0)));
        draft.media = c.media;
        draft.names = c.media.newShootFolders(overrides);  // as the sheet starts them
        const NewShoot::Plan plan =
            NewShoot::plan(drive.path(), draft.request(NewShoot::DateStyle::ddmmyy, false, std::nullopt, overrides),
                           FolderTemplate::classic(NewShoot::DateStyle::ddmmyy));
        QStringList shown;  // "folder: files" of each line that shows files
        for (const FolderTree::Line& l : draft.previewLines(plan, plan.template_, overrides))
            if (l.files) shown << l.path + ": " + QString::number(*l.files);
        EXPECT_EQ(shown, QStringList{project + "/" + c.folder + ": " + QString::number(c.files)});
    }
}

// Offline, a typed client is sent as the remembered client folder spells it,
// whatever the letter case or the Unicode form it was typed in (decomposed, as
// pasted from a Mac's file name).
TEST(NewShootOfflineClient, ATypedClientIsSentAsTheRememberedFolderSpellsIt) {
    const std::vector<NewShoot::ClientEntry> remembered{{"Caf\u00e9 Noir", {"2025"}}};
    const struct {
        const char* what;
        QString typed, sent;
    } cases[] = {
        {"another letter case", "caf\u00e9 noir ", "Caf\u00e9 Noir"},
        {"decomposed", "Cafe\u0301 Noir", "Caf\u00e9 Noir"},
        {"no such client", "Cafe Noir", "Cafe Noir"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NewShootDraft draft;
        draft.client = c.typed;
        draft.shootName = "Gala";
        EXPECT_EQ(draft.request(NewShoot::DateStyle::ddmmyy, true, remembered, {}).client, c.sent);
    }
}

// The heading over the listed projects names the years they are of: by their
// year folder, else by their day.
TEST(NewShootProjectsHeading, NamesTheYearsOfTheProjectsListed) {
    const FolderTemplate classic = FolderTemplate::classic(NewShoot::DateStyle::ddmmyy);
    const FolderTemplate clients = FolderTemplate::presets().front().template_;
    using Entries = std::vector<NewShoot::ProjectEntry>;
    const struct {
        const char* what;
        const FolderTemplate& layout;
        Entries projects;
        QString heading;
    } cases[] = {
        {"none listed", classic, {}, "2025"},
        {"only the one of December", clients, Entries{{"2024-12-31 Gala", "Clients/Acme/2024-12-31 Gala", "2024-12-31"}},
         "Acme, 2024"},
        {"a year folder, no day", classic,
         Entries{{"Gala", "2025/Client work/ACME/Gala", std::nullopt},
                 {"Party", "2024/Client work/Acme/Party", std::nullopt}},
         "ACME, 2025, 2024"},
        {"nothing tells the year", clients, Entries{{"Gala", "Clients/Acme/Gala", std::nullopt}}, "Acme, 2025"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(NewShootDraft::projectsHeading(c.projects, c.layout, 2025), c.heading);
    }
}

// The heading over a long-named client's projects keeps within the menu,
// cut with "…" rather than mid-letter at its edge, and is read whole.
TEST(NewShootProjectsHeading, ALongClientsHeadingIsCutWithinTheMenu) {
    ensureApplication();
    QWidget column;
    column.setFixedWidth(244);  // the project column of the sheet
    auto* layout = new QVBoxLayout(&column);
    auto* field = new ProjectField([](const NewShoot::ProjectEntry&) {}, false, &column);
    layout->addWidget(field);
    const QString heading = "Northern Lights Wedding And Events Photography Collective, 2024";
    field->setProjects({{"2024-05-02 Launch", "Clients/Northern Lights Wedding And Events Photography Collective/2024-05-02 Launch",
                         "2024-05-02"}},
                       heading);
    column.show();
    field->edit()->setFocus();
    QFocusEvent focused(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(field->edit(), &focused);
    SuggestionMenu* menu = field->menu();
    ASSERT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->heading(), heading);
    EXPECT_EQ(menu->accessibleName(), heading) << "read whole";
    const QString shown = menu->shownHeading();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_LE(QFontMetrics(Look::font(10)).horizontalAdvance(shown), menu->headingRect().width()) << shown.toStdString();
}

}  // namespace

namespace {

// The longest names a user types, with and without spaces: the client's, the
// project's, a camera folder's. Every line of the form stays within the
// sheet, read whole or cut with "…" and given whole as its tip, light and dark.
TEST_F(NewShootSheets, LongTypedNamesKeepWithinTheSheet) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    const QString spaced = "Northern Lights Wedding And Events Photography Collective Of The Harbour";
    const QString joined = "Northern_Lights_Wedding_And_Events_Photography_Collective_Of_The_Harbour";
    // The joined one a client already on the drive: its hint names the folder.
    ShootDrives::ready(work, {"Clients/Acme", "Clients/" + joined});
    const QString tooLong = QString("Harbour_Festival_").repeated(12);
    for (const QString& name : {spaced, joined, tooLong}) {
        for (const bool dark : {false, true}) {
            SCOPED_TRACE((name + (dark ? " dark" : " light")).toStdString());
            auto* sheet = new NewShootSheet(model(), cardId, {}, {}, cardMedia());
            SheetDialog dialog(sheet, "New project", nullptr);
            dialog.setPalette(Appearance::scheme(dark));
            dialog.show();
            ASSERT_TRUE(planned(*sheet));
            auto* client = sheet->findChild<ClientField*>();
            client->edit()->setFocus();
            QTest::keyClicks(client->edit(), name);
            auto* project = sheet->findChild<ProjectField*>();
            project->edit()->setFocus();
            QTest::keyClicks(project->edit(), name);
            ASSERT_TRUE(runUntil([&] {
                return sheet->shownPlan() && sheet->shownPlan()->key.shootName == name;
            }, 20000));
            QCoreApplication::processEvents();
            dialog.grab();  // drawn, as on the screen
            EXPECT_EQ(runOff(*sheet), QStringList());
            EXPECT_EQ(cutWords(*sheet), QStringList());
            if (name == joined) {
                EXPECT_EQ(text(*sheet, "clientHint"), "Adds to existing " + joined + " folder");
            }
            EXPECT_EQ(LayoutCheck::problems(*sheet), QStringList());
            EXPECT_LE(sheet->width(), 536);
        }
    }
}

// A camera of a long model name (its folder named after it): its row keeps
// within the sheet, the body and the folder picker cut with "…" and read
// whole from their tips.
TEST_F(NewShootSheets, ALongCameraNameKeepsItsRowWithinTheSheet) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    ready(work);
    const QString model = "ILME-FX3 Full-Frame Cinema Line Camera Body Of The Second Shooter";
    auto* sheet = new NewShootSheet(this->model(), cardId, "Acme", "Party",
                                    CardMedia("2024-05-03", {}, {camera(model, "1234567890", 3)}, {}));
    SheetDialog dialog(sheet, "New project", nullptr);
    dialog.show();
    ASSERT_TRUE(planned(*sheet));
    auto* picker = sheet->findChild<QComboBox*>("cameraFolder");
    ASSERT_TRUE(picker);
    QCoreApplication::processEvents();
    dialog.grab();  // drawn, as on the screen
    EXPECT_EQ(runOff(*sheet), QStringList());
    EXPECT_EQ(LayoutCheck::problems(*sheet), QStringList());
    EXPECT_LE(sheet->width(), 536);
    const QString folder = picker->currentText();
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_LT(picker->width(), picker->fontMetrics().horizontalAdvance(folder)) << "the folder is longer than its menu";
    EXPECT_EQ(picker->toolTip(), Look::plainTip(folder)) << "the cut choice is read whole from its tip";
}

}  // namespace

namespace {

// A project of several days, its client typed in another letter case than
// the folder on the drive: the preview's new folders, the first day's
// included, are exactly those made, all in the client's folder as it is
// spelled there.
TEST_F(NewShootSheets, AMultiDayProjectMakesExactlyThePreviewedDayFolders) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    ready(work);
    AppModel& m = model();
    m.openCard(cardId).showNewShoot();
    auto* sheet = new NewShootSheet(m, cardId, "ACME", "Party", cardMedia(), false, true);
    SheetDialog dialog(sheet, "New project", nullptr);
    dialog.show();
    ASSERT_TRUE(runUntil([&] { return sheet->clientsLoaded(); }, 20000));
    ASSERT_TRUE(current(*sheet));
    QStringList previewed;
    for (const QWidget* row : sheet->findChild<FolderTree*>()->findChildren<QWidget*>("treeLine")) {
        const auto* status = row->findChild<QLabel*>("treeStatus");
        if (status && status->text() == "new") previewed << "/" + row->property("path").toString();
    }
    previewed.sort();
    const QStringList days = previewed.filter("/Day 1");
    EXPECT_EQ(days.size(), 3) << "a first day's folder in each camera folder and the photo folder";

    const QStringList before = foldersUnder(work.mountPoint());
    QTest::mouseClick(sheet->findChild<KitButton*>("mainButton"), Qt::LeftButton);
    ASSERT_TRUE(finished(m.idle(), 30000));
    ASSERT_FALSE(m.messages().sentence()) << m.messages().sentence()->toStdString();
    const QStringList made = madeSince(before, work.mountPoint());
    EXPECT_EQ(made, previewed);
    for (const QString& f : made) EXPECT_TRUE(f.startsWith("/Clients/Acme/2024-05-03 Party")) << f.toStdString();
}

// The working drive made read-only, or pulled out before the model saw it go
// (its mount point left behind as an empty folder), between the preview and
// Create: nothing is made, not even on the disk under the empty mount point,
// and the form stays open as typed.
TEST_F(NewShootSheets, ADriveReadOnlyOrGoneAtCreateMakesNothingAndKeepsTheForm) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    ready(work);
    AppModel& m = model();
    const QString at = work.mountPoint();
    m.openCard(cardId).showNewShoot();
    auto* sheet = new NewShootSheet(m, cardId, "Newco", "Party", cardMedia());
    SheetDialog dialog(sheet, "New project", nullptr);
    dialog.show();
    auto* create = sheet->findChild<KitButton*>("mainButton");

    ASSERT_TRUE(current(*sheet));
    ASSERT_EQ(QProcess::execute("mount", {"-o", "remount,ro", at}), 0);
    const auto writable = qScopeGuard([&] { QProcess::execute("mount", {"-o", "remount,rw", at}); });
    const QStringList before = foldersUnder(at);
    QTest::mouseClick(create, Qt::LeftButton);
    ASSERT_TRUE(finished(m.idle(), 30000));
    ASSERT_TRUE(m.messages().sentence()) << "the refusal is told";
    EXPECT_TRUE(m.messages().sentence()->contains("read-only")) << m.messages().sentence()->toStdString();
    EXPECT_EQ(foldersUnder(at), before);
    EXPECT_EQ(m.shootForms().newShootFor(), cardId) << "the form stays open";
    EXPECT_EQ(sheet->draft().client, "Newco");
    m.messages().dismiss();

    ASSERT_EQ(QProcess::execute("mount", {"-o", "remount,rw", at}), 0);
    ASSERT_TRUE(current(*sheet)) << "planned again once the drive takes folders";
    ASSERT_TRUE(work.volume->unmount());
    ASSERT_TRUE(QDir().mkpath(at));
    QTest::mouseClick(create, Qt::LeftButton);
    ASSERT_TRUE(finished(m.idle(), 30000));
    EXPECT_EQ(foldersUnder(at), QStringList()) << "nothing made on the disk under the empty mount point";
    EXPECT_EQ(m.shootForms().newShootFor(), cardId);
    EXPECT_EQ(sheet->draft().shootName, "Party");
}

// The drive's folder setup saved while the form is open (the set-up window
// is a window of its own): the preview is planned again by the new setup, as
// the header line says it at once, and Create makes the folders it shows then
// rather than being refused for a setup that changed.
TEST_F(NewShootSheets, AFolderSetupSavedWhileOpenPlansThePreviewAgain) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    const QString uuid = ready(work);
    AppModel& m = model();
    // A checked card: it learns the drive's layout with its own facts too.
    setCheck(m, cardId, Check1Result{});
    m.openCard(cardId).showNewShoot();
    auto* sheet = new NewShootSheet(m, cardId, "Newco", "Party", CardMedia("2024-05-03", {}, {camera("Sony FX3", "1111", 3)}, {}));
    SheetDialog dialog(sheet, "New project", nullptr);
    dialog.show();
    ASSERT_TRUE(current(*sheet));
    ASSERT_EQ(sheet->shownPlan()->plan.shootFolder, "Clients/Newco/2024-05-03 Party");

    // Clients at the top of the drive, from now on.
    m.setup().startFolderSetup(*m.driveList().drive(uuid), true);
    ASSERT_TRUE(runUntil([&] { return m.setup().folderSetup().has_value(); }, 20000));
    m.setup().setupPlace(AppModel::FolderSetup::Place::top());
    m.setup().setupGrouping({FolderTemplate::Level::client()}, false);
    ASSERT_TRUE(finished(m.setup().setupUse()));
    m.setup().finishFolderSetup();
    ASSERT_TRUE(FolderTemplate::saved(uuid, m.catalog())->clientsAtTop());
    ASSERT_TRUE(runUntil([&] { return text(*sheet, "headerLine") == "Creates the folders on the top of FAKE-WORK"; }, 20000));
    ASSERT_TRUE(runUntil([&] {
        return sheet->shownPlan() && sheet->shownPlan()->plan.shootFolder == "Newco/2024-05-03 Party" &&
               sheet->findChild<KitButton*>("mainButton")->isEnabled();
    }, 20000)) << "the preview shows " << sheet->shownPlan()->plan.shootFolder.toStdString();
    // The clients offered are the new setup's: the folders at the top of the drive.
    ASSERT_TRUE(runUntil([&] {
        const auto offered = ClientField::options("Clients", sheet->clientsOffered());
        return !offered.empty() && offered.front().kind == ClientField::Option::Kind::client;
    }, 20000));
    EXPECT_TRUE(ClientField::options("Bacme", sheet->clientsOffered()).front().kind == ClientField::Option::Kind::new_)
        << "no longer a client of this setup";

    const QStringList before = foldersUnder(work.mountPoint());
    QTest::mouseClick(sheet->findChild<KitButton*>("mainButton"), Qt::LeftButton);
    ASSERT_TRUE(finished(m.idle(), 30000));
    ASSERT_FALSE(m.messages().sentence()) << m.messages().sentence()->toStdString();
    const QStringList made = madeSince(before, work.mountPoint());
    ASSERT_FALSE(made.isEmpty());
    EXPECT_EQ(made.front(), "/Newco") << "the client's folder on the top of the drive";
    for (const QString& f : made.mid(1)) EXPECT_TRUE(f.startsWith("/Newco/2024-05-03 Party")) << f.toStdString();
}

// A request kept for the card with camera folders that no longer fit what
// the card holds (two folders, one camera now): the camera's picker shows the
// folder the project files it in, and a folder chosen there is the one made.
TEST_F(NewShootSheets, KeptCameraFoldersThatNoLongerFitTheCardGiveWayToItsCameras) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    ASSERT_TRUE(unplugged(work));
    AppModel& m = model();
    const NewShoot::Request asked("Acme", "Party", Date::now(), true, true, {"A Cam", "B Cam"},
                                  NewShoot::DateStyle::iso, false, {}, false);
    m.openCard(cardId).waitForWorkingDrive(asked, "2024-05-03");
    ASSERT_TRUE(kept());
    auto* sheet = new NewShootSheet(m, cardId, {}, {}, CardMedia("2024-05-03", {}, {camera("Sony FX3", "1111", 3)}, {}));
    SheetDialog dialog(sheet, "New project", nullptr);
    dialog.show();
    ASSERT_TRUE(runUntil([&] { return sheet->shownPlan() && sheet->draft().client == "Acme"; }, 20000));
    auto* picker = sheet->findChild<QComboBox*>("cameraFolder");
    ASSERT_TRUE(picker);
    EXPECT_EQ(QStringList{picker->currentText()}, sheet->shownPlan()->request.cameraFolders)
        << "the picker shows the folder the camera's clips go to";

    const int b = picker->findText("Sony FX3 B");
    ASSERT_GE(b, 0);
    picker->setFocus();
    while (picker->currentIndex() != b) QTest::keyClick(picker, Qt::Key_Down);
    ASSERT_TRUE(runUntil([&] {
        return sheet->shownPlan() && sheet->shownPlan()->request.cameraFolders == QStringList{"Sony FX3 B"};
    }, 20000)) << "the folder chosen is the one planned; planned " << sheet->shownPlan()->request.cameraFolders.join(", ").toStdString();
}

}  // namespace
