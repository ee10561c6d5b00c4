#include "VeskarModel/Drives/DriveSession.h"

#include "VeskarCore/Checks/Check2.h"
#include "VeskarCore/Status/DriveStatus.h"
#include "VeskarModel/BackgroundJob.h"
#include "VeskarModel/Drives/BackupCheck.h"
#include "VeskarModel/Drives/DriveList.h"
#include "VeskarModel/Drives/DriveServices.h"
#include "VeskarModel/Drives/FingerprintWork.h"
#include "VeskarModel/Drives/GettingToKnow.h"
#include "VeskarModel/Flow.h"
#include "VeskarModel/ModelFailure.h"

#include <QDate>
#include <QPointer>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

// Getting to know a drive: a working drive's recent footage (or, once asked,
// the whole drive) and every file of a backup drive fingerprinted in the
// background, so later cards settle from the catalog alone. Both kinds of job
// give way to card work through the gate; progress is published at most every
// 2 s, with a time-left estimate from the last 120 s of samples.

namespace {

constexpr double knowSampleWindow = 120;
constexpr double knowShortestSpan = 15;
constexpr double knowPublishEvery = 2;

const QSet<MediaKind> knowFootage{MediaKind::video, MediaKind::photo, MediaKind::audio};

// Keeps the samples of the last two minutes and adds this report; those
// later than now (the clock was set back) go too.
void addKnowSample(std::vector<ModelRecords::Sample>& samples, Date now, int64_t done) {
    std::erase_if(samples, [&](const ModelRecords::Sample& s) {
        const double age = now.secondsSince(s.at);
        return age >= knowSampleWindow || age < 0;
    });
    samples.push_back({now, done});
}

std::optional<double> knowSecondsLeft(const std::optional<DriveSession::Samples>& samples,
                                      const std::optional<DriveScanner::KnowProgress>& p) {
    if (!samples || samples->empty() || !p) return std::nullopt;
    const double span = samples->back().at.secondsSince(samples->front().at);
    const int64_t gained = samples->back().bytes - samples->front().bytes;
    if (span < knowShortestSpan || gained <= 0) return std::nullopt;
    return static_cast<double>(std::max<int64_t>(p->totalBytes - p->doneBytes, 0)) /
           (static_cast<double>(gained) / span);
}

// Samples the report and stores it as the published progress when due: the
// first report, a final one, and otherwise at most every 2 s. Whether it did.
bool noteKnowProgress(std::optional<DriveSession::Samples>& samples, std::optional<Date>& shownAt,
                      std::optional<DriveScanner::KnowProgress>& published, Date now, int64_t done, int64_t total) {
    if (!samples) samples.emplace();
    addKnowSample(*samples, now, done);
    // One shown later than now (the clock was set back) is as old as can be.
    const bool due = !published || done >= total || !shownAt || now.secondsSince(*shownAt) >= knowPublishEvery ||
                     now.secondsSince(*shownAt) < 0;
    if (!due) return false;
    shownAt = now;
    published = DriveScanner::KnowProgress{done, total};
    return true;
}

// Nanoseconds since 1970 of `since`, held inside the range of int64_t.
std::optional<int64_t> knowSinceNs(const std::optional<Date>& since) {
    if (!since) return std::nullopt;
    const double ns = std::floor(since->unixSeconds() * 1e9);
    if (ns <= double(std::numeric_limits<int64_t>::min())) return std::numeric_limits<int64_t>::min();
    if (ns >= double(std::numeric_limits<int64_t>::max())) return std::numeric_limits<int64_t>::max();
    return int64_t(ns);
}

}  // namespace

// How a run of getting to know ended: whether every file it was after is fingerprinted now.
struct DriveSession::KnowEnd {
    bool done = false;
};

int DriveSession::readers() const {
    const std::optional<DriveRecord> d = services_.drive(id_);
    return DriveScanner::readersAtOnce(d ? d->medium : MediumType::unknown);
}

std::optional<double> DriveSession::knowTimeLeft() const {
    if (services_.cardWork() || services_.gettingToKnow().paused(id_)) return std::nullopt;
    return knowSecondsLeft(knowSamples_, gettingToKnow_);
}

std::optional<double> DriveSession::fingerprintTimeLeft() const {
    if (services_.cardWork()) return std::nullopt;
    return knowSecondsLeft(backupSamples_, fingerprinting_);
}

