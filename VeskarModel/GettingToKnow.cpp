#include "VeskarModel/AppModel.h"

#include "VeskarCore/Checks/Check2.h"
#include "VeskarCore/Status/DriveStatus.h"
#include "VeskarModel/BackgroundJob.h"
#include "VeskarModel/Drives/FingerprintWork.h"
#include "VeskarModel/ModelSettings.h"

#include <QDate>
#include <QPointer>
#include <exception>
#include <limits>
#include <utility>

// Getting to know drives: working drives' recent footage (or, once asked, the
// whole drive) and every file of a backup drive fingerprinted in the
// background, so later cards settle from the catalog alone. Both kinds of job
// give way to card work through the gate; progress is published at most every
// 2 s per drive, with a time-left estimate from the last 120 s of samples.

namespace {

const QString daysKey = QStringLiteral("know.days");
constexpr double sampleWindow = 120;
constexpr double shortestSpan = 15;
constexpr double publishEvery = 2;

QString wholeKey(const QString& drive) { return QStringLiteral("know.whole.") + drive; }

const QSet<MediaKind> footage{MediaKind::video, MediaKind::photo, MediaKind::audio};

struct KnowEnd {
    bool done = false;
};

// Keeps the samples of the last two minutes and adds this report.
void addSample(std::vector<ModelRecords::Sample>& samples, Date now, int64_t done) {
    std::erase_if(samples, [&](const ModelRecords::Sample& s) { return now.secondsSince(s.at) >= sampleWindow; });
    samples.push_back({now, done});
}

std::optional<double> secondsLeft(const std::vector<ModelRecords::Sample>& samples, const DriveScanner::KnowProgress& p) {
    if (samples.empty()) return std::nullopt;
    const double span = samples.back().at.secondsSince(samples.front().at);
    const int64_t gained = samples.back().bytes - samples.front().bytes;
    if (span < shortestSpan || gained <= 0) return std::nullopt;
    return static_cast<double>(std::max<int64_t>(p.totalBytes - p.doneBytes, 0)) / (static_cast<double>(gained) / span);
}

// Samples the report and stores it as the drive's published progress when due:
// the first report, a final one, and otherwise at most every 2 s. Whether it did.
bool noteProgress(std::optional<DriveSession::Samples>& samples, std::optional<Date>& shownAt,
                  std::optional<DriveScanner::KnowProgress>& published, Date now, int64_t done, int64_t total) {
    if (!samples) samples.emplace();
    addSample(*samples, now, done);
    const bool due = !published || done >= total || !shownAt || now.secondsSince(*shownAt) >= publishEvery;
    if (!due) return false;
    shownAt = now;
    published = DriveScanner::KnowProgress{done, total};
    return true;
}

}  // namespace

// ---- Backup drives ----

void AppModel::startBackupFingerprint(const QString& id, const QString& mountPoint) {
    onModelThread();
    if (const DriveSession* running = findDriveSession(id); running && running->fingerprintJob) return;
    const std::optional<DriveRecord> record = drive(id);
    if (!record || record->filesHashed >= record->filesTotal) return;
    const int readers = DriveScanner::readersAtOnce(record->medium);
    QStringList working;
    for (const DriveRecord& d : drives_) {
        if (d.role == DriveRole::working) working << d.uuid;
    }
    DriveSession& session = driveSession(id);
    session.backupSamples.reset();

    QPointer<AppModel> self(this);
    Catalog* catalog = catalog_.get();
    const std::shared_ptr<BackgroundGate> gate = gate_;
    session.fingerprintJob = BackgroundJob::start<bool>(
        &session, background_, QStringLiteral("fingerprinting the backup drive ") + id,
        [catalog, gate, self, id, mountPoint, readers, working](const std::function<bool()>& stopped) {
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
                    stopped,
                    [gate, self, id] {
                        if (!gate->backupWaits()) return false;
                        BackgroundJob::post<AppModel>(self, [id](AppModel& m) {
                            if (DriveSession* session = m.findDriveSession(id)) session->backupSamples.reset();
                        });
                        return true;
                    },
                    [self, id](int64_t done, int64_t total) {
                        BackgroundJob::post<AppModel>(self,
                                                      [id, done, total](AppModel& m) { m.backupProgress(id, done, total); });
                    }));
            return true;
        },
        [this, id](bool) { fingerprintingEnded(id); }, session.held());
    keepGateInStep();
}

