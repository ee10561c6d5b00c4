// Renders every state of the main window's views to PNG files, offscreen, over a
// real model on a temporary catalog: veskar-screenshots [FOLDER].
#include "Settle.h"
#include "Harness.h"
#include "ShotModel.h"
#include "ShootSheetShots.h"
#include "SortShots.h"
#include "BackUpSheetShots.h"
#include "BackupViewShots.h"
#include "BackupRunnerProbe.h"
#include "VeskarUI/Backups/BackupProgressView.h"
#include "VeskarUI/Backups/BackupResultAlert.h"
#include "BoardShots.h"
#include "CallSheetShots.h"
#include "HeroVideoShots.h"
#include "ShotGridShots.h"
#include "ShotListShots.h"
#include "PlayingVideoShots.h"
#include "PaperShots.h"
#include "PreviewShots.h"
#include "TrashShots.h"
#include "WriteUpShots.h"
#include "BriefShots.h"
#include "DocumentShots.h"
#include "AddShotShots.h"
#include "ViewerShots.h"
#include "CropShots.h"
#include "StripShots.h"
#include "SearchShots.h"
#include "BudgetPdfShots.h"
#include "BudgetPanelShots.h"
#include "HandoffShots.h"
#include "OtherComputerShots.h"
#include "PhoneShots.h"
#include "ShareShots.h"
#include "BudgetShots.h"
#include "CanvasShots.h"
#include "DragShots.h"
#include "TileShots.h"
#include "CardShots.h"
#include "LinkCardShots.h"
#include "NoteShots.h"
#include "PlanningShots.h"
#include "IntroShots.h"
#include "WendleIntroShots.h"
#include "PopoverShots.h"
#include "SettingsShots.h"
#include "SpellingShots.h"
#include "TrayShots.h"

#include "VeskarUI/CardPage/CardFileTable.h"
#include "VeskarModel/ChecksOff.h"
#include "VeskarUI/ChecksOff/AsleepView.h"
#include "VeskarUI/CardPage/CardView.h"
#include "VeskarUI/DrivePages/DrivePages.h"
#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/FlowRow.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/Notes.h"
#include "VeskarUI/Kit/Shapes.h"
#include "VeskarUI/MainWindow/HeaderBar.h"
#include "VeskarUI/MainWindow/MainView.h"
#include "VeskarUI/MainWindow/RolePrompt.h"
#include "VeskarUI/MainWindow/Sidebar.h"
#include "VeskarUI/Orb/OrbWidget.h"
#include "VeskarUI/Setup/SetupWindowView.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QHBoxLayout>
#include <QLocale>
#include <QMessageBox>
#include <QMainWindow>
#include "VeskarApp/AppDelegate.h"
#include "LayoutCheck.h"
#include "VeskarApp/Wendle/TwoAreas.h"
#include "VeskarApp/Wendle/Wendle.h"
#include "VeskarModel/Messages.h"
#include "VeskarModel/ModelMessage.h"
#include <QSettings>
#include <QTemporaryDir>
#include <QStyleFactory>
#include <QTextStream>
#include <QVBoxLayout>
#include <cstdio>

namespace {

QString folder;
int written = 0;
int failed = 0;


int layoutFaults = 0;

void save(QWidget& w, const QString& state) {
    settle();
    const QString path = folder + "/" + state + ".png";
    if (w.grab().save(path)) {
        ++written;
        QTextStream(stdout) << path << "\n";
    } else {
        ++failed;
        QTextStream(stderr) << "could not write " << path << "\n";
    }
    // Text that does not fit and widgets on top of each other are layout faults.
    for (const QString& problem : LayoutCheck::problems(w)) {
        ++layoutFaults;
        QTextStream(stderr) << state << ": " << problem << "\n";
    }
}

struct Drive {
    QString id, name;
    DriveRole role;
    bool plugged;
    int64_t files = 0;
};

// One model over a fresh catalog with these drives (plugged ones get a mount).
struct MainScene {
    ModelSpace space;
    std::shared_ptr<Record> record = std::make_shared<Record>();
    std::unique_ptr<AppModel> model;

