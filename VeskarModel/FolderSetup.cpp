/*
 * Turns a drive's folder layout into the wizard's editable state, and the user's choices back into
 * a layout. The state sits in the optional folderSetup_: its draft is the layout, while place and
 * grouping are two parts of the draft's levels. setupFromDraft splits the levels into those parts
 * when a whole layout arrives, and setupRedraft joins them again after a choice. Opening may first
 * wait for a catalog read, and the counter setupsAsked_ makes an outdated request give way. Edits
 * made in place are followed by announce, whereas publishSetup replaces the whole state.
 */
#include "VeskarModel/AppModel.h"

#include "VeskarCore/Folders/DateStyle.h"
#include "VeskarModel/Flow.h"

#include <QDateTime>
#include <algorithm>
#include <exception>

// Opening a folder set-up for a drive, its starting points (a preset, another
// working drive's layout, the layout learned from the drive) and the choices
// of the wizard's pages, each of which rewrites the draft layout.

namespace {

using Level = FolderTemplate::Level;
using Page = ModelRecords::FolderSetup::Page;
using SetupPlace = ModelRecords::FolderSetup::Place;

// Followed by the other drive's name, this is both the start's name, by which setupStart finds it,
// and the source of its layout.
const QString sameAs = QStringLiteral("Same as ");
const QString builtByYou = QStringLiteral("Built by you");

QSet<Page> allPages() { return {Page::place, Page::grouping, Page::name, Page::inside, Page::review}; }

// The parts of a layout that name the project folder.
bool sameNaming(const FolderTemplate& a, const FolderTemplate& b) {
    // An unset withoutDate counts as false here, but nameFirst is compared as an optional, so
    // unset and false differ. setupMatch therefore writes true or unset, not false.
    return a.date == b.date && a.shootName == b.shootName && a.withoutDate.value_or(false) == b.withoutDate.value_or(false) &&
           a.nameFirst == b.nameFirst && a.separator == b.separator;
}

}  // namespace

// The list is built once and lives as long as the program, so the returned reference stays valid.
// setupFromDraft compares a layout's grouping with these level lists: year then client is an
// offered one, client then year counts as custom.
auto AppModel::groupings() -> const std::vector<std::pair<QString, Levels>>& {
    static const std::vector<std::pair<QString, Levels>> offered{
        {QStringLiteral("By client"), {Level::client()}},
        {QStringLiteral("By year, then client"), {Level::year(), Level::client()}},
        {QStringLiteral("By year"), {Level::year()}},
        {QStringLiteral("No grouping"), {}},
    };
    return offered;
}

auto AppModel::folderSetup() const -> const std::optional<FolderSetup>& {
    onModelThread();
    return folderSetup_;
}

void AppModel::publishSetup(FolderSetup value) { publish(folderSetup_, std::optional(std::move(value)), Field::folderSetup); }

void AppModel::startFolderSetup(const DriveRecord& given, bool edit) {
    onModelThread();
    startFolderSetupThen(given, edit, {});
}

void AppModel::startFolderSetupThen(const DriveRecord& given, bool edit, std::function<void()> opened) {
    const DriveRecord d = given;  // may be an entry of `drives`
    // The number taken here is compared again when the layout has been read. If this request is 4
    // and another makes the counter 5 meanwhile, the first one opens nothing and its callback does
    // not run.
    const int64_t asked = ++setupsAsked_;
    const auto open = [this, d, edit, asked, opened = std::move(opened)] {
        // Looked up when the lambda runs, not captured, because the read that may come first is
        // what fills the entry.
        const FolderTemplate* layout = knownDrives_.value(d.uuid, &KnownDrive::layout);
        // Another set-up asked for since, or the window closed: that stands.
        if (!layout || asked != setupsAsked_) return;
        openFolderSetup(d, edit, *layout);
        if (opened) opened();
    };
    if (knownDrives_.value(d.uuid, &KnownDrive::layout)) return open();
    // The layout its "same as" start offers is read with it, when not held either.
    QStringList unread{d.uuid};
    // Reading both layouts in one go means setupStarts can offer the other drive as soon as the
    // window opens. When this drive's own layout is already held, openFolderSetup starts the other
    // read itself.
    if (const std::optional<DriveRecord> other = d.isComputerFolder() ? std::nullopt : sameAsDrive(d.uuid);
        other && !knownDrives_.value(other->uuid, &KnownDrive::layout))
        unread << other->uuid;
    trackJob([this, unread, open] { return readLayouts(unread, open); });
}

