/*
 * Opens a folder set-up for a drive and turns each choice made in it into a draft layout. The
 * set-up holds the same layout twice: as the draft's list of levels, and as the place, grouping
 * and year switch that the pages edit. Starting points replace the draft and call setupFromDraft
 * to work out the page choices; the place, grouping and year choices go the other way through
 * setupRedraft. Listeners hear of changes through tell, after the state is set. Opening may wait
 * for a layout to be read, and a counter of requests decides whether the waiting one may still
 * open.
 */
#include "VeskarModel/Setup/FolderSetupSession.h"

#include "VeskarCore/Shoots/NewShootCreate.h"
#include "VeskarModel/Drives/DriveList.h"
#include "VeskarModel/Setup/SetupServices.h"

#include "VeskarCore/Folders/DateStyle.h"
#include "VeskarModel/Flow.h"

#include <QDateTime>
#include <QThread>
#include <algorithm>
#include <exception>

// Opening a folder set-up for a drive, its starting points (a preset, another
// working drive's layout, the layout learned from the drive) and the choices
// of the wizard's pages, each of which rewrites the draft layout.

namespace {

using Level = FolderTemplate::Level;
using Page = ModelRecords::FolderSetup::Page;
using SetupPlace = ModelRecords::FolderSetup::Place;

const QString sameAs = QStringLiteral("Same as ");
// Begins with the word setupRedraft and setupChange test for, so a layout marked once keeps its
// source through later edits.
const QString builtByYou = QStringLiteral("Built by you");

QSet<Page> allPages() { return {Page::place, Page::grouping, Page::name, Page::inside, Page::review}; }

// The parts of a layout that name the project folder.
bool sameNaming(const FolderTemplate& a, const FolderTemplate& b) {
    // An unset withoutDate counts as false here. Levels and the folders inside a project are left
    // out, so changing those does not end a match made by setupMatch.
    return a.date == b.date && a.shootName == b.shootName && a.withoutDate.value_or(false) == b.withoutDate.value_or(false) &&
           a.nameFirst == b.nameFirst && a.separator == b.separator;
}

}  // namespace

// setupFromDraft compares these with the draft's grouping level by level, order included: client
// then year is a custom grouping, not "By year, then client".
auto FolderSetupSession::groupings() -> const std::vector<std::pair<QString, Levels>>& {
    static const std::vector<std::pair<QString, Levels>> offered{
        {QStringLiteral("By client"), {Level::client()}},
        {QStringLiteral("By year, then client"), {Level::year(), Level::client()}},
        {QStringLiteral("By year"), {Level::year()}},
        {QStringLiteral("No grouping"), {}},
    };
    return offered;
}

FolderSetupSession::FolderSetupSession(SetupServices& services) : services_(services) {}

// A read still running lands nowhere once this is gone; the model waits for its pools before it goes.
FolderSetupSession::~FolderSetupSession() = default;

void FolderSetupSession::editShown(const std::function<void(FolderSetup&)>& edit) {
    onThread();
    Q_ASSERT(setup_);
    if (setup_) edit(*setup_);
}

void FolderSetupSession::dropShown() {
    onThread();
    setup_.reset();
}

void FolderSetupSession::showScansRunning(int64_t count) {
    onThread();
    scansRunning_ = count;
}

// An assertion only: in a build without Qt's assertions this checks nothing and the call goes on.
void FolderSetupSession::onThread() const {
    Q_ASSERT_X(QThread::currentThread() == thread(), "FolderSetupSession", "used off the thread that owns it");
}

// The value is in place before listeners are told, so one that reads folderSetup() from the signal
// sees the new state.
void FolderSetupSession::publish(std::optional<FolderSetup> value) {
    setup_ = std::move(value);
    tell();
}

void FolderSetupSession::markFromIntro() {
    if (!setup_) return;
    setup_->fromIntro = true;
    tell();
}

void FolderSetupSession::startFolderSetup(const DriveRecord& given, bool edit) {
    onThread();
    startFolderSetupThen(given, edit, {});
}

