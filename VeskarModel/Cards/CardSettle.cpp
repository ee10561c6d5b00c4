#include "VeskarModel/Cards/CardSettle.h"

#include "VeskarModel/Cards/CardSession.h"

#include "VeskarModel/Cards/CardSessions.h"
#include "VeskarModel/Cards/CardServices.h"
#include "VeskarModel/CopyTargets.h"
#include "VeskarCore/Drives/DriveScanner.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Status/CardStatus.h"
#include "VeskarModel/Flow.h"
#include "VeskarModel/Popover.h"
#include "VeskarModel/ModelFailure.h"

#include "VeskarCore/Checks/Check1Settle.h"

#include <QTimer>
#include <QtConcurrent>
#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

namespace {

// One settle run of a card: the files that only look copied, largest first,
// fingerprinted one at a time, and what it found so far.
struct SettleRun {
    QString card;
    QString cardMount;
    std::vector<Check1::Target> targets;
    QStringList paths;
    std::map<QString, int64_t> sizes;
    int64_t generation = 0;
    std::unique_ptr<DriveScanner> scanner;
    std::shared_ptr<QPromise<void>> done;
    qsizetype index = 0;
    QSet<QString> cardBad;
    QSet<QString> copyBad;
    int64_t doneBytes = 0;
    Date lastReport = Date::fromReference(-63113904000.0);  // long before any report
    Date lastRecheck;

    bool cancelled() const { return done->isCanceled(); }
};

constexpr int settleCopyPollMs = 300;
constexpr double settleReportEvery = 0.5;
constexpr double settleRecheckEvery = 2;

bool settlePathExists(const QString& path) { return ReadOnlyFile::info(path).has_value(); }

// Whether a wait of `every` seconds is over `since` seconds after it began. A
// clock set back since (negative) ends it too: the settle's progress and the
// card's status never stand still until the clock has caught up again.
bool settleWaitOver(double since, double every) { return since > every || since < 0; }

// The targets' ids, sorted, with "~" after one that is not plugged in.
QStringList settleTargetKey(const std::vector<Check1::Target>& targets) {
    QStringList key;
    for (const Check1::Target& t : targets) key << (t.mount ? t.uuid : t.uuid + u'~');
    std::sort(key.begin(), key.end());
    return key;
}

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

QFuture<bool> settleStartRun(CardServices* services, const QString& card, const QString& cardMount,
                             const std::vector<Check1::Target>& targets, int64_t generation);
void settleListed(CardServices* services, std::shared_ptr<SettleRun> run, QStringList paths,
                  std::map<QString, int64_t> sizes);
void settleStep(CardServices* services, std::shared_ptr<SettleRun> run);
void settleOneFile(CardServices* services, std::shared_ptr<SettleRun> run);
// Counts the file just settled and publishes the progress when it is time;
// true when the card is to be checked again before the next file.
bool settleCounted(CardServices* services, const std::shared_ptr<SettleRun>& run, const QString& path);
void settleRunEnded(CardServices* services, std::shared_ptr<SettleRun> run);
Tasks::Task settleFinished(CardServices* services, const QString& card, int64_t generation);
// No card settles any more: the drive changes held back meanwhile are looked at.
void settleNoneLeft(CardServices* services);
// The notification the settled check is worth, if any.
void settleTellVerdict(CardServices* services, const QString& card, const Check1Result& result, CardVerdict verdict,
                       bool wasSafe);

}  // namespace

CardSettle::CardSettle(CardSession& session, CardServices& services)
    : session_(session), services_(services), id_(session.id()) {}

