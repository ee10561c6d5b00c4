#include "VeskarModel/AppModel.h"
#include "VeskarModel/Flow.h"
#include "VeskarModel/ModelFailure.h"

#include "VeskarCore/Checks/Check1Settle.h"
#include "VeskarCore/Checks/Mounts.h"
#include "VeskarCore/Status/CardVerdict.h"

#include <QTimer>
#include <QtConcurrent>
#include <algorithm>
#include <exception>
#include <memory>
#include <utility>

// Settling the files of a card that only look copied: one file at a time is
// fingerprinted off this thread (never while the card is being copied), the
// progress and the card's status follow at most every 0.5 s and 2 s, and the
// end step re-checks the card, retries once and sends the notification a
// fresh card was waiting for. Changes on a drive wait while any card settles;
// then the drive is read again, spaced by the least interval between reads.

struct AppModel::SettleRun {
    QString card;
    QString cardMount;
    std::vector<Check1::Target> targets;
    QStringList paths;
    std::map<QString, int64_t> sizes;
    int64_t generation = 0;
    double pace = 0;
    std::unique_ptr<DriveScanner> scanner;
    std::shared_ptr<QPromise<void>> done;
    qsizetype index = 0;
    IdSet cardBad;
    IdSet copyBad;
    int64_t doneBytes = 0;
    Date lastReport = AppModel::distantPast();
    Date lastRecheck;

    bool cancelled() const { return done->isCanceled(); }
};

namespace {

constexpr int copyPollMs = 300;
constexpr double reportEvery = 0.5;
constexpr double recheckEvery = 2;

bool exists(const QString& path) { return ReadOnlyFile::info(path).has_value(); }

}  // namespace

namespace {

// Which files of a card only look copied, largest first, with the sizes of all
// the card's files; read off the GUI thread.
struct SettleListing {
    QStringList paths;
    std::map<QString, int64_t> sizes;
};

SettleListing settleListingOf(Catalog& catalog, const QString& card, const std::vector<Check1::Target>& targets) {
    SettleListing listing;
    listing.paths = Check1::toSettle(catalog, card, targets);
    if (listing.paths.isEmpty()) return listing;
    try {
        for (const FileRecord& f : catalog.files(card)) listing.sizes[f.path] = f.size;
    } catch (const std::exception&) {
        ModelFailure::passedOver(QStringLiteral("reading the sizes of the card ") + card + QStringLiteral("'s files"));
        listing.sizes.clear();
    }
    const auto sizeOf = [&](const QString& path) {
        const auto s = listing.sizes.find(path);
        return s == listing.sizes.end() ? int64_t(0) : s->second;
    };
    std::stable_sort(listing.paths.begin(), listing.paths.end(), [&](const QString& a, const QString& b) {
        const int64_t sa = sizeOf(a), sb = sizeOf(b);
        return sa != sb ? sa > sb : a < b;
    });
    return listing;
}

}  // namespace

QFuture<bool> AppModel::startSettleRun(const QString& card, const QString& cardMount,
                                       const std::vector<Check1::Target>& targets, int64_t generation) {
    auto run = std::make_shared<SettleRun>();
    run->card = card;
    run->cardMount = cardMount;
    run->targets = targets;
    run->generation = generation;
    run->pace = settlePace_ ? settlePace_() : 0;
    run->scanner = std::make_unique<DriveScanner>(*catalog_);
    run->done = std::make_shared<QPromise<void>>();
    run->done->start();
    // The run is the card's settle job from here on, while its files are listed too.
    cards_.open(card).verifyJob = run->done->future();
    auto begun = std::make_shared<QPromise<bool>>();
    begun->start();
    Catalog* catalog = catalog_.get();
    QFuture<SettleListing> listed = QtConcurrent::run(&userInitiated_, [catalog, card, targets] {
        return settleListingOf(*catalog, card, targets);
    });
    Tasks::whenFinished<SettleListing>(this, listed, [this, run, begun](const QFuture<SettleListing>& f) {
        SettleListing listing;
        try {
            listing = f.result();
        } catch (...) {
            ModelFailure::passedOver(QStringLiteral("reading which files of the card ") + run->card +
                                     QStringLiteral(" look copied"));
        }
        const auto g = cards_.value(run->card, &CardSession::verifyGeneration);
        const bool current = g && *g == run->generation && !run->cancelled();
        if (current && listing.paths.isEmpty()) {
            // Nothing only looks copied: the card has no settle job after all.
            cards_.drop(run->card, &CardSession::verifyJob);
            run->done->finish();
            settlesEnded();
        } else if (!current) {
            settleEnded(run);
        } else {
            settleListed(run, std::move(listing.paths), std::move(listing.sizes));
        }
        begun->addResult(cards_.has(run->card, &CardSession::verifyJob));
        begun->finish();
    });
    return begun->future();
}