// While the services are asleep nothing opens and `opened` never runs.
void FolderSetupSession::startFolderSetupThen(const DriveRecord& given, bool edit, std::function<void()> opened) {
    if (services_.asleep()) return;
    const DriveRecord d = given;  // may be an entry of `drives`
    // Each request takes the next number. If request 1 waits for its layout and request 2 comes,
    // request 1 lands with 1 against 2 and does not open.
    const int64_t asked = ++asked_;
    // Captures copies, since it may run long after this call returned. It looks the layout up
    // again then, and opens nothing if none is held.
    const auto open = [this, d, edit, asked, opened = std::move(opened)] {
        const FolderTemplate* layout = services_.heldLayout(d.uuid);
        // Another set-up asked for since, or the window closed: that stands.
        if (!layout || asked != asked_) return;
        openFolderSetup(d, edit, *layout);
        if (opened) opened();
    };
    if (services_.heldLayout(d.uuid)) return open();
    // The layout its "same as" start offers is read with it, when not held either.
    QStringList unread{d.uuid};
    if (const std::optional<DriveRecord> other = d.isComputerFolder() ? std::nullopt : sameAsDrive(d.uuid);
        other && !services_.heldLayout(other->uuid))
        unread << other->uuid;
    services_.trackJob([this, unread, open] { return services_.readLayouts(unread, open); });
}

// Picks the first other working drive in the order the drive list shows them; the stable sort
// keeps drives that tie in the order the services gave them.
std::optional<DriveRecord> FolderSetupSession::sameAsDrive(const QString& drive) const {
    std::vector<DriveRecord> others;
    for (const DriveRecord& d : services_.workingDrives()) {
        if (d.uuid != drive) others.push_back(d);
    }
    std::stable_sort(others.begin(), others.end(), DriveList::shownBefore);
    if (others.empty()) return std::nullopt;
    return others.front();
}

void FolderSetupSession::openFolderSetup(const DriveRecord& given, bool edit, FolderTemplate draft) {
    const DriveRecord d = given;  // may be an entry of `drives`
    ++asked_;  // a set-up still waiting for its layout gives way to this one
    ++opened_;
    cancelSetupScan();
    FolderSetup setup;
    setup.drive = d.uuid;
    setup.name = d.name;
    setup.draft = std::move(draft);
    setup.fromSettings = edit;
    setup.isComputer = d.isComputerFolder();
    if (edit) {
        setup.page = Page::review;
        setup.visited = allPages();
    }
    placeToSettle_.reset();
    // setupFromDraft and setupStart work on the set-up held in setup_, so it has to be stored
    // before either runs.
    publish(std::move(setup));
    if (edit) {
        setupFromDraft();
        tell();
    } else {
        // A new set-up takes only the date style from the layout it was given: the preset replaces
        // the rest of the draft. An edit keeps the whole layout and starts at the review page.
        setupStart(SetupStart::Kind::preset, firstStart);
    }
    readAt_ = d.isComputerFolder() ? std::nullopt : services_.mountOf(d.uuid);
    if (!d.isComputerFolder()) {
        readTop();
        setupBrowse({});
        if (!edit) setupRead();
        // The "same as" start shows once the other drive's layout is read.
        if (const std::optional<DriveRecord> other = sameAsDrive(d.uuid);
            other && !services_.heldLayout(other->uuid)) {
            // The set-up may have closed before the read lands, hence the check. Telling is
            // enough, as setupStarts looks up the held layout afresh at each call.
            services_.trackJob([this, other = other->uuid] {
                return services_.readLayouts({other}, [this] {
                    if (setup_) tell();
                });
            });
        }
    }
    services_.showSetupWindow();
}

std::vector<SetupStart> FolderSetupSession::setupStarts() const {
    onThread();
    std::vector<SetupStart> starts;
    const auto addPresets = [&starts] {
        // A preset's id is its name, which is how setupStart finds firstStart.
        for (const FolderTemplate::Preset& p : FolderTemplate::presets())
            starts.push_back({p, SetupStart::Kind::preset, {}, p.name});
    };
    if (setup_ && setup_->isComputer) {
        addPresets();
        return starts;
    }
    const std::optional<DriveRecord> other = sameAsDrive(setup_ ? setup_->drive : QString());
    if (const FolderTemplate* held = other ? services_.heldLayout(other->uuid) : nullptr) {
        // A copy, so that giving it a new source leaves the held layout as it is.
        FolderTemplate t = *held;
        const QString name = DriveList::shownName(*other);
        t.source = sameAs + name;
        starts.push_back({{t.source, t.summary(), t}, SetupStart::Kind::sameAsDrive, name, other->uuid});
    }
    addPresets();
    return starts;
}

