#include "VeskarModel/Sorting/DownloadsWatch.h"

#include "VeskarCore/Drives/DriveWatcher.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarModel/Sorting/DownloadsHost.h"
#include "VeskarModel/Sorting/SortSession.h"
#include "VeskarModel/Sorting/SortSettings.h"
#include "VeskarModel/BackgroundJob.h"
#include "VeskarModel/Flow.h"

#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <thread>
#include <utility>

namespace {
constexpr int recentDays = 14;
constexpr double watchLatency = 0.1;
// After the pointer leaves the prompt it stays at most this long.
constexpr double afterHoverSeconds = 3;
// A write stamps a file with the clock's time, a look comes soon after the
// moment it was asked for: a file dated further ahead than this was not
// written a moment ago (an archive's dates, a clock set wrong) and waits for
// no second look, which would otherwise come round again until its date had.
constexpr double datedAheadSeconds = 60;

// A file of this age (seconds, negative when dated ahead) may still be being written.
bool mayStillBeWritten(double age) { return age < DownloadsWatch::settledSeconds && age >= -datedAheadSeconds; }
}  // namespace

// One listing of the folder, made off the model's thread.
struct DownloadsWatch::Look {
    std::vector<SortDownloads::Download> recent;
    QSet<QString> underWay;
    bool arrived = false;  // a baseline left out files that came once watching had begun
};

