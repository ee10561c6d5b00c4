#include "VeskarModel/AppModel.h"
#include "VeskarModel/Flow.h"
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
// publishes only while nothing it was made for has changed, the announcement
// of a fresh card, and forgetting a card that left. Settling itself is the
// card settler's (Cards/CardSettler.cpp).

namespace {

// Per target, its uuid, with "~" when it is not plugged in.
QStringList keyOf(const std::vector<Check1::Target>& targets) {
    QStringList key;
    for (const Check1::Target& t : targets) key << (t.mount ? t.uuid : t.uuid + u'~');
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

namespace {

// What a card's check carries from step to step.
struct CheckRun {
    std::vector<Check1::Target> targets;
    Check1Result result;
    bool busyCleared = false;
};

// What the quiet re-run carries: what it was made for, and its result.
struct QuietRun {
    std::vector<Check1::Target> targets;
    std::optional<int64_t> generation;
    QStringList key;
    Check1Result result;
};

}  // namespace

AppModel::Task AppModel::checkCard(const QString& card, bool quietly) {
    onModelThread();
    if (isTwin(card)) return Tasks::done();
    const std::vector<Check1::Target> targets = checkTargets(card);
    const std::optional<DriveRecord> copyTarget = target(card);
    if (!copyTarget || targets.empty()) {
        // No copy target yet: the card is previewed.
        return Flow<Check1Result>(this, userInitiated_, QStringLiteral("previewing the card ") + card)
            .passFailureUp()
            .await([this, card](Check1Result&) { return previewOffThread(card); },
                   [this, card](Check1Result& result, const QFuture<Check1Result>& f) {
                       result = f.result();
                       // A card that left meanwhile keeps no preview, and one whose
                       // targets came meanwhile is checked against them by the next run.
                       if (isTwin(card) || !mounts().contains(card) || (target(card) && !checkTargets(card).empty()))
                           return;
                       cards_.open(card).check1 = std::move(result);
                       announce(Field::check1);
                       cards_.open(card).checkedAgainst.emplace();
                       cards_.open(card).sameDayShoots.emplace();
                       edited(Field::sameDayShoots);
                       if (cards_.drop(card, &CardSession::copyPlan)) announce(Field::copyPlans);
                       if (cards_.drop(card, &CardSession::askingTarget)) announce(Field::askingTarget);
                       trackJob([this, card] { return readCardFacts(card); });
                   })
            .start();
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
    // A card that left or turned out a twin meanwhile ends the check unpublished.
    const auto stillHere = [this, card](CheckRun&) {
        return isTwin(card) || !mounts().contains(card) ? FlowNext::end : FlowNext::go;
    };
    const auto clearBusy = [this, card, quietly](CheckRun& run) {
        if (!quietly && !run.busyCleared) setBusy(card, std::nullopt);
        run.busyCleared = true;
    };
    // Its failure is the caller's to log or tell: the task carries it.
    return Flow<CheckRun>(this, userInitiated_, QStringLiteral("checking the card ") + card, CheckRun{targets})
        .passFailureUp()
        .await([this, card](CheckRun& run) { return quickOffThread(card, run.targets); },
               [](CheckRun& run, const QFuture<Check1Result>& f) { run.result = f.result(); })
        .await([this, card](CheckRun& run) { return decideCopyTarget(card, run.result); },
               [this, card](CheckRun& run, const QFuture<std::optional<QString>>& d) {
                   const std::optional<QString> decided = d.resultCount() > 0 ? d.result() : std::nullopt;
                   if (!decided || *decided == run.targets.front().uuid) return FlowNext::skipNext;
                   // The decision chose another drive: one more run, against the targets now.
                   std::vector<Check1::Target> again = checkTargets(card);
                   if (again.empty()) return FlowNext::skipNext;
                   run.targets = std::move(again);
                   return FlowNext::go;
               })
        .await([this, card](CheckRun& run) { return quickOffThread(card, run.targets); },
               [](CheckRun& run, const QFuture<Check1Result>& f) { run.result = f.result(); })
        .now(stillHere)
        .await([this](CheckRun& run) { return finishGroupsOffThread(std::move(run.result)); },
               [](CheckRun& run, const QFuture<Check1Result>& f) { run.result = f.result(); })
        .now(stillHere)
        .now([this, card](CheckRun& run) {
            cards_.open(card).check1 = std::move(run.result);
            announce(Field::check1);
            cards_.open(card).checkedAgainst = keyOf(run.targets);
        })
        .await([this, card](CheckRun&) { return refreshCopyPlanInBackground(card); })
        .await([this, card](CheckRun&) { return findSameDayShoots(card); })
        .now([this, card, clearBusy](CheckRun& run) {
            clearBusy(run);
            startSettling(card);
        })
        .await([this, card](CheckRun&) { return resumeWaitingShoot(card); })
        .start([clearBusy](CheckRun& run, const FlowResult&) { clearBusy(run); });
}

AppModel::Task AppModel::refreshCardCheck(const QString& card) {
    onModelThread();
    // Failures are passed over, logged once: the card keeps its last check.
    return Flow<QuietRun>(this, userInitiated_, QStringLiteral("checking the card ") + card + QStringLiteral(" again quietly"))
        .now([this, card](QuietRun&) {
            const auto with = cards_.value(card, &CardSession::decidedWith);
            if (!with || !cards_.has(card, &CardSession::check1)) return FlowNext::skipNext;
            IdSet connected;
            for (const DriveRecord& d : connectedWorking()) connected.insert(d.uuid);
            // The plugged-in working drives changed: decide again first.
            return *with != connected ? FlowNext::go : FlowNext::skipNext;
        })
        .await([this, card](QuietRun&) { return decideCopyTarget(card, *cards_.value(card, &CardSession::check1)); })
        .now([this, card](QuietRun& run) {
            run.targets = checkTargets(card);
            if (run.targets.empty() || !mounts().contains(card) || isTwin(card)) return FlowNext::end;
            if (const auto g = cards_.value(card, &CardSession::verifyGeneration); g) run.generation = *g;
            run.key = keyOf(run.targets);
            return FlowNext::go;
        })
        .await(
            [this, card](QuietRun& run) {
                // The quiet run finishes the groups in the same job as the check.
                Catalog* catalog = catalog_.get();
                return quickOffThread(card, run.targets)
                    .then(QtFuture::Launch::Inherit, [catalog, facts = groupFactsNow()](Check1Result result) {
                        facts.finish(result, *catalog);
                        return result;
                    });
            },
            [this, card](QuietRun& run, const QFuture<Check1Result>& f) {
                run.result = f.result();
                std::optional<int64_t> nowGeneration;
                if (const auto g = cards_.value(card, &CardSession::verifyGeneration); g) nowGeneration = *g;
                if (nowGeneration != run.generation || !mounts().contains(card) || isTwin(card) ||
                    keyOf(checkTargets(card)) != run.key)
                    return FlowNext::end;
                cards_.open(card).check1 = std::move(run.result);
                announce(Field::check1);
                cards_.open(card).checkedAgainst = run.key;
                return FlowNext::go;
            })
        .await([this, card](QuietRun&) { return refreshCopyPlanInBackground(card); })
        .start();
}

void AppModel::announceCard(const QString& card) {
    onModelThread();
    const auto found = cards_.value(card, &CardSession::check1);
    if (!found || !mounts().contains(card)) return;
    setSelection(card);
    setPopoverFocus(card);
    popUpOrHold(card);
    const Check1Result& result = *cards_.value(card, &CardSession::check1);
    const CardVerdict verdict = cardVerdict(card).value_or(CardVerdict::reading);
    if (!result.waiting && result.checkingCount() > 0) {
        cards_.open(card).announceWhenChecked = true;
        // Every missing file is being checked: the card page opens again once it is done.
        if (verdict == CardVerdict::checking) cards_.open(card).reopenWhenChecked = true;
        return;
    }
    const Summary::Notification note = Summary::cardNotification(verdict, result);
    hooks_.notifications.notify(note.title, note.body, card);
}

void AppModel::endCardSession(const QString& card, bool keepVerdict) {
    onModelThread();
    const CardSessions::Ended ended = cards_.endSession(card, keepVerdict);
    // The kept verdict still names its drive's layout.
    if (ended.keptVerdict) trackJob([this, card] { return readCardFacts(card); });
    if (ended.check) announce(Field::check1);
    if (ended.plan) announce(Field::copyPlans);
    if (ended.uncopyable) announce(Field::uncopyable);
    if (ended.reading) announce(Field::reading);
    if (ended.readingBytes) announce(Field::readingBytes);
    if (ended.askingTarget) announce(Field::askingTarget);
    if (!cards_.has(card, &CardSession::copying)) setBusy(card, std::nullopt);
    dropFreshMount(card);
    cards_.drop(card, &CardSession::announceWhenChecked);
    cards_.drop(card, &CardSession::reopenWhenChecked);
    if (popoverFocus_ == card) setPopoverFocus(std::nullopt);
    hooks_.notifications.withdraw(card);
}

void AppModel::stopSettling(const QString& card) { settler_.stop(card); }

QFuture<bool> AppModel::startSettling(const QString& card) {
    onModelThread();
    return settler_.start(card);
}