QFuture<bool> CardSettle::settle() {
    CardServices& m = services_;
    const QString card = id_;
    if (m.isTwin(card)) return QtFuture::makeReadyFuture(false);
    const std::vector<Check1::Target> targets = m.copyTargets().checkTargets(card);
    const QStringList sorted = settleTargetKey(targets);
    if (m.cardSessions().has(card, &CardSession::verifyJob)) {
        if (const auto against = m.cardSessions().value(card, &CardSession::verifyingAgainst); against && *against == sorted)
            return QtFuture::makeReadyFuture(true);
        stopSettling();
    }
    const std::optional<QString> mount = m.mountOf(card);
    if (targets.empty() || !mount) return QtFuture::makeReadyFuture(false);
    // A volume being ejected is not read (its reads fail, and each file would
    // pass for one whose card or copy cannot be read): the settle waits for
    // the eject to be over, as one under way when it began does, and settles
    // then against the drives left.
    if (const std::optional<Task> letGo = letGoUnderWay(targets)) return settleOnceOver(*letGo);
    m.cardSessions().open(card).setVerifyingAgainst(sorted);
    const int64_t generation = m.cardSessions().open(card).newVerifyGeneration();
    return settleStartRun(&m, card, *mount, targets, generation);
}

std::optional<Tasks::Task> CardSettle::letGoUnderWay(const std::vector<Check1::Target>& targets) const {
    QStringList read{id_};
    for (const Check1::Target& t : targets) {
        if (t.mount) read << t.uuid;
    }
    for (const QString& id : read) {
        if (const Task letGo = services_.letGoOver(id); !letGo.isFinished()) return letGo;
    }
    return std::nullopt;
}

QFuture<bool> CardSettle::settleOnceOver(const Task& letGo) {
    if (waiting_) return waiting_->future();
    waiting_ = std::make_shared<QPromise<bool>>();
    waiting_->start();
    struct Wait {
        std::shared_ptr<QPromise<bool>> waited;
        QFuture<bool> again;
    };
    // The wait goes on only while it is this settle's: a stop withdraws it,
    // and it goes with the card's session (only this object holds it, so
    // while it is there, so is this object).
    Flow<Wait>(services_.landing(), services_.checkPool(), QStringLiteral("settling the card ") + id_ +
                                                              QStringLiteral(" once an eject is over"))
        .await([letGo](Wait&) { return letGo; })
        .now([this, wait = std::weak_ptr(waiting_)](Wait& w) {
            w.waited = wait.lock();
            if (!w.waited) return FlowNext::end;
            waiting_.reset();
            w.again = services_.asleep() ? QtFuture::makeReadyFuture(false) : settle();
            return FlowNext::go;
        })
        .await([](Wait& w) { return w.again; },
               [](Wait& w, const QFuture<bool>& begun) {
                   w.waited->addResult(begun.resultCount() > 0 && begun.result());
                   w.waited->finish();
               })
        .start();
    return waiting_->future();
}

void CardSettle::stopSettling() {
    if (waiting_) {
        waiting_->addResult(false);
        waiting_->finish();
        waiting_.reset();
    }
    if (!session_.verifyJob()) return;
    session_.cancelVerifyJob();
    session_.dropVerifyJob();
    session_.newVerifyGeneration();
    if (session_.dropReading()) services_.cardChanged(id_, CardPart::reading);
    if (session_.dropReadingBytes()) services_.cardChanged(id_, CardPart::readingBytes);
}

