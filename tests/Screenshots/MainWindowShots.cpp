#include "MainWindowShots.h"
#include "MainScene.h"
#include "Settle.h"
#include "ShotChecks.h"
#include "ShotTrees.h"

#include "VeskarApp/Wendle/TwoAreas.h"
#include "VeskarCore/Checks/Check1Preview.h"
#include "VeskarApp/Wendle/Wendle.h"
#include "VeskarModel/Drives/DriveTrees.h"
#include "VeskarModel/ModelMessage.h"
#include "VeskarUI/CardPage/CardFileTable.h"
#include "VeskarUI/CardPage/CardView.h"
#include "VeskarUI/MainWindow/MainView.h"
#include "VeskarUI/MainWindow/RolePrompt.h"
#include "VeskarUI/MainWindow/Sidebar.h"

#include <QDir>
#include <QMainWindow>
#include <QSettings>
#include <QTemporaryDir>

void mainWindowStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    {
        // The scene is declared before the view, here and below, so the model outlives the view
        // that refers to it.
        MainScene scene({});
        MainView view(scene.m());
        view.resize(960, 600);
        view.show();
        save(view, "main-empty" + suffix);
    }
    {
        MainScene scene(MainScene::everyKind());
        AppModel& m = scene.m();
        setCheck(m, "C1", cameras("C1", {"Sony FX3", "Sony A7 IV", "Sony FX3"}));
        // C2 has no mount in this scene, so this puts a check on a card that is not plugged in.
        setCheck(m, "C2", coloured("C2", Status::green));
        StandInDrives::busy(m)["B1"] = "Reading…";
        m.standInChanged(AppModel::Field::busy);
        m.setSelection(QString("W1"));
        m.setSelection(QString("C1"));  // the back button goes to W1
        MainView view(m);
        view.resize(960, 600);
        view.show();
        save(view, "main-card-selected" + suffix);

        // Backup One was the busy drive. Its note is cleared before its own page is drawn.
        StandInDrives::busy(m).clear();
        m.standInChanged(AppModel::Field::busy);
        m.setSelection(QString("B1"));
        m.sidebar().setShowBackups(true);
        save(view, "main-backup-selected" + suffix);

        m.setSelection(QString("I1"));
        m.sidebar().setSectionOpen("recent", false);
        m.sidebar().setSectionOpen("backups", false);
        save(view, "main-ignored-folded" + suffix);
        // Both sections are opened again, since the same view goes on to the next pictures.
        m.sidebar().setSectionOpen("recent", true);
        m.sidebar().setSectionOpen("backups", true);

        // The keyboard on the chosen backup drive as its section folds: on the heading.
        m.setSelection(QString("B1"));
        // Qt gives keyboard focus to a widget only in the active window, so the window is
        // activated before the list is focused. The fold comes last, because the row must hold the
        // keyboard at the moment it disappears.
        view.activateWindow();
        view.findChild<SidebarList*>()->setFocus();
        m.sidebar().setSectionOpen("backups", false);
        save(view, "main-backup-folded-keys" + suffix);
        m.sidebar().setSectionOpen("backups", true);

        m.setSelection(QString("W1"));
        save(view, "main-working-selected" + suffix);
    }
    {
        MainScene scene(MainScene::everyKind());
        // Checks off: the notice in place of the page.
        scene.record->asleep = true;
        // The checks are put to sleep and the card is chosen before the view is built, so the view
        // starts out in that state.
        scene.m().setSelection(QString("C1"));
        MainView view(scene.m());
        view.resize(960, 600);
        view.show();
        save(view, "main-checks-off" + suffix);
    }
}

void dialogStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    MainScene scene({{"C1", "A001 Sony", DriveRole::card, true}});
    AppModel& m = scene.m();
    {
        AppModel::PendingDrive p;
        p.id = "N1";
        p.name = "Untitled";
        p.suggestion = DriveRole::card;
        p.looksLikeCard = true;
        p.cardHint = "It has a camera's folders at the top.";
        p.capacity = 128'000'000'000;
        p.medium = MediumType::ssd;
        p.model = "Generic SD/MMC Reader";
        RolePromptSheet sheet(m, p, nullptr);
        sheet.show();
        save(sheet, "role-prompt-card" + suffix);
        // The same pending drive is turned from a card into a plain drive. Its capacity, medium
        // and reader model stay as set above.
        p.looksLikeCard = false;
        p.cardHint.reset();
        p.suggestion = DriveRole::unassigned;
        p.name = "Samsung T7";
        RolePromptSheet drive(m, p, nullptr);
        drive.show();
        save(drive, "role-prompt-drive" + suffix);
        RolePrompt compact(m, p, true);
        // The margins come before the height is asked for, as they narrow the lines: 340 px less
        // 14 on both sides leaves 312 px to wrap in.
        compact.setContentsMargins(14, 14, 14, 14);
        compact.setFixedWidth(340);
        // As the popover holds it: as tall as its wrapped lines at that width.
        compact.setFixedHeight(compact.heightForWidth(340));
        compact.show();
        save(compact, "role-prompt-compact" + suffix);
    }
    {
        MainView view(m);
        view.resize(960, 600);
        view.show();
        m.messages().put(ModelMessage::notice("Still reading A001 Sony. Try ejecting again in a moment."));
        // The alert is presented once the event loop has run. If none came up, `presented()` is
        // null and that picture is left out.
        settle();
        if (view.presented()) save(*view.presented(), "message-alert" + suffix);
        // The first alert is taken back before the next is asked for, so the two do not meet.
        m.messages().put(std::nullopt);
        m.copyOutcomes().setIgnoreCandidate(CopyOutcomes::IgnoreCandidate{"lrv", "C1", 12});
        settle();
        if (view.presented()) save(*view.presented(), "dont-count-alert" + suffix);
        m.copyOutcomes().setIgnoreCandidate(std::nullopt);
        settle();
    }
}

void longNameStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    const QString card = "CANON_EOS_R5_CARD_A_WEDDING_DAY_ONE";
    const QString working = "Studio Working Drive Samsung T9 4TB";
    const QString backup = "Offsite Backup Drive Western Digital 8TB";
    MainScene scene({{"C1", card, DriveRole::card, true},
                     {"W1", working, DriveRole::working, true},
                     {"B1", backup, DriveRole::backup, true},
                     {"B2", backup + " Second Copy", DriveRole::backup, false, 1200}});
    AppModel& m = scene.m();
    // The loop edits the records in place, replacing any capacity the scene gave them, so the
    // change is announced afterwards.
    for (DriveRecord& d : StandInDrives::records(m)) {
        d.capacity = 4'000'000'000'000;
        d.free = 1'250'000'000'000;
    }
    m.standInChanged(AppModel::Field::drives);
    setCheck(m, "C1", longNamedCard(card, working));
    MainView view(m);
    // Runs the whole series once per size with the same view. The width goes into the picture's
    // name, as in `long-names-card-900`, so the second round does not overwrite the first.
    for (const QSize size : {QSize(900, 540), QSize(1100, 680)}) {
        view.resize(size);
        view.show();
        const QString at = QString("-%1").arg(size.width());
        m.setSelection(QString("C1"));
        // Its groups open: the files' long names in the table.
        if (auto* page = qobject_cast<CardView*>(view.page())) page->table()->table()->expandAll();
        save(view, "long-names-card" + at + suffix);
        setCheck(m, "C1", allCopied(longNamedCard(card, working)));
        save(view, "long-names-card-safe" + at + suffix);
        // The files go back to not yet copied, because the plan that follows is made for that
        // check.
        setCheck(m, "C1", longNamedCard(card, working));
        // The copy planned: its button's title, naming the project and the drive, read whole.
        m.openCard("C1").setCopyPlan(longNamedPlan(longNamedCard(card, working)));
        cardSays(m, "C1", CardPart::copyPlan);
        save(view, "long-names-card-plan" + at + suffix);
        // The plan is dropped and the card told, so the next size starts without it.
        dropCardValue(m, "C1", &CardSession::dropCopyPlan);
        cardSays(m, "C1", CardPart::copyPlan);
        m.setSelection(QString("W1"));
        // The page's own read of the (empty) catalog lands first, then the tree shown.
        settle();
        // A build still running could finish later and replace the tree given below.
        spinUntil([&] { return !m.trees().building("W1"); });
        giveTree(m, "W1", studioTree());
        save(view, "long-names-working" + at + suffix);
        m.setSelection(QString("B1"));
        save(view, "long-names-backup" + at + suffix);
    }
}

void namelessStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    // Volumes without a label, mounted nowhere the catalog remembers: each is
    // named by the words for the part it plays.
    MainScene scene({{"C1", "", DriveRole::card, true},
                     {"W1", "", DriveRole::working, true},
                     {"B1", "", DriveRole::backup, true, 1200}});
    AppModel& m = scene.m();
    for (DriveRecord& d : StandInDrives::records(m)) {
        d.lastMount.clear();
        d.capacity = 2'000'000'000'000;
        d.free = 740'000'000'000;
    }
    // Gives each drive its own mount, ending in its id, in place of the one the scene made.
    for (const char* id : {"C1", "W1", "B1"}) StandInDrives::mounts(m)[id] = QString("/media/ana/") + id;
    m.standInChanged(AppModel::Field::drives);
    m.standInChanged(AppModel::Field::mounts);
    Check1Result check = cardOfFive();
    // The names are asked for after the records and mounts have changed, so the check and the
    // pages use the same words.
    check.card = Check1::placeName(*m.drive("C1"), DriveRole::card);
    check.cardOpening = Check1::placeNameOpening(*m.drive("C1"), DriveRole::card);
    check.target = Check1::placeName(*m.drive("W1"), DriveRole::working);
    // The check's only working name is its target, so the two cannot differ.
    check.workingNames = {check.target};
    setCheck(m, "C1", check);
    MainView view(m);
    view.resize(1100, 680);
    view.show();
    m.setSelection(QString("C1"));
    save(view, "nameless-card" + suffix);
    setCheck(m, "C1", allCopied(check));
    save(view, "nameless-card-safe" + suffix);
    m.setSelection(QString("W1"));
    giveTree(m, "W1", studioTree());
    save(view, "nameless-working" + suffix);
    m.setSelection(QString("B1"));
    giveTree(m, "B1", studioTree());
    save(view, "nameless-backup" + suffix);
    // Taking away the mount is what unplugs the drive. B1 stays selected, so the same page is
    // drawn again without it.
    StandInDrives::mounts(m).erase("B1");
    m.standInChanged(AppModel::Field::mounts);
    save(view, "nameless-backup-unplugged" + suffix);
}

void twoAreaStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save, QSize size, const QString& at) {
    // The scope is set for the whole process and before the scene is built, and goes back to "all"
    // at the end of this function.
    qputenv("VeskarDriveScope", "fake");
    MainScene scene({{"C1", "FAKE_CARD", DriveRole::card, true}});
    QTemporaryDir planningDir;
    QDir().mkpath(planningDir.path() + "/store");
    // Cleared before Wendle is made, so a value stored by an earlier run cannot shape the
    // pictures.
    QSettings().remove(QString::fromLatin1(Wendle::kSetting));
    Wendle wendle(std::make_unique<wendle::WendleModel>(
        std::make_shared<wendle::Storage>(planningDir.path() + "/store", planningDir.path())));
    // Declared after `wendle`, so the window and the content in it are destroyed first.
    QMainWindow window;
    window.resize(size);
    window.setCentralWidget(wendle.mainContent(window, scene.m(), [] {}));
    // Asked for again once the content is in, in case putting it in changed the window's size.
    window.resize(size);
    window.show();
    save(window, "two-areas-offload" + at + suffix);
    // The planning area takes the window to its own minimum when it is smaller.
    wendle.setArea(Wendle::Area::wendle);
    save(window, "two-areas-planning" + at + suffix);
    QSettings().remove(QString::fromLatin1(Wendle::kSetting));
    qputenv("VeskarDriveScope", "all");
}
// Takes no suffix, so a second call saves under the same name.
void testScopeState(const std::function<void(QWidget&, const QString&)>& save) {
    qputenv("VeskarDriveScope", "fake");
    MainScene scene({{"C1", "FAKE_CARD", DriveRole::card, true}});
    MainView view(scene.m());
    view.resize(960, 600);
    view.show();
    save(view, "main-test-mode");
}
