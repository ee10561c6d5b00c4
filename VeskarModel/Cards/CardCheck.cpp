#include "VeskarModel/Cards/CardCheck.h"

#include "VeskarModel/Cards/CardSession.h"

#include "VeskarModel/Cards/CardSessions.h"
#include "VeskarModel/Cards/CardServices.h"
#include "VeskarModel/Drives/DriveList.h"
#include "VeskarModel/CopyTargets.h"
#include "VeskarModel/Flow.h"
#include "VeskarModel/ModelFailure.h"

#include "VeskarCore/Checks/Check1Preview.h"
#include "VeskarCore/Checks/Check1Quick.h"

#include <QtConcurrent>
#include <exception>
#include <functional>

// A card's check: the full run (busy text, quick check off the GUI thread, the
// copy target decision, the groups finished, the plan and the same-day shoots,
// settling, the waiting shoot) and the quiet re-run that publishes only while
// nothing it was made for has changed. What a check finds is published on the
// card's session as it is then (a card that left and came back has a new one).

namespace {

// Per target, its uuid, with "~" when it is not plugged in.
QStringList checkTargetKey(const std::vector<Check1::Target>& targets) {
    QStringList key;
    for (const Check1::Target& t : targets) key << (t.mount ? t.uuid : t.uuid + u'~');
    return key;
}

// The quick check against the targets, off the GUI thread, leaving out the
// files settling could not read on either side.
// `starts`, when given, is told first there (the quiet check's seam for tests);
// `finish`, when given, finishes the result there.
QFuture<Check1Result> quickCardCheck(CardServices& model, const QString& card, const std::vector<Check1::Target>& targets,
                                     std::function<void(const QString&)> starts = {},
                                     std::function<void(Check1Result&)> finish = {}) {
    CardServices* m = &model;
    const QSet<QString> unread = m->cardSessions().has(card, &CardSession::unreadable) ? *m->cardSessions().value(card, &CardSession::unreadable) : QSet<QString>{};
    const QSet<QString> uncheck = m->cardSessions().has(card, &CardSession::uncheckable) ? *m->cardSessions().value(card, &CardSession::uncheckable) : QSet<QString>{};
    Catalog* catalog = &m->catalog();
    // What follows the check runs in the same job, never as a continuation
    // of its future (Common/Tasks.h).
    return QtConcurrent::run(&m->checkPool(), [catalog, card, targets, unread, uncheck, starts = std::move(starts),
                                               finish = std::move(finish)] {
        if (starts) starts(card);
        Check1Result result = Check1::quick(*catalog, card, targets, unread, uncheck);
        if (finish) finish(result);
        return result;
    });
}

// What a card's check carries from step to step.
struct CheckRun {
    std::vector<Check1::Target> targets;
    Check1Result result;
    bool again = false;  // the copy target decision chose another drive: checked once more
    bool busyCleared = false;
    bool overtaken = false;  // a quiet check started after it landed first
};

// What the quiet re-run carries: what it was made for, and its result.
struct QuietRun {
    std::vector<Check1::Target> targets;
    std::optional<int64_t> generation;
    QStringList key;
    Check1Result result;
};

// The card's session still holds the listing a check started from: the card
// neither left and came back nor was asked to be read again since.
bool sameListing(CardServices* m, const QString& card, int64_t listing) {
    const CardSession* session = m->cardSessions().session(card);
    return session && session->listing() == listing;
}

// A quiet check of the card that failed. While the card's check was made
// against the targets it has now, that check stands and the failure is passed
// over (the flow logs it). One made against targets that changed since (a
// working drive unplugged or plugged in) no longer holds, and no check
// replaced it: it goes, as it does when a read of the card fails, and the
// failure is told.
FlowNext quietCheckFailed(CardServices* m, const QString& card, int64_t listing, int64_t number,
                          const std::exception_ptr& thrown, const QString& doing) {
    const std::exception_ptr error = ModelFailure::unwrapped(thrown);
    CardSession* session = m->cardSessions().session(card);
    const bool outdated = session && session->check1() && !FlowParts::isStop(error) && m->mountOf(card) &&
                          !m->isTwin(card) && sameListing(m, card, listing) && session->checkMayLand(number) &&
                          session->checkedAgainst() != checkTargetKey(m->copyTargets().checkTargets(card));
    if (!outdated) std::rethrow_exception(error);
    session->dropFailedCheck();
    m->tellFailure(error, doing, ModelMessage::failed(error, m->nameForMessages(card)));
    return FlowNext::end;
}

// No copy target yet: the card is previewed.
Tasks::Task previewCard(CardServices* m, const QString& card, int64_t listing, int64_t number) {
    return Flow<Check1Result>(m->landing(), m->checkPool(), QStringLiteral("previewing the card ") + card)
        .passFailureUp()
        .await([m, card](Check1Result&) { return m->previewOffThread(card); },
               [m, card, listing, number](Check1Result& result, const QFuture<Check1Result>& f) {
                   result = f.result();
                   // A card that left meanwhile keeps no preview, and one whose
                   // targets came meanwhile is checked against them by the next run.
                   const CopyTargets& goesTo = m->copyTargets();
                   if (m->isTwin(card) || !m->mountOf(card) || !sameListing(m, card, listing) ||
                       (goesTo.target(card) && !goesTo.checkTargets(card).empty()) ||
                       !m->cardSessions().open(card).checkMayLand(number))
                       return;
                   m->cardSessions().open(card).checkLands(number);
                   m->cardSessions().open(card).setCheck1(std::move(result));
                   m->cardChanged(card, CardPart::check);
                   m->cardSessions().open(card).setCheckedAgainst({});
                   m->cardSessions().open(card).setSameDayShoots({});
                   m->cardChanged(card, CardPart::sameDayShoots);
                   if (m->cardSessions().drop(card, &CardSession::dropCopyPlan)) m->cardChanged(card, CardPart::copyPlan);
                   if (m->cardSessions().drop(card, &CardSession::dropAskingTarget)) m->cardChanged(card, CardPart::askingTarget);
                   m->trackJob([m, card] { return m->cardSessions().open(card).readFacts(); });
               })
        .start();
}

// What the card's page says while the check runs.
QString checkingText(const std::vector<Check1::Target>& targets, const DriveRecord& copyTarget) {
    if (!targets.front().mount) return QStringLiteral("Checking against what was on ") + copyTarget.name + u'\u2026';
    if (targets.size() == 1) return QStringLiteral("Checking against ") + copyTarget.name + u'\u2026';
    return QStringLiteral("Checking against your working drives\u2026");
}

}  // namespace

