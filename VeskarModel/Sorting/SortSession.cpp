#include "VeskarModel/Sorting/SortSession.h"

#include "Platform/HomeFolders.h"
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Catalog/CatalogThreadGuard.h"
#include "VeskarCore/Folders/DateStyle.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarCore/Shoots/ShootDays.h"
#include "VeskarCore/Shoots/ShootListing.h"
#include "VeskarModel/Sorting/SortHost.h"
#include "VeskarModel/Sorting/SortSettings.h"
#include "VeskarModel/Flow.h"
#include "VeskarModel/ModelFailure.h"
#include "VeskarModel/StoredDateStyle.h"

#include <QDir>
#include <QTimer>
#include <algorithm>

// What a reload reads off the model's thread, and what it found.
struct SortSession::Load {
    SortDownloads::Source source = SortDownloads::Source::downloads;
    DriveScope scope = DriveScope::fake;
    std::optional<QString> testHome;  // where the test scope's folders are
    bool everything = false;
    std::optional<QString> drive;
    std::optional<QString> mount;
    std::optional<QString> shoot;
    QStringList plugged;  // the working drives plugged in, for their "Last used for" lines
    Settle settle = Settle::firstUnlessOffered;
    Date now;
};

struct SortSession::Loaded {
    bool keepPicks = false;
    SortDownloads::Source source = SortDownloads::Source::downloads;
    bool everything = false;
    std::optional<QString> folder;
    std::optional<QString> drive;
    std::vector<SortDownloads::Download> downloads;
    std::vector<SortDownloads::Shoot> shoots;
    std::optional<QString> shoot;
    QString assetsName = SortDownloads::assetsName;
    bool assetsExists = false;
    std::map<QString, QString> lastUsed;
};

namespace {

constexpr int sessionRecentDays = 14;

QStringList cataloguedFolders(Catalog& catalog, const QString& drive) {
    try {
        return catalog.folders(drive);
    } catch (const std::exception&) {
        ModelFailure::passedOver(QStringLiteral("reading the catalogued folders of ") + drive);
        return {};
    }
}

// The folder holding the project last worked on, from a drive's history.
std::optional<QString> lastUsedFolder(const std::map<QString, Date>& worked) {
    const std::pair<const QString, Date>* best = nullptr;
    for (const auto& entry : worked)
        if (!best || entry.second > best->second) best = &entry;
    if (!best) return std::nullopt;
    const QStringList pieces = ShootListing::pieces(best->first);
    if (pieces.size() < 2) return std::nullopt;
    return pieces[pieces.size() - 2];
}

// A new window's state: the only working drive plugged in is chosen.
SortState freshState(const std::vector<DriveRecord>& plugged) {
    SortState fresh;
    if (plugged.size() == 1) fresh.drive = plugged.front().uuid;
    return fresh;
}

}  // namespace

SortSession::SortSession(SortHost& model) : model_(model), news_(new QTimer(this)) {
    // Changes that come together (the drives and their mounts of one read) make one reload.
    news_->setSingleShot(true);
    news_->setInterval(0);
    connect(news_, &QTimer::timeout, this, [this] { reloadForNews(); });
    model_.hearDriveNews(this, [this] { heardDriveNews(); });
}

// A copy still running stops at its next report; the model waits for it.
SortSession::~SortSession() { copyWork_.requestStop(); }

void SortSession::publishState(std::optional<SortState> value) {
    // The clash question is about the chosen project's Assets folder: it goes
    // once another drive or project is chosen.
    if (value && state_ && value->clashes && (value->drive != state_->drive || value->shoot != state_->shoot))
        value->clashes.reset();
    state_ = std::move(value);
    model_.sortChanged(SortHost::SortPart::state);
}

void SortSession::publishDone(std::optional<SortDone> value) {
    done_ = std::move(value);
    model_.sortChanged(SortHost::SortPart::done);
}

std::optional<QString> SortSession::folderIn(SortDownloads::Source source, DriveScope scope,
                                             const std::optional<QString>& testHome) {
    static const std::map<SortDownloads::Source, Platform::UserFolder> kinds{
        {SortDownloads::Source::downloads, Platform::UserFolder::downloads},
        {SortDownloads::Source::documents, Platform::UserFolder::documents},
        {SortDownloads::Source::desktop, Platform::UserFolder::desktop},
    };
    if (scope != DriveScope::fake) return Platform::userFolder(kinds.at(source), QDir::homePath());
    if (!testHome) return std::nullopt;
    return Platform::userFolder(kinds.at(source), *testHome);
}

std::function<std::optional<QString>()> SortSession::folderLookup(SortDownloads::Source source) const {
    return [source, scope = model_.scope(), home = model_.sortSettings().home()] { return folderIn(source, scope, home); };
}

std::vector<DriveRecord> SortSession::drives() const {
    std::vector<DriveRecord> out;
    for (const DriveRecord& d : model_.workingDrives())
        if (model_.mountOf(d.uuid)) out.push_back(d);
    return out;
}