std::optional<QString> DriveSession::knowLine() const {
    if (!gettingToKnow_) return std::nullopt;
    const std::optional<DriveRecord> d = services_.drive(id_);
    return Summary::gettingToKnow(d ? DriveList::shownName(*d) : QString(), *gettingToKnow_, knowTimeLeft(),
                                  services_.cardWork(), services_.gettingToKnow().paused(id_));
}

std::optional<QString> DriveSession::fingerprintLine() const {
    if (!fingerprinting_) return std::nullopt;
    const std::optional<DriveRecord> d = services_.drive(id_);
    return Summary::gettingToKnow(d ? DriveList::shownName(*d) : QString(), *fingerprinting_, fingerprintTimeLeft(),
                                  services_.cardWork(), false);
}

// ---- Working drives ----

void DriveSession::getToKnowAgain() {
    const std::optional<DriveRecord> d = services_.drive(id_);
    if (!d || d->role != DriveRole::working || !mount_) return;
    const QString mountPoint = *mount_;
    if (!knowJob_) return getToKnow(mountPoint);
    Task running = *knowJob_;
    running.cancel();
    // The run started once this one has ended reads the settings and the
    // catalog as they are then: it stands for every start asked before it,
    // and for another restart asked while it waits.
    knowAgain_ = false;
    if (knowRestart_) return;
    knowRestart_ = true;
    // Started again only on the drive still mounted there: a drive pulled
    // meanwhile ended its session, and its job with it.
    struct KnowRestart {};
    Flow<KnowRestart>(this, services_.readPool(), QStringLiteral("getting to know ") + id_ + QStringLiteral(" again"))
        .await([running](KnowRestart&) { return running; })
        .now([this, mountPoint](KnowRestart&) {
            if (!std::exchange(knowRestart_, false)) return;
            if (mount_ == mountPoint) getToKnow(mountPoint);
        })
        .start();
}

void DriveSession::getToKnow(const QString& mountPoint) {
    // With checks off nothing reads the drive; coming on again reads it and
    // gets to know it then (the whole drive, when that was asked meanwhile).
    if (services_.asleep()) return;
    // Nor on a drive being let go: the let-go's follow-up starts it again if the drive stays.
    if (services_.lettingGo(id_)) return;
    // A restart on its way starts the next run.
    if (knowRestart_) return;
    if (knowJob_) {
        knowAgain_ = true;
        return;
    }
    ++knowRuns_;
    std::optional<Date> since;
    const bool whole = services_.gettingToKnow().knowsWholeDrive(id_);
    if (!whole) {
        const QDate day =
            services_.knowToday().toQDateTime().toLocalTime().date().addDays(-int64_t(services_.gettingToKnow().knowDays()));
        if (day.isValid()) {
            const QDateTime start = day.startOfDay();
            if (start.isValid()) since = Date::fromQDateTime(start);
        }
    }
    const int readers = this->readers();
    knowSamples_.reset();

    QPointer<DriveSession> self(this);
    Catalog* catalog = &services_.catalog();
    const std::shared_ptr<BackgroundGate> gate = services_.gate();
    const QString id = id_;
    const auto work = [catalog, gate, self, id, mountPoint, readers, since](KnowEnd&, const WorkContext& context) {
        const std::vector<FileRecord> files = catalog->files(id);
        const std::optional<int64_t> sinceNs = knowSinceNs(since);
        const bool anyLeft = std::any_of(files.begin(), files.end(), [&](const FileRecord& f) {
            return f.counts && knowFootage.contains(f.kind) && (!sinceNs || f.mtimeNs >= *sinceNs) && !f.hash;
        });
        if (!anyLeft) return true;
        const std::function<bool()> stopped = [&context] { return context.stopRequested(); };
        if (stopped()) return false;
        DriveScanner scanner(*catalog);
        return scanner.fingerprintRemaining(
            id, mountPoint, knowFootage, since, std::nullopt, std::nullopt, readers,
            FingerprintWork::make(
                stopped,
                [gate, self, id] {
                    if (!gate->knowWaits(id)) return false;
                    BackgroundJob::post<DriveSession>(self, [](DriveSession& s) { s.knowSamples_.reset(); });
                    return true;
                },
                [self](int64_t done, int64_t total) {
                    BackgroundJob::post<DriveSession>(self,
                                                      [done, total](DriveSession& s) { s.knowProgressed(done, total); });
                }));
    };
    // A failure ends the run as not known, logged by the flow.
    knowJob_ = Flow<KnowEnd>(this, services_.backgroundPool(), QStringLiteral("getting to know the drive ") + id)
                   .holdIn(work_)
                   .step(work, [](KnowEnd& end, bool done) { end.done = done; })
                   .start([this, whole](KnowEnd& end, const FlowResult&) { knowEnded(end.done, whole); });
    services_.keepGateInStep();
}

