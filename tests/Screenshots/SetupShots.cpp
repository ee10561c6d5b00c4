#include "SetupShots.h"
#include "MainScene.h"

#include "VeskarUI/Setup/SetupWindowView.h"

#include <QDir>

namespace {

// The set-up window of one scene, each picture's name ending in `suffix`.
struct SetupPages {
    // All four are references, so the scene, the window, the suffix and `save` must outlive this
    // struct; setupPageStates declares it after them.
    AppModel& m;
    SetupWindowView& view;
    const QString& suffix;
    const std::function<void(QWidget&, const QString&)>& save;

    // For states the model's own calls have already brought about; nothing is edited or announced
    // here.
    void picture(const QString& state) { save(view, state + suffix); }
    // The window showing the set-up as `edit` leaves it.
    void shot(const QString& state, const std::function<void(AppModel::FolderSetup&)>& edit) {
        // Edits build on each other: `edit` gets the set-up as the previous picture left it, so a
        // field that must not show any more has to be reset by a later edit. The change is
        // announced after the edit and before the picture.
        m.setup().editShown(edit);
        m.standInChanged(AppModel::Field::folderSetup);
        picture(state);
    }
};

// The place page while scanning, with the found layout and each note, a
// clashing new folder; the folder picker listing, loading and unplugged.
void placePageStates(SetupPages& p, const QString& top) {
    using Place = AppModel::FolderSetup::Place;
    using Level = FolderTemplate::Level;

    // The first listing must be in and no scan may be running before results are staged by hand,
    // or a real result landing late could replace the staged one.
    runUntil([&] { return p.m.setup().folderSetup()->folders && p.m.setup().setupScansRunning() == 0; });
    // A scan count of 1 with no result gives the scanning state; the count goes back to 0 before a
    // result is staged.
    p.m.setup().showScansRunning(1);
    p.shot("setup-place-scanning", [](AppModel::FolderSetup& f) { f.result.reset(); });
    p.m.setup().showScansRunning(0);
    FolderScan::Result found;
    found.template_ = FolderTemplate::classic(NewShoot::DateStyle::iso);
    found.template_->levels = {Level::fixed("Clients"), Level::client()};
    // 11 of the 12 shoots match the layout, so one is left outside the pattern. The shoots
    // themselves are default-made, as only their number is set.
    found.matching = 11;
    found.shoots.resize(12);
    found.folders = 6;
    p.shot("setup-place-found", [&](AppModel::FolderSetup& f) { f.result = found; });
    p.shot("setup-place-unreadable", [](AppModel::FolderSetup& f) {
        f.result = FolderScan::Result{};
        f.result->unreadable = true;
    });
    // Builds on the result staged by the picture before, which must be there to be dereferenced:
    // the unreadable flag is cleared and six folders are counted, while the template stays unset.
    p.shot("setup-place-no-pattern", [](AppModel::FolderSetup& f) { f.result->unreadable = false; f.result->folders = 6; });
    // setupPageStates made a folder "Clients" at the top of the drive, so this new name differs
    // from it only in case.
    p.m.setup().setupPlace(Place::newFolder("clients"));
    p.picture("setup-place-new-clash");
    // The picked folder lies inside the browsed one: "Acme" is picked while "2025" is listed, so
    // the pick is among the rows in the picture.
    p.m.setup().setupPick({"2025", "Acme"});
    p.m.setup().setupBrowse({"2025"});
    runUntil([&] { return p.m.setup().folderSetup()->folders.has_value(); });
    p.picture("setup-picker-year");
    p.m.setup().setupPick({"Clients"});
    p.m.setup().setupBrowse({});
    // An empty browse path is the top of the drive. This picture needs the look into the picked
    // folder as well as the listing, so both are waited for.
    runUntil([&] { return p.m.setup().folderSetup()->folders.has_value() && p.m.setup().folderSetup()->look.has_value(); });
    p.picture("setup-picker-top");
    // No listing at all stands for one still loading; the unplugged picture below sets an empty
    // listing instead, which is one that holds no folders.
    p.shot("setup-picker-loading", [](AppModel::FolderSetup& f) { f.folders.reset(); });
    // The drive leaves the mounts only for the unplugged picture. It is put back right after,
    // since the long path below is browsed on the real folder.
    StandInDrives::mounts(p.m).erase("W1");
    p.shot("setup-picker-unplugged", [](AppModel::FolderSetup& f) {
        f.browse = {"Clients"};
        f.folders = std::vector<SetupFolders::Entry>{};
    });
    StandInDrives::mounts(p.m)["W1"] = top;
    const QStringList deep{"Nordlicht Festival Productions and Friends of the Festival",
                           "Summer tour across the Alps and the Dolomites, every stage", "Backstage and crew portraits"};
    QDir().mkpath(top + "/" + deep.join(u'/'));
    p.m.setup().setupPick(deep);
    p.m.setup().setupBrowse(deep);
    runUntil([&] { return p.m.setup().folderSetup()->folders.has_value(); });
    p.picture("setup-picker-long-path");
    // Removing the first of the three nested folders takes the other two with it. The pick and the
    // listing then go back to "Clients" and the top, so the grouping pages don't start from a
    // folder that is gone.
    QDir(top + "/" + deep.first()).removeRecursively();
    p.m.setup().setupPick({"Clients"});
    p.m.setup().setupBrowse({});
    runUntil([&] { return p.m.setup().folderSetup()->folders.has_value(); });
}

// The grouping page with each summary note, the custom editor and another client word.
void groupingPageStates(SetupPages& p) {
    using Page = AppModel::FolderSetup::Page;
    using Place = AppModel::FolderSetup::Place;
    using Level = FolderTemplate::Level;
    p.m.setup().setupGo(Page::grouping);
    // The look is staged by hand but agrees with the folders setupPageStates made: three clients
    // under "Clients", and a sample shoot that lies in "Clients/Acme".
    SetupFolders::Look clients;
    clients.kind = SetupFolders::Look::Kind::clients;
    clients.folders = 3;
    clients.examples = {"Acme", "Brandt", "Nordlicht"};
    clients.sample = QStringLiteral("2026-05-01 Launch");
    clients.date = NewShoot::DateStyle::iso;
    p.shot("setup-grouping-look", [&](AppModel::FolderSetup& f) { f.look = clients; });
    p.m.setup().setupMatch();
    p.picture("setup-grouping-matched");
    p.m.setup().setupOwnWay();
    p.picture("setup-grouping-own-way");
    // The place moves to the top of the drive, so the custom grouping is drawn without the picked
    // "Clients" folder.
    p.m.setup().setupPlace(Place::top());
    // The last argument is true for the two pictures of the custom editor and false for the plain
    // client grouping between them.
    p.m.setup().setupGrouping({Level::year(), Level::client(), Level::fixed("Edits")}, true);
    p.picture("setup-grouping-custom");
    FolderTemplate artist = p.m.setup().folderSetup()->draft;
    artist.clientLabel = QStringLiteral("Artist");
    p.m.setup().setupChange(artist);
    p.m.setup().setupGrouping({Level::client()}, false);
    p.picture("setup-grouping-other-word");
    // "Weddings" 25 times makes a name of 200 letters with no space to wrap at.
    p.m.setup().setupPlace(Place::newFolder(QStringLiteral("Weddings").repeated(25)));
    p.m.setup().setupGrouping({Level::year(), Level::fixed("Edits")}, true);
    p.picture("setup-grouping-custom-long");
    p.m.setup().setupPlace(Place::top());
}

// The name page matched, with the date out and with neither piece.
void namePageStates(SetupPages& p) {
    using Page = AppModel::FolderSetup::Page;
    p.m.setup().setupPick({"Clients"});
    p.m.setup().setupMatch();
    p.m.setup().setupGo(Page::name);
    p.picture("setup-name-matched");
    // One copy carries both changes: the date is still out when the shoot name goes too, which
    // leaves the name with neither piece.
    FolderTemplate out = p.m.setup().folderSetup()->draft;
    out.withoutDate = true;
    p.m.setup().setupChange(out);
    p.picture("setup-name-date-out");
    out.shootName = false;
    p.m.setup().setupChange(out);
    p.picture("setup-name-neither");
}

}  // namespace