CardCheck::CardCheck(CardSession& session, CardServices& services)
    : session_(session), services_(services), id_(session.id()) {}

CardCheck::Task CardCheck::check(bool quietly) {
    CardServices* m = &services_;
    const QString card = id_;
    if (m->isTwin(card)) return Tasks::done();
    // Its read has not listed it yet: the catalog still lists what it held before.
    if (session_.awaitsListing()) return Tasks::done();
    const int64_t listing = session_.listing();
    const int64_t number = session_.newCheckNumber();
    const std::vector<Check1::Target> targets = m->copyTargets().checkTargets(card);
    const std::optional<DriveRecord> copyTarget = m->copyTargets().target(card);
    // No copy target yet: the card is previewed.
    if (!copyTarget || targets.empty()) return previewCard(m, card, listing, number);
    session_.fullCheckStarts(number);
    if (!quietly) m->setBusy(card, checkingText(targets, *copyTarget));
    // A card that left (even if it is back), was asked to be read again or
    // turned out a twin meanwhile ends the check unpublished.
    const auto stillHere = [m, card, listing](CheckRun&) {
        return m->isTwin(card) || !m->mountOf(card) || !sameListing(m, card, listing) ? FlowNext::end : FlowNext::go;
    };
    // The busy line of a card read again since is its read's.
    const auto clearBusy = [m, card, quietly, listing](CheckRun& run) {
        if (!quietly && !run.busyCleared && sameListing(m, card, listing)) m->setBusy(card, std::nullopt);
        run.busyCleared = true;
    };
    // Its failure is the caller's to log or tell: the task carries it.
    return Flow<CheckRun>(m->landing(), m->checkPool(), QStringLiteral("checking the card ") + card, CheckRun{targets})
        .passFailureUp()
        .await([m, card](CheckRun& run) { return quickCardCheck(*m, card, run.targets); },
               [](CheckRun& run, const QFuture<Check1Result>& f) { run.result = f.result(); })
        .now(stillHere)
        .await([m, card](CheckRun& run) { return m->cardSessions().open(card).decideCopyTarget(run.result); },
               [m, card](CheckRun& run, const QFuture<std::optional<QString>>& d) {
                   const std::optional<QString> decided = d.resultCount() > 0 ? d.result() : std::nullopt;
                   if (!decided || *decided == run.targets.front().uuid) return;
                   // The decision chose another drive: one more run, against the targets now.
                   std::vector<Check1::Target> again = m->copyTargets().checkTargets(card);
                   if (again.empty()) return;
                   run.targets = std::move(again);
                   run.again = true;
               })
        .when([](const CheckRun& run) { return run.again; },
              [m, card](auto& branch) {
                  branch.await([m, card](CheckRun& run) { return quickCardCheck(*m, card, run.targets); },
                               [](CheckRun& run, const QFuture<Check1Result>& f) { run.result = f.result(); });
              })
        .now(stillHere)
        .await([m](CheckRun& run) { return m->finishGroupsOffThread(std::move(run.result)); },
               [](CheckRun& run, const QFuture<Check1Result>& f) { run.result = f.result(); })
        .now(stillHere)
        .now([m, card, number](CheckRun& run) {
            // A check started after this one landed already: it is the newer.
            // A quiet one plans again but neither settles nor makes the waiting
            // project: this one still does, from what that check found.
            if (!m->cardSessions().open(card).checkMayLand(number)) {
                if (!m->cardSessions().open(card).lastFullCheck(number)) return FlowNext::end;
                run.overtaken = true;
                return FlowNext::go;
            }
            m->cardSessions().open(card).checkLands(number);
            m->cardSessions().open(card).setCheck1(std::move(run.result));
            m->cardChanged(card, CardPart::check);
            m->cardSessions().open(card).setCheckedAgainst(checkTargetKey(run.targets));
            return FlowNext::go;
        })
        // The background plan and the same-day shoots read different things.
        .together([m, card](CheckRun& run) { return run.overtaken ? Tasks::done() : m->cardSessions().open(card).replan(); },
                  [m, card](CheckRun&) { return m->cardSessions().open(card).findSameDayShoots(); })
        .now([m, card, clearBusy](CheckRun& run) {
            clearBusy(run);
            m->startSettling(card);
        })
        // Last, once its plan and the projects of its day are read again.
        .await([m, card, number](CheckRun&) {
            CardSession* session = m->cardSessions().session(card);
            return session ? session->resumeAfterCheck(number) : Tasks::done();
        })
        .start([m, card, number, clearBusy](CheckRun& run, const FlowResult&) {
            clearBusy(run);
            if (CardSession* session = m->cardSessions().session(card)) session->checkEnded(number);
        });
}