void AppModel::backupProgress(const QString& id, int64_t done, int64_t total) {
    onModelThread();
    DriveSession* session = findDriveSession(id);
    if (!session || !session->fingerprintJob) return;
    if (noteProgress(session->backupSamples, session->backupShownAt, session->fingerprinting, now(), done, total))
        announce(Field::fingerprinting);
    requestCheck2IfDue();
}

std::optional<double> AppModel::backupKnowTimeLeft(const QString& id) const {
    onModelThread();
    const DriveSession* session = findDriveSession(id);
    if (!session || !session->fingerprinting || cardWork()) return std::nullopt;
    return session->backupSamples ? secondsLeft(*session->backupSamples, *session->fingerprinting) : std::nullopt;
}

std::optional<QString> AppModel::backupKnowLine(const DriveRecord& d) const {
    onModelThread();
    const DriveSession* session = findDriveSession(d.uuid);
    if (!session || !session->fingerprinting) return std::nullopt;
    return Summary::gettingToKnow(d.name, *session->fingerprinting, backupKnowTimeLeft(d.uuid), cardWork(), false);
}

AppModel::Readiness AppModel::backupDriveReadiness(const DriveRecord& d) const {
    onModelThread();
    if (busy().contains(d.uuid)) return {QStringLiteral("Indexing\u2026"), false};
    if (const DriveSession* session = findDriveSession(d.uuid); session && session->fingerprinting)
        return {QStringLiteral("Fingerprinting \u00b7 %1%").arg(session->fingerprinting->percent()), false};
    if (d.filesTotal <= 0) return {QStringLiteral("Ready"), true};
    const int64_t percent = d.filesHashed * 100 / d.filesTotal;
    if (percent > 99) return {QStringLiteral("Ready"), true};
    if (isMounted(d)) return {QStringLiteral("%1% fingerprinted").arg(percent), false};
    return {QStringLiteral("Unplugged at %1% \u2014 plug it in to carry on").arg(percent), false};
}

void AppModel::finishBackupSetup() {
    onModelThread();
    changeKept([](KeptSettings& k) { k.backupsOffered = true; });
    writeSettingsLater([](Catalog& catalog) {
        ModelSettings::write(catalog, KeptSettings::backupsOfferedKey, QStringLiteral("yes"));
    });
    setShowBackupSetup(false);
}

AppModel::Task AppModel::fingerprintingDone() {
    onModelThread();
    std::vector<Task> running;
    for (const auto& [id, session] : driveSessions_) {
        if (session->fingerprintJob) running.push_back(*session->fingerprintJob);
    }
    return whenAllEnded([running] { return running; });
}

// ---- Working drives ----

bool AppModel::knowsWholeDrive(const QString& id) const {
    onModelThread();
    return kept_.wholeDrives.contains(id);
}

int AppModel::knowDays() const {
    onModelThread();
    return kept_.knowDays;
}

void AppModel::setKnowDays(int days) {
    onModelThread();
    const std::optional<QString> stored =
        days == KeptSettings::defaultKnowDays ? std::nullopt : std::optional(QString::number(std::max(days, 1)));
    changeKept([&](KeptSettings& k) { k.knowDays = KeptSettings::knowDaysOf(stored); });
    writeSettingsLater([stored](Catalog& catalog) { ModelSettings::write(catalog, daysKey, stored); });
    restartGettingToKnow(std::nullopt);
}

void AppModel::getToKnowWholeDrive(const DriveRecord& d) {
    onModelThread();
    const QString id = d.uuid;
    changeKept([&](KeptSettings& k) { k.wholeDrives.insert(id); });
    writeSettingsLater([id](Catalog& catalog) { ModelSettings::write(catalog, wholeKey(id), QStringLiteral("on")); });
    if (knownDrives_.drop(id, &KnownDrive::knowPaused)) {
        syncGate();
        announce(Field::knowPausedByUser);
    }
    restartGettingToKnow(id);
}

