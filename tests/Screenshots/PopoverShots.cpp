#include "PopoverShots.h"
#include "Settle.h"
#include "ShotModel.h"

#include "Harness.h"
#include "VeskarCore/Drives/PlugInNotes.h"
#include "VeskarModel/Messages.h"
#include "VeskarModel/ModelMessage.h"
#include "VeskarModel/Popover.h"
#include "VeskarUI/MenuBar/Ring.h"
#include "VeskarUI/MenuBar/TrayPopover.h"
#include "VeskarUI/ShootSheets/AddToShootSheet.h"

#include <QHBoxLayout>

#include <QCoreApplication>
#include <memory>

namespace {

Check1Result::File file(const QString& path, Status status) {
    Check1Result::File f;
    f.path = path;
    f.size = 2'000'000;
    f.status = status;
    f.day = "2024-05-03";
    f.capture = Date::fromQDateTime(QDateTime(QDate(2024, 5, 3), QTime(14, 30)));
    f.camera = "Sony FX3";
    return f;
}

Check1Result result(int red, int green) {
    Check1Result r;
    r.card = "Card A";
    r.cardUUID = "C1";
    r.target = "Work";
    r.targetUUID = "W1";
    r.targetPluggedIn = true;
    for (int i = 0; i < red; ++i) r.files.push_back(file(QString("DCIM/C%1.MP4").arg(i), Status::red));
    for (int i = 0; i < green; ++i) r.files.push_back(file(QString("DCIM/G%1.MP4").arg(i), Status::green));
    return r;
}

// The card's red clips as one group of a day and camera, with the project
// folder the check suggests for them, if any.
Check1Result::Group videoGroup(const Check1Result& r, const std::optional<QString>& suggest) {
    Check1Result::Group g;
    g.camera = "Sony FX3";
    g.day = "2024-05-03";
    g.kind = MediaKind::video;
    g.total = g.red = r.redCount();
    g.suggest = suggest;
    for (const Check1Result::File& f : r.files) g.files << f.path;
    return g;
}

VerifiedCopy::Item item(const QString& name) {
    VerifiedCopy::Item i;
    i.source = "DCIM/" + name;
    i.name = name;
    i.folder = "Clients/Acme/2024-05-03 Launch/Video";
    i.size = 2'000'000;
    return i;
}

// Names as long as the fields let a user make them.
const QString longCardName = QStringLiteral("CANON_EOS_R5_CARD_A_WEDDING_DAY_ONE");
const QString longClient = QStringLiteral("Harbourside Hospitality and Events Group");
const QString longProject = QStringLiteral("2026-12-28 Harbour Wedding Reception and Evening Party");

// One model with a card, a working drive and a backup drive plugged in.
struct PopoverScene {
    ModelSpace space;
    std::shared_ptr<Record> record = std::make_shared<Record>();
    std::unique_ptr<AppModel> model;

    PopoverScene() {
        {
            Catalog c(space.catalogPath());
            catalogueDrive(c, "C1", "Card A", DriveRole::card, Date::fromReference(1000));
            catalogueDrive(c, "W1", "Work", DriveRole::working, Date::fromReference(1001));
            catalogueDrive(c, "B1", "Vault", DriveRole::backup, Date::fromReference(1002));
        }
        model = shotModel(space, record);
    }
    AppModel& m() { return *model; }
    // A copy of the card's three clips to Work, planned.
    void planCopy() {
        VerifiedCopy::Plan plan;
        plan.target = {"Work", "W1", "/media/W1"};
        plan.items = {item("C0.MP4"), item("C1.MP4"), item("C2.MP4")};
        plan.bytes = 6'000'000;
        m().openCard("C1").setCopyPlan(plan);
    }
    void plug(const QStringList& ids) {
        for (const QString& id : ids) StandInDrives::mounts(m())[id] = "/media/" + id;
        m().standInChanged(AppModel::Field::mounts);
    }
};


}  // namespace

void popoverStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    auto shoot = [&](const QString& name, const std::function<void(PopoverScene&)>& set) {
        PopoverScene scene;
        set(scene);
        TrayPopover popover(scene.m());
        settle();
        popover.adjustSize();
        popover.show();
        settle();
        // A form is drawn once its plan, made off the GUI thread, has landed
        // and the window has taken the size it then needs.
        if (auto* sheet = popover.findChild<AddToShootSheet*>()) spinUntil([sheet] { return !sheet->planning(); });
        settleLayouts();
        save(popover, "popover-" + name + suffix);
    };
    shoot("no-card", [](PopoverScene&) {});
    shoot("role-question", [](PopoverScene& s) {
        AppModel::PendingDrive asked;
        asked.id = "NEW";
        asked.name = "Untitled";
        asked.capacity = 64'000'000'000;
        s.m().roleQuestions().setAsked(asked);
    });
    shoot("checking", [](PopoverScene& s) { s.plug({"C1"}); });
    shoot("plug-in", [](PopoverScene& s) {
        s.plug({"C1"});
        Check1Result r = result(3, 2);
        r.targetPluggedIn = false;
        r.fromMemory = Date::fromQDateTime(QDateTime(QDate(2024, 5, 3), QTime(12, 0)));
        setCheck(s.m(), "C1", r);
    });
    shoot("copy", [](PopoverScene& s) {
        s.plug({"C1", "W1"});
        setCheck(s.m(), "C1", result(3, 0));
        s.planCopy();
    });
    shoot("target-question", [](PopoverScene& s) {
        // Two working drives plugged in: which one the card's project is for.
        StandInDrives::records(s.m()).push_back(
            catalogueDrive(s.m().catalog(), "W2", "Studio SSD", DriveRole::working, Date::fromReference(1003)));
        s.plug({"C1", "W1", "W2"});
        setCheck(s.m(), "C1", result(3, 0));
        s.m().openCard("C1").setAskingTarget(true);
    });
    shoot("missing-folders", [](PopoverScene& s) {
        // The project is on the working drive, but its Video folder is gone.
        s.plug({"C1", "W1"});
        Check1Result r = result(3, 0);
        const Check1Result::Group g = videoGroup(r, "Clients/Acme/2024-05-03 Launch/Video");
        r.groups = {g};
        setCheck(s.m(), "C1", r);
        CardFacts facts;
        facts.working = "W1";
        facts.workingMount = "/media/W1";
        AddToShoot::MissingFolders missing;
        missing.shoot = "Clients/Acme/2024-05-03 Launch";
        missing.destination = *g.suggest;
        missing.create = {missing.destination};
        facts.missing = {CardFacts::Missing{*g.suggest, missing}};
        s.m().openCard("C1").setFacts(facts);
        cardSays(s.m(), "C1", CardPart::facts);
    });
    shoot("copy-progress", [](PopoverScene& s) {
        s.plug({"C1", "W1"});
        setCheck(s.m(), "C1", result(3, 0));
        VerifiedCopy::Progress p;
        p.file = 2;
        p.files = 3;
        p.bytesDone = 3'000'000;
        p.bytesTotal = 6'000'000;
        s.m().openCard("C1").setCopying(p);
    });
    shoot("waiting-project", [](PopoverScene& s) {
        // A new project made on the card's page, waiting for its drive.
        s.plug({"C1"});
        Check1Result r = result(3, 0);
        r.targetPluggedIn = false;
        r.waiting = Check1Result::Waiting::workingDrive;
        r.workingNames = {"Work"};  // the catalog's working drive, not plugged in
        setCheck(s.m(), "C1", r);
        AppModel::WaitingShoot shoot;
        shoot.client = "Acme";
        shoot.shootName = "Launch";
        shoot.day = "2024-05-03";
        shoot.date = Date::fromQDateTime(QDateTime(QDate(2024, 5, 3), QTime(12, 0)));
        s.m().openCard("C1").setWaitingShoot(shoot);
        cardSays(s.m(), "C1", CardPart::waitingShoot);
    });
    shoot("new-project", [](PopoverScene& s) {
        // Still reading, with files no project folder is known for.
        s.plug({"C1", "W1"});
        Check1Result r = result(3, 0);
        r.waiting = Check1Result::Waiting::reading;
        r.groups = {videoGroup(r, std::nullopt)};
        setCheck(s.m(), "C1", r);
    });
    shoot("copy-result", [](PopoverScene& s) {
        s.plug({"C1", "W1"});
        setCheck(s.m(), "C1", result(3, 0));
        VerifiedCopy::Plan plan;
        plan.target = {"Work", "W1", "/media/W1"};
        plan.items = {item("C0.MP4"), item("C1.MP4"), item("C2.MP4")};
        plan.source = VerifiedCopy::CardSource{{"Card A", "C1", "/media/C1"}};
        CopyOutcomes::CopyResult stopped{"C1", plan, {}};
        stopped.report.stopped = QString("Card A was unplugged during the copy.");
        s.m().copyOutcomes().setResult(stopped);
    });
    shoot("reading-progress", [](PopoverScene& s) {
        // Every missing file is still being read to check it.
        s.plug({"C1", "W1"});
        Check1Result r = result(3, 0);
        for (Check1Result::File& f : r.files) f.checking = true;
        setCheck(s.m(), "C1", r);
        s.m().openCard("C1").setReading({1, 3});
        cardSays(s.m(), "C1", CardPart::reading);
    });
    shoot("open-both", [](PopoverScene& s) {
        // Files with a destination and nothing planned yet.
        s.plug({"C1", "W1"});
        Check1Result r = result(3, 0);
        r.groups = {videoGroup(r, "Clients/Acme/2024-05-03 Launch/Video")};
        setCheck(s.m(), "C1", r);
    });
    shoot("target", [](PopoverScene& s) {
        // Files no project folder is known for yet.
        s.plug({"C1", "W1"});
        Check1Result r = result(3, 0);
        r.groups = {videoGroup(r, std::nullopt)};
        setCheck(s.m(), "C1", r);
    });
    shoot("set-up-folders", [](PopoverScene& s) {
        // Files no project folder is known for, going to a working drive
        // without a name of its own nor a folder layout yet.
        for (DriveRecord& d : StandInDrives::records(s.m())) {
            if (d.uuid != "W1") continue;
            d.name.clear();
            d.lastMount = "/media/someone/T7";
        }
        s.plug({"C1", "W1"});
        Check1Result r = result(3, 0);
        r.target = "T7";
        r.groups = {videoGroup(r, std::nullopt)};
        setCheck(s.m(), "C1", r);
        CardFacts facts;
        facts.working = "W1";
        facts.workingMount = "/media/W1";
        facts.needsSetup = true;
        s.m().openCard("C1").setFacts(facts);
        cardSays(s.m(), "C1", CardPart::facts);
    });
    shoot("clashes", [](PopoverScene& s) {
        s.plug({"C1", "W1"});
        setCheck(s.m(), "C1", result(6, 0));
        VerifiedCopy::Plan plan;
        plan.items = {item("C5.MP4")};
        plan.clashes = {item("C0.MP4"), item("C1.MP4"), item("C2.MP4"), item("C3.MP4"), item("C4.MP4")};
        s.m().copyOutcomes().setClashes(CopyOutcomes::CopyAsk{"C1", plan});
    });
    shoot("safe", [](PopoverScene& s) {
        s.plug({"C1", "W1", "B1"});
        setCheck(s.m(), "C1", result(0, 3));
    });
    shoot("only-on-computer", [](PopoverScene& s) {
        s.plug({"C1"});
        Check1Result r = result(0, 3);
        r.onlyOnComputer = true;
        setCheck(s.m(), "C1", r);
    });
    // A checked card without photos or videos: its line and no action.
    shoot("empty", [](PopoverScene& s) {
        s.plug({"C1", "W1"});
        setCheck(s.m(), "C1", result(0, 0));
    });
    shoot("other-drives", [](PopoverScene& s) {
        s.plug({"C1", "W1", "B1"});
        setCheck(s.m(), "C1", result(0, 3));
        StandInDrives::otherDrives(s.m())["V1"] = {"USB Stick", "/media/stick", "Not a camera card",
                                               QString("Veskar leaves it alone.")};
    });
    shoot("clock-note", [](PopoverScene& s) {
        // A camera clock weeks ahead, with a copy planned for the card's other files.
        s.plug({"C1", "W1"});
        Check1Result r = result(3, 0);
        const QDate ahead = QDate::currentDate().addDays(40);
        for (Check1Result::File& f : r.files) {
            f.day = ahead.toString("yyyy-MM-dd");
            f.capture = Date::fromQDateTime(QDateTime(ahead, QTime(14, 30)));
        }
        Check1Result::Group g = videoGroup(r, std::nullopt);
        g.day = ahead.toString("yyyy-MM-dd");
        r.groups = {g};
        setCheck(s.m(), "C1", r);
        s.planCopy();
    });
    // The longest names a user makes: the card's, the drive's, the client's and the project's.
    shoot("long-names", [](PopoverScene& s) {
        s.plug({"C1", "W1"});
        StandInDrives::records(s.m()).push_back(catalogueDrive(s.m().catalog(), "C9", longCardName, DriveRole::card,
                                                           Date::fromReference(1004)));
        s.plug({"C9"});
        Check1Result r = result(3, 0);
        r.card = longCardName;
        r.cardUUID = "C9";
        r.groups = {videoGroup(r, std::nullopt)};
        setCheck(s.m(), "C9", r);
        s.m().popover().setFocus(QString("C9"));
        s.m().openCard("C9").setSameDayShoots({
            AddToShoot::Shoot{longClient, longProject, "Clients/" + longClient + "/" + longProject}});
        cardSays(s.m(), "C9", CardPart::sameDayShoots);
    });
    // Several cards at once, the popover's own being copied: the others read
    // safe, only on this computer, files to copy, still read, and not checked
    // yet; beside a volume that can't be checked, its reason under it.
    shoot("several-cards", [](PopoverScene& s) {
        const std::pair<QString, QString> cards[] = {
            {"C2", "B Cam"}, {"C3", "Drone"}, {"C4", "Sound recorder"}, {"C5", "C Cam"}, {"C6", longCardName}};
        int n = 0;
        for (const auto& [id, name] : cards)
            StandInDrives::records(s.m()).push_back(
                catalogueDrive(s.m().catalog(), id, name, DriveRole::card, Date::fromReference(1010 + n++)));
        s.plug({"C1", "W1", "C2", "C3", "C4", "C5", "C6"});
        setCheck(s.m(), "C1", result(3, 0));
        s.m().popover().setFocus(QString("C1"));
        VerifiedCopy::Progress p;
        p.file = 1;
        p.files = 3;
        p.bytesDone = 1'000'000;
        p.bytesTotal = 6'000'000;
        s.m().openCard("C1").setCopying(p);
        setCheck(s.m(), "C2", result(0, 3));
        Check1Result here = result(0, 3);
        here.onlyOnComputer = true;
        setCheck(s.m(), "C3", here);
        setCheck(s.m(), "C4", result(2, 1));
        StandInDrives::busy(s.m())["C5"] = "Reading C Cam…";
        Check1Result waiting = result(3, 0);
        waiting.waiting = Check1Result::Waiting::workingDrive;
        setCheck(s.m(), "C6", waiting);
        StandInDrives::otherDrives(s.m())["noid:/media/x"] = {"NO NAME", "/media/x", "Can't be checked",
                                                            PlugInNotes::noIDLine("NO NAME").detail};
        s.m().standInChanged(AppModel::Field::otherDrives);
    });
    shoot("add-to-form", [](PopoverScene& s) {
        s.plug({"C1", "W1"});
        Check1Result r = result(3, 0);
        r.groups = {videoGroup(r, std::nullopt)};
        setCheck(s.m(), "C1", r);
        s.m().openCard("C1").setSameDayShoots({
            AddToShoot::Shoot{longClient, longProject, "Clients/" + longClient + "/" + longProject}});
        cardSays(s.m(), "C1", CardPart::sameDayShoots);
        s.m().popover().setForm(AppModel::PopoverForm{AppModel::PopoverForm::Kind::addTo, "C1"});
    });
    shoot("message", [](PopoverScene& s) {
        s.m().messages().put(ModelMessage::notice("Couldn't eject Card A: a file on it is still open in another program."));
    });

    // The ring, where no orb can be drawn: a red card at 42 %, a green one
    // full, none on the drive yet, busy, not checked yet.
    QWidget rings;
    auto* row = new QHBoxLayout(&rings);
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(14);
    for (const Ring::Value& v : {Ring::Value{42, Status::red, false, false}, Ring::Value{100, Status::green, false, false},
                                 Ring::Value{0, std::nullopt, false, false}, Ring::Value{42, Status::red, true, false},
                                 Ring::Value{0, std::nullopt, false, true}})
        row->addWidget(new Ring(v, &rings));
    rings.adjustSize();
    rings.show();
    settle();
    save(rings, "popover-ring" + suffix);
}