void AppModel::settleListed(std::shared_ptr<SettleRun> run, QStringList paths, std::map<QString, int64_t> sizes) {
    int64_t total = 0;
    for (const QString& p : paths) {
        if (const auto size = sizes.find(p); size != sizes.end()) total += size->second;
    }
    run->paths = std::move(paths);
    run->sizes = std::move(sizes);
    run->lastRecheck = now();
    cards_.open(run->card).reading = FileCount{0, run->paths.size()};
    announce(Field::reading);
    cards_.open(run->card).readingBytes = ByteCount{0, total, now()};
    announce(Field::readingBytes);
    settleStep(run);
}

void AppModel::settlesEnded() {
    if (cards_.any(&CardSession::verifyJob)) return;
    QStringList deferred;
    for (const auto& [id, session] : driveSessions_) {
        if (std::exchange(session->watchDeferred, false)) deferred << id;
    }
    for (const QString& drive : deferred) driveChanged(drive);
}

void AppModel::settleStep(std::shared_ptr<SettleRun> run) {
    if (run->index >= run->paths.size() || run->cancelled()) {
        settleEnded(run);
        return;
    }
    // A card is never read by a copy and a settle at once.
    if (cards_.has(run->card, &CardSession::copying)) {
        QTimer::singleShot(copyPollMs, this, [this, run] { settleStep(run); });
        return;
    }
    if (run->pace > 0) {
        QTimer::singleShot(qRound(run->pace * 1000), this, [this, run] { settleFile(run); });
        return;
    }
    settleFile(run);
}

void AppModel::settleFile(std::shared_ptr<SettleRun> run) {
    bool gone = run->cancelled() || !exists(run->cardMount);
    for (const Check1::Target& t : run->targets) {
        if (t.mount && !exists(*t.mount)) gone = true;
    }
    if (gone) {
        settleEnded(run);
        return;
    }
    const QString path = run->paths.at(run->index);
    Catalog* catalog = catalog_.get();
    struct FileRun {
        bool recheck = false;
    };
    Flow<FileRun>(this, userInitiated_, QStringLiteral("settling the file ") + path + QStringLiteral(" of the card ") + run->card)
        .await(
            [this, run, path, catalog](FileRun&) {
                return QtConcurrent::run(&userInitiated_, [run, path, catalog] {
                    return Check1::settleOutcome(path, *catalog, run->card, run->cardMount, run->targets, *run->scanner);
                });
            },
            [this, run, path](FileRun& file, const QFuture<Check1::SettleOutcome>& f) {
                if (!run->cancelled() && f.resultCount() > 0) {
                    if (f.result() == Check1::SettleOutcome::cardUnreadable) run->cardBad.insert(path);
                    if (f.result() == Check1::SettleOutcome::copyUnreadable) run->copyBad.insert(path);
                } else if (const std::exception_ptr error = ModelFailure::carried(QFuture<void>(f))) {
                    // Neither side is marked unreadable: the file stays to be settled by a later check.
                    ModelFailure::passedOver(error, QStringLiteral("settling the file ") + path +
                                                        QStringLiteral(" of the card ") + run->card);
                }
                file.recheck = settleCounted(run, path);
                return file.recheck ? FlowNext::go : FlowNext::skipNext;
            })
        .await([this, run](FileRun&) { return refreshCardCheck(run->card); })
        .now([this, run](FileRun&) { settleStep(run); })
        .start();
}

// Counts the file just settled and publishes the progress when it is time;
// true when the card is to be checked again before the next file.
bool AppModel::settleCounted(const std::shared_ptr<SettleRun>& run, const QString& path) {
    if (const auto size = run->sizes.find(path); size != run->sizes.end()) run->doneBytes += size->second;
    const bool last = run->index + 1 == run->paths.size();
    const Date at = now();
    ++run->index;
    if (!last && at.sinceReference - run->lastReport.sinceReference <= reportEvery) return false;
    run->lastReport = at;
    const double sinceRecheck = at.sinceReference - run->lastRecheck.sinceReference;
    const bool recheck = last || sinceRecheck > recheckEvery;
    if (recheck) run->lastRecheck = at;
    const auto g = cards_.value(run->card, &CardSession::verifyGeneration);
    if (!g || *g != run->generation) return false;
    cards_.open(run->card).reading = FileCount{run->index, run->paths.size()};
    announce(Field::reading);
    if (const auto bytes = cards_.value(run->card, &CardSession::readingBytes); bytes) {
        bytes->done = run->doneBytes;
        announce(Field::readingBytes);
    }
    cards_.slot(run->card, &CardSession::unreadable).unite(run->cardBad);
    cards_.slot(run->card, &CardSession::uncheckable).unite(run->copyBad);
    return recheck;
}