std::vector<SortDownloads::Shoot> SortSession::shoots(const QString& drive) const {
    if (!state_ || state_->drive != drive) return {};
    return state_->shoots;
}

std::optional<SortTarget> SortSession::target() const {
    if (!state_ || !state_->drive || !state_->shoot) return std::nullopt;
    const std::optional<DriveRecord> record = model_.drive(state_->drive);
    if (!record) return std::nullopt;
    const auto& offered = state_->shoots;
    const auto shoot = std::find_if(offered.begin(), offered.end(),
                                    [&](const SortDownloads::Shoot& s) { return s.path == *state_->shoot; });
    if (shoot == offered.end()) return std::nullopt;
    const bool mounted = model_.mountOf(record->uuid).has_value();
    return SortTarget{*record, *shoot, mounted && state_->assetsExists};
}

std::optional<QString> SortSession::lastUsed(const QString& drive) const {
    const CatalogThreadGuard::Forbid noCatalog;
    if (!state_) return std::nullopt;
    const auto found = state_->lastUsed.find(drive);
    if (found == state_->lastUsed.end()) return std::nullopt;
    return found->second;
}

void SortSession::open() {
    if (model_.asleep()) return;
    if (!state_) publishState(freshState(drives()));
    reload(false);
    model_.hooks().windows.showSort();
}

void SortSession::openOn(SortDownloads::Source source, bool everything, const QSet<QString>& ticked) {
    if (model_.asleep()) return;
    if (!state_) publishState(freshState(drives()));
    editState([&](SortState& s) {
        s.source = source;
        s.everything = s.everything || everything;
    });
    reload(false);
    tickOnLanding_ = ticked;
    model_.hooks().windows.showSort();
}

void SortSession::reload(bool keepPicks) {
    if (!state_) return;
    const std::vector<DriveRecord> plugged = drives();
    std::optional<QString> drive = state_->drive;
    const bool stays = drive && std::any_of(plugged.begin(), plugged.end(),
                                            [&](const DriveRecord& d) { return d.uuid == *drive; });
    if (!stays) drive = plugged.size() == 1 ? std::optional<QString>(plugged.front().uuid) : std::nullopt;
    load(keepPicks, drive, state_->shoot, Settle::firstUnlessOffered);
}

// Lists the folder and reads the drive's projects off the model's thread; the
// latest load asked for lands (landLoad).
void SortSession::load(bool keepPicks, std::optional<QString> drive, std::optional<QString> shoot, Settle settle) {
    if (!state_) return;
    Load in;
    in.source = state_->source;
    in.scope = model_.scope();
    in.testHome = model_.sortSettings().home();
    in.everything = state_->everything;
    in.drive = drive;
    if (drive) {
        if (const std::optional<QString> mount = model_.mountOf(*drive)) in.mount = *mount;
    }
    in.shoot = shoot;
    for (const DriveRecord& d : drives()) in.plugged << d.uuid;
    in.settle = settle;
    in.now = model_.now();
    // Start-up's hold on the load, asked as it starts.
    const Tasks::Task held = model_.sortLoading() ? model_.sortLoading()() : Tasks::done();
    startOwing();
    editState([](SortState& s) { s.loading = true; });

    const int64_t generation = ++loadGeneration_;
    Catalog* catalog = &model_.catalog();
    loading_ = Flow<Load>(this, model_.checkPool(), QStringLiteral("listing the downloads to sort"), std::move(in))
                   .await([held](Load&) { return held; },
                          [](Load&, const Tasks::Task& ended) {
                              if (const std::exception_ptr error = ModelFailure::carried(ended)) std::rethrow_exception(error);
                          })
                   .step([keepPicks, catalog](const Load& asked,
                                              const WorkContext&) { return readLoad(asked, keepPicks, *catalog); },
                         [this, generation](Load&, Loaded loaded) { landLoad(generation, loaded); })
                   .start([this, generation](Load&, const FlowResult& result) { loadEnded(generation, result); });
}