    explicit MainScene(const std::vector<Drive>& drives) {
        {
            Catalog c(space.catalogPath());
            int n = 0;
            for (const Drive& d : drives) {
                DriveRecord r = catalogueDrive(c, d.id, d.name, d.role, Date::fromReference(1000 + n++));
                if (d.files) {
                    r.filesTotal = d.files;
                    r.capacity = 2'000'000'000'000;
                    c.upsertDrive(r);
                }
            }
        }
        model = shotModel(space, record);
        for (const Drive& d : drives) {
            if (d.plugged) StandInDrives::mounts(*model)[d.id] = "/media/" + d.name;
        }
        model->standInChanged(AppModel::Field::mounts);
        DrivePages::install(*model);
        CardPage::install(*model);
        AsleepView::install();
    }
    AppModel& m() { return *model; }
};

Check1Result cameras(const QString& card, const QStringList& names) {
    Check1Result r;
    r.cardUUID = card;
    // Checked against the working drive, as every real result names it.
    r.target = "Studio SSD";
    r.targetUUID = "W1";
    for (const QString& n : names) {
        Check1Result::File f;
        f.camera = n;
        r.files.push_back(f);
    }
    return r;
}

Check1Result coloured(const QString& card, Status status) {
    Check1Result r = cameras(card, {"Canon R5"});
    r.files.front().path = "DCIM/A.CR3";
    r.files.front().status = status;
    if (status == Status::green) r.fromMemory = Date::fromReference(0);
    return r;
}

const std::vector<Drive> everyKind{
    {"C1", "A001 Sony", DriveRole::card, true},
    {"W1", "Studio SSD", DriveRole::working, true},
    {"W2", "Archive 2023", DriveRole::working, false},
    {"B1", "Backup One", DriveRole::backup, true, 1200},
    {"B2", "Backup Shelf", DriveRole::backup, false},
    {"C2", "B002 Canon", DriveRole::card, false},
    {"C3", "Old Card", DriveRole::card, false},
    {"I1", "Time Machine", DriveRole::ignore, true},
};

void mainWindowStates(const QString& suffix) {
    {
        MainScene scene({});
        MainView view(scene.m());
        view.resize(960, 600);
        view.show();
        save(view, "main-empty" + suffix);
    }
    {
        MainScene scene(everyKind);
        AppModel& m = scene.m();
        setCheck(m, "C1", cameras("C1", {"Sony FX3", "Sony A7 IV", "Sony FX3"}));
        setCheck(m, "C2", coloured("C2", Status::green));
        StandInDrives::busy(m)["B1"] = "Reading…";
        m.standInChanged(AppModel::Field::busy);
        m.setSelection(QString("W1"));
        m.setSelection(QString("C1"));  // the back button goes to W1
        MainView view(m);
        view.resize(960, 600);
        view.show();
        save(view, "main-card-selected" + suffix);

        StandInDrives::busy(m).clear();
        m.standInChanged(AppModel::Field::busy);
        m.setSelection(QString("B1"));
        m.sidebar().setShowBackups(true);
        save(view, "main-backup-selected" + suffix);

        m.setSelection(QString("I1"));
        m.sidebar().setSectionOpen("recent", false);
        m.sidebar().setSectionOpen("backups", false);
        save(view, "main-ignored-folded" + suffix);
        m.sidebar().setSectionOpen("recent", true);
        m.sidebar().setSectionOpen("backups", true);

        m.setSelection(QString("W1"));
        save(view, "main-working-selected" + suffix);
    }
    {
        MainScene scene(everyKind);
        // Checks off: the notice in place of the page.
        scene.record->asleep = true;
        scene.m().setSelection(QString("C1"));
        MainView view(scene.m());
        view.resize(960, 600);
        view.show();
        save(view, "main-checks-off" + suffix);
    }
}

void dialogStates(const QString& suffix) {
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
        p.looksLikeCard = false;
        p.cardHint.reset();
        p.suggestion = DriveRole::unassigned;
        p.name = "Samsung T7";
        RolePromptSheet drive(m, p, nullptr);
        drive.show();
        save(drive, "role-prompt-drive" + suffix);
        RolePrompt compact(m, p, true);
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
        settle();
        if (view.presented()) save(*view.presented(), "message-alert" + suffix);
        m.messages().put(std::nullopt);
        m.copyOutcomes().setIgnoreCandidate(CopyOutcomes::IgnoreCandidate{"lrv", "C1", 12});
        settle();
        if (view.presented()) save(*view.presented(), "dont-count-alert" + suffix);
        m.copyOutcomes().setIgnoreCandidate(std::nullopt);
        settle();
    }
}