void AppModel::settleEnded(std::shared_ptr<SettleRun> run) {
    Tasks::afterDone(this, settlingFinished(run->card, run->generation), [run] { run->done->finish(); });
}

AppModel::Task AppModel::settlingFinished(const QString& card, int64_t generation) {
    const auto g = cards_.value(card, &CardSession::verifyGeneration);
    if (!g || *g != generation) {
        // The run was cancelled, or the card's session ended while it settled:
        // nothing of it lands, but the drive changes held back for it are
        // looked at once no other settle runs.
        settlesEnded();
        return Tasks::done();
    }
    if (cards_.drop(card, &CardSession::reading)) announce(Field::reading);
    if (cards_.drop(card, &CardSession::readingBytes)) announce(Field::readingBytes);
    const bool wasSafe = cardVerdict(card) == CardVerdict::safe;
    struct SettleEnd {
        Check1Result result;
        CardVerdict verdict = CardVerdict::reading;  // the verdict of that check
    };
    // The run stays the card's settle job until the card has been looked at
    // again and a retry decided: whoever waits for the model to be idle waits
    // for that too, and no one reads a check the end step is about to replace.
    return Flow<SettleEnd>(this, userInitiated_, QStringLiteral("ending the settle of the card ") + card)
        .await([this, card](SettleEnd&) { return refreshCardCheck(card); })
        .now([this, card, generation, wasSafe](SettleEnd& end) {
            if (const auto g = cards_.value(card, &CardSession::verifyGeneration); g && *g == generation)
                cards_.drop(card, &CardSession::verifyJob);
            settlesEnded();
            const auto found = cards_.value(card, &CardSession::check1);
            if (!mounts().contains(card) || checkTargets(card).empty() || !found) {
                cards_.drop(card, &CardSession::announceWhenChecked);
                return FlowNext::end;
            }
            end.result = *found;
            end.verdict = cardVerdict(card).value_or(CardVerdict::reading);
            if (end.result.checkingCount() > 0 && !cards_.has(card, &CardSession::verifyJob)) {
                const bool first = !cards_.has(card, &CardSession::verifyRetried);
                cards_.open(card).verifyRetried = true;
                // Retried once; the verdict is told when no run came of it.
                if (first) return FlowNext::go;
            }
            settleVerdict(card, end.result, end.verdict, wasSafe);
            return FlowNext::end;
        })
        .await([this, card](SettleEnd&) { return startSettling(card); },
               [this, card, wasSafe](SettleEnd& end, const QFuture<bool>& again) {
                   if (again.resultCount() == 0 || !again.result()) settleVerdict(card, end.result, end.verdict, wasSafe);
               })
        .start();
}

void AppModel::settleVerdict(const QString& card, const Check1Result& result, CardVerdict verdict, bool wasSafe) {
    const bool announced = cards_.drop(card, &CardSession::announceWhenChecked);
    const bool nowSafe = verdict == CardVerdict::safe;
    auto notify = [&] {
        const Summary::Notification note = Summary::cardNotification(verdict, result);
        hooks_.notifications.notify(note.title, note.body, card);
    };
    if (announced && result.checkingCount() == 0) {
        if (cards_.drop(card, &CardSession::reopenWhenChecked)) popUpOrHold(card);
        notify();
    } else if (!wasSafe && nowSafe) {
        notify();
    }
}

void AppModel::watchEventArrived(const QString& drive) {
    onModelThread();
    driveChanged(drive);
}

void AppModel::driveChanged(const QString& id) {
    onModelThread();
    const std::optional<DriveRecord> record = drive(id);
    if (record && record->isComputerFolder() && mounts().contains(id) && !Mounts::currentMount(*record)) {
        drivesGone();
        return;
    }
    if (!mounts().contains(id) || copiesWriteTo(id)) return;
    DriveSession& session = driveSession(id);
    if (session.watchPending) return;
    if (cards_.any(&CardSession::verifyJob)) {
        session.watchDeferred = true;
        return;
    }
    session.watchPending = true;
    const Date since = session.lastWatchScan.value_or(distantPast());
    const double delay = std::max(0.0, watchMinInterval_ - (now().sinceReference - since.sinceReference));
    rescanAfterWatch(id, delay);
}

void AppModel::rescanAfterWatch(const QString& id, double delay) {
    QTimer::singleShot(qRound(delay * 1000), this, [this, id] {
        if (DriveSession* session = findDriveSession(id)) session->watchPending = false;
        const auto mount = mounts().find(id);
        const std::optional<DriveRecord> record = drive(id);
        if (mount == mounts().end() || !record || record->role != DriveRole::working || copiesWriteTo(id))
            return;
        driveSession(id).lastWatchScan = now();
        addToChain([this, id, path = mount->second] { return scanVolume(id, path, DriveRole::working, true); });
    });
}
