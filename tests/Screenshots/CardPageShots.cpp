/*
 * Puts the card page, its file table and its target choice into one state after another and hands
 * the widget to `save` under a name ending in `suffix`. Each function builds a MainScene of
 * drives, changes its AppModel and saves the same widget again, so a state starts from what the
 * one before it left behind. setCheck replaces the check result; what the card's session or the
 * drives hold has to be taken back by hand.
 */
#include "CardPageShots.h"
#include "MainScene.h"
#include "ShotChecks.h"

#include "Harness.h"

#include "VeskarUI/CardPage/CardFileTable.h"
#include "VeskarUI/MainWindow/MainView.h"

// One view and one model serve all these states, so a new state belongs after the clean-up of the
// one before it, or it is drawn with that one's plan, progress or busy text.
void cardPageStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    MainScene scene({{"C1", "A001 Sony", DriveRole::card, true}, {"W1", "Studio SSD", DriveRole::working, true}});
    AppModel& m = scene.m();
    FolderTemplate::presets().front().template_.save("W1", m.catalog());
    m.setSelection(QString("C1"));
    MainView view(m);
    view.resize(1000, 700);
    view.show();
    save(view, "card-not-checked" + suffix);
    const auto show = [&](const Check1Result& r, const QString& state) {
        setCheck(m, "C1", r);
        save(view, "card-" + state + suffix);
    };
    // The base of the states below: they show it as it is or copy it and change what their picture
    // is about, so `fresh` itself stays as it was made.
    const Check1Result fresh = cardOfFive();
    show(fresh, "to-copy");
    {
        // The plan is ready: the copy button with its whole title, at the window's default width.
        Check1Result suggested = fresh;
        const QString project = "2024/Client work/Northwind Productions/17.12.26 Wedding of Alexandra and Max";
        for (Check1Result::Group& g : suggested.groups) g.suggest = project;
        VerifiedCopy::Plan plan;
        plan.target = {"Studio SSD", "W1", "/media/Studio SSD"};
        for (const Check1Result::File& f : suggested.files) {
            VerifiedCopy::Item item;
            item.source = f.path;
            // The part after the last slash: PRIVATE/M4ROOT/CLIP/C0004.MP4 gives C0004.MP4.
            item.name = f.path.section(u'/', -1);
            item.size = f.size;
            item.folder = project;
            plan.items.push_back(item);
            plan.bytes += f.size;
        }
        plan.free = 740'000'000'000;
        m.openCard("C1").setCopyPlan(plan);
        cardSays(m, "C1", CardPart::copyPlan);
        view.resize(1100, 700);
        show(suggested, "plan-ready");
        view.resize(1000, 700);
        // The plan lives in the session and not in the check result, so showing another result
        // would not remove it.
        dropCardValue(m, "C1", &CardSession::dropCopyPlan);
        cardSays(m, "C1", CardPart::copyPlan);
        // The suggested camera folder cannot take the copy (a file holds its name):
        // the header says why, its sentence wrapping at the default width.
        for (Check1Result::Group& g : suggested.groups) g.suggest = project + "/Sony FX3 A-Cam Interviews and B-Roll";
        // The same text as the groups' suggestion above; a path that differed in one letter would
        // name some other folder.
        m.openCard("C1").setUncopyable({project + "/Sony FX3 A-Cam Interviews and B-Roll"});
        cardSays(m, "C1", CardPart::uncopyable);
        show(suggested, "folder-takes-no-copy");
        dropCardValue(m, "C1", &CardSession::dropUncopyable);
        cardSays(m, "C1", CardPart::uncopyable);
    }
    Check1Result offClock = fresh;
    for (Check1Result::File& f : offClock.files) f.capture = Date::fromQDateTime(QDateTime(QDate(2019, 1, 1), QTime(0, 0)));
    show(offClock, "clock-note");
    // The progress is given as fixed numbers, so no copy has to run; nullopt takes it away again
    // after the picture.
    m.openCard("C1").previewCopyProgress(VerifiedCopy::Progress{2, 5, "C0002.MP4", 2'400'000'000, 5'424'000'000}, 95);
    show(fresh, "copying");
    m.openCard("C1").previewCopyProgress(std::nullopt);
    Check1Result waiting = fresh;
    waiting.waiting = Check1Result::Waiting::workingDrive;
    waiting.targetPluggedIn = false;
    show(waiting, "waiting");
    // Written straight into the map of busy texts by drive id and erased after the picture; left
    // in place, it would still be there for the checking and safe states.
    StandInDrives::busy(m)["C1"] = "Reading A001 Sony…";
    show(fresh, "busy");
    StandInDrives::busy(m).erase("C1");
    Check1Result checking = fresh;
    for (Check1Result::File& f : checking.files) f.checking = true;
    show(checking, "checking");
    show(allCopied(fresh), "safe");
    Check1Result remembered = allCopied(fresh);
    remembered.fromMemory = Date::fromQDateTime(QDateTime(QDate(2024, 5, 4), QTime(9, 0)));
    show(remembered, "remembered");
    // Remembered with files still to copy: the drive to plug in, then the
    // project waiting for it; long names of both at the smallest window.
    Check1Result rememberedToCopy = fresh;
    // Only the date is taken from `remembered`; the files come from `fresh`, so some are still to
    // copy.
    rememberedToCopy.fromMemory = remembered.fromMemory;
    show(rememberedToCopy, "remembered-to-copy");
    rememberedToCopy.target = "STUDIO_WORKING_DRIVE_FOR_THE_WEDDING_SEASON_2026_SECOND_SHOOTER_ARCHIVE";
    view.resize(900, 540);
    show(rememberedToCopy, "long-names-remembered-to-copy");
    setWaitingShoot(m, "C1", AppModel::WaitingShoot{"Northwind Productions International Limited", "Launch", {}, "2024-05-03", {}, false});
    show(rememberedToCopy, "long-names-remembered-waiting-project");
    setWaitingShoot(m, "C1", std::nullopt);
    view.resize(1000, 700);
    Check1Result computer = allCopied(fresh);
    computer.onlyOnComputer = true;
    show(computer, "only-on-this-computer");
    Check1Result empty = fresh;
    empty.files.clear();
    empty.groups.clear();
    show(empty, "empty");
}

void cardTableStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    MainScene scene({{"C1", "A001 Sony", DriveRole::card, true}, {"W1", "Studio SSD", DriveRole::working, true}});
    AppModel& m = scene.m();
    setCheck(m, "C1", cardTableCheck());
    CardFileTable table(m, *m.drive("C1"));
    table.resize(900, 260);
    table.show();
    save(table, "card-table-closed" + suffix);
    table.table()->expandAll();
    // Picked after expandAll, so the row's group is already open when the picture is taken.
    table.setSelected(QString("PRIVATE/M4ROOT/CLIP/C0004.MP4"));
    save(table, "card-table-open" + suffix);
    Check1Result waiting = cardTableCheck();
    waiting.waiting = Check1Result::Waiting::workingDrive;
    setCheck(m, "C1", waiting);
    save(table, "card-table-waiting" + suffix);
}

void cardTargetStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    MainScene scene({{"C1", "A001 Sony", DriveRole::card, true},
                     {"W1", "Studio SSD", DriveRole::working, true},
                     {"W2", "Field SSD", DriveRole::working, true}});
    AppModel& m = scene.m();
    m.setSelection(QString("C1"));
    MainView view(m);
    view.resize(1000, 700);
    view.show();
    // The flag is set before the check arrives, so the first picture already asks. When it is
    // turned off below no new check follows, and cardSays reports the change instead.
    m.openCard("C1").setAskingTarget(true);
    setCheck(m, "C1", cardOfFive());
    save(view, "card-target-question" + suffix);
    m.openCard("C1").setAskingTarget(false);
    cardSays(m, "C1", CardPart::askingTarget);
    save(view, "card-target-picker" + suffix);
}
