/*
 * Builds the shoot, copy and add-to-shoot sheets over real models and hands their dialogs to the
 * save callback under fixed names. A SheetModel owns the catalog space, the optional mounted drive
 * and the app model, and a Held list owns the dialogs opened on it. Scenes follow one pattern: put
 * the facts in the model, open the sheet, wait where its content arrives later, then save. Scenes
 * that need a drive are skipped when the volume could not be mounted. Unplugging comes after the
 * scenes that read the drive, because nothing plugs it in again.
 */
#include "ShootSheetShots.h"
#include "ShotModel.h"

#include "Harness.h"
#include "VeskarUI/ShootSheets/AddFoldersSheet.h"
#include "VeskarUI/ShootSheets/AddToShootSheet.h"
#include "VeskarUI/ShootSheets/ClientField.h"
#include "VeskarUI/ShootSheets/CopyClashSheet.h"
#include "VeskarUI/ShootSheets/CopyResultSheet.h"
#include "VeskarUI/ShootSheets/NewShootSheet.h"
#include "VeskarUI/ShootSheets/ProjectField.h"
#include "VeskarUI/ShootSheets/SheetDialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// Keys as the user types them, so a field's menu opens as it would.
void type(QWidget* w, const QString& text) {
    // Events are sent one character at a time and handled before the next one goes out, so the
    // field reacts to "a" and then to "ac". The key code is 0 and only the text carries the
    // character.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(w, &press);
    }
}