namespace {

QFuture<bool> settleStartRun(CardServices* services, const QString& card, const QString& cardMount,
                             const std::vector<Check1::Target>& targets, int64_t generation) {
    CardServices& m = *services;
    auto run = std::make_shared<SettleRun>();
    run->card = card;
    run->cardMount = cardMount;
    run->targets = targets;
    run->generation = generation;
    run->scanner = std::make_unique<DriveScanner>(m.catalog());
    run->done = std::make_shared<QPromise<void>>();
    run->done->start();
    // The run is the card's settle job from here on, while its files are listed too.
    m.cardSessions().open(card).setVerifyJob(run->done->future());
    auto begun = std::make_shared<QPromise<bool>>();
    begun->start();
    Catalog* catalog = &m.catalog();
    // A listing that fails is logged once with its kind: the card then settles nothing.
    Flow<SettleListing>(m.landing(), m.checkPool(),
                        QStringLiteral("reading which files of the card ") + card + QStringLiteral(" look copied"))
        .step([catalog, card, targets](SettleListing& listing, const WorkContext&) {
            listing = settleListingOf(*catalog, card, targets);
        })
        .start([services, run, begun](SettleListing& listed, const FlowResult&) {
            CardServices& m = *services;
            const auto g = m.cardSessions().value(run->card, &CardSession::verifyGeneration);
            const bool current = g && *g == run->generation && !run->cancelled();
            if (current && listed.paths.isEmpty()) {
                // Nothing only looks copied: the card has no settle job after all.
                m.cardSessions().drop(run->card, &CardSession::dropVerifyJob);
                run->done->finish();
                settleNoneLeft(services);
            } else if (!current) {
                settleRunEnded(services, run);
            } else {
                settleListed(services, run, std::move(listed.paths), std::move(listed.sizes));
            }
            begun->addResult(m.cardSessions().has(run->card, &CardSession::verifyJob));
            begun->finish();
        });
    return begun->future();
}

void settleListed(CardServices* services, std::shared_ptr<SettleRun> run, QStringList paths,
                  std::map<QString, int64_t> sizes) {
    CardServices& m = *services;
    int64_t total = 0;
    for (const QString& p : paths) {
        if (const auto size = sizes.find(p); size != sizes.end()) total += size->second;
    }
    run->paths = std::move(paths);
    run->sizes = std::move(sizes);
    run->lastRecheck = m.now();
    m.cardSessions().open(run->card).setReading(ModelRecords::FileCount{0, run->paths.size()});
    m.cardChanged(run->card, CardPart::reading);
    m.cardSessions().open(run->card).setReadingBytes(ModelRecords::ByteCount{0, total, m.now()});
    m.cardChanged(run->card, CardPart::readingBytes);
    settleStep(services, run);
}

void settleNoneLeft(CardServices* services) {
    if (!services->cardSessions().any(&CardSession::verifyJob)) services->settlingEnded();
}

void settleStep(CardServices* services, std::shared_ptr<SettleRun> run) {
    CardServices& m = *services;
    if (run->index >= run->paths.size() || run->cancelled()) {
        settleRunEnded(services, run);
        return;
    }
    // A card is never read by a copy and a settle at once.
    if (m.cardSessions().has(run->card, &CardSession::copying)) {
        QTimer::singleShot(settleCopyPollMs, m.landing(), [services, run] { settleStep(services, run); });
        return;
    }
    // The wait before each file is asked as the file starts: a test may hold the settle between two files.
    if (const double pace = m.settlePace(); pace > 0) {
        QTimer::singleShot(qRound(pace * 1000), m.landing(), [services, run] { settleOneFile(services, run); });
        return;
    }
    settleOneFile(services, run);
}

void settleOneFile(CardServices* services, std::shared_ptr<SettleRun> run) {
    CardServices& m = *services;
    if (run->cancelled()) {
        settleRunEnded(services, run);
        return;
    }
    const QString path = run->paths.at(run->index);
    Catalog* catalog = &m.catalog();
    struct FileRun {
        bool recheck = false;
        bool gone = false;  // the card or a target went: the run ends
    };
    QThreadPool* pool = &m.checkPool();
    Flow<FileRun>(m.landing(), m.checkPool(),
                  QStringLiteral("settling the file ") + path + QStringLiteral(" of the card ") + run->card)
        .await(
            [run, path, catalog, pool](FileRun&) {
                return QtConcurrent::run(pool, [run, path, catalog]() -> std::optional<Check1::SettleOutcome> {
                    // Whether the card and its targets are still there is
                    // looked at here: a card that stops answering never holds
                    // the GUI thread.
                    if (!settlePathExists(run->cardMount)) return std::nullopt;
                    for (const Check1::Target& t : run->targets) {
                        if (t.mount && !settlePathExists(*t.mount)) return std::nullopt;
                    }
                    // The run cancelled (stopped, the card gone, the program
                    // quitting) ends the file's reads at their next chunk.
                    const WorkContext work;
                    work.stopWhen([run] { return run->cancelled(); });
                    return Check1::settleOutcome(path, *catalog, run->card, run->cardMount, run->targets, *run->scanner,
                                                 work);
                });
            },
            [services, run, path](FileRun& file, const QFuture<std::optional<Check1::SettleOutcome>>& f) {
                if (!run->cancelled() && f.resultCount() > 0) {
                    if (!f.result()) {
                        file.gone = true;
                        return;
                    }
                    if (*f.result() == Check1::SettleOutcome::cardUnreadable) run->cardBad.insert(path);
                    if (*f.result() == Check1::SettleOutcome::copyUnreadable) run->copyBad.insert(path);
                } else if (const std::exception_ptr error = ModelFailure::carried(QFuture<void>(f));
                           error && !ModelFailure::stopped(error)) {
                    // Neither side is marked unreadable: the file stays to be settled by a later check.
                    ModelFailure::passedOver(error, QStringLiteral("settling the file ") + path +
                                                        QStringLiteral(" of the card ") + run->card);
                }
                file.recheck = settleCounted(services, run, path);
            })
        .when([](const FileRun& file) { return file.recheck; },
              [services, run](auto& branch) {
                  branch.await([services, run](FileRun&) { return services->refreshCardCheck(run->card); });
              })
        .now([services, run](FileRun& file) {
            if (file.gone)
                settleRunEnded(services, run);
            else
                settleStep(services, run);
        })
        .start();
}

bool settleCounted(CardServices* services, const std::shared_ptr<SettleRun>& run, const QString& path) {
    CardServices& m = *services;
    if (const auto size = run->sizes.find(path); size != run->sizes.end()) run->doneBytes += size->second;
    const bool last = run->index + 1 == run->paths.size();
    const Date at = m.now();
    ++run->index;
    if (!last && !settleWaitOver(at.sinceReference - run->lastReport.sinceReference, settleReportEvery)) return false;
    run->lastReport = at;
    const double sinceRecheck = at.sinceReference - run->lastRecheck.sinceReference;
    const bool recheck = last || settleWaitOver(sinceRecheck, settleRecheckEvery);
    if (recheck) run->lastRecheck = at;
    const auto g = m.cardSessions().value(run->card, &CardSession::verifyGeneration);
    if (!g || *g != run->generation) return false;
    m.cardSessions().open(run->card).setReading(ModelRecords::FileCount{run->index, run->paths.size()});
    m.cardChanged(run->card, CardPart::reading);
    CardSession& session = m.cardSessions().open(run->card);
    if (std::optional<ModelRecords::ByteCount> bytes = session.readingBytes()) {
        bytes->done = run->doneBytes;
        session.setReadingBytes(*bytes);
        m.cardChanged(run->card, CardPart::readingBytes);
    }
    session.setUnreadable(session.unreadable().value_or(QSet<QString>{}).unite(run->cardBad));
    session.setUncheckable(session.uncheckable().value_or(QSet<QString>{}).unite(run->copyBad));
    return recheck;
}

void settleRunEnded(CardServices* services, std::shared_ptr<SettleRun> run) {
    // The run stays the card's settle job until its end step has landed.
    struct SettleRunEnd {};
    Flow<SettleRunEnd>(services->landing(), services->checkPool(),
                       QStringLiteral("ending the settle run of the card ") + run->card)
        .await([services, run](SettleRunEnd&) { return settleFinished(services, run->card, run->generation); })
        .start([run](SettleRunEnd&, const FlowResult&) { run->done->finish(); });
}

Tasks::Task settleFinished(CardServices* services, const QString& card, int64_t generation) {
    CardServices& m = *services;
    const auto g = m.cardSessions().value(card, &CardSession::verifyGeneration);
    if (!g || *g != generation) {
        // The run was cancelled, or the card's session ended while it settled:
        // nothing of it lands, but the drive changes held back for it are
        // looked at once no other settle runs.
        settleNoneLeft(services);
        return Tasks::done();
    }
    if (m.cardSessions().drop(card, &CardSession::dropReading)) m.cardChanged(card, CardPart::reading);
    if (m.cardSessions().drop(card, &CardSession::dropReadingBytes)) m.cardChanged(card, CardPart::readingBytes);
    const bool wasSafe = askCard(m.cardSessions().session(card), &CardSession::verdict) == CardVerdict::safe;
    struct SettleEnd {
        Check1Result result;
        CardVerdict verdict = CardVerdict::reading;  // the verdict of that check
    };
    // The run stays the card's settle job until the card has been looked at
    // again and a retry decided: whoever waits for the model to be idle waits
    // for that too, and no one reads a check the end step is about to replace.
    return Flow<SettleEnd>(m.landing(), m.checkPool(), QStringLiteral("ending the settle of the card ") + card)
        .await([services, card](SettleEnd&) { return services->refreshCardCheck(card); })
        .now([services, card, generation, wasSafe](SettleEnd& end) {
            CardServices& m = *services;
            // Stopped meanwhile, settled again, or the card's session ended (it
            // may be back, on a session of its own): the run is spent, and
            // nothing of the card now is this end's to retry or tell.
            const auto g = m.cardSessions().value(card, &CardSession::verifyGeneration);
            if (!g || *g != generation) {
                settleNoneLeft(services);
                return FlowNext::end;
            }
            m.cardSessions().drop(card, &CardSession::dropVerifyJob);
            settleNoneLeft(services);
            const auto found = m.cardSessions().value(card, &CardSession::check1);
            if (!m.mountOf(card) || m.copyTargets().checkTargets(card).empty() || !found) {
                m.cardSessions().drop(card, &CardSession::dropAnnounceWhenChecked);
                return FlowNext::end;
            }
            end.result = *found;
            end.verdict = askCard(m.cardSessions().session(card), &CardSession::verdict).value_or(CardVerdict::reading);
            if (end.result.checkingCount() > 0 && !m.cardSessions().has(card, &CardSession::verifyJob)) {
                const bool first = !m.cardSessions().has(card, &CardSession::verifyRetried);
                m.cardSessions().open(card).setVerifyRetried(true);
                // Retried once; the verdict is told when no run came of it.
                if (first) return FlowNext::go;
            }
            settleTellVerdict(services, card, end.result, end.verdict, wasSafe);
            return FlowNext::end;
        })
        .await([services, card](SettleEnd&) { return services->startSettling(card); },
               [services, card, wasSafe](SettleEnd& end, const QFuture<bool>& again) {
                   if (again.resultCount() == 0 || !again.result())
                       settleTellVerdict(services, card, end.result, end.verdict, wasSafe);
               })
        .start();
}

void settleTellVerdict(CardServices* services, const QString& card, const Check1Result& result, CardVerdict verdict,
                       bool wasSafe) {
    CardServices& m = *services;
    const bool announced = m.cardSessions().drop(card, &CardSession::dropAnnounceWhenChecked);
    const bool nowSafe = verdict == CardVerdict::safe;
    auto notify = [&] {
        const Summary::Notification note = Summary::cardNotification(verdict, result);
        m.hooks().notifications.notify(note.title, note.body, card);
    };
    if (announced && result.checkingCount() == 0) {
        if (m.cardSessions().drop(card, &CardSession::dropReopenWhenChecked)) m.popover().popUpOrHold(card);
        notify();
    } else if (!wasSafe && nowSafe) {
        notify();
    }
}

}  // namespace
