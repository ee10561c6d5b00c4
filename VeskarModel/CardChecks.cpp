#include "VeskarModel/AppModel.h"
#include "VeskarModel/ModelFailure.h"

#include "VeskarCore/Checks/Check1Preview.h"
#include "VeskarCore/Checks/Check1Quick.h"
#include "VeskarCore/Checks/Check1Settle.h"

#include <QtConcurrent>
#include <algorithm>
#include <exception>
#include <memory>

// Card check runs: the full run (busy text, quick check off this thread, the
// copy target decision, destinations, plan, settling), the quiet re-run that
// publishes only while nothing it was made for has changed, the start of
// settling, the announcement of a fresh card, and forgetting a card that left.

namespace {

using Tasks::Promise;
using Tasks::startedPromise;

void fail(const Promise& done, std::exception_ptr error) {
    // A pool hands an error of ours over wrapped, since Qt carries only its own
    // exceptions between threads: the task carries the error itself, so its
    // sentence reaches the user and not the wrapper's "std::exception".
    try {
        std::rethrow_exception(error);
    } catch (const QUnhandledException& wrapped) {
        if (wrapped.exception()) error = wrapped.exception();
    } catch (...) {
        // Any other error is passed on as it is.
    }
    done->setException(error);
    done->finish();
}

// Per target, its uuid, with "~" when it is not plugged in.
QStringList keyOf(const std::vector<Check1::Target>& targets) {
    QStringList key;
    for (const Check1::Target& t : targets) key << (t.mount ? t.uuid : t.uuid + u'~');
    return key;
}

QStringList sortedKeyOf(const std::vector<Check1::Target>& targets) {
    QStringList key = keyOf(targets);
    std::sort(key.begin(), key.end());
    return key;
}

}  // namespace

QFuture<Check1Result> AppModel::quickOffThread(const QString& card, const std::vector<Check1::Target>& targets) {
    const IdSet unread = cards_.has(card, &CardSession::unreadable) ? *cards_.value(card, &CardSession::unreadable) : IdSet{};
    const IdSet uncheck = cards_.has(card, &CardSession::uncheckable) ? *cards_.value(card, &CardSession::uncheckable) : IdSet{};
    Catalog* catalog = catalog_.get();
    return QtConcurrent::run(&userInitiated_, [catalog, card, targets, unread, uncheck] {
        return Check1::quick(*catalog, card, targets, unread, uncheck);
    });
}

QFuture<Check1Result> AppModel::previewOffThread(const QString& card) {
    Catalog* catalog = catalog_.get();
    return QtConcurrent::run(&userInitiated_, [catalog, card, copyTarget = target(card), waiting = previewWaiting()] {
        return Check1::preview(*catalog, card, copyTarget, waiting);
    });
}

AppModel::Task AppModel::checkCard(const QString& card, bool quietly) {
    onModelThread();
    const Promise done = startedPromise();
    if (twins_.contains(card)) {
        done->finish();
        return done->future();
    }
    const std::vector<Check1::Target> targets = checkTargets(card);
    const std::optional<DriveRecord> copyTarget = target(card);
    if (!copyTarget || targets.empty()) {
        Tasks::whenFinished<Check1Result>(this, previewOffThread(card), [this, card, done](const QFuture<Check1Result>& f) {
            Check1Result result;
            try {
                result = f.result();
            } catch (...) {
                fail(done, std::current_exception());
                return;
            }
            // A card that left meanwhile keeps no preview, and one whose
            // targets came meanwhile is checked against them by the next run.
            if (twins_.contains(card) || !mounts_.contains(card) || (target(card) && !checkTargets(card).empty())) {
                done->finish();
                return;
            }
            cards_.open(card).check1 = std::move(result);
            announce(Field::check1);
            cards_.open(card).checkedAgainst.emplace();
            cards_.open(card).sameDayShoots.emplace();
            edited(Field::sameDayShoots);
            if (cards_.drop(card, &CardSession::copyPlan)) announce(Field::copyPlans);
            if (askingTarget_.remove(card)) announce(Field::askingTarget);
            trackJob([this, card] { return readCardFacts(card); });
            done->finish();
        });
        return done->future();
    }
    if (!quietly) {
        QString text;
        if (!targets.front().mount)
            text = QStringLiteral("Checking against what was on ") + copyTarget->name + u'\u2026';
        else if (targets.size() == 1)
            text = QStringLiteral("Checking against ") + copyTarget->name + u'\u2026';
        else
            text = QStringLiteral("Checking against your working drives\u2026");
        setBusy(card, text);
    }
    const QFuture<Check1Result> first = quickOffThread(card, targets);
    Tasks::whenFinished<Check1Result>(this, first, [this, card, quietly, targets, done](const QFuture<Check1Result>& f) {
        Check1Result result;
        try {
            result = f.result();
        } catch (...) {
            if (!quietly) setBusy(card, std::nullopt);
            fail(done, std::current_exception());
            return;
        }
        Tasks::whenFinished<std::optional<QString>>(
            this, decideCopyTarget(card, result),
            [this, card, quietly, targets, result, done](const QFuture<std::optional<QString>>& d) {
                const std::optional<QString> decided = d.resultCount() > 0 ? d.result() : std::nullopt;
                if (!decided || *decided == targets.front().uuid) {
                    checkCardLanded(card, quietly, targets, result, done);
                    return;
                }
                // The decision chose another drive: one more run, against the targets now.
                const std::vector<Check1::Target> again = checkTargets(card);
                if (again.empty()) {
                    checkCardLanded(card, quietly, targets, result, done);
                    return;
                }
                Tasks::whenFinished<Check1Result>(this, quickOffThread(card, again),
                                                  [this, card, quietly, again, done](const QFuture<Check1Result>& g) {
                                                      try {
                                                          checkCardLanded(card, quietly, again, g.result(), done);
                                                      } catch (...) {
                                                          if (!quietly) setBusy(card, std::nullopt);
                                                          fail(done, std::current_exception());
                                                      }
                                                  });
            });
    });
    return done->future();
}