// The window is shown before any set-up is opened, which gives the first picture its empty state.
// The pictures after it edit one set-up in turn until openSetup is called again for the edit page.
void setupStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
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
    // The pages are gone through one after the other up to the review, not jumped over.
    for (Page p : {Page::grouping, Page::name, Page::inside, Page::review}) m.setup().setupGo(p);
    shot("setup-review-new", [](AppModel::FolderSetup&) {});
    // Opened from the intro: its step dots at the left of the bottom bar.
    shot("setup-review-from-intro", [](AppModel::FolderSetup& f) { f.fromIntro = true; });
    shot("setup-review-save-error", [](AppModel::FolderSetup& f) {
        f.fromIntro = false;
        f.error = QStringLiteral("Not saved: the catalog couldn't be written (disk I/O error).");
    });
    shot("setup-review-problems", [](AppModel::FolderSetup& f) {
        f.draft.inside.clear();
        f.draft.withoutDate = true;
        f.draft.shootName = false;
        f.error = QStringLiteral("Pick a folder for the video or the photos.");
    });
    shot("setup-create-top-error", [](AppModel::FolderSetup& f) {
        // The problems picture emptied the draft, so a whole new one is put in before the step
        // changes.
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
    // A folder on this computer named at the length a name may have: the title gives way.
    shot("setup-title-long", [](AppModel::FolderSetup& f) {
        // 19 characters ten times, less the space trimmed off the end, make a name of 189.
        f.name = QStringLiteral("Nordlicht Festival ").repeated(10).trimmed();
        f.isComputer = true;
    });
    m.setup().finishFolderSetup();
}

// Draws each question page with its preview first, then the inside page with one set of folders
// after another.
void insideStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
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
        // The number in the file name is the page's enum value plus one, so value 0 is saved as
        // "setup-preview-1".
        save(view, "setup-preview-" + QString::number(static_cast<int>(p) + 1) + suffix);
    }
    m.setup().setupGo(Page::inside);
    // Every case below starts from this copy, so unlike the edits in setupStates no case carries
    // over into the next.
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
    // Each note comes from what is left out: here the audio folder, next the photo folder, and
    // then both video and photos.
    inside("audio-note", {video, photo}, std::nullopt);
    inside("photos-note", {video, audio}, QString());
    inside("both-note", {audio, Folder("Exports", When::always, Role::plain)}, std::nullopt);
    // "Video" and "video" differ only in case, two folders take video under different roles, and
    // the downloads name holds a slash.
    inside("problems", {video, Folder("Clips", When::video, Role::footage), photo, Folder("video", When::always, Role::plain)},
           QString("Assets/x"));
    m.setup().finishFolderSetup();
}

void setupPageStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    MainScene scene({{"W1", "Studio SSD", DriveRole::working, true}, {"W2", "Archive 2023", DriveRole::working, false}});
    AppModel& m = scene.m();
    // A real folder stands in for the drive, so the picker lists real folders.
    const QString top = scene.space.path() + "/Studio SSD";
    // mkpath makes the parents too, so "Clients" ends up with three client folders, of which
    // "Nordlicht" is empty.
    for (const char* path : {"Clients/Acme/2026-05-01 Launch", "Clients/Brandt/2026-03-03 Portraits",
                                "Clients/Nordlicht", "2025/Acme", "DCIM/100CANON", "Misc stuff"})
        QDir().mkpath(top + "/" + QString::fromUtf8(path));
    // The mount must point at the real folder, and the change be announced, before the set-up is
    // opened, because the set-up lists what lies under it.
    StandInDrives::mounts(m)["W1"] = top;
    m.standInChanged(AppModel::Field::mounts);
    SetupWindowView view(m);
    view.show();
    SetupPages pages{m, view, suffix, save};
    openSetup(m, *m.drive("W1"), false);
    // The three run in this order on one set-up: the place pages leave the mount restored and
    // "Clients" picked, which the grouping pages begin with.
    placePageStates(pages, top);
    groupingPageStates(pages);
    namePageStates(pages);
    m.setup().finishFolderSetup();
}