namespace {
// A local file system stamps a change by the kernel's coarse wall clock, which
// moves on once a tick (1 to 10 ms) and so runs up to a tick behind the fine
// one: a file moved in just after a moment read from the fine clock can be
// stamped before it.
int64_t coarseClockNs() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// The moment, in nanoseconds since 1970, as the program's fine clock reads it.
int64_t fineClockNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Waits (a tick or two at most, no more should the clock be set back
// meanwhile) until the file system's clock has passed the moment: every change
// made from then on is stamped after it, as every change made before the
// moment is stamped before it.
void untilChangesStampPast(int64_t momentNs) {
    timespec tick{};
    ::clock_getres(CLOCK_REALTIME_COARSE, &tick);
    const auto nap = std::chrono::nanoseconds(std::clamp<int64_t>(tick.tv_nsec / 4, 50'000, 1'000'000));
    for (int tries = 0; tries < 500 && coarseClockNs() <= momentNs; ++tries) std::this_thread::sleep_for(nap);
}

// The file changed at or after the moment (by the fine clock): its bytes, its
// name or its folder (a rename or a move in sets the status-change time; the
// modification time stands in where the file system keeps none).
bool changedSince(const QString& path, int64_t momentNs) {
    const std::optional<ReadOnlyFile::Info> facts = ReadOnlyFile::info(path);
    if (!facts) return false;
    return (facts->ctimeNs != 0 ? facts->ctimeNs : facts->mtimeNs) >= momentNs;
}
}  // namespace

DownloadsWatch::DownloadsWatch(DownloadsHost& model)
    : model_(model), recheck_(new QTimer(this)), promptTimer_(new QTimer(this)) {
    recheck_->setSingleShot(true);
    promptTimer_->setSingleShot(true);
    connect(recheck_, &QTimer::timeout, this, [this] { changed(model_.now()); });
    connect(promptTimer_, &QTimer::timeout, this, [this] { expired(); });
}

DownloadsWatch::~DownloadsWatch() = default;

// How a start goes: the folder found (off the model's thread), then its
// baseline; what changed from the moment of the start on is new.
struct DownloadsWatch::Start {
    std::function<std::optional<QString>()> lookup;
    Date now;
    int64_t beganNs = 0;  // by the system's fine clock, not the model's (a test's may run ahead)
    QString folder;
};

void DownloadsWatch::start() {
    stop();
    if (model_.asleep()) return;
    on_ = true;
    baselineLanded_ = false;
    changedEarly_ = false;
    const int64_t generation = generation_;
    Start begin{model_.sorting().folderLookup(SortDownloads::Source::downloads), model_.now(), fineClockNs(), {}};
    looking_ = Flow<Start>(this, model_.readPool(), QStringLiteral("reading the Downloads folder's baseline"),
                           std::move(begin))
                   .step(
                       [](const Start& s, const WorkContext&) -> std::optional<QString> {
                           // Before the watcher and the baseline: a file that
                           // changes while they are set is stamped after the start.
                           untilChangesStampPast(s.beganNs);
                           // A Downloads folder that is a link is not watched.
                           const std::optional<QString> folder = s.lookup();
                           if (!folder) return std::nullopt;
                           const std::optional<ReadOnlyFile::Info> info = ReadOnlyFile::info(*folder);
                           if (!info || info->kind != ReadOnlyFile::Info::Kind::directory) return std::nullopt;
                           return folder;
                       },
                       [this, generation](Start& s, std::optional<QString> folder) {
                           if (generation != generation_) return FlowNext::end;
                           if (folder) s.folder = *folder;
                           if (!folder || !watch(*folder)) {
                               stop();
                               return FlowNext::end;
                           }
                           return FlowNext::go;
                       })
                   .step(
                       [](const Start& s, const WorkContext&) {
                           Look baseline{SortDownloads::recent(s.folder, recentDays, true, s.now),
                                         SortDownloads::inProgress(s.folder)};
                           // Known are the files there when watching began; one that
                           // arrived while this was read is new.
                           baseline.arrived = std::erase_if(baseline.recent, [&](const SortDownloads::Download& d) {
                                                  return changedSince(d.path, s.beganNs);
                                              }) > 0;
                           return baseline;
                       },
                       [this, generation](Start&, Look baseline) {
                           if (generation == generation_) landBaseline(baseline);
                       })
                   .start([this, generation](Start&, const FlowResult& result) {
                       if (!result.done() && generation == generation_) stop();
                   });
}

// The watcher comes before the baseline, and the baseline keeps only what was
// there before the start, so nothing that arrives while it is read is missed.
bool DownloadsWatch::watch(const QString& folder) {
    folder_ = folder;
    DriveWatcher::Tuning oneFolder;
    oneFolder.oneFolder = true;
    const QPointer<DownloadsWatch> self(this);
    watcher_ = DriveWatcher::start(
        folder, watchLatency, true,
        [self] { BackgroundJob::post<DownloadsWatch>(self, [](DownloadsWatch& w) { w.changed(w.model_.now()); }); },
        oneFolder);
    return static_cast<bool>(watcher_);
}

void DownloadsWatch::landBaseline(const Look& found) {
    seen_.clear();
    for (const SortDownloads::Download& d : found.recent) seen_.insert(d.path);
    underWay_ = found.underWay;
    baselineLanded_ = true;
    if (changedEarly_ || found.arrived) look(model_.now());
}

void DownloadsWatch::stop() {
    ++generation_;  // a start or a look still under way lands nowhere
    on_ = false;
    lookAgain_.reset();
    if (watcher_) watcher_->stop();
    watcher_.reset();
    recheck_->stop();
}

Tasks::Task DownloadsWatch::changed(Date now) {
    if (!on_ || model_.asleep()) return Tasks::done();
    if (!baselineLanded_) {
        changedEarly_ = true;
        return looking_;
    }
    // One look at a time: a change while one runs is looked at once it has landed.
    if (!looking_.isFinished()) {
        lookAgain_ = now;
        return looking_;
    }
    return look(now);
}

Tasks::Task DownloadsWatch::look(Date now) {
    const QString path = folder_;
    const int64_t generation = generation_;
    looking_ = BackgroundJob::start<Look>(
        this, model_.readPool(), QStringLiteral("looking for new downloads"),
        [path, now](const std::function<bool()>&) {
            return Look{SortDownloads::recent(path, recentDays, true, now), SortDownloads::inProgress(path)};
        },
        [this, now, generation](Look found) {
            if (generation != generation_) return;
            landLook(found, now);
            if (const std::optional<Date> again = std::exchange(lookAgain_, std::nullopt)) look(std::max(*again, now));
        });
    return looking_;
}

void DownloadsWatch::landLook(const Look& found, Date now) {
    std::vector<SortDownloads::Download> ready;
    QSet<QString> readyNames;
    bool pending = false;
    for (const SortDownloads::Download& d : found.recent) {
        if (seen_.contains(d.path) || found.underWay.contains(d.name)) continue;
        if (underWay_.contains(d.name) || !mayStillBeWritten(now.secondsSince(d.modified))) {
            ready.push_back(d);
            readyNames.insert(d.name);
        } else {
            pending = true;
        }
    }
    QSet<QString> stillUnderWay = found.underWay;
    for (const QString& name : underWay_)
        if (!readyNames.contains(name)) stillUnderWay.insert(name);
    underWay_ = stillUnderWay;
    if (pending) recheck_->start(model_.downloadsRecheckMs());
    if (ready.empty()) return;
    for (const SortDownloads::Download& d : ready) seen_.insert(d.path);
    offer(ready);
}

void DownloadsWatch::offer(const std::vector<SortDownloads::Download>& ready) {
    if (!model_.sortSettings().popsUp() || model_.sorting().drives().empty()) return;
    SortSession& sort = model_.sorting();
    if (!sort.state()) {
        std::vector<SortDownloads::Download> offered;
        if (prompt_) {
            for (const SortDownloads::Download& d : *prompt_) {
                const bool again = std::any_of(ready.begin(), ready.end(),
                                               [&](const SortDownloads::Download& r) { return r.path == d.path; });
                if (!again) offered.push_back(d);
            }
        }
        offered.insert(offered.end(), ready.begin(), ready.end());
        setPrompt(std::move(offered));
        model_.hooks().windows.showSortPrompt();
        arm(model_.sortSettings().promptSeconds());
        return;
    }
    // The window is open: new files join its list when it lists Downloads and is picking.
    const SortState& state = *sort.state();
    if (state.source != SortDownloads::Source::downloads || sort.done() || sort.progress()) return;
    const bool anyOther = std::any_of(ready.begin(), ready.end(), [](const SortDownloads::Download& d) {
        return d.kind == SortDownloads::Kind::other;
    });
    if (anyOther && !state.everything) {
        sort.showEverything(true);  // lists them, keeping the ticks
        return;
    }
    sort.reload(true);
}

void DownloadsWatch::setPrompt(std::optional<std::vector<SortDownloads::Download>> value) {
    prompt_ = std::move(value);
    model_.promptChanged();
}

void DownloadsWatch::hidePrompt(bool opened) {
    setPrompt(std::nullopt);
    promptTimer_->stop();
    hovering_ = false;
    model_.hooks().windows.hideSortPrompt(opened);
}

bool DownloadsWatch::timerRunning() const { return promptTimer_->isActive(); }

std::optional<SortPromptText> DownloadsWatch::text(const std::optional<std::vector<SortDownloads::Download>>& offered) {
    if (!offered || offered->empty()) return std::nullopt;
    const auto& list = *offered;
    const qsizetype n = static_cast<qsizetype>(list.size());
    SortPromptText out;
    if (n == 1) {
        const SortDownloads::Download& d = list.front();
        QString word = QStringLiteral("download");
        if (d.kind == SortDownloads::Kind::video) word = QStringLiteral("video");
        if (d.kind == SortDownloads::Kind::audio)
            word = d.site == QStringLiteral("ElevenLabs") ? QStringLiteral("voiceover") : QStringLiteral("track");
        out.title = QStringLiteral("New ") + word;
        if (d.site) out.title += QStringLiteral(" from ") + *d.site;
        out.names = d.name;
        out.question = QStringLiteral("Move it to a project?");
        return out;
    }
    out.title = QStringLiteral("%1 new downloads").arg(n);
    out.names = list[0].name + QStringLiteral(", ") + list[1].name;
    if (n > 2) out.names += QStringLiteral(" and %1 more").arg(n - 2);
    out.question = QStringLiteral("Move them to a project?");
    return out;
}

std::optional<SortPromptText> DownloadsWatch::promptText() const { return text(prompt_); }

void DownloadsWatch::yes() {
    // With checks off nothing is sorted: the prompt stays as it is.
    if (model_.asleep()) return;
    QSet<QString> offered;
    bool anyOther = false;
    if (prompt_) {
        for (const SortDownloads::Download& d : *prompt_) {
            offered.insert(d.path);
            anyOther = anyOther || d.kind == SortDownloads::Kind::other;
        }
    }
    hidePrompt(true);
    model_.sorting().openOn(SortDownloads::Source::downloads, anyOther, offered);
}

void DownloadsWatch::notNow() { hidePrompt(false); }

void DownloadsWatch::hover(bool on) {
    hovering_ = on;
    if (on) {
        promptTimer_->stop();
        return;
    }
    arm(std::min(model_.sortSettings().promptSeconds(), afterHoverSeconds));
}

void DownloadsWatch::arm(double seconds) {
    promptTimer_->stop();
    if (!prompt_ || hovering_) return;
    promptTimer_->start(std::max(0, static_cast<int>(seconds * 1000)));
}

void DownloadsWatch::expired() {
    if (!prompt_ || hovering_) return;
    setPrompt(std::nullopt);
    model_.hooks().windows.hideSortPrompt(false);
}
