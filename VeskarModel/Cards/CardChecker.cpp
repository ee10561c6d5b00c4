/*
 * Runs a card's check as a chain of steps, with the heavy comparison on a worker pool and the
 * results published on the card's session. check() previews a card that has no target; otherwise
 * it compares, lets the copy target be decided, finishes the groups, publishes, then plans, looks
 * for same-day shoots, starts settling and resumes a waiting shoot. checkQuietly() takes a shorter
 * path and publishes only if the card's situation is the same after the job as before it. Both
 * compare through quick() and record the targets used as a key.
 */
#include "VeskarModel/Cards/CardChecker.h"

#include "VeskarModel/AppModel.h"
#include "VeskarModel/Flow.h"
#include "VeskarModel/ModelFailure.h"

#include "VeskarCore/Checks/Check1Preview.h"
#include "VeskarCore/Checks/Check1Quick.h"

#include <QtConcurrent>
#include <exception>

namespace {

// Per target, its uuid, with "~" when it is not plugged in.
QStringList checkTargetKey(const std::vector<Check1::Target>& targets) {
    QStringList key;
    // With A plugged in and B not, the key is "A", "B~". Plugging B in makes it "A", "B", so a
    // result made for the earlier state no longer matches.
    for (const Check1::Target& t : targets) key << (t.mount ? t.uuid : t.uuid + u'~');
    return key;
}

}  // namespace

QFuture<Check1Result> CardChecker::quick(AppModel& model, const QString& card, const std::vector<Check1::Target>& targets) {
    AppModel* m = &model;
    // The session's sets are copied here, before the job starts, so the worker does not read the
    // session. A card without such a set gets an empty one.
    const QSet<QString> unread = m->cards_.has(card, &CardSession::unreadable) ? *m->cards_.value(card, &CardSession::unreadable) : QSet<QString>{};
    const QSet<QString> uncheck = m->cards_.has(card, &CardSession::uncheckable) ? *m->cards_.value(card, &CardSession::uncheckable) : QSet<QString>{};
    // The job holds a plain pointer, so the catalog must outlive it.
    Catalog* catalog = m->catalog_.get();
    return QtConcurrent::run(&m->userInitiated_, [catalog, card, targets, unread, uncheck] {
        return Check1::quick(*catalog, card, targets, unread, uncheck);
    });
}

namespace {

// What a card's check carries from step to step.
struct CheckRun {
    std::vector<Check1::Target> targets;
    // Replaced by a second comparison if there is one, moved out to have its groups finished, and
    // at last moved into the session.
    Check1Result result;
    // Set at the first clearing, so that the closing step does not wipe a busy text set after it.
    bool busyCleared = false;
};

// What the quiet re-run carries: what it was made for, and its result.
struct QuietRun {
    std::vector<Check1::Target> targets;
    // Empty when the card has no generation; going from none to some also counts as a change.
    std::optional<int64_t> generation;
    QStringList key;
    Check1Result result;
};

}  // namespace