void FolderSetupSession::setupStart(SetupStart::Kind kind, const QString& id) {
    onThread();
    if (!setup_) return;
    const std::vector<SetupStart> starts = setupStarts();
    const auto found =
        std::find_if(starts.begin(), starts.end(), [&](const SetupStart& p) { return p.kind == kind && p.id == id; });
    if (found == starts.end()) return;
    // Another drive's layout is taken whole, date style included, and can be undone with
    // setupBackToBuilding. A preset keeps the draft's date style and drops the stored state,
    // leaving nothing to go back to.
    const bool whole = found->kind == SetupStart::Kind::sameAsDrive;
    if (whole) {
        setupKeepBefore();
    } else {
        setup_->before.reset();
    }
    FolderTemplate t = found->template_;
    if (!whole) t.date = setup_->draft.date;
    FolderSetup& s = *setup_;
    s.draft = std::move(t);
    s.start = found->name;
    s.startDrive = whole ? std::optional(found->drive) : std::nullopt;
    s.edited = false;
    s.learned = false;
    s.error.reset();
    setupFromDraft();
    if (whole) {
        s.page = Page::review;
        s.visited = allPages();
    }
    tell();
}

void FolderSetupSession::setupUseRead() {
    onThread();
    const std::optional<FolderTemplate> found = setupFound();
    if (!found) return;
    // Has to run before the draft is replaced, as it stores the draft to return to.
    setupKeepBefore();
    FolderSetup& s = *setup_;
    s.draft = *found;
    s.start = QStringLiteral("From ") + s.name;
    s.startDrive.reset();
    s.edited = false;
    s.learned = true;
    setupFromDraft();
    s.page = Page::review;
    s.visited = allPages();
    tell();
}

void FolderSetupSession::setupKeepBefore() {
    FolderSetup& s = *setup_;
    // The first stored state stays. After building A, taking another drive's layout B and then the
    // learned layout C, going back gives A, not B.
    if (s.before) return;
    s.before = FolderSetup::Before{s.draft, s.start, s.edited, s.place, s.grouping, s.yearFolders, s.page,
                                   s.customGrouping, s.startDrive};
}