void AppModel::pauseGettingToKnow(const DriveRecord& d) {
    onModelThread();
    knownDrives_.open(d.uuid).knowPaused = true;
    syncGate();
    announce(Field::knowPausedByUser);
}

void AppModel::resumeGettingToKnow(const DriveRecord& d) {
    onModelThread();
    knownDrives_.drop(d.uuid, &KnownDrive::knowPaused);
    syncGate();
    announce(Field::knowPausedByUser);
}

bool AppModel::isGettingToKnow(const DriveRecord& d) const {
    onModelThread();
    const DriveSession* session = findDriveSession(d.uuid);
    return session && session->knowJob;
}

void AppModel::startGettingToKnow(const QString& id, const QString& mountPoint) {
    onModelThread();
    if (DriveSession* running = findDriveSession(id); running && running->knowJob) {
        running->knowAgain = true;
        return;
    }
    std::optional<Date> since;
    const bool whole = knowsWholeDrive(id);
    if (!whole) {
        const QDate day = knowToday_().toQDateTime().toLocalTime().date().addDays(-int64_t(knowDays()));
        if (day.isValid()) {
            const QDateTime start = day.startOfDay();
            if (start.isValid()) since = Date::fromQDateTime(start);
        }
    }
    const int readers = readersFor(id);
    DriveSession& session = driveSession(id);
    session.knowSamples.reset();

    QPointer<AppModel> self(this);
    Catalog* catalog = catalog_.get();
    const std::shared_ptr<BackgroundGate> gate = gate_;
    session.knowJob = BackgroundJob::start<KnowEnd>(
        &session, background_, QStringLiteral("getting to know the drive ") + id,
        [catalog, gate, self, id, mountPoint, readers, since](const std::function<bool()>& stopped) -> KnowEnd {
            // A failure ends the job as not known (KnowEnd{}), logged by the job.
            const std::vector<FileRecord> files = catalog->files(id);
            std::optional<int64_t> sinceNs;
            if (since) {
                const double ns = std::floor(since->unixSeconds() * 1e9);
                sinceNs = ns <= double(std::numeric_limits<int64_t>::min())   ? std::numeric_limits<int64_t>::min()
                          : ns >= double(std::numeric_limits<int64_t>::max()) ? std::numeric_limits<int64_t>::max()
                                                                               : int64_t(ns);
            }
            const bool anyLeft = std::any_of(files.begin(), files.end(), [&](const FileRecord& f) {
                return f.counts && footage.contains(f.kind) && (!sinceNs || f.mtimeNs >= *sinceNs) && !f.hash;
            });
            if (!anyLeft) return {true};
            if (stopped()) return {false};
            DriveScanner scanner(*catalog);
            return {scanner.fingerprintRemaining(
                id, mountPoint, footage, since, std::nullopt, std::nullopt, readers,
                FingerprintWork::make(
                    stopped,
                    [gate, self, id] {
                        if (!gate->knowWaits(id)) return false;
                        BackgroundJob::post<AppModel>(self, [id](AppModel& m) {
                            if (DriveSession* session = m.findDriveSession(id)) session->knowSamples.reset();
                        });
                        return true;
                    },
                    [self, id](int64_t done, int64_t total) {
                        BackgroundJob::post<AppModel>(self,
                                                      [id, done, total](AppModel& m) { m.knowProgress(id, done, total); });
                    }))};
        },
        [this, id, whole](KnowEnd end) { gettingToKnowEnded(id, end.done, whole); }, session.held());
    keepGateInStep();
}

void AppModel::knowProgress(const QString& id, int64_t done, int64_t total) {
    onModelThread();
    DriveSession* session = findDriveSession(id);
    if (!session || !session->knowJob) return;
    if (noteProgress(session->knowSamples, session->knowShownAt, session->gettingToKnow, now(), done, total))
        announce(Field::gettingToKnow);
}