void kitStates(const QString& suffix) {
    QWidget rings;
    auto* row = new QHBoxLayout(&rings);
    row->setSpacing(16);
    const std::vector<HeaderRing::Kind> kinds{HeaderRing::ToCopy{12, 0.25}, HeaderRing::ToCopy{240, 0.8},
                                              HeaderRing::Full{0},          HeaderRing::Full{73},
                                              HeaderRing::Waiting{false},    HeaderRing::Waiting{true},
                                              HeaderRing::Safe{},            HeaderRing::Remembered{},
                                              HeaderRing::OnlyOnComputer{},       HeaderRing::Empty{}};
    for (const HeaderRing::Kind& k : kinds) row->addWidget(new HeaderRing(k, &rings));
    auto* dots = new QVBoxLayout;
    for (Status st : {Status::green, Status::red, Status::grey}) dots->addWidget(new StatusDot(st, &rings));
    row->addLayout(dots);
    row->addWidget(new MiniSwitch(true, &rings));
    row->addWidget(new MiniSwitch(false, &rings));
    rings.show();
    save(rings, "kit-rings" + suffix);

    QWidget page;
    page.resize(760, 10);
    page.setAutoFillBackground(true);
    auto* column = new QVBoxLayout(&page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new StatusHeader({HeaderRing::ToCopy{12, 0.25}, "Don't format this card yet",
                                     "12 of 48 files still to copy", Status::red,
                                     QString("Sony FX3 · 7 Mar"), QString("Copies go to Studio SSD / Clients / Acme")},
                                    &page);
    auto* other = new KitButton(KitButton::Kind::secondary, "Other folder…", header);
    auto* copy = new KitButton(KitButton::Kind::primary, "Copy 12 files", header);
    header->buttons()->addWidget(other);
    header->buttons()->addWidget(copy);
    column->addWidget(header);
    auto* safe = new StatusHeader({HeaderRing::Safe{}, "Safe to format", "Every file has a checked copy", Status::green, {}, {}}, &page);
    auto* disabled = new KitButton(KitButton::Kind::primary, "Copy", safe);
    disabled->setEnabled(false);
    safe->buttons()->addWidget(disabled);
    column->addWidget(safe);
    column->addWidget(new Banner(Banner::Tone::red, "Don't format this card yet", "3 files aren't on a backup drive", &page));
    column->addWidget(new Banner(Banner::Tone::green, "Safe to format", "", &page));
    column->addWidget(new Banner(Banner::Tone::grey, "Not checked yet", "Plug in Backup One", &page));
    column->addWidget(new PathBar(QString("To"), "Studio SSD", QString("Clients/Acme/2024-03-07 Launch"), "Nothing picked",
                                  "Show in the file manager", [](const QString&) {}, &page));
    column->addWidget(new PathBar(QString("To"), "Studio SSD", std::nullopt, "Nothing picked", "", [](const QString&) {}, &page));
    column->addWidget(new FolderBar("Studio SSD", "Clients/Acme", [] {}, [](const QString&) {}, &page));
    column->addWidget(new FolderBar("Studio SSD", "", [] {}, [](const QString&) {}, &page));
    column->addWidget(new CountingLine("Checking 5 of 120", &page));
    column->addWidget(new StatusBar("1,204 files · 312.4 GB", &page));
    page.show();
    page.adjustSize();
    save(page, "kit-blocks" + suffix);

    QWidget notes;
    notes.setFixedWidth(460);
    notes.setAutoFillBackground(true);
    auto* list = new QVBoxLayout(&notes);
    list->setSpacing(10);
    list->addWidget(new StatusLabel(Status::green, "Safe to format", &notes));
    list->addWidget(new StatusLabel(Status::red, "Don't format yet", &notes));
    list->addWidget(new StatusLabel(Status::grey, "Not checked yet", &notes));
    list->addWidget(new ClockNote({"Sony FX3", Date::fromQDateTime(QDateTime(QDate(2019, 1, 1), QTime(12, 0)))}, &notes));
    list->addWidget(new SecondCopyNote("Studio SSD", false, &notes));
    list->addWidget(new OnlyOnComputerNote(false, &notes));
    list->addWidget(new PopUpAnswer("Safe to format", "checkmark.circle.fill", true, &notes));
    list->addWidget(new PopUpAnswer("Don't format yet", "exclamationmark.circle.fill", false, &notes));
    list->addWidget(new FileName("folder.fill", Look::systemBlue(notes.palette()), "2024-03-07 Launch", &notes));
    notes.show();
    notes.adjustSize();
    save(notes, "kit-notes" + suffix);
}

// The set-up window: nothing to set up, the review page (new, edit, problems,
// a failed save), the top-folder question with its failure, and the done step.
void setupStates(const QString& suffix) {
    using Page = AppModel::FolderSetup::Page;
    using Step = AppModel::FolderSetup::Step;
    MainScene scene({{"W1", "Studio SSD", DriveRole::working, true}, {"W2", "Archive 2023", DriveRole::working, false}});
    AppModel& m = scene.m();
    SetupWindowView view(m);
    view.show();
    save(view, "setup-nothing" + suffix);
    const auto shot = [&](const QString& state, const std::function<void(AppModel::FolderSetup&)>& edit) {
        m.setup().editShown(edit);
        m.standInChanged(AppModel::Field::folderSetup);
        save(view, state + suffix);
    };
    openSetup(m, *m.drive("W1"), false);
    m.setup().setupPlace(AppModel::FolderSetup::Place::newFolder("Clients"));
    for (Page p : {Page::grouping, Page::name, Page::inside, Page::review}) m.setup().setupGo(p);
    shot("setup-review-new", [](AppModel::FolderSetup&) {});
    shot("setup-review-save-error", [](AppModel::FolderSetup& f) {
        f.error = QStringLiteral("Not saved: the catalog couldn't be written (disk I/O error).");
    });
    shot("setup-review-problems", [](AppModel::FolderSetup& f) {
        f.draft.inside.clear();
        f.draft.withoutDate = true;
        f.draft.shootName = false;
        f.error = QStringLiteral("Pick a folder for the video or the photos.");
    });
    shot("setup-create-top-error", [](AppModel::FolderSetup& f) {
        f.draft = FolderTemplate::classic(NewShoot::DateStyle::iso);
        f.draft.levels = {FolderTemplate::Level::fixed("Clients"), FolderTemplate::Level::client()};
        f.step = Step::createTop;
        f.error = QStringLiteral("\u201CClients\u201D is already on the drive.");
    });
    shot("setup-done", [](AppModel::FolderSetup& f) {
        f.draft.levels = {FolderTemplate::Level::year(), FolderTemplate::Level::client()};
        f.step = Step::done;
        f.error.reset();
    });
    openSetup(m, *m.drive("W1"), true);
    save(view, "setup-review-edit" + suffix);
    m.setup().finishFolderSetup();
}

// The inside page (the simple layout, no folders, each note, problems) and the
// preview beside every question page.
void insideStates(const QString& suffix) {
    using Page = AppModel::FolderSetup::Page;
    using Folder = FolderTemplate::Folder;
    using When = Folder::When;
    using Role = Folder::Role;
    MainScene scene({{"W1", "Studio SSD", DriveRole::working, true}});
    AppModel& m = scene.m();
    SetupWindowView view(m);
    view.show();
    openSetup(m, *m.drive("W1"), false);
    m.setup().setupPlace(AppModel::FolderSetup::Place::newFolder("Clients"));
    for (Page p : AppModel::FolderSetup::pages) {
        m.setup().setupGo(p);
        save(view, "setup-preview-" + QString::number(static_cast<int>(p) + 1) + suffix);
    }
    m.setup().setupGo(Page::inside);
    const FolderTemplate start = m.setup().folderSetup()->draft;
    const auto inside = [&](const QString& state, std::vector<Folder> folders, std::optional<QString> downloads) {
        FolderTemplate t = start;
        t.inside = std::move(folders);
        t.downloads = std::move(downloads);
        m.setup().setupChange(t);
        save(view, "setup-inside-" + state + suffix);
    };
    const Folder video("Video", When::video, Role::cameras), photo("Photo", When::photo, Role::photos, {}, "RAWs"),
        audio("Audio", When::audio, Role::audio);
    inside("simple", start.inside, start.downloads);
    inside("nested", {video, Folder("Stills", When::photo, Role::plain, {photo}), audio,
                      Folder("Project", When::video, Role::plain, {Folder("Edit", When::video, Role::plain)})},
           QString("Deliverables"));
    inside("no-folders", {}, std::nullopt);
    inside("audio-note", {video, photo}, std::nullopt);
    inside("photos-note", {video, audio}, QString());
    inside("both-note", {audio, Folder("Exports", When::always, Role::plain)}, std::nullopt);
    inside("problems", {video, Folder("Clips", When::video, Role::footage), photo, Folder("video", When::always, Role::plain)},
           QString("Assets/x"));
    m.setup().finishFolderSetup();
}

// The set-up's first three pages: the place page while scanning, with the
// found layout and with each note, a clashing new folder, the folder picker
// listing, loading and unplugged; the grouping page with each summary note,
// the custom editor and another client word; the name page matched, with the
// date out and with neither piece.
void setupPageStates(const QString& suffix) {
    using Page = AppModel::FolderSetup::Page;
    using Place = AppModel::FolderSetup::Place;
    using Level = FolderTemplate::Level;
    MainScene scene({{"W1", "Studio SSD", DriveRole::working, true}, {"W2", "Archive 2023", DriveRole::working, false}});
    AppModel& m = scene.m();
    // A real folder stands in for the drive, so the picker lists real folders.
    const QString top = scene.space.path() + "/Studio SSD";
    for (const char* path : {"Clients/Acme/2026-05-01 Launch", "Clients/Brandt/2026-03-03 Portraits",
                                "Clients/Nordlicht", "2025/Acme", "DCIM/100CANON", "Misc stuff"})
        QDir().mkpath(top + "/" + QString::fromUtf8(path));
    StandInDrives::mounts(m)["W1"] = top;
    m.standInChanged(AppModel::Field::mounts);
    SetupWindowView view(m);
    view.show();
    const auto shot = [&](const QString& state, const std::function<void(AppModel::FolderSetup&)>& edit) {
        m.setup().editShown(edit);
        m.standInChanged(AppModel::Field::folderSetup);
        save(view, state + suffix);
    };
    openSetup(m, *m.drive("W1"), false);
    runUntil([&] { return m.setup().folderSetup()->folders && m.setup().setupScansRunning() == 0; });
    m.setup().showScansRunning(1);
    shot("setup-place-scanning", [](AppModel::FolderSetup& f) { f.result.reset(); });
    m.setup().showScansRunning(0);
    FolderScan::Result found;
    found.template_ = FolderTemplate::classic(NewShoot::DateStyle::iso);
    found.template_->levels = {Level::fixed("Clients"), Level::client()};
    found.matching = 11;
    found.shoots.resize(12);
    found.folders = 6;
    shot("setup-place-found", [&](AppModel::FolderSetup& f) { f.result = found; });
    shot("setup-place-unreadable", [](AppModel::FolderSetup& f) {
        f.result = FolderScan::Result{};
        f.result->unreadable = true;
    });
    shot("setup-place-no-pattern", [](AppModel::FolderSetup& f) { f.result->unreadable = false; f.result->folders = 6; });
    m.setup().setupPlace(Place::newFolder("clients"));
    save(view, "setup-place-new-clash" + suffix);
    m.setup().setupPick({"2025", "Acme"});
    m.setup().setupBrowse({"2025"});
    runUntil([&] { return m.setup().folderSetup()->folders.has_value(); });
    save(view, "setup-picker-year" + suffix);
    m.setup().setupPick({"Clients"});
    m.setup().setupBrowse({});
    runUntil([&] { return m.setup().folderSetup()->folders.has_value() && m.setup().folderSetup()->look.has_value(); });
    save(view, "setup-picker-top" + suffix);
    shot("setup-picker-loading", [](AppModel::FolderSetup& f) { f.folders.reset(); });
    StandInDrives::mounts(m).erase("W1");
    shot("setup-picker-unplugged", [](AppModel::FolderSetup& f) {
        f.browse = {"Clients"};
        f.folders = std::vector<SetupFolders::Entry>{};
    });
    StandInDrives::mounts(m)["W1"] = top;
    m.setup().setupBrowse({});
    runUntil([&] { return m.setup().folderSetup()->folders.has_value(); });

    m.setup().setupGo(Page::grouping);
    SetupFolders::Look clients;
    clients.kind = SetupFolders::Look::Kind::clients;
    clients.folders = 3;
    clients.examples = {"Acme", "Brandt", "Nordlicht"};
    clients.sample = QStringLiteral("2026-05-01 Launch");
    clients.date = NewShoot::DateStyle::iso;
    shot("setup-grouping-look", [&](AppModel::FolderSetup& f) { f.look = clients; });
    m.setup().setupMatch();
    save(view, "setup-grouping-matched" + suffix);
    m.setup().setupOwnWay();
    save(view, "setup-grouping-own-way" + suffix);
    m.setup().setupPlace(Place::top());
    m.setup().setupGrouping({Level::year(), Level::client(), Level::fixed("Edits")}, true);
    save(view, "setup-grouping-custom" + suffix);
    FolderTemplate artist = m.setup().folderSetup()->draft;
    artist.clientLabel = QStringLiteral("Artist");
    m.setup().setupChange(artist);
    m.setup().setupGrouping({Level::client()}, false);
    save(view, "setup-grouping-other-word" + suffix);

    m.setup().setupPick({"Clients"});
    m.setup().setupMatch();
    m.setup().setupGo(Page::name);
    save(view, "setup-name-matched" + suffix);
    FolderTemplate out = m.setup().folderSetup()->draft;
    out.withoutDate = true;
    m.setup().setupChange(out);
    save(view, "setup-name-date-out" + suffix);
    out.shootName = false;
    m.setup().setupChange(out);
    save(view, "setup-name-neither" + suffix);
    m.setup().finishFolderSetup();
}

QPalette darkPalette() {
    QPalette p;
    const QColor window(30, 30, 30), base(24, 24, 24), text(235, 235, 235);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, QColor(45, 45, 45));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::ToolTipBase, window);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Highlight, QColor(10, 132, 255));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, QColor(64, 156, 255));
    p.setColor(QPalette::LinkVisited, QColor(64, 156, 255));
    p.setColor(QPalette::PlaceholderText, QColor(235, 235, 235, 100));
    // Disabled controls read dimmer than enabled ones, as on a dark desktop.
    const QColor dimmed(235, 235, 235, 90);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, dimmed);
    return p;
}
// The shell's own windows: the quit alert during a copy, the release notes.
void shellStates(const QString& suffix) {
    ModelSpace space;
    Catalog(space.catalogPath()).setSetting("intro.done", QString("yes"));
    AppDelegate::Options o;
    o.model = shotSetup(space);
    o.arguments = QStringList{"veskar", "--login"};
    o.idle = [] { return 0.0; };
    o.endNow = [] {};
    AppDelegate shell(std::move(o));
    shell.launch();
    shell.model().openCard("C1").setCopying({});
    shell.requestQuit();
    if (shell.quitAlert()) save(*shell.quitAlert(), "quit-alert" + suffix);
    shell.quitAlert()->close();
    clearCardValues(shell.model(), &CardSession::dropCopying);
    shell.showUpdateNotesWindow("1.2", {{"star", "Faster card checks", "Cards with thousands of files are checked in half the time."},
                                        {"bolt", "Quit safely", "Quitting during a copy now asks first."}});
    if (shell.notesWindow()) save(*shell.notesWindow(), "update-notes" + suffix);
    shell.notesWindow()->close();
    shell.showUpdateNotesWindow("1.3", {UpdateNotes::fixes()});
    if (shell.notesWindow()) save(*shell.notesWindow(), "update-notes-fixes" + suffix);
    shell.notesWindow()->close();
}