// For keys that act instead of writing, such as Return: the event has a key code but no text.
void press(QWidget* w, Qt::Key key) {
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// Builds a camera with numbered clips: a model of "Drone" with 4 files gives DCIM/Drone/C1.MP4 to
// DCIM/Drone/C4.MP4.
CardMedia::Camera camera(const QString& model, const QString& serial, int files) {
    CardMedia::Camera c;
    c.body = {model, serial};
    for (int i = 1; i <= files; ++i) c.files << QString("DCIM/%1/C%2.MP4").arg(model).arg(i);
    return c;
}

// The day decides which projects on the drive count as the same date. The default matches the
// "2024-05-03 Party" folder that SheetModel makes.
CardMedia media(const QString& day = "2024-05-03") {
    return CardMedia(day, {"DCIM/100/P1.JPG", "DCIM/100/P2.JPG"}, {camera("Sony FX3", "1111", 12), camera("Drone", "2222", 4)},
                     {"AUDIO/A1.WAV"});
}

// The member order matters: members are destroyed in reverse, so the model goes first, then the
// mount it looks at, then the space that holds both the mount point and the catalog.
struct SheetModel {
    ModelSpace space;
    std::unique_ptr<MountedVolume> work;
    QString uuid;
    std::unique_ptr<AppModel> model;

    // With a working drive: a real ext4 volume with the simple layout, clients and projects.
    explicit SheetModel(bool drive) {
        if (drive) {
            work = std::make_unique<MountedVolume>(space.volumeRoot(), "Studio SSD");
            // Asking for a drive does not guarantee one. When the volume is not ok, work goes back
            // to null, and callers test work, not the flag they passed.
            if (!work->volume->ok()) {
                work.reset();
            } else {
                for (const char* f : {"Clients/Acme/2024-05-03 Party/Video/FX3", "Clients/Acme Studio", "Clients/Bacme"})
                    QDir().mkpath(work->mountPoint() + "/" + QString::fromUtf8(f));
                // This catalog lives only in this block, so the drive and its folder template are
                // written and the handle is gone before the model is made over the same space.
                Catalog c(space.catalogPath());
                uuid = catalogueVolume(c, work->mountPoint(), DriveRole::working).uuid;
                FolderTemplate::presets().front().template_.save(uuid, c);
            }
        }
        model = shotModel(space);
        if (work) {
            // The model has to exist before it can be told of the mount, and the change must be
            // announced after the map is filled so that listeners find the new entry.
            StandInDrives::mounts(*model)[uuid] = work->mountPoint();
            model->standInChanged(AppModel::Field::mounts);
        }
    }
    AppModel& m() { return *model; }
    // Only the model's view changes: the entry for the drive is removed and announced, while the
    // volume itself stays mounted and work stays set.
    void unplug() {
        StandInDrives::mounts(*model).erase(uuid);
        model->standInChanged(AppModel::Field::mounts);
    }
};

// The sheets shown for one model, gone before it.
using Held = std::vector<std::unique_ptr<SheetDialog>>;

// A sheet in its dialog, shown as the main window shows it (laid out at the
// sheet's own width).
template <class Sheet, class... Args>
Sheet& shown(Held& held, Args&&... args) {
    // The returned reference stays good while the dialog is in the list. Adding more sheets may
    // move the unique_ptrs but not the dialogs they point to, so earlier sheets can still be used.
    auto* sheet = new Sheet(std::forward<Args>(args)...);
    held.push_back(std::make_unique<SheetDialog>(sheet, QString(), nullptr));
    held.back()->show();
    return *sheet;
}

// Pictures are taken of the top-level window, so the dialog around the sheet is included.
QWidget& dialogOf(QWidget& sheet) { return *sheet.window(); }

// Waits for a plan and for an enabled main button. The plan is tested first, so the button is
// looked up only once there is one; the sheet must have a child named "mainButton".
bool planned(NewShootSheet& s) {
    return runUntil([&] { return s.shownPlan() && s.findChild<QWidget*>("mainButton")->isEnabled(); }, 20000);
}

void newShoot(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    SheetModel live(true);
    Held liveSheets;
    if (live.work) {
        auto& empty = shown<NewShootSheet>(liveSheets, live.m(), QString("CARD"), QString(), QString(), media());
        runUntil([&] { return empty.shownPlan() != nullptr; }, 20000);
        save(dialogOf(empty), "shoot-new-live-empty" + suffix);

        auto& filled = shown<NewShootSheet>(liveSheets, live.m(), QString("CARD"), QString(), QString(), media());
        auto* client = filled.findChild<ClientField*>();
        // The drive holds Acme, Acme Studio and Bacme. "ac" begins two of these names and sits
        // inside the third, so the menu has near matches to deal with.
        type(client->edit(), "ac");
        save(dialogOf(filled), "shoot-new-client-menu" + suffix);
        // The menu has to be saved before this Return, which makes the choice in the client field;
        // the project is typed after it.
        press(client->edit(), Qt::Key_Return);
        type(filled.findChild<ProjectField*>()->edit(), "Launch");
        planned(filled);
        save(dialogOf(filled), "shoot-new-live-filled" + suffix);

        // Names typed without spaces, too long for a folder: said whole in the problem lines.
        const QString tooLong = QString("Harbour_Festival_").repeated(12);
        // The repeated text has 17 characters, so the client and the project are each 204
        // characters long. The wait is for a plan that reports problems, not just for any plan.
        auto& long_ = shown<NewShootSheet>(liveSheets, live.m(), QString("CARD"), tooLong, tooLong, media());
        runUntil([&] { return long_.shownPlan() && !long_.shownPlan()->plan.problems.empty(); }, 20000);
        save(dialogOf(long_), "shoot-new-long-names" + suffix);

        // A card of 1 January: a project begun on 31 December runs on into it.
        QDir().mkpath(live.work->mountPoint() + "/Clients/Acme/2024-12-31 Gala");
        auto& newYear = shown<NewShootSheet>(liveSheets, live.m(), QString("CARD"), QString(), QString(), media("2025-01-01"));
        type(newYear.findChild<ClientField*>()->edit(), "Acme");
        press(newYear.findChild<ClientField*>()->edit(), Qt::Key_Return);
        auto* newYearProject = newYear.findChild<ProjectField*>();
        // The focus event is sent straight to the field, so its menu does not depend on the window
        // system making this dialog active. The rows are then waited for, as an empty menu would
        // say nothing.
        QFocusEvent focused(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(newYearProject->edit(), &focused);
        runUntil([&] { return !newYearProject->menu()->rows().empty(); }, 20000);
        save(dialogOf(newYear), "shoot-new-project-menu" + suffix);

        // Acme already has a project dated 2024-05-03 on the drive and the card's media has the
        // same day, so the plan comes to name a same-date shoot.
        auto& same = shown<NewShootSheet>(liveSheets, live.m(), QString("CARD"), QString("Acme"), QString(), media());
        runUntil([&] { return same.shownPlan() && same.shownPlan()->plan.sameDateShoot; }, 20000);
        save(dialogOf(same), "shoot-new-same-date" + suffix);

        // From here on the live model has no drive, so any scene that needs the folders must come
        // before this line.
        live.unplug();
        auto& offline = shown<NewShootSheet>(liveSheets, live.m(), QString("CARD"), QString("acme"), QString("Launch"), media());
        // Three things are awaited here: the plan, the sheet's own loading and the client list.
        // Saving after the plan alone could catch the sheet half filled.
        runUntil([&] { return offline.shownPlan() && offline.loaded() && offline.clientsLoaded(); }, 20000);
        save(dialogOf(offline), "shoot-new-offline" + suffix);
    }
    SheetModel none(false);
    Held noneSheets;
    auto& noDrive = shown<NewShootSheet>(noneSheets, none.m(), QString("CARD"), QString("Acme"), QString("Launch"), media());
    // The camera names the sheet waits for, read off the GUI thread.
    runUntil([&] { return none.m().sheetFacts().cameraNames().has_value(); }, 20000);
    save(dialogOf(noDrive), "shoot-new-no-drive" + suffix);

    // A camera clock that is off: the date is today's and the card's is offered.
    const QDate ahead = QDate::currentDate().addDays(40);
    // The check holds one red file taken at noon 40 days from today, and one group for it.
    // Counting from the current date keeps the camera clock ahead whenever the pictures are made.
    Check1Result r;
    r.cardUUID = "CARD";
    Check1Result::File f;
    f.path = "DCIM/FX3/C1.MP4";
    f.camera = "FX3";
    f.day = ahead.toString("yyyy-MM-dd");
    f.status = Status::red;
    f.capture = Date::fromQDateTime(QDateTime(ahead, QTime(12, 0)));
    r.files.push_back(f);
    Check1Result::Group g;
    g.camera = "FX3";
    g.day = f.day;
    g.status = Status::red;
    g.files << f.path;
    g.red = g.total = 1;
    r.groups.push_back(g);
    // The check goes into the model before the sheet opens, and the media below gets the same day,
    // so both sources agree on the card's date.
    setCheck(none.m(), "CARD", r);
    auto& clock = shown<NewShootSheet>(noneSheets, none.m(), QString("CARD"), QString(), QString(), media(f.day), false, true);
    runUntil([&] { return clock.draft().clock.has_value(); }, 20000);
    save(dialogOf(clock), "shoot-new-clock" + suffix);
}

VerifiedCopy::Item item(const QString& name, const QString& folder) {
    VerifiedCopy::Item i;
    i.source = "DCIM/100/" + name;
    i.name = name;
    i.folder = folder;
    i.size = 1'843'200'000;  // a few minutes of camera video
    return i;
}

// The copy sheets are given nothing but the model, so the clashes or the result must be set before
// each sheet is made. No drive is needed, as the plans and reports are written by hand.
void copySheets(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    SheetModel none(false);
    AppModel& m = none.m();
    Held sheets;
    VerifiedCopy::Plan plan;
    plan.items = {item("C0001.MP4", "Clients/Acme/2024-05-03 Party/Video/FX3")};
    plan.clashes = {item("C0002.MP4", "Clients/Acme/2024-05-03 Party/Video/FX3"),
                    item("C0003.MP4", "Clients/Acme/2024-05-03 Party/Video/FX3")};
    plan.target.name = "Studio SSD";
    plan.source = VerifiedCopy::CardSource{{"A001", "", ""}};
    m.copyOutcomes().setClashes(CopyOutcomes::CopyAsk{"CARD", plan});
    save(dialogOf(shown<CopyClashSheet>(sheets, m)), "copy-clash" + suffix);

    // This report has a stop reason and no outcomes at all, as if the card went away before any
    // file was finished.
    CopyOutcomes::CopyResult stopped{"CARD", plan, {}};
    stopped.report.stopped = QString("A001 was unplugged during the copy.");
    m.copyOutcomes().setResult(stopped);
    save(dialogOf(shown<CopyResultSheet>(sheets, m)), "copy-result-stopped" + suffix);
    m.copyOutcomes().setResult(std::nullopt);
    // The clashing files left alone, the others copied.
    const auto outcome = [](const VerifiedCopy::Item& i, const VerifiedCopy::Result& result) {
        const bool copied = result.kind == VerifiedCopy::Result::Case::copied;
        return VerifiedCopy::Outcome{.item = i, .result = result,
                                     .readBack = copied ? std::optional(VerifiedCopy::ReadBackWay::fromDevice)
                                                        : std::nullopt};
    };
    // One item is copied and both clashes are skipped, which gives three outcomes. Only the copied
    // one carries a read-back way; the helper leaves it unset for skipped files.
    CopyOutcomes::CopyResult left{"CARD2", plan, {}};
    left.report.outcomes = {outcome(plan.items[0], VerifiedCopy::Result::copied())};
    for (const VerifiedCopy::Item& clash : plan.clashes)
        left.report.outcomes.push_back(outcome(clash, VerifiedCopy::Result::skipped("already in the folder")));
    m.copyOutcomes().setResult(left);
    save(dialogOf(shown<CopyResultSheet>(sheets, m)), "copy-result-left-out" + suffix);
    m.copyOutcomes().setResult(std::nullopt);
    // Every file copied, one of them maybe checked against the drive's memory.
    VerifiedCopy::Plan whole = plan;
    // The clashes become ordinary items of a copied plan, 1 + 2 = 3, so every file can be reported
    // as copied while the first plan keeps its clashes.
    whole.items.insert(whole.items.end(), plan.clashes.begin(), plan.clashes.end());
    whole.clashes.clear();
    CopyOutcomes::CopyResult toKnow{"CARD3", whole, {}};
    for (const VerifiedCopy::Item& i : whole.items) toKnow.report.outcomes.push_back(outcome(i, VerifiedCopy::Result::copied()));
    // Only the last outcome, C0003.MP4, is changed; the other two keep the read-back from the
    // device, so the sheet has a mixed result to explain.
    toKnow.report.outcomes.back().readBack = VerifiedCopy::ReadBackWay::maybeFromMemory;
    m.copyOutcomes().setResult(toKnow);
    save(dialogOf(shown<CopyResultSheet>(sheets, m)), "copy-result-to-know" + suffix);
}

void addSheets(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    SheetModel live(true);
    Held sheets;
    const AddToShoot::Shoot party{"Acme", "2024-05-03 Party", "Clients/Acme/2024-05-03 Party"};
    const AddToShoot::Shoot gala{"Acme", "2024-05-03 Gala", "Clients/Acme/2024-05-03 Gala"};
    // The same-day shoots and the preferred one are set before the sheet opens. Only Party has a
    // folder on the drive; Gala is known to the model alone.
    live.m().openCard("CARD").setSameDayShoots({party, gala});
    live.m().shootForms().setPreferredShoot(party);
    {
        auto& sheet = shown<AddToShootSheet>(sheets, live.m(), QString("CARD"), media());
        // The plan, once what the catalog holds for the project has landed.
        if (live.work) runUntil([&] { return sheet.currentPlan().has_value(); }, 20000);
        save(dialogOf(sheet), "shoot-add-to" + suffix);
    }
    if (live.work) {
        live.unplug();
        save(dialogOf(shown<AddToShootSheet>(sheets, live.m(), QString("CARD"), media())), "shoot-add-to-unplugged" + suffix);
    }
    AppModel::AddFolders pending;
    pending.card = "CARD";
    pending.files = 14;
    pending.missing.shoot = "/Clients/Acme/2024-05-03 Party";
    pending.missing.destination = pending.missing.shoot + "/Video/FX3";
    // Folders to create are listed parent first: Video, then Video/FX3 inside it. The shoot folder
    // is not in the list.
    pending.missing.create = {pending.missing.shoot + "/Video", pending.missing.destination};
    save(dialogOf(shown<AddFoldersSheet>(sheets, live.m(), pending)), "shoot-add-folders" + suffix);

    // The longest names a user gives its folders, without spaces.
    pending.missing.shoot = "/Clients/Northern_Lights/2024-05-03_Harbour_Festival_Evening_Reception_And_Fireworks";
    // The destination and the list are copies of text built from the old shoot path, so both must
    // be built again after the shoot changes, or the sheet would mix two projects.
    pending.missing.destination = pending.missing.shoot + "/Video/FX3_Second_Angle_From_The_Lighthouse_Balcony_Camera_Two";
    pending.missing.create = {pending.missing.shoot + "/Video", pending.missing.destination};
    save(dialogOf(shown<AddFoldersSheet>(sheets, live.m(), pending)), "shoot-add-folders-long" + suffix);
}

}  // namespace

// Each group makes its own models and dialogs and has dropped them by the time the next begins, so
// an unplugged drive or a leftover result does not carry over.
void shootSheetStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    newShoot(suffix, save);
    copySheets(suffix, save);
    addSheets(suffix, save);
}