void AppModel::gettingToKnowEnded(const QString& id, bool done, bool whole) {
    onModelThread();
    DriveSession* session = findDriveSession(id);
    if (session) session->knowJob.reset();
    syncGate();
    if (session && std::exchange(session->gettingToKnow, std::nullopt)) announce(Field::gettingToKnow);
    if (session) {
        session->knowSamples.reset();
        session->knowShownAt.reset();
    }
    if (done && whole) {
        changeKept([&](KeptSettings& k) { k.wholeDrives.remove(id); });
        writeSettingsLater([id](Catalog& catalog) { ModelSettings::write(catalog, wholeKey(id), std::nullopt); });
    }
    const Task landing = refreshThen([this, id] {
        // The drive's session may have ended meanwhile.
        DriveSession* after = findDriveSession(id);
        if (!after) return;
        after->knowLanding.reset();
        if (std::exchange(after->knowAgain, false)) {
            if (const auto mount = mounts().find(id); mount != mounts().end()) startGettingToKnow(id, mount->second);
        }
    });
    if (session) session->knowLanding = landing;
}

void AppModel::restartGettingToKnow(const std::optional<QString>& only) {
    onModelThread();
    for (const DriveRecord& d : connectedWorking()) {
        if (only && d.uuid != *only) continue;
        const auto mount = mounts().find(d.uuid);
        if (mount == mounts().end()) continue;
        const QString id = d.uuid;
        const QString mountPoint = mount->second;
        if (const DriveSession* session = findDriveSession(id); session && session->knowJob) {
            Task running = *session->knowJob;
            running.cancel();
            // Started again only on the drive still mounted there: a drive
            // pulled meanwhile ended its session, and its job with it.
            Tasks::afterDone(this, running, [this, id, mountPoint] {
                if (const auto now = mounts().find(id); now != mounts().end() && now->second == mountPoint)
                    startGettingToKnow(id, mountPoint);
            });
        } else {
            startGettingToKnow(id, mountPoint);
        }
    }
}

std::optional<double> AppModel::knowTimeLeft(const QString& id) const {
    onModelThread();
    const DriveSession* session = findDriveSession(id);
    if (!session || !session->gettingToKnow || cardWork() || knownDrives_.has(id, &KnownDrive::knowPaused)) return std::nullopt;
    return session->knowSamples ? secondsLeft(*session->knowSamples, *session->gettingToKnow) : std::nullopt;
}

std::optional<QString> AppModel::gettingToKnowLine(const DriveRecord& d) const {
    onModelThread();
    const DriveSession* session = findDriveSession(d.uuid);
    if (!session || !session->gettingToKnow) return std::nullopt;
    return Summary::gettingToKnow(d.name, *session->gettingToKnow, knowTimeLeft(d.uuid), cardWork(),
                                  knownDrives_.has(d.uuid, &KnownDrive::knowPaused));
}

QString AppModel::knowState(const DriveRecord& d) {
    onModelThread();
    const bool whole = knowsWholeDrive(d.uuid);
    const DriveSession* session = findDriveSession(d.uuid);
    if (!session || !session->gettingToKnow) {
        if (whole) return QStringLiteral("Whole drive: carries on next time it's plugged in");
        return QStringLiteral("Knows the last %1 days of footage, and anything Veskar has copied or checked")
            .arg(knowDays());
    }
    QString text = whole ? QStringLiteral("Getting to know the whole drive")
                         : QStringLiteral("Getting to know the last %1 days").arg(knowDays());
    text += QStringLiteral(" \u00b7 %1%").arg(session->gettingToKnow->percent());
    if (knownDrives_.has(d.uuid, &KnownDrive::knowPaused)) text += QStringLiteral(" \u00b7 paused");
    return text;
}

AppModel::Task AppModel::gettingToKnowDone() {
    onModelThread();
    return whenAllEnded([this] {
        std::vector<Task> running;
        for (const auto& [id, session] : driveSessions_) {
            if (session->knowJob) running.push_back(*session->knowJob);
            if (session->knowLanding) running.push_back(*session->knowLanding);
        }
        return running;
    });
}