// Fills the held layouts of the given drives from the catalog, then runs the callback, whether or
// not anything changed. The step works on its own record and the catalog; the model's fields are
// touched in the part that follows.
AppModel::Task AppModel::readLayouts(const QStringList& drives, std::function<void()> then) {
    struct LayoutsRead {
        QStringList drives;
        int64_t saved = 0;
        std::vector<FolderTemplate> layouts;
    };
    Catalog* catalog = catalog_.get();
    // The save counter is copied at the start, so that a save landing during the read can be
    // noticed afterwards.
    return Flow<LayoutsRead>(this, userInitiated_, QStringLiteral("reading the folder layouts of ") + drives.join(u' '),
                             LayoutsRead{drives, layoutsSaved_, {}})
        .step([catalog](LayoutsRead& r, const WorkContext&) {
            for (const QString& drive : r.drives) r.layouts.push_back(FolderTemplate::forDrive(drive, *catalog));
        })
        .now([this, then = std::move(then)](LayoutsRead& r) {
            bool news = false;
            for (qsizetype i = 0; i < r.drives.size(); ++i) {
                const FolderTemplate* known = knownDrives_.value(r.drives[i], &KnownDrive::layout);
                // A layout saved since the read began is newer than what it read.
                if (known && (r.saved != layoutsSaved_ || *known == r.layouts[i])) continue;
                // Reached when no layout is held, or when the held one differs and no save
                // happened since the start. With the counter at 4 then and 5 now, a held layout
                // stays, but a drive without one still takes what was read.
                knownDrives_.open(r.drives[i]).layout = r.layouts[i];
                news = true;
            }
            if (news) announce(Field::sheetFacts);
            if (then) then();
        })
        .start();
}

// Picks the working drive, other than the given one, whose name sorts first. An empty id excludes
// no named drive, and without another drive the result is empty.
std::optional<DriveRecord> AppModel::sameAsDrive(const QString& drive) const {
    std::vector<DriveRecord> others;
    for (const DriveRecord& d : workingDrives()) {
        if (d.uuid != drive) others.push_back(d);
    }
    // QString's order is case-sensitive, so "Zed" comes before "atlas". The stable sort keeps
    // drives of equal name in the order workingDrives gave them, so the choice does not waver
    // between calls.
    std::stable_sort(others.begin(), others.end(),
                     [](const DriveRecord& a, const DriveRecord& b) { return a.name < b.name; });
    if (others.empty()) return std::nullopt;
    return others.front();
}

void AppModel::openFolderSetup(const DriveRecord& given, bool edit, FolderTemplate draft) {
    const DriveRecord d = given;  // may be an entry of `drives`
    ++setupsAsked_;  // a set-up still waiting for its layout gives way to this one
    // A scan begun for the previous set-up must not go on once the state is replaced.
    cancelSetupScan();
    FolderSetup setup;
    setup.drive = d.uuid;
    setup.name = d.name;
    setup.draft = std::move(draft);
    setup.fromSettings = edit;
    setup.isComputer = d.isComputerFolder();
    // Editing starts at the review with every page open to visit, as the layout is already
    // complete. A new set-up keeps the default page and begins from a preset.
    if (edit) {
        setup.page = Page::review;
        setup.visited = allPages();
    }
    // The state has to be in place first: setupFromDraft dereferences folderSetup_, and setupStart
    // returns at once without it.
    publishSetup(std::move(setup));
    if (edit) {
        setupFromDraft();
        announce(Field::folderSetup);
    } else {
        // The preset replaces the draft just passed in, apart from its date style, which
        // setupStart carries over.
        setupStart(firstStart);
    }
    if (!d.isComputerFolder()) {
        setupBrowse({});
        if (!edit) setupRead();
        // The "same as" start shows once the other drive's layout is read.
        if (const std::optional<DriveRecord> other = sameAsDrive(d.uuid);
            other && !knownDrives_.value(other->uuid, &KnownDrive::layout)) {
            trackJob([this, other = other->uuid] {
                return readLayouts({other}, [this] {
                    // The set-up may have been closed while the layout was being read, in which
                    // case there is nothing to refresh.
                    if (folderSetup_) announce(Field::folderSetup);
                });
            });
        }
    }
    hooks_.windows.showSetup();
}