CardChecker::Task CardChecker::check(const QString& card, bool quietly) {
    AppModel* m = &model_;
    if (m->isTwin(card)) return Tasks::done();
    const std::vector<Check1::Target> targets = m->checkTargets(card);
    const std::optional<DriveRecord> copyTarget = m->target(card);
    if (!copyTarget || targets.empty()) {
        // No copy target yet: the card is previewed.
        return Flow<Check1Result>(m, m->userInitiated_, QStringLiteral("previewing the card ") + card)
            .passFailureUp()
            .await([m, card](Check1Result&) { return m->previewOffThread(card); },
                   [m, card](Check1Result& result, const QFuture<Check1Result>& f) {
                       // Rethrows if the preview failed, so nothing below is published then.
                       result = f.result();
                       // A card that left meanwhile keeps no preview, and one whose
                       // targets came meanwhile is checked against them by the next run.
                       if (m->isTwin(card) || !m->mounts().contains(card) || (m->target(card) && !m->checkTargets(card).empty()))
                           return;
                       m->cards_.open(card).check1 = std::move(result);
                       m->announce(AppModel::Field::check1);
                       // Set to an empty list, not left unset: the preview was made against no
                       // drive.
                       m->cards_.open(card).checkedAgainst.emplace();
                       m->cards_.open(card).sameDayShoots.emplace();
                       m->edited(AppModel::Field::sameDayShoots);
                       // A plan or question left from an earlier check does not fit a preview. The
                       // field is announced only when drop() returns true.
                       if (m->cards_.drop(card, &CardSession::copyPlan)) m->announce(AppModel::Field::copyPlans);
                       if (m->cards_.drop(card, &CardSession::askingTarget)) m->announce(AppModel::Field::askingTarget);
                       m->trackJob([m, card] { return m->readCardFacts(card); });
                   })
            .start();
    }
    if (!quietly) {
        QString text;
        // The first target decides the wording: if it is unplugged, the text says "what was on"
        // even when a later target is plugged in.
        if (!targets.front().mount)
            text = QStringLiteral("Checking against what was on ") + copyTarget->name + u'\u2026';
        else if (targets.size() == 1)
            text = QStringLiteral("Checking against ") + copyTarget->name + u'\u2026';
        else
            text = QStringLiteral("Checking against your working drives\u2026");
        m->setBusy(card, text);
    }
    // A card that left or turned out a twin meanwhile ends the check unpublished.
    const auto stillHere = [m, card](CheckRun&) {
        // Asked again after steps that wait, since the card can be pulled out while a job runs.
        return m->isTwin(card) || !m->mounts().contains(card) ? FlowNext::end : FlowNext::go;
    };
    const auto clearBusy = [m, card, quietly](CheckRun& run) {
        // A quiet run never set a busy text, so it leaves the one it finds alone.
        if (!quietly && !run.busyCleared) m->setBusy(card, std::nullopt);
        run.busyCleared = true;
    };
    // Its failure is the caller's to log or tell: the task carries it.
    return Flow<CheckRun>(m, m->userInitiated_, QStringLiteral("checking the card ") + card, CheckRun{targets})
        .passFailureUp()
        .await([m, card](CheckRun& run) { return quick(*m, card, run.targets); },
               [](CheckRun& run, const QFuture<Check1Result>& f) { run.result = f.result(); })
        .await([m, card](CheckRun& run) { return m->decideCopyTarget(card, run.result); },
               [m, card](CheckRun& run, const QFuture<std::optional<QString>>& d) {
                   // A decision that ended without a result counts as no decision; result() may
                   // only be read when there is one.
                   const std::optional<QString> decided = d.resultCount() > 0 ? d.result() : std::nullopt;
                   // Skips the second comparison and keeps the first result. If the run began with
                   // A in front and A is decided, one comparison is enough; if B is decided, the
                   // targets are read again and compared once more.
                   if (!decided || *decided == run.targets.front().uuid) return FlowNext::skipNext;
                   // The decision chose another drive: one more run, against the targets now.
                   std::vector<Check1::Target> again = m->checkTargets(card);
                   // With no targets left to compare against, the first result stands.
                   if (again.empty()) return FlowNext::skipNext;
                   // Kept in the run because the key stored with the published check must name the
                   // targets that check was really made against.
                   run.targets = std::move(again);
                   return FlowNext::go;
               })
        .await([m, card](CheckRun& run) { return quick(*m, card, run.targets); },
               [](CheckRun& run, const QFuture<Check1Result>& f) { run.result = f.result(); })
        .now(stillHere)
        .await([m](CheckRun& run) { return m->finishGroupsOffThread(std::move(run.result)); },
               [](CheckRun& run, const QFuture<Check1Result>& f) { run.result = f.result(); })
        .now(stillHere)
        .now([m, card](CheckRun& run) {
            // Published only after the last presence test, and before the plan and the shoots are
            // worked out.
            m->cards_.open(card).check1 = std::move(run.result);
            m->announce(AppModel::Field::check1);
            m->cards_.open(card).checkedAgainst = checkTargetKey(run.targets);
        })
        .await([m, card](CheckRun&) { return m->refreshCopyPlanInBackground(card); })
        .await([m, card](CheckRun&) { return m->findSameDayShoots(card); })
        .now([m, card, clearBusy](CheckRun& run) {
            // The busy text goes before settling starts; the call in the closing step is for a run
            // that ended before it got here.
            clearBusy(run);
            m->startSettling(card);
        })
        .await([m, card](CheckRun&) { return m->resumeWaitingShoot(card); })
        .start([clearBusy](CheckRun& run, const FlowResult&) { clearBusy(run); });
}