void AppModel::checkCardLanded(const QString& card, bool quietly, std::vector<Check1::Target> targets,
                               Check1Result result, Promise done) {
    if (twins_.contains(card) || !mounts_.contains(card)) {
        if (!quietly) setBusy(card, std::nullopt);
        done->finish();
        return;
    }
    Tasks::whenFinished<Check1Result>(
        this, finishGroupsOffThread(std::move(result)),
        [this, card, quietly, targets = std::move(targets), done](const QFuture<Check1Result>& f) {
            Check1Result finished;
            try {
                finished = f.result();
            } catch (...) {
                if (!quietly) setBusy(card, std::nullopt);
                fail(done, std::current_exception());
                return;
            }
            if (twins_.contains(card) || !mounts_.contains(card)) {
                if (!quietly) setBusy(card, std::nullopt);
                done->finish();
                return;
            }
            publishCheck(card, quietly, targets, std::move(finished), done);
        });
}

void AppModel::publishCheck(const QString& card, bool quietly, const std::vector<Check1::Target>& targets,
                            Check1Result result, Promise done) {
    cards_.open(card).check1 = std::move(result);
    announce(Field::check1);
    cards_.open(card).checkedAgainst = keyOf(targets);
    Tasks::afterDone(this, refreshCopyPlanInBackground(card), [this, card, quietly, done] {
        Tasks::afterDone(this, findSameDayShoots(card), [this, card, quietly, done] {
            if (!quietly) setBusy(card, std::nullopt);
            startSettling(card);
            Tasks::afterDone(this, resumeWaitingShoot(card), [done] { done->finish(); });
        });
    });
}

AppModel::Task AppModel::refreshCardCheck(const QString& card) {
    onModelThread();
    const Promise done = startedPromise();
    if (const auto with = cards_.value(card, &CardSession::decidedWith); with && cards_.has(card, &CardSession::check1)) {
        IdSet connected;
        for (const DriveRecord& d : connectedWorking()) connected.insert(d.uuid);
        if (*with != connected) {
            // The plugged-in working drives changed: decide again first.
            Tasks::whenFinished<std::optional<QString>>(this, decideCopyTarget(card, *cards_.value(card, &CardSession::check1)),
                                                        [this, card, done](const auto&) { refreshCardCheckRun(card, done); });
            return done->future();
        }
    }
    refreshCardCheckRun(card, done);
    return done->future();
}

void AppModel::refreshCardCheckRun(const QString& card, Promise done) {
    const std::vector<Check1::Target> targets = checkTargets(card);
    if (targets.empty() || !mounts_.contains(card) || twins_.contains(card)) {
        done->finish();
        return;
    }
    std::optional<int64_t> generation;
    if (const auto g = cards_.value(card, &CardSession::verifyGeneration); g) generation = *g;
    const QStringList key = keyOf(targets);
    // The quiet run finishes the groups in the same job as the check.
    Catalog* catalog = catalog_.get();
    const QFuture<Check1Result> checked = quickOffThread(card, targets).then(
        QtFuture::Launch::Inherit, [catalog, facts = groupFactsNow()](Check1Result result) {
            facts.finish(result, *catalog);
            return result;
        });
    Tasks::whenFinished<Check1Result>(
        this, checked, [this, card, generation, key, done](const QFuture<Check1Result>& f) {
            Check1Result result;
            try {
                result = f.result();
            } catch (...) {
                ModelFailure::passedOver(QStringLiteral("checking the card ") + card + QStringLiteral(" again quietly"));
                done->finish();
                return;
            }
            std::optional<int64_t> nowGeneration;
            if (const auto g = cards_.value(card, &CardSession::verifyGeneration); g) nowGeneration = *g;
            if (nowGeneration != generation || !mounts_.contains(card) || twins_.contains(card) ||
                keyOf(checkTargets(card)) != key) {
                done->finish();
                return;
            }
            cards_.open(card).check1 = std::move(result);
            announce(Field::check1);
            cards_.open(card).checkedAgainst = key;
            Tasks::afterDone(this, refreshCopyPlanInBackground(card), [done] { done->finish(); });
        });
}