void FolderSetupSession::setupBackToBuilding() {
    onThread();
    if (!setup_) return;
    FolderSetup& s = *setup_;
    if (s.before) {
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
    // Comes after the copying, because b refers into s.before. With nothing stored, the draft and
    // choices stay and only the step, the learned mark and the error change.
    s.before.reset();
    s.learned = false;
    s.step = FolderSetup::Step::build;
    s.error.reset();
    tell();
}

// Splits the draft's levels at k: those before it become the place, the rest the grouping. It
// neither marks the set-up edited nor tells listeners; callers do that.
void FolderSetupSession::setupFromDraft() {
    FolderSetup& s = *setup_;
    placeToSettle_.reset();
    const Levels& levels = s.draft.levels;
    const auto n = static_cast<qsizetype>(levels.size());
    // The index of the first client level, or the number of levels when there is none.
    qsizetype c = n;
    for (qsizetype i = 0; i < n; ++i) {
        if (levels[i].kind == Level::Kind::client) {
            c = i;
            break;
        }
    }
    // Moves years just above the client, or at the end, into the grouping, but only with a fixed
    // folder somewhere above them. Photos, year, client: k goes from 2 to 1, so the place is
    // Photos and the grouping year, client. Year, client: k stays 1, so this year's folder is the
    // place and client the grouping.
    qsizetype k = c;
    while (k > 0) {
        if (levels[k - 1].kind != Level::Kind::year) break;
        if (k - 1 == 0) break;
        const bool fixedAbove = std::any_of(levels.begin(), levels.begin() + (k - 1),
                                            [](const Level& l) { return l.kind == Level::Kind::fixed; });
        if (!fixedAbove) break;
        --k;
    }
    // A year level has no name of its own, so the place's path shows the current year by local
    // time.
    const QString thisYear = QString::number(services_.now().toQDateTime().toLocalTime().date().year());
    QStringList names;
    for (qsizetype i = 0; i < k; ++i) names << (levels[i].kind == Level::Kind::year ? thisYear : levels[i].name);

    if (k == 0) {
        s.place = SetupPlace::top();
    } else if (k == 1 && levels[0].kind == Level::Kind::fixed) {
        // A folder of that name on the drive is the place; one that is not
        // there is made. While the drive's top is unread it counts as there,
        // and is put right once the read lands.
        const QString& name = levels[0].name;
        if (s.isComputer || (s.topNames && !onTop(name))) {
            s.place = SetupPlace::newFolder(name);
        } else {
            s.place = SetupPlace::existing({name});
            if (!s.topNames) placeToSettle_ = name;
        }
    } else {
        // A deeper path, or a single year level, counts as existing without being checked against
        // the names at the drive's top.
        s.place = SetupPlace::existing(names);
    }
    s.grouping.assign(levels.begin() + k, levels.end());
    const auto& offered = groupings();
    s.customGrouping =
        std::none_of(offered.begin(), offered.end(), [&](const auto& g) { return g.second == s.grouping; });
    // A folder named like a year that the layout keeps by its name stays so:
    // with years on, the place would read it as each project's year.
    s.yearFolders = std::none_of(levels.begin(), levels.begin() + k, [](const Level& l) {
        return l.kind == Level::Kind::fixed && NewShoot::isYearName(l.name);
    });
    if (s.place.kind == SetupPlace::Kind::existing) setupLook(s.place.path);
}

// The reverse of setupFromDraft: the place's levels followed by the grouping become the draft's
// levels.
void FolderSetupSession::setupRedraft() {
    FolderSetup& s = *setup_;
    Levels levels = s.placeLevels();
    levels.insert(levels.end(), s.grouping.begin(), s.grouping.end());
    // Choosing again what the draft already says neither marks it edited nor clears the error.
    if (levels == s.draft.levels) return;
    s.draft.levels = std::move(levels);
    if (!s.draft.source.startsWith(QStringLiteral("Built"))) s.draft.source = builtByYou;
    s.edited = true;
    s.error.reset();
}

void FolderSetupSession::setupPlace(const FolderSetup::Place& place) {
    onThread();
    if (!setup_) return;
    const FolderSetup::Place given = place;
    // The user's own choice replaces a place still waiting for the drive's top to be read, so that
    // read must not change it later.
    placeToSettle_.reset();
    setup_->place = given;
    if (given.kind == SetupPlace::Kind::existing) {
        setupLook(given.path);
    } else {
        // A match comes from the look of an existing folder, so it ends when the place is not one.
        setup_->matched = false;
    }
    setupRedraft();
    tell();
}

void FolderSetupSession::setupPick(const QStringList& path) {
    onThread();
    if (!setup_) return;
    const QStringList given = path;
    placeToSettle_.reset();
    setup_->place = SetupPlace::existing(given);
    setupLook(given);
    setupRedraft();
    tell();
}

void FolderSetupSession::setupYearFolders(bool on) {
    onThread();
    if (!setup_) return;
    setup_->yearFolders = on;
    setupRedraft();
    tell();
}

void FolderSetupSession::setupGrouping(const Levels& grouping, bool custom) {
    onThread();
    if (!setup_) return;
    setup_->grouping = grouping;
    // Taken from the caller, not compared with the offered groupings; setupFromDraft works it out
    // anew when it next runs.
    setup_->customGrouping = custom;
    setup_->matched = false;
    setupRedraft();
    tell();
}

void FolderSetupSession::setupOwnWay() {
    onThread();
    if (!setup_) return;
    setup_->ownWay = true;
    setup_->matched = false;
    tell();
}

void FolderSetupSession::setupMatch() {
    onThread();
    if (!setup_ || !setup_->look) return;
    FolderSetup& s = *setup_;
    const SetupFolders::Look look = *s.look;
    s.grouping = look.kind == SetupFolders::Look::Kind::years ? Levels{Level::year(), Level::client()}
                                                              : Levels{Level::client()};
    s.customGrouping = false;
    FolderTemplate t = s.draft;
    // Without a date in the look, projects are named by the shoot name alone; the draft's date
    // style and separator stay as they were.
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
    // The order matters. t still carries the old levels, so running setupRedraft first would let
    // setupChange put them back. setupChange also clears matched when the naming differs, so
    // matched is set only after both.
    setupChange(t);
    setupRedraft();
    s.matched = true;
    tell();
}

// Leaves the place and grouping alone. The next setupRedraft builds the levels from those, so
// levels changed only here would not last.
void FolderSetupSession::setupChange(const FolderTemplate& edited) {
    onThread();
    if (!setup_) return;
    FolderSetup& s = *setup_;
    FolderTemplate t = edited;
    if (t == s.draft) return;
    if (!t.source.startsWith(QStringLiteral("Built"))) t.source = builtByYou;
    // Compared while s.draft still holds the old layout; after the move below there would be no
    // difference to find.
    if (!sameNaming(t, s.draft)) s.matched = false;
    s.draft = std::move(t);
    s.edited = true;
    s.error.reset();
    tell();
}