// Re-runs the check without a busy text, settling or a waiting shoot. It first decides the copy
// target again if the working drives changed, then notes the targets, key and generation,
// compares, and replans only if the result was published.
CardChecker::Task CardChecker::checkQuietly(const QString& card) {
    AppModel* m = &model_;
    // Failures are passed over, logged once: the card keeps its last check.
    return Flow<QuietRun>(m, m->userInitiated_, QStringLiteral("checking the card ") + card + QStringLiteral(" again quietly"))
        .now([m, card](QuietRun&) {
            const auto with = m->cards_.value(card, &CardSession::decidedWith);
            // Without an earlier decision and check there is nothing to decide again from, so the
            // run goes straight to the targets.
            if (!with || !m->cards_.has(card, &CardSession::check1)) return FlowNext::skipNext;
            // Compared as sets, so the order in which drives are listed does not matter.
            QSet<QString> connected;
            for (const DriveRecord& d : m->connectedWorking()) connected.insert(d.uuid);
            // The plugged-in working drives changed: decide again first.
            return *with != connected ? FlowNext::go : FlowNext::skipNext;
        })
        .await([m, card](QuietRun&) { return m->decideCopyTarget(card, *m->cards_.value(card, &CardSession::check1)); })
        .now([m, card](QuietRun& run) {
            // Read after the decision above, which may have changed them.
            run.targets = m->checkTargets(card);
            if (run.targets.empty() || !m->mounts().contains(card) || m->isTwin(card)) return FlowNext::end;
            if (const auto g = m->cards_.value(card, &CardSession::verifyGeneration); g) run.generation = *g;
            run.key = checkTargetKey(run.targets);
            return FlowNext::go;
        })
        .await(
            [m, card](QuietRun& run) {
                // The quiet run finishes the groups in the same job as the check.
                Catalog* catalog = m->catalog_.get();
                return quick(*m, card, run.targets)
                    .then(QtFuture::Launch::Inherit, [catalog, facts = m->groupFactsNow()](Check1Result result) {
                        facts.finish(result, *catalog);
                        return result;
                    });
            },
            [m, card](QuietRun& run, const QFuture<Check1Result>& f) {
                // Rethrows a failed job's error before anything is published, so the card's last
                // check stays.
                run.result = f.result();
                std::optional<int64_t> nowGeneration;
                if (const auto g = m->cards_.value(card, &CardSession::verifyGeneration); g) nowGeneration = *g;
                // The result is dropped if the generation, the card's presence or the targets
                // changed during the job. If the key was "A", "B~" and B has been plugged in
                // since, the result lacks what B holds now.
                if (nowGeneration != run.generation || !m->mounts().contains(card) || m->isTwin(card) ||
                    checkTargetKey(m->checkTargets(card)) != run.key)
                    return FlowNext::end;
                m->cards_.open(card).check1 = std::move(run.result);
                m->announce(AppModel::Field::check1);
                // Still the current key, as the test above has just compared the two.
                m->cards_.open(card).checkedAgainst = run.key;
                return FlowNext::go;
            })
        .await([m, card](QuietRun&) { return m->refreshCopyPlanInBackground(card); })
        .start();
}