// Lists the starts on offer, the other drive's layout ahead of the presets. That one appears once
// its layout is held, and not for a computer folder, which gets the presets alone.
std::vector<SetupStart> AppModel::setupStarts() const {
    onModelThread();
    std::vector<SetupStart> starts;
    const auto addPresets = [&starts] {
        for (const FolderTemplate::Preset& p : FolderTemplate::presets()) starts.push_back({p, SetupStart::Kind::preset, {}});
    };
    if (folderSetup_ && folderSetup_->isComputer) {
        addPresets();
        return starts;
    }
    const std::optional<DriveRecord> other = sameAsDrive(folderSetup_ ? folderSetup_->drive : QString());
    if (const FolderTemplate* held = other ? knownDrives_.value(other->uuid, &KnownDrive::layout) : nullptr) {
        // A copy is relabelled, so the held layout of the other drive keeps its own source.
        FolderTemplate t = *held;
        t.source = sameAs + other->name;
        starts.push_back({{t.source, t.summary(), t}, SetupStart::Kind::sameAsDrive, other->name});
    }
    addPresets();
    return starts;
}

// Applies a start by name; an unknown name changes nothing. A preset is a base to build on, so the
// user stays on the current page, while another drive's layout is taken whole and leads straight
// to the review.
void AppModel::setupStart(const QString& name) {
    onModelThread();
    if (!folderSetup_) return;
    const std::vector<SetupStart> starts = setupStarts();
    const auto found = std::find_if(starts.begin(), starts.end(), [&](const auto& p) { return p.name == name; });
    if (found == starts.end()) return;
    const bool whole = found->kind == SetupStart::Kind::sameAsDrive;
    if (whole) {
        setupKeepBefore();
    } else {
        // With a preset the user is building again, so there is no earlier state to go back to.
        folderSetup_->before.reset();
    }
    FolderTemplate t = found->template_;
    // A date style already chosen survives switching between presets.
    if (!whole) t.date = folderSetup_->draft.date;
    FolderSetup& s = *folderSetup_;
    s.draft = std::move(t);
    s.start = name;
    s.startDrive = whole ? std::optional(found->drive) : std::nullopt;
    s.edited = false;
    s.learned = false;
    s.error.reset();
    // Must follow the new draft, since place and grouping are worked out from its levels.
    setupFromDraft();
    if (whole) {
        s.page = Page::review;
        s.visited = allPages();
    }
    announce(Field::folderSetup);
}

void AppModel::setupUseRead() {
    onModelThread();
    const std::optional<FolderTemplate> found = setupFound();
    if (!found) return;
    // Has to run before the draft is overwritten, or the way back would lead to the learned
    // layout.
    setupKeepBefore();
    FolderSetup& s = *folderSetup_;
    s.draft = *found;
    s.start = QStringLiteral("From ") + s.name;
    s.startDrive.reset();
    s.edited = false;
    s.learned = true;
    setupFromDraft();
    s.page = Page::review;
    s.visited = allPages();
    announce(Field::folderSetup);
}