CardCheck::Task CardCheck::checkQuietly() {
    CardServices* m = &services_;
    const QString card = id_;
    // Nothing is checked from what it held before its read lists it.
    if (session_.awaitsListing()) return Tasks::done();
    const int64_t listing = session_.listing();
    const int64_t number = session_.newCheckNumber();
    // Failures are passed over, logged once, while the card's last check still
    // holds; one that no longer does goes, and the failure is told.
    const QString doing = QStringLiteral("checking the card ") + card + QStringLiteral(" again quietly");
    return Flow<QuietRun>(m->landing(), m->checkPool(), doing)
        .when(
            [m, card](const QuietRun&) {
                const auto with = m->cardSessions().value(card, &CardSession::decidedWith);
                if (!with || !m->cardSessions().has(card, &CardSession::check1)) return false;
                QSet<QString> connected;
                for (const DriveRecord& d : m->driveList().connectedWorking()) connected.insert(d.uuid);
                // The plugged-in working drives changed: decide again first.
                return *with != connected;
            },
            [m, card](auto& branch) {
                branch.await([m, card](QuietRun&) {
                    CardSession& session = m->cardSessions().open(card);
                    return session.decideCopyTarget(*session.check1());
                });
            })
        .now([m, card, listing](QuietRun& run) {
            run.targets = m->copyTargets().checkTargets(card);
            if (run.targets.empty() || !m->mountOf(card) || m->isTwin(card) || !sameListing(m, card, listing))
                return FlowNext::end;
            if (const auto g = m->cardSessions().value(card, &CardSession::verifyGeneration); g) run.generation = *g;
            run.key = checkTargetKey(run.targets);
            return FlowNext::go;
        })
        .await(
            [m, card](QuietRun& run) {
                // The quiet run finishes the groups in the same job as the check.
                Catalog* catalog = &m->catalog();
                return quickCardCheck(*m, card, run.targets, m->quietCheckStarts(),
                                      [catalog, facts = m->groupFactsNow()](Check1Result& result) {
                                          facts.finish(result, *catalog);
                                      });
            },
            [m, card, listing, number, doing](QuietRun& run, const QFuture<Check1Result>& f) {
                try {
                    run.result = f.result();
                } catch (...) {
                    return quietCheckFailed(m, card, listing, number, std::current_exception(), doing);
                }
                std::optional<int64_t> nowGeneration;
                if (const auto g = m->cardSessions().value(card, &CardSession::verifyGeneration); g) nowGeneration = *g;
                if (nowGeneration != run.generation || !m->mountOf(card) || m->isTwin(card) || !sameListing(m, card, listing) ||
                    checkTargetKey(m->copyTargets().checkTargets(card)) != run.key ||
                    !m->cardSessions().open(card).checkMayLand(number))
                    return FlowNext::end;
                m->cardSessions().open(card).checkLands(number);
                m->cardSessions().open(card).setCheck1(std::move(run.result));
                m->cardChanged(card, CardPart::check);
                m->cardSessions().open(card).setCheckedAgainst(run.key);
                return FlowNext::go;
            })
        .await([m, card](QuietRun&) { return m->cardSessions().open(card).replan(); })
        .start();
}


void CardCheck::recheck() {
    CardServices* m = &services_;
    const QString card = id_;
    session_.stopSettling();
    session_.dropReading();
    m->cardChanged(card, CardPart::reading);
    session_.dropReadingBytes();
    m->cardChanged(card, CardPart::readingBytes);
    // The check runs in the chain's turn, on the session the card has then;
    // a card whose read has not listed it then (it failed) is read again
    // instead, and checked once listed. A check that fails leaves the card as
    // it was last checked; its error is logged once with its kind and the
    // chain goes on.
    m->addToChain([m, card] {
        struct Recheck {};
        return Flow<Recheck>(m->landing(), m->checkPool(), QStringLiteral("checking the card ") + card + QStringLiteral(" again"))
            .await([m, card](Recheck&) {
                       const CardSession* session = m->cardSessions().session(card);
                       return session && session->awaitsListing() ? m->readCardAgain(card, false)
                                                                  : m->checkCard(card, false);
                   },
                   [](Recheck&, const Task& check) {
                       if (const std::exception_ptr error = ModelFailure::carried(check)) std::rethrow_exception(error);
                   })
            .start();
    });
}