void DriveSession::knowProgressed(int64_t done, int64_t total) {
    if (!knowJob_) return;
    if (noteKnowProgress(knowSamples_, knowShownAt_, gettingToKnow_, services_.now(), done, total))
        tell(DrivePart::gettingToKnow);
}

void DriveSession::knowEnded(bool done, bool whole) {
    knowJob_.reset();
    services_.syncGate();
    if (std::exchange(gettingToKnow_, std::nullopt)) tell(DrivePart::gettingToKnow);
    knowSamples_.reset();
    knowShownAt_.reset();
    if (done && whole) services_.gettingToKnow().wholeDriveKnown(id_);
    // The session may end meanwhile: the run asked for after this one goes with it.
    QPointer<DriveSession> self(this);
    knowLanding_ = services_.refreshThen([self] {
        if (!self) return;
        self->knowLanding_.reset();
        if (!std::exchange(self->knowAgain_, false)) return;
        if (const std::optional<QString> mount = self->services_.mountOf(self->id_)) self->getToKnow(*mount);
    });
}

// ---- Backup drives ----

void DriveSession::fingerprint(const QString& mountPoint) {
    if (fingerprintJob_) return;
    const std::optional<DriveRecord> record = services_.drive(id_);
    if (!record || record->filesHashed >= record->filesTotal) return;
    const int readers = DriveScanner::readersAtOnce(record->medium);
    QStringList working;
    for (const DriveRecord& d : services_.workingDrives()) working << d.uuid;
    backupSamples_.reset();

    QPointer<DriveSession> self(this);
    Catalog* catalog = &services_.catalog();
    const std::shared_ptr<BackgroundGate> gate = services_.gate();
    const QString id = id_;
    const auto work = [catalog, gate, self, id, mountPoint, readers, working](bool&, const WorkContext& context) {
        QSet<QString> first;
        for (const QString& w : working) {
            try {
                const Check2::Settle settle = Check2::toSettle(*catalog, w);
                if (const auto waiting = settle.backups.find(id); waiting != settle.backups.end())
                    first.unite(waiting->second);
            } catch (const std::exception&) {
                // Those files are fingerprinted in their turn instead of first.
                ModelFailure::passedOver(QStringLiteral("reading what the working drive ") + w +
                                         QStringLiteral(" waits for on ") + id);
            }
        }
        DriveScanner scanner(*catalog);
        scanner.fingerprintRemaining(
            id, mountPoint, std::nullopt, std::nullopt, std::nullopt, first, readers,
            FingerprintWork::make(
                [&context] { return context.stopRequested(); },
                [gate, self] {
                    if (!gate->backupWaits()) return false;
                    BackgroundJob::post<DriveSession>(self, [](DriveSession& s) { s.backupSamples_.reset(); });
                    return true;
                },
                [self](int64_t done, int64_t total) {
                    BackgroundJob::post<DriveSession>(
                        self, [done, total](DriveSession& s) { s.fingerprintProgressed(done, total); });
                }));
    };
    fingerprintJob_ =
        Flow<bool>(this, services_.backgroundPool(), QStringLiteral("fingerprinting the backup drive ") + id)
            .holdIn(work_)
            .step(work)
            .start([this](bool&, const FlowResult&) { fingerprintEnded(); });
    services_.keepGateInStep();
}

void DriveSession::fingerprintProgressed(int64_t done, int64_t total) {
    if (!fingerprintJob_) return;
    if (noteKnowProgress(backupSamples_, backupShownAt_, fingerprinting_, services_.now(), done, total))
        tell(DrivePart::fingerprinting);
    services_.backupCheck().requestIfDue();
}

void DriveSession::fingerprintEnded() {
    fingerprintJob_.reset();
    fingerprinting_.reset();
    backupSamples_.reset();
    backupShownAt_.reset();
    tell(DrivePart::fingerprinting);
    services_.backupCheck().requestAfterRefresh();
}