void AppModel::setupKeepBefore() {
    FolderSetup& s = *folderSetup_;
    // The first state kept wins. Going from a hand-built draft to another drive's layout and then
    // to the learned one, the way back still leads to the hand-built draft.
    if (s.before) return;
    s.before = FolderSetup::Before{s.draft, s.start, s.edited, s.place, s.grouping, s.yearFolders, s.page,
                                   s.customGrouping, s.startDrive};
}

void AppModel::setupBackToBuilding() {
    onModelThread();
    if (!folderSetup_) return;
    FolderSetup& s = *folderSetup_;
    if (s.before) {
        // The reference points into s.before, so the reset has to wait until the fields are copied
        // out.
        const FolderSetup::Before& b = *s.before;
        s.draft = b.draft;
        s.start = b.start;
        s.startDrive = b.startDrive;
        s.edited = b.edited;
        s.place = b.place;
        s.grouping = b.grouping;
        s.yearFolders = b.yearFolders;
        s.page = b.page;
        s.customGrouping = b.custom;
    }
    s.before.reset();
    s.learned = false;
    s.step = FolderSetup::Step::build;
    s.error.reset();
    announce(Field::folderSetup);
}

// Splits the draft's levels into place, the first k, and grouping, the rest; the draft itself
// stays as it is. For fixed "Work", year, client, the split starts at the client (k = 2), then
// moves above the year because a fixed level stands over it (k = 1). Place is "Work" and grouping
// is year, client.
void AppModel::setupFromDraft() {
    FolderSetup& s = *folderSetup_;
    const Levels& levels = s.draft.levels;
    const auto n = static_cast<qsizetype>(levels.size());
    // Without a client level the split starts at the end, so two fixed levels alone give a place
    // of two folders and an empty grouping.
    qsizetype c = n;
    for (qsizetype i = 0; i < n; ++i) {
        if (levels[i].kind == Level::Kind::client) {
            c = i;
            break;
        }
    }
    qsizetype k = c;
    while (k > 0) {
        if (levels[k - 1].kind != Level::Kind::year) break;
        // A year at the very top stays with the place. For year, client the split remains at k =
        // 1: the place is this year's folder and the grouping is client.
        if (k - 1 == 0) break;
        const bool fixedAbove = std::any_of(levels.begin(), levels.begin() + (k - 1),
                                            [](const Level& l) { return l.kind == Level::Kind::fixed; });
        if (!fixedAbove) break;
        --k;
    }
    const QString thisYear = QString::number(now().toQDateTime().toLocalTime().date().year());
    QStringList names;
    for (qsizetype i = 0; i < k; ++i) names << (levels[i].kind == Level::Kind::year ? thisYear : levels[i].name);

    if (k == 0) {
        s.place = SetupPlace::top();
    } else if (k == 1 && levels[0].kind == Level::Kind::fixed) {
        const QString& name = levels[0].name;
        const auto mount = mounts().find(s.drive);
        // A single fixed folder counts as new when the mounted drive lacks it, and for a computer
        // folder regardless. On an unplugged drive its absence can't be checked, so it is taken as
        // existing.
        if (s.isComputer || (mount != mounts().end() && !NewShoot::existingName(name, mount->second))) {
            s.place = SetupPlace::newFolder(name);
        } else {
            s.place = SetupPlace::existing({name});
        }
    } else {
        s.place = SetupPlace::existing(names);
    }
    s.grouping.assign(levels.begin() + k, levels.end());
    const auto& offered = groupings();
    s.customGrouping =
        std::none_of(offered.begin(), offered.end(), [&](const auto& g) { return g.second == s.grouping; });
    s.yearFolders = true;
    if (s.place.kind == SetupPlace::Kind::existing) setupLook(s.place.path);
}