void AppModel::announceCard(const QString& card) {
    onModelThread();
    const auto found = cards_.value(card, &CardSession::check1);
    if (!found || !mounts_.contains(card)) return;
    setSelection(card);
    setPopoverFocus(card);
    popUpOrHold(card);
    const Check1Result& result = *cards_.value(card, &CardSession::check1);
    if (!result.waiting && result.checkingCount() > 0) {
        cards_.open(card).announceWhenChecked = true;
        if (result.checkingCount() == result.redCount()) cards_.open(card).reopenWhenChecked = true;
        return;
    }
    const Summary::Notification note = Summary::cardNotification(result);
    hooks_.notifications.notify(note.title, note.body, card);
}

void AppModel::endCardSession(const QString& card, bool keepVerdict) {
    onModelThread();
    if (const auto found = cards_.find(card); found != cards_.end()) {
        CardSession& session = *found->second;
        const bool checked = session.check1.has_value();
        // A finished check's verdict stays with a card that left; a check that
        // still waited or compared files has none to keep.
        std::optional<Check1Result> verdict;
        if (keepVerdict && checked && !session.check1->waiting && session.check1->checkingCount() == 0)
            verdict = session.check1;
        const bool planned = session.copyPlan.has_value();
        const bool uncopyable = session.uncopyable.has_value();
        const bool counted = session.reading.has_value();
        const bool weighed = session.readingBytes.has_value();
        if (session.copyUnderWay() || session.waitingShoot || session.waitingInFlight) {
            if (session.verifyJob) session.verifyJob->cancel();
            session.verifyJob.reset();
            session.reading.reset();
            session.readingBytes.reset();
            session.forgetCheck();
        } else {
            cards_.close(found);
        }
        // Held by a session of its own, so no work of the one that ended lands on it.
        if (verdict) {
            cards_.open(card).check1 = std::move(*verdict);
            // The kept verdict still names its drive's layout.
            trackJob([this, card] { return readCardFacts(card); });
        }
        if (checked) announce(Field::check1);
        if (planned) announce(Field::copyPlans);
        if (uncopyable) announce(Field::uncopyable);
        if (counted) announce(Field::reading);
        if (weighed) announce(Field::readingBytes);
    }
    if (!cards_.has(card, &CardSession::copying)) setBusy(card, std::nullopt);
    freshMounts_.remove(card);
    cards_.drop(card, &CardSession::announceWhenChecked);
    cards_.drop(card, &CardSession::reopenWhenChecked);
    if (popoverFocus_ == card) setPopoverFocus(std::nullopt);
    hooks_.notifications.withdraw(card);
}

void AppModel::stopSettling(const QString& card) {
    const auto job = cards_.value(card, &CardSession::verifyJob);
    if (!job) return;
    job->cancel();
    cards_.drop(card, &CardSession::verifyJob);
    // The cancelled run is spent: its end step must neither retry nor notify.
    ++cards_.slot(card, &CardSession::verifyGeneration);
    if (cards_.drop(card, &CardSession::reading)) announce(Field::reading);
    if (cards_.drop(card, &CardSession::readingBytes)) announce(Field::readingBytes);
}

QFuture<bool> AppModel::startSettling(const QString& card) {
    onModelThread();
    if (twins_.contains(card)) return QtFuture::makeReadyFuture(false);
    const std::vector<Check1::Target> targets = checkTargets(card);
    const QStringList sorted = sortedKeyOf(targets);
    if (cards_.has(card, &CardSession::verifyJob)) {
        if (cards_.has(card, &CardSession::verifyingAgainst) && *cards_.value(card, &CardSession::verifyingAgainst) == sorted) return QtFuture::makeReadyFuture(true);
        stopSettling(card);
    }
    const auto mount = mounts_.find(card);
    if (targets.empty() || mount == mounts_.end()) return QtFuture::makeReadyFuture(false);
    cards_.open(card).verifyingAgainst = sorted;
    const int64_t generation = ++cards_.slot(card, &CardSession::verifyGeneration);
    return startSettleRun(card, mount->second, targets, generation);
}