SortSession::Loaded SortSession::readLoad(const Load& in, bool keepPicks, Catalog& catalog) {
    Loaded out;
    out.keepPicks = keepPicks;
    out.source = in.source;
    out.everything = in.everything;
    out.folder = folderIn(in.source, in.scope, in.testHome);
    out.drive = in.drive;
    if (out.folder) out.downloads = SortDownloads::recent(*out.folder, sessionRecentDays, in.everything, in.now);
    for (const QString& uuid : in.plugged)
        if (const std::optional<QString> folder = lastUsedFolder(ShootHistory::worked(catalog, uuid)))
            out.lastUsed[uuid] = *folder;
    if (!in.drive) return out;
    const FolderTemplate layout = FolderTemplate::forDrive(*in.drive, catalog);
    const NewShoot::DateStyle style = storedDateStyle(catalog, QStringLiteral("reading the date style for the sort"));
    out.shoots = SortDownloads::shoots(in.mount, cataloguedFolders(catalog, *in.drive), layout,
                                       ShootHistory::worked(catalog, *in.drive), style);
    out.assetsName = layout.downloadsFolder();
    out.shoot = in.shoot;
    const bool offered = in.shoot && std::any_of(out.shoots.begin(), out.shoots.end(),
                                                 [&](const SortDownloads::Shoot& s) { return s.path == *in.shoot; });
    if (in.settle == Settle::firstUnlessOffered && !offered)
        out.shoot = out.shoots.empty() ? std::nullopt : std::optional<QString>(out.shoots.front().path);
    if (in.mount && out.shoot)
        out.assetsExists = NewShoot::existingName(out.assetsName, *in.mount + u'/' + *out.shoot).has_value();
    return out;
}

void SortSession::landLoad(int64_t generation, const Loaded& loaded) {
    if (generation != loadGeneration_) return;
    const std::optional<QSet<QString>> tickOnLanding = std::exchange(tickOnLanding_, std::nullopt);
    editState([&](SortState& s) {
        s.loading = false;
        s.listed = true;
        s.shootsRead = true;
        s.folder = loaded.folder;
        s.listedSource = loaded.source;
        s.listedEverything = loaded.everything;
        s.downloads = loaded.downloads;
        QSet<QString> kept;
        if (loaded.keepPicks)
            for (const SortDownloads::Download& d : loaded.downloads)
                if (s.picked.contains(d.path)) kept.insert(d.path);
        if (tickOnLanding)
            for (const SortDownloads::Download& d : loaded.downloads)
                if (tickOnLanding->contains(d.path)) kept.insert(d.path);
        s.picked = kept;
        s.drive = loaded.drive;
        s.shoots = loaded.shoots;
        s.assetsName = loaded.assetsName;
        s.assetsExists = loaded.assetsExists;
        s.lastUsed = loaded.lastUsed;
        // Without a drive the project stays as it was, for the drive's return.
        if (loaded.drive) s.shoot = loaded.shoot;
    });
    landed_ = state_;
}

// The latest load has ended, landed or not (a failure was logged, and what
// the window showed stays: the source and kinds chosen go back to those of the
// list still shown, and a drive just chosen, its projects never read, goes back
// to the one shown with its projects); a change of the drives heard meanwhile
// reloads once more. Before any list has landed the choice asked for stays.
// The files it was to tick go with it: a later load ticks none of them.
void SortSession::loadEnded(int64_t generation, const FlowResult& result) {
    if (generation != loadGeneration_) return;
    if (!result.done()) {
        tickOnLanding_.reset();
        editState([this](SortState& s) {
            s.loading = false;
            if (s.listed) {
                s.source = s.listedSource;
                s.everything = s.listedEverything;
            }
            if (s.shootsRead) return;
            const SortState before = landed_.value_or(SortState{});
            s.drive = before.drive;
            s.shoot = before.shoot;
            s.shoots = before.shoots;
            s.shootsRead = before.shootsRead;
            s.assetsName = before.assetsName;
            s.assetsExists = before.assetsExists;
        });
    }
    if (std::exchange(reloadAfter_, false)) return reload(true);
    if (!news_->isActive()) stopOwing();
}

void SortSession::heardDriveNews() {
    if (!state_) return;
    startOwing();
    news_->start();
}

void SortSession::reloadForNews() {
    if (!state_) return stopOwing();
    if (!loading_.isFinished()) {
        reloadAfter_ = true;
        return;
    }
    reload(true);
}

void SortSession::startOwing() {
    if (!settling_) settling_ = Tasks::startedPromise();
}

void SortSession::stopOwing() {
    if (settling_) std::exchange(settling_, nullptr)->finish();
}

Tasks::Task SortSession::settled() const { return settling_ ? settling_->future() : Tasks::done(); }

void SortSession::followShoot(const QString& shoot, const QString& drive) {
    if (!state_ || state_->drive != drive) return;
    editState([&](SortState& s) {
        s.shoot = shoot;
        s.browsing = false;
        s.search.clear();
    });
    // The project is new to the offer: read the drive's projects again.
    load(true, drive, shoot, Settle::asGiven);
}

void SortSession::close() {
    windowClosed();
    model_.hooks().windows.closeSort();
}

void SortSession::windowClosed() {
    // A copy still being planned, or waiting for an eject of its drive,
    // has made nothing yet: it goes with the sort, and the user is told.
    dropPlanning();
    if (!progress_) publishDone(std::nullopt);
    ++loadGeneration_;  // a reload still running lands nowhere, nor ticks anything
    tickOnLanding_.reset();
    landed_.reset();
    news_->stop();
    reloadAfter_ = false;
    stopOwing();
    publishState(std::nullopt);
}