// Rebuilds the draft's levels from place and grouping, which the caller must have set. Equal
// levels return early, so choosing the same thing again does not mark the set-up as edited.
void AppModel::setupRedraft() {
    FolderSetup& s = *folderSetup_;
    Levels levels = s.placeLevels();
    levels.insert(levels.end(), s.grouping.begin(), s.grouping.end());
    if (levels == s.draft.levels) return;
    s.draft.levels = std::move(levels);
    // A draft that came from elsewhere, such as "Same as Atlas", loses that label once its levels
    // change; a source already beginning with "Built" is kept.
    if (!s.draft.source.startsWith(QStringLiteral("Built"))) s.draft.source = builtByYou;
    s.edited = true;
    s.error.reset();
}

void AppModel::setupPlace(const FolderSetup::Place& place) {
    onModelThread();
    if (!folderSetup_) return;
    // Copied because the argument may refer to the set-up's own place, which the next line
    // overwrites.
    const FolderSetup::Place given = place;
    folderSetup_->place = given;
    if (given.kind == SetupPlace::Kind::existing) {
        setupLook(given.path);
    } else {
        folderSetup_->matched = false;
    }
    setupRedraft();
    announce(Field::folderSetup);
}

void AppModel::setupPick(const QStringList& path) {
    onModelThread();
    if (!folderSetup_) return;
    const QStringList given = path;
    folderSetup_->place = SetupPlace::existing(given);
    setupLook(given);
    setupRedraft();
    announce(Field::folderSetup);
}

void AppModel::setupYearFolders(bool on) {
    onModelThread();
    if (!folderSetup_) return;
    folderSetup_->yearFolders = on;
    setupRedraft();
    announce(Field::folderSetup);
}

void AppModel::setupGrouping(const Levels& grouping, bool custom) {
    onModelThread();
    if (!folderSetup_) return;
    folderSetup_->grouping = grouping;
    folderSetup_->customGrouping = custom;
    // A grouping chosen by hand no longer follows what was found in the folder.
    folderSetup_->matched = false;
    setupRedraft();
    announce(Field::folderSetup);
}

void AppModel::setupOwnWay() {
    onModelThread();
    if (!folderSetup_) return;
    folderSetup_->ownWay = true;
    folderSetup_->matched = false;
    announce(Field::folderSetup);
}

// Takes over the habits found in the chosen folder: how projects are grouped and how their folders
// are named. Without a look there is nothing to match.
void AppModel::setupMatch() {
    onModelThread();
    if (!folderSetup_ || !folderSetup_->look) return;
    FolderSetup& s = *folderSetup_;
    const SetupFolders::Look look = *s.look;
    s.grouping = look.kind == SetupFolders::Look::Kind::years ? Levels{Level::year(), Level::client()}
                                                              : Levels{Level::client()};
    s.customGrouping = false;
    FolderTemplate t = s.draft;
    // No date in the folder names means projects are named by name alone. The draft keeps its date
    // style, though withoutDate leaves it unused.
    if (!look.date) {
        t.shootName = true;
        t.withoutDate = true;
    } else {
        t.withoutDate.reset();
        t.date = *look.date;
        t.shootName = look.named;
        t.nameFirst = look.nameFirst ? std::optional(true) : std::nullopt;
        t.setBetween(look.separator);
    }
    // The order matters. setupChange puts in a whole draft that still has the old levels, and
    // setupRedraft then writes the new grouping into it; the other way round the old levels would
    // return. setupChange may also clear matched, so that is set last.
    setupChange(t);
    setupRedraft();
    s.matched = true;
    announce(Field::folderSetup);
}

void AppModel::setupChange(const FolderTemplate& edited) {
    onModelThread();
    if (!folderSetup_) return;
    FolderSetup& s = *folderSetup_;
    FolderTemplate t = edited;
    if (t == s.draft) return;
    if (!t.source.startsWith(QStringLiteral("Built"))) t.source = builtByYou;
    // Compared before the draft is replaced. Changing just the folders inside a project leaves the
    // match standing, while a new date style or separator ends it.
    if (!sameNaming(t, s.draft)) s.matched = false;
    s.draft = std::move(t);
    s.edited = true;
    s.error.reset();
    announce(Field::folderSetup);
}