BrowseNode entry(const QString& path, int64_t size, std::vector<BrowseNode> children = {}, bool folder = false) {
    BrowseNode n;
    n.item.name = path.section(u'/', -1);
    n.item.path = path;
    n.item.isFolder = folder || !children.empty();
    n.item.size = size;
    n.item.fileCount = n.item.isFolder ? 0 : 1;
    for (const BrowseNode& c : children) {
        n.item.size += c.item.size;
        n.item.fileCount += c.item.fileCount;
    }
    n.item.modified = Date::fromReference(787000000 + size % 100000);
    if (n.item.isFolder) n.children = std::move(children);
    return n;
}

void giveTree(AppModel& m, const QString& id, std::vector<BrowseNode> nodes) {
    AppModel::DriveTree tree;
    tree.items = DriveTrees::nodeCount(nodes);
    tree.nodes = std::move(nodes);
    tree.built = Date::fromReference(2000);
    m.trees().handOver(id, std::move(tree));
}

std::vector<BrowseNode> studioTree() {
    return {entry("Clients", 0,
                  {entry("Clients/Ann & Bo", 0,
                         {entry("Clients/Ann & Bo/2024-05-01 Wedding", 0,
                                {entry("Clients/Ann & Bo/2024-05-01 Wedding/A001.MOV", 1'800'000'000),
                                 entry("Clients/Ann & Bo/2024-05-01 Wedding/A002.MOV", 2'400'000'000)})}),
                   entry("Clients/Northwind <b>Co", 0, {entry("Clients/Northwind <b>Co/brief.pdf", 240'000)})}),
            entry("Assets", 0, {}, true), entry("Music", 0, {entry("Music/theme.wav", 52'000'000)}),
            entry("notes.txt", 0)};
}

// A card of three clips and two photos of one day, none of them copied yet.
Check1Result cardOfFive() {
    Check1Result r;
    r.card = "A001 Sony";
    r.cardUUID = "C1";
    r.target = "Studio SSD";
    r.targetUUID = "W1";
    r.targetPluggedIn = true;
    r.workingNames = {"Studio SSD"};
    const QDate day = QDate::currentDate().addDays(-1);
    for (int i = 1; i <= 5; ++i) {
        Check1Result::File f;
        const bool clip = i <= 3;
        f.path = clip ? QString("PRIVATE/M4ROOT/CLIP/C000%1.MP4").arg(i) : QString("DCIM/100MSDCF/DSC0000%1.JPG").arg(i);
        f.size = clip ? 1'800'000'000 : 12'000'000;
        f.camera = "Sony FX3";
        f.day = day.toString("yyyy-MM-dd");
        f.capture = Date::fromQDateTime(QDateTime(day, QTime(10, 4 * i)));
        f.kind = clip ? MediaKind::video : MediaKind::photo;
        r.files.push_back(f);
    }
    for (const MediaKind kind : {MediaKind::video, MediaKind::photo}) {
        Check1Result::Group g;
        g.camera = "Sony FX3";
        g.day = day.toString("yyyy-MM-dd");
        g.kind = kind;
        for (const Check1Result::File& f : r.files) {
            if (f.kind != kind) continue;
            g.files << f.path;
            ++g.total;
            ++g.red;
        }
        r.groups.push_back(g);
    }
    return r;
}

Check1Result allCopied(Check1Result r) {
    for (Check1Result::File& f : r.files) {
        f.status = Status::green;
        f.matches = {"2024/Clients/Acme/2024-05-03 Launch/Footage/" + f.path.section('/', -1)};
    }
    for (Check1Result::Group& g : r.groups) {
        g.status = Status::green;
        g.red = 0;
    }
    return r;
}

void cardPageStates(const QString& suffix) {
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
        dropCardValue(m, "C1", &CardSession::dropCopyPlan);
        cardSays(m, "C1", CardPart::copyPlan);
    }
    Check1Result offClock = fresh;
    for (Check1Result::File& f : offClock.files) f.capture = Date::fromQDateTime(QDateTime(QDate(2019, 1, 1), QTime(0, 0)));
    show(offClock, "clock-note");
    m.openCard("C1").previewCopyProgress(VerifiedCopy::Progress{2, 5, "C0002.MP4", 2'400'000'000, 5'424'000'000}, 95);
    show(fresh, "copying");
    m.openCard("C1").previewCopyProgress(std::nullopt);
    Check1Result waiting = fresh;
    waiting.waiting = Check1Result::Waiting::workingDrive;
    waiting.targetPluggedIn = false;
    show(waiting, "waiting");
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
    Check1Result computer = allCopied(fresh);
    computer.onlyOnComputer = true;
    show(computer, "only-on-this-computer");
    Check1Result empty = fresh;
    empty.files.clear();
    empty.groups.clear();
    show(empty, "empty");
}

void drivePageStates(const QString& suffix) {
    MainScene scene({{"W1", "Studio SSD", DriveRole::working, true},
                 {"B1", "Backup One", DriveRole::backup, true, 1200},
                 {"C1", "A001 Sony", DriveRole::card, true},
                 {"C2", "B002 Canon", DriveRole::card, true},
                 {"C3", "C003 Sony", DriveRole::card, false},
                 {"C4", "D004 Canon", DriveRole::card, false},
                 {"C5", "E005 Sony", DriveRole::card, false}});
    AppModel& m = scene.m();
    for (DriveRecord& d : StandInDrives::records(m)) {
        d.capacity = 2'000'000'000'000;
        d.free = 740'000'000'000;
        d.filesTotal = 1200;
        d.filesHashed = d.role == DriveRole::backup ? 500 : 1200;
    }
    m.standInChanged(AppModel::Field::drives);
    setCheck(m, "C1", cameras("C1", {"Sony FX3"}));
    setCheck(m, "C2", coloured("C2", Status::green));
    m.setSelection(QString("W1"));
    MainView view(m);
    view.resize(1000, 700);
    view.show();
    save(view, "drive-working-loading" + suffix);
    // Its first reading: the tree built so far is empty, and that is still loading.
    StandInDrives::busy(m)["W1"] = "Reading Studio SSD…";
    giveTree(m, "W1", {});
    save(view, "drive-working-loading-first-read" + suffix);
    StandInDrives::busy(m).erase("W1");
    m.standInChanged(AppModel::Field::busy);
    giveTree(m, "W1", studioTree());
    save(view, "drive-working-plugged" + suffix);
    m.navigation().openFolder("Clients/Ann & Bo/2024-05-01 Wedding", "W1");
    save(view, "drive-browser-folder" + suffix);
    m.navigation().openFolder("Assets", "W1");
    save(view, "drive-browser-empty-folder" + suffix);
    m.navigation().openFolder("", "W1");
    // Backup checks on, with a result: the "Backup" column's marks.
    {
        Check2Result::Backup back;
        back.name = "Backup One";
        back.uuid = "B1";
        back.filesTotal = back.filesFingerprinted = 1200;
        Check2Result::Project red;
        red.path = red.name = "Clients/Ann & Bo";
        red.status = Status::red;
        red.notBackedUp = {"Clients/Ann & Bo/2024-05-01 Wedding/A002.MOV"};
        Check2Result result;
        result.working = "Studio SSD";
        result.workingUUID = "W1";
        result.checkedAt = m.now();
        result.backups = {back};
        result.projects = {red};
        StandInDrives::check2(m)["W1"] = result;
        BackupMarks marks;
        marks.missing = {{"Clients/Ann & Bo/2024-05-01 Wedding/A002.MOV", 1},
                         {"Clients/Ann & Bo/2024-05-01 Wedding", 1},
                         {"Clients/Ann & Bo", 1},
                         {"Clients", 1},
                         {"", 1}};
        marks.waiting = {{"Music/theme.wav", 1}, {"Music", 1}};
        marks.on = {{"Clients/Northwind <b>Co", {"Backup One"}}};
        StandInDrives::backupMarks(m)["W1"] = marks;
        m.sidebar().setShowBackups(true);
        m.standInChanged(AppModel::Field::check2);
        m.standInChanged(AppModel::Field::backupMarks);
        save(view, "drive-working-backup-marks" + suffix);
        m.navigation().openFolder("Clients", "W1");
        save(view, "drive-browser-backup-marks-folder" + suffix);
        m.navigation().openFolder("", "W1");
        StandInDrives::check2(m).erase("W1");
        StandInDrives::backupMarks(m).erase("W1");
        m.sidebar().setShowBackups(false);
        m.standInChanged(AppModel::Field::check2);
        m.standInChanged(AppModel::Field::backupMarks);
    }
    for (const char* id : {"C3", "C4", "C5"}) StandInDrives::mounts(m)[id] = QString("/media/") + id;
    StandInDrives::busy(m)["W1"] = "Reading files…";
    m.standInChanged(AppModel::Field::mounts);
    save(view, "drive-working-many-cards-busy" + suffix);
    for (const char* id : {"C1", "C2", "C3", "C4", "C5", "W1"}) StandInDrives::mounts(m).erase(id);
    m.standInChanged(AppModel::Field::mounts);
    save(view, "drive-working-unplugged" + suffix);

    m.setSelection(QString("B1"));
    giveTree(m, "B1", {});
    save(view, "drive-backup-plugged-empty" + suffix);
    StandInDrives::mounts(m).erase("B1");
    m.standInChanged(AppModel::Field::mounts);
    giveTree(m, "B1", studioTree());
    m.sidebar().setShowBackups(true);
    save(view, "drive-backup-unplugged" + suffix);
}


// ---- The card page's file table: closed groups; an open group with green, red
// and still-checking rows; the same card while its check waits for a drive.
Check1Result cardTableCheck() {
    Check1Result r;
    r.card = "A001 Sony";
    r.cardUUID = "C1";
    r.target = "Studio SSD";
    r.targetUUID = "W1";
    const QString dest = "Clients/Acme/2024-05-03 Launch/Video";
    const auto add = [&](const QString& path, const QString& camera, MediaKind kind, Status status, int minute,
                         std::optional<QString> note = std::nullopt) {
        Check1Result::File f;
        f.path = path;
        f.camera = camera;
        f.day = "2024-05-03";
        f.kind = kind;
        f.status = status;
        f.size = int64_t(1'800'000'000) + minute * 7'000'000;
        f.capture = Date::fromQDateTime(QDateTime(QDate(2024, 5, 3), QTime(9, minute)));
        if (status == Status::green) f.matches = {dest + "/" + path.section(u'/', -1)};
        f.note = std::move(note);
        r.files.push_back(f);
    };
    add("PRIVATE/M4ROOT/CLIP/C0001.MP4", "Sony FX3", MediaKind::video, Status::green, 2);
    add("PRIVATE/M4ROOT/CLIP/C0002.MP4", "Sony FX3", MediaKind::video, Status::green, 9);
    add("PRIVATE/M4ROOT/CLIP/C0003.MP4", "Sony FX3", MediaKind::video, Status::grey, 15,
        Check1Notes::sentence(Check1Result::NoteKind::checking, "Studio SSD"));
    add("PRIVATE/M4ROOT/CLIP/C0004.MP4", "Sony FX3", MediaKind::video, Status::red, 21);
    add("PRIVATE/M4ROOT/CLIP/C0005.MP4", "Sony FX3", MediaKind::video, Status::red, 34,
        Check1Notes::sentence(Check1Result::NoteKind::sameNameDifferentFile, "Studio SSD"));
    add("DCIM/100MSDCF/DSC00001.ARW", "Sony FX3", MediaKind::photo, Status::green, 40);
    add("DCIM/100MSDCF/DSC00001.JPG", "Sony FX3", MediaKind::photo, Status::green, 40);
    add("PRIVATE/SOUND/ZOOM0001.WAV", "Unknown camera", MediaKind::audio, Status::red, 50);
    const auto group = [&](const QString& camera, MediaKind kind, Status status, QStringList files, int red) {
        Check1Result::Group g;
        g.camera = camera;
        g.day = "2024-05-03";
        g.kind = kind;
        g.status = status;
        g.total = files.size();
        g.red = red;
        g.files = std::move(files);
        if (status == Status::red) g.suggest = dest;
        r.groups.push_back(g);
    };
    group("Sony FX3", MediaKind::video, Status::red,
          {"PRIVATE/M4ROOT/CLIP/C0001.MP4", "PRIVATE/M4ROOT/CLIP/C0002.MP4", "PRIVATE/M4ROOT/CLIP/C0003.MP4",
           "PRIVATE/M4ROOT/CLIP/C0004.MP4", "PRIVATE/M4ROOT/CLIP/C0005.MP4"}, 2);
    group("Sony FX3", MediaKind::photo, Status::green, {"DCIM/100MSDCF/DSC00001.ARW", "DCIM/100MSDCF/DSC00001.JPG"}, 0);
    group("Unknown camera", MediaKind::audio, Status::red, {"PRIVATE/SOUND/ZOOM0001.WAV"}, 1);
    return r;
}

void cardTableStates(const QString& suffix) {
    MainScene scene({{"C1", "A001 Sony", DriveRole::card, true}, {"W1", "Studio SSD", DriveRole::working, true}});
    AppModel& m = scene.m();
    setCheck(m, "C1", cardTableCheck());
    CardFileTable table(m, *m.drive("C1"));
    table.resize(900, 260);
    table.show();
    save(table, "card-table-closed" + suffix);
    table.table()->expandAll();
    table.setSelected(QString("PRIVATE/M4ROOT/CLIP/C0004.MP4"));
    save(table, "card-table-open" + suffix);
    Check1Result waiting = cardTableCheck();
    waiting.waiting = Check1Result::Waiting::workingDrive;
    setCheck(m, "C1", waiting);
    save(table, "card-table-waiting" + suffix);
}

// The backup progress window: nothing, a running backup, paused, a job
// waiting for folders; and the backup result alert.
void backupStates(const QString& suffix) {
    MainScene scene(everyKind);
    BackupRunner& r = scene.m().backupRunner();
    using F = BackupRunner::Field;
    BackupProgressView view(r);
    view.show();
    save(view, "backup-progress-empty" + suffix);

    const BackupJob card{.id = QUuid::createUuid(), .working = "W1", .backup = "B1", .label = "A001 Sony"};
    const BackupJob project{.id = QUuid::createUuid(), .working = "W1", .backup = "B2",
                            .folders = {"2025/Client work/Acme/31.05.25 Wedding"}, .label = "31.05.25 Wedding"};
    BackupRunnerProbe::jobs(r) = {card, card, project};
    BackupRunnerProbe::progress(r)["B1"] = {.label = "A001 Sony", .file = 14, .files = 212, .bytesDone = 18'400'000'000,
                                            .bytesTotal = 61'000'000'000, .secondsLeft = 1260};
    BackupRunnerProbe::announce(r, F::jobs);
    BackupRunnerProbe::announce(r, F::progress);
    save(view, "backup-progress-running" + suffix);
    r.togglePause();
    save(view, "backup-progress-paused" + suffix);
    r.togglePause();

    BackupRunnerProbe::needsFolders(r)[project.id] = {"2025", "2025/Client work"};
    BackupRunnerProbe::announce(r, F::needsFolders);
    save(view, "backup-progress-waiting-for-folders" + suffix);

    BackupResultAlert alert(QStringList{"Backing 31.05.25 Wedding to Backup One didn't start.",
                             "Not enough space on Backup One: these files need 61 GB plus 100 MB to spare, and it has "
                             "12 GB free. Nothing was backed up."});
    alert.show();
    save(alert, "backup-result-alert" + suffix);
}

// The main window at its smallest and its default size, with the longest names a
// user gives: the drives', the card's and the project folders'.
void longNameStates(const QString& suffix) {
    const QString card = "CANON_EOS_R5_CARD_A_WEDDING_DAY_ONE";
    const QString working = "Studio Working Drive Samsung T9 4TB";
    const QString backup = "Offsite Backup Drive Western Digital 8TB";
    MainScene scene({{"C1", card, DriveRole::card, true},
                     {"W1", working, DriveRole::working, true},
                     {"B1", backup, DriveRole::backup, true},
                     {"B2", backup + " Second Copy", DriveRole::backup, false, 1200}});
    AppModel& m = scene.m();
    Check1Result check = cameras("C1", {"Canon EOS R5 Mark II", "DJI Mavic 3 Pro Cine"});
    check.card = card;
    check.target = working;
    setCheck(m, "C1", check);
    MainView view(m);
    for (const QSize size : {QSize(900, 540), QSize(1100, 680)}) {
        view.resize(size);
        view.show();
        const QString at = QString("-%1").arg(size.width());
        m.setSelection(QString("C1"));
        save(view, "long-names-card" + at + suffix);
        m.setSelection(QString("W1"));
        giveTree(m, "W1", studioTree());
        save(view, "long-names-working" + at + suffix);
        m.setSelection(QString("B1"));
        save(view, "long-names-backup" + at + suffix);
    }
}

// The one main window with both areas: the offload area with its footer, then the planning area.
void twoAreaStates(const QString& suffix, QSize size = QSize(1100, 680), const QString& at = {}) {
    qputenv("VeskarDriveScope", "fake");
    MainScene scene({{"C1", "FAKE_CARD", DriveRole::card, true}});
    QTemporaryDir planningDir;
    QDir().mkpath(planningDir.path() + "/store");
    QSettings().remove(QString::fromLatin1(Wendle::kSetting));
    Wendle wendle(std::make_unique<wendle::WendleModel>(
        std::make_shared<wendle::Storage>(planningDir.path() + "/store", planningDir.path())));
    QMainWindow window;
    window.resize(size);
    window.setCentralWidget(wendle.mainContent(window, scene.m(), [] {}));
    window.resize(size);
    window.show();
    save(window, "two-areas-offload" + at + suffix);
    // The planning area takes the window to its own minimum when it is smaller.
    wendle.setArea(Wendle::Area::wendle);
    save(window, "two-areas-planning" + at + suffix);
    QSettings().remove(QString::fromLatin1(Wendle::kSetting));
    qputenv("VeskarDriveScope", "all");
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", "1");
    // Real drive names: every drive, not only the test ones.
    qputenv("VeskarDriveScope", "all");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    QApplication::setPalette(QApplication::style()->standardPalette());
    QApplication::setPalette(QPalette(QColor(236, 236, 236)));
    QPalette light = QApplication::palette();
    light.setColor(QPalette::Highlight, QColor(0, 122, 255));
    light.setColor(QPalette::Base, Qt::white);
    QApplication::setPalette(light);

    folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("build/screenshots");
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(folder));
        return 1;
    }
    // Every orb as a still picture: a grab right after showing comes before
    // the first frame of an animated one.
    OrbWidget::stillFrames = true;
    // A second argument "wendle-intro": only the planning area's introduction, light and dark.
    if (argc > 2 && QByteArray(argv[2]) == "wendle-intro") {
        wendleIntroStates("", save);
        QApplication::setPalette(darkPalette());
        wendleIntroStates("-dark", save);
        QTextStream(stdout) << written << " screenshots in " << folder << "\n";
        return failed == 0 && layoutFaults == 0 ? 0 : 1;
    }
    mainWindowStates("");
    drivePageStates("");
    cardPageStates("");
    dialogStates("");
    kitStates("");
    shellStates("");
    setupStates("");
    insideStates("");
    setupPageStates("");
    cardTableStates("");
    shootSheetStates("", save);
    sortWindowStates("", save);
    backUpSheetStates("", save);
    backupViewStates("", save);
    backupStates("");
    planningStates("", folder, save);
    canvasStates("", folder, save);
    dragStates("", save);
    tileStates("", save);
    freeCardStates("", folder, save);
    linkCardStates("", save);
    noteStates("", save);
    boardScreenStates("", folder, save);
    heroVideoStates("", save);
    shotGridStates("", save);
    shotListStates("", save);
    callSheetStates("", save);
    playingVideoStates("", save);
    paperStates("", save);
    previewStates("", save);
    trashAndColourStates("", save);
    documentViewerStates("", save);
    budgetStates("", save);
    budgetPdfStates(save);
    budgetPanelStates("", save);
    otherComputerStates("", save);
    shareStates("", save);
    phonePanelStates("", save);
    handoffStates("", save);
    pictureViewerStates("", save);
    cropAndColourStates("", save);
    addShotStates("", save);
    writeUpStates("", save);
    briefStates("", save);
    stripAndMenuStates("", save);
    searchStates("", save);
    twoAreaStates("");
    twoAreaStates("", QSize(900, 540), "-minimum");
    longNameStates("");
    trayStates("", save);
    popoverStates("", save);
    introStates("", save);
    wendleIntroStates("", save);
    settingsStates("", save);
    spellingStates("", save);
    QApplication::setPalette(darkPalette());
    mainWindowStates("-dark");
    drivePageStates("-dark");
    cardPageStates("-dark");
    dialogStates("-dark");
    kitStates("-dark");
    shellStates("-dark");
    setupStates("-dark");
    insideStates("-dark");
    setupPageStates("-dark");
    cardTableStates("-dark");
    shootSheetStates("-dark", save);
    sortWindowStates("-dark", save);
    backUpSheetStates("-dark", save);
    backupViewStates("-dark", save);
    backupStates("-dark");
    previewStates("-dark", save);
    planningStates("-dark", folder, save);
    canvasStates("-dark", folder, save);
    dragStates("-dark", save);
    tileStates("-dark", save);
    freeCardStates("-dark", folder, save);
    linkCardStates("-dark", save);
    noteStates("-dark", save);
    boardScreenStates("-dark", folder, save);
    heroVideoStates("-dark", save);
    shotGridStates("-dark", save);
    shotListStates("-dark", save);
    callSheetStates("-dark", save);
    playingVideoStates("-dark", save);
    trashAndColourStates("-dark", save);
    documentViewerStates("-dark", save);
    budgetStates("-dark", save);
    budgetPanelStates("-dark", save);
    otherComputerStates("-dark", save);
    shareStates("-dark", save);
    phonePanelStates("-dark", save);
    handoffStates("-dark", save);
    pictureViewerStates("-dark", save);
    cropAndColourStates("-dark", save);
    addShotStates("-dark", save);
    writeUpStates("-dark", save);
    briefStates("-dark", save);
    stripAndMenuStates("-dark", save);
    searchStates("-dark", save);
    twoAreaStates("-dark");
    twoAreaStates("-dark", QSize(900, 540), "-minimum");
    longNameStates("-dark");
    trayStates("-dark", save);
    popoverStates("-dark", save);
    introStates("-dark", save);
    wendleIntroStates("-dark", save);
    settingsStates("-dark", save);
    spellingStates("-dark", save);
    {
        // The test scope: the note at the foot of the sidebar.
        qputenv("VeskarDriveScope", "fake");
        MainScene scene({{"C1", "FAKE_CARD", DriveRole::card, true}});
        QApplication::setPalette(light);
        MainView view(scene.m());
        view.resize(960, 600);
        view.show();
        save(view, "main-test-mode");
    }
    QTextStream(stdout) << written << " screenshots in " << folder << "\n";
    // A layout fault fails the run; every picture is still written, to look at.
    if (layoutFaults > 0) QTextStream(stderr) << layoutFaults << " layout faults\n";
    return failed == 0 && layoutFaults == 0 && written > 0 ? 0 : 1;
}
