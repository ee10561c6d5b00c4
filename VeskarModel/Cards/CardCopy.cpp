#include "VeskarModel/Cards/CardCopy.h"

#include "VeskarModel/Cards/CardSession.h"

#include "VeskarModel/Cards/CardSessions.h"
#include "VeskarModel/Cards/CardServices.h"
#include "VeskarModel/Drives/DriveList.h"
#include "VeskarModel/Cards/CopyOutcomes.h"
#include "VeskarModel/Cards/CopyTurns.h"
#include "VeskarCore/Copy/CopyClock.h"
#include "VeskarModel/CopyWork.h"
#include "VeskarModel/Flow.h"
#include "VeskarModel/Popover.h"
#include "VeskarModel/ModelFailure.h"
#include "VeskarModel/RunReport.h"
#include "VeskarModel/StopFlags.h"
#include "VeskarModel/TwinWatch.h"
#include "Platform/Volumes.h"

#include "VeskarCore/Copy/CopyError.h"
#include "VeskarCore/Copy/Plans.h"
#include "VeskarCore/Copy/VerifiedCopy.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarCore/Shoots/AddToShootCameras.h"
#include "VeskarCore/Shoots/ShootDays.h"

#include <QMetaObject>
#include <QPointer>
#include <QSet>
#include <QtConcurrent>
#include <atomic>
#include <chrono>
#include <exception>
#include <functional>
#include <map>
#include <thread>

namespace {

VerifiedCopy::Progress copyStartOf(const VerifiedCopy::Plan& plan) {
    VerifiedCopy::Progress p;
    p.files = int(plan.items.size());
    p.bytesTotal = plan.bytes;
    return p;
}

// What a card's copy carries from step to step: the plan it runs (made again
// when it waited for an earlier copy to the same drive), the card's check it
// was made from, and its report.
struct CardCopyRun {
    VerifiedCopy::Plan plan;
    Check1Result check;
    std::optional<PlanInputs> inputs;
    std::optional<VerifiedCopy::Plan> again;
    VerifiedCopy::Report report;
    // Whether another volume carried its drive's id since the copy was asked
    // for, before its plan was looked at or made.
    std::shared_ptr<const TwinWatch> twins;
};

// The steps of a card's copy, after its plan: accepting it, its turn on the
// drive, the verified copy, and what follows it on the chain.
void acceptCardCopy(CardServices* m, const QString& card, const VerifiedCopy::Plan& plan, const Check1Result& check,
                    bool skipClashes, std::shared_ptr<const TwinWatch> twins);
Tasks::Task runCardCopy(CardServices* m, const QString& card, const VerifiedCopy::Plan& plan, const Check1Result& check,
                        bool skipClashes, int64_t generation, const std::optional<Tasks::Task>& previous, bool queued,
                        std::shared_ptr<const TwinWatch> twins);
// The copy's turn on its drive, which the next copy to the drive waits for:
// over once the copy has ended, or once a stop withdrew it while it waited and
// the turn it waited for is over (a copy withdrawn writes nothing, however long
// what it waited for still lasts).
Tasks::Task turnOf(CardServices* m, const QString& card, const Tasks::Task& copy,
                   const std::optional<Tasks::Task>& ahead);
QFuture<VerifiedCopy::Report> startCardVerifiedCopy(CardServices* m, const QString& card,
                                                    const VerifiedCopy::Plan& plan, bool skipClashes,
                                                    std::shared_ptr<const TwinWatch> twins);

// What the card's plan is made from now, as its session has it (none without one).
std::optional<PlanInputs> planInputsOf(CardServices* m, const QString& card) {
    const CardSession* session = m->cardSessions().session(card);
    return session ? session->planInputs() : std::nullopt;
}

// The card's copy plan, made off the GUI thread; none when nothing is to copy.
QFuture<std::optional<VerifiedCopy::Plan>> planCardCopyOffThread(CardServices* m, const QString& card,
                                                                 const PlanInputs& inputs) {
    return QtConcurrent::run(&m->checkPool(), [catalog = &m->catalog(), card, inputs,
                                               planned = m->cardPlanned()]() -> std::optional<VerifiedCopy::Plan> {
        VerifiedCopy::Plan plan = VerifiedCopy::plan(inputs.check, inputs.cardMount, inputs.workingMount, *catalog,
                                                     std::nullopt, inputs.copiesXML);
        if (planned) planned(card);
        if (plan.items.empty() && plan.clashes.empty()) return std::nullopt;
        return plan;
    });
}

// The names in the plan's folders are as the plan found them: each file it
// copies still free in its folder, each name it leaves alone still taken. A
// folder that cannot be listed counts as changed.
bool namesAsPlanned(const VerifiedCopy::Plan& plan) {
    std::map<QString, QSet<QString>> taken;
    const auto takenIn = [&](const QString& folder) -> const QSet<QString>* {
        auto names = taken.find(folder);
        if (names == taken.end()) {
            QSet<QString> listed;
            try {
                for (const QString& name : ReadOnlyFile::list(plan.target.mount + u'/' + folder))
                    listed.insert(name.toCaseFolded());
            } catch (const std::exception&) {
                ModelFailure::passedOver(QStringLiteral("listing the folder ") + folder + QStringLiteral(" the copy goes into"));
                return nullptr;
            }
            names = taken.emplace(folder, std::move(listed)).first;
        }
        return &names->second;
    };
    for (const VerifiedCopy::Item& item : plan.items) {
        const QSet<QString>* names = takenIn(item.folder);
        if (!names || names->contains(item.name.toCaseFolded())) return false;
    }
    for (const VerifiedCopy::Item& clash : plan.clashes) {
        const QSet<QString>* names = takenIn(clash.folder);
        if (!names || !names->contains(clash.name.toCaseFolded())) return false;
    }
    return true;
}

// Whether the plan held (none: nothing to look at) still fits the drive mounted there.
bool stillFits(const std::optional<VerifiedCopy::Plan>& plan, const QString& mount) {
    if (!plan || !plan->problems.empty()) return true;
    if (!namesAsPlanned(*plan)) return false;
    if (plan->items.empty()) return true;
    const std::optional<Platform::VolumeSpace> room = Platform::volumeSpace(mount);
    return room && room->available >= plan->bytes + VerifiedCopy::spare;
}

// Whether the card is being ejected: asked to from here, or its volume about
// to leave (its drive's key is in until it went, or stayed after all). A copy
// is neither accepted nor started from it: it would read the card as it goes.
bool beingEjected(CardServices* m, const QString& card) {
    return m->cardSessions().has(card, &CardSession::ejecting) || m->stopFlags().shouldStop(card);
}

// Whether the card or its working drive is being let go: an eject under way,
// or refused and not yet followed up. A copy waits for that to be over.
bool lettingGo(CardServices* m, const QString& card, const QString& working) {
    return !m->letGoOver(card).isFinished() || !m->letGoOver(working).isFinished();
}

// Why the card's copy cannot run for want of its card or of its working
// drive, as the copy itself would refuse; none while both are plugged in.
std::optional<QString> notPluggedIn(CardServices* m, const QString& card, const VerifiedCopy::Plan& plan) {
    if (!m->mountOf(card)) return VerifiedCopy::cardNotPluggedIn(plan.sourceName());
    if (!m->mountOf(plan.target.uuid)) return VerifiedCopy::workingDriveNotPluggedIn(plan.target.name);
    return std::nullopt;
}

// The plan, the check and the report are shared, not copied: each holds a line per file.
Tasks::Task afterCardCopy(CardServices* m, const QString& card, std::shared_ptr<const VerifiedCopy::Plan> plan,
                          std::shared_ptr<const Check1Result> check, std::shared_ptr<const VerifiedCopy::Report> report);

}  // namespace

CardCopy::CardCopy(CardSession& session, CardServices& services)
    : session_(session), services_(services), id_(session.id()) {}

void CardCopy::copy(bool skipClashes) {
    CardServices* m = &services_;
    const QString card = id_;
    // A copy of it under way, waiting, or ended and not yet followed up (its
    // copies catalogued, the card read and checked again) leaves its check and
    // plan of before standing, which no longer say what is left to copy.
    if (m->asleep() || session_.copyUnderWay() || session_.followingUpCopy() ||
        m->cardSessions().has(card, &CardSession::askingTarget) ||
        m->cardSessions().has(card, &CardSession::copyPlanning) || beingEjected(m, card))
        return;
    const std::optional<PlanInputs> inputs = session_.planInputs();
    if (!inputs) return;
    // The plan held for what the card and its drive are now, when it still
    // fits: the drive's room and the names in its folders change without the
    // model knowing (another card's copy, the user), so they are looked at off
    // this thread first. Else (the card changed since its plan was made, the
    // drive filled up, a name was taken or freed) the plan is made
    // again off this thread. The copy is accepted once that lands, if nothing
    // it was made from changed meanwhile, and after the copies to its drive asked for before it.
    // Announced: a Copy button pressed again now would do nothing, so it is disabled until the plan lands.
    m->cardSessions().open(card).setCopyPlanning(true);
    m->cardChanged(card, CardPart::copying);
    const std::optional<Task> before = m->copyTurns().lastAsk(inputs->working);
    // The drive's twin key is noted now, before the plan is looked at or made
    // from what is on the drive: a clone plugged in from here on, even one
    // gone again before the copy starts, means none of the copy counts.
    auto twins = std::make_shared<const TwinWatch>(m->stopFlags(), QStringList{inputs->working});
    // A stop while the plan is made withdraws the copy (stopCopy moves the generation on).
    const std::optional<int64_t> generation = session_.copyGeneration();
    m->copyTurns().asked(inputs->working, m->trackJob([m, card, skipClashes, inputs = *inputs, before, twins, generation,
                              held = session_.heldPlan(*inputs)]() -> Task {
        struct Planned {
            std::optional<VerifiedCopy::Plan> plan;
            bool made = false;
        };
        return Flow<Planned>(m->landing(), m->checkPool(), QStringLiteral("planning the copy of the card ") + card, Planned{held})
            .step([card, mount = inputs.workingMount, told = m->cardPlanned()](Planned& planned, const WorkContext&) {
                      const bool fits = stillFits(planned.plan, mount);
                      if (fits && planned.plan && told) told(card);
                      return fits;
                  },
                  [](Planned& planned, bool fits) {
                      if (!fits) planned.plan.reset();
                  })
            // No plan held, or it no longer fits: made again.
            .when([](const Planned& planned) { return !planned.plan; },
                  [m, card, inputs](auto& branch) {
                      branch.await([m, card, inputs](Planned&) { return planCardCopyOffThread(m, card, inputs); },
                                   [m, card](Planned& planned, const QFuture<std::optional<VerifiedCopy::Plan>>& f) {
                                       try {
                                           planned.plan = f.result();
                                           planned.made = true;
                                       } catch (const std::exception&) {
                                           // Nothing is copied (below): the user is told why it did not start.
                                           const std::exception_ptr error = std::current_exception();
                                           m->tellFailure(error, QStringLiteral("planning the copy of the card ") + card,
                                                          ModelMessage::failed(error, m->nameForMessages(card)));
                                       }
                                   });
                  })
            .await([before](Planned&) { return before.value_or(Tasks::done()); })
            .now([m, card, skipClashes, inputs, twins, generation](Planned& planned) {
                if (m->cardSessions().drop(card, &CardSession::dropCopyPlanning)) m->cardChanged(card, CardPart::copying);
                // Made again with nothing to copy: the folders the held plan
                // went into are gone since (deleted on the drive). The card is
                // planned and read again, so that it asks about the folders
                // missing instead of keeping a Copy that does nothing.
                if (planned.made && !planned.plan && planInputsOf(m, card) == inputs)
                    m->cardSessions().open(card).refreshCopyPlan();
                if (!planned.plan || planInputsOf(m, card) != inputs) return;
                if (planned.made) m->cardSessions().open(card).holdPlan(*planned.plan, inputs);
                const CardSession* session = m->cardSessions().session(card);
                if (session && session->copyGeneration() == generation && !m->asleep() &&
                    !m->cardSessions().has(card, &CardSession::copyUnderWay) &&
                    !m->cardSessions().has(card, &CardSession::followingUpCopy) &&
                    !m->cardSessions().has(card, &CardSession::askingTarget) && !beingEjected(m, card))
                    acceptCardCopy(m, card, *planned.plan, inputs.check, skipClashes, twins);
            })
            .start([m, card](Planned&, const FlowResult&) {
                if (m->cardSessions().drop(card, &CardSession::dropCopyPlanning)) m->cardChanged(card, CardPart::copying);
            });
    }));
}

void CardCopy::stopCopy() {
    // The copy stops through its own work; the card's key is left alone, so
    // that the card's other work waiting in the chain (its read) still runs.
    if (session_.copyWork()) session_.copyWork()->requestStop();
    if (session_.copyPlanning()) session_.newCopyGeneration();
    if (!session_.dropCopyQueued()) return;
    if (const std::function<void()> giveUp = session_.takeGiveUpCopyTurn()) giveUp();
    if (session_.dropCopyWaiting()) services_.cardChanged(id_, CardPart::copyWaiting);
    session_.newCopyGeneration();
    session_.dropCopying();
    services_.cardChanged(id_, CardPart::copying);
    session_.dropCopyInFlight();
}

std::optional<double> CardCopy::copyTimeLeft() const {
    if (!session_.copyClock()) return std::nullopt;
    return session_.copyClock()->secondsLeft;
}

namespace {

void acceptCardCopy(CardServices* m, const QString& card, const VerifiedCopy::Plan& plan, const Check1Result& check,
                    bool skipClashes, std::shared_ptr<const TwinWatch> twins) {
    m->popover().setFocus(card);
    if (!plan.clashes.empty() && !skipClashes) {
        m->copyOutcomes().setClashes(CopyOutcomes::CopyAsk{card, plan});
        return;
    }
    m->copyOutcomes().setClashes(std::nullopt);
    if (!plan.problems.empty()) {
        m->setMessage(ModelMessage::notice(plan.problemTexts().join(u' '), m->nameForMessages(card)));
        return;
    }
    // The copy's work is made when it is accepted, never at its turn: a stop
    // asked while it waits must still hold.
    m->cardSessions().open(card).setCopyWork(WorkContext());
    m->cardSessions().open(card).setCopyInFlight(true);
    m->cardSessions().open(card).setCopying(copyStartOf(plan), plan);
    m->cardChanged(card, CardPart::copying);
    const int64_t generation = m->cardSessions().open(card).newCopyGeneration();
    const QString working = plan.target.uuid;
    const std::optional<Tasks::Task> previous = m->copyTurns().turn(working);
    if (previous) {
        const std::optional<DriveRecord> record = m->driveList().drive(working);
        m->cardSessions().open(card).setCopyWaiting(record ? DriveList::shownName(*record) : plan.target.name);
        m->cardChanged(card, CardPart::copyWaiting);
    }
    // A drive being ejected (its volume leaving, or staying after an eject
    // refused until the follow-up has looked) is no drive to start writing to:
    // the copy waits for the eject to be over, as one waiting its turn does.
    const bool queued = previous || lettingGo(m, card, working);
    if (queued) m->cardSessions().open(card).setCopyQueued(true);
    const Tasks::Task copy = runCardCopy(m, card, plan, check, skipClashes, generation, previous, queued, std::move(twins));
    m->copyTurns().take(working, turnOf(m, card, copy, previous));
}

Tasks::Task turnOf(CardServices* m, const QString& card, const Tasks::Task& copy,
                   const std::optional<Tasks::Task>& ahead) {
    const Tasks::Promise turn = Tasks::startedPromise();
    const auto over = [turn] {
        if (!turn->future().isFinished()) turn->finish();
    };
    // The turn is over once the copy ends, or, once a stop withdrew the copy,
    // as soon as the turn ahead of it is.
    const auto overAfter = [m, card, over](const Tasks::Task& task) {
        struct TurnWait {};
        Flow<TurnWait>(m->landing(), m->copyPool(), QStringLiteral("handing on the copy turn of the card ") + card)
            .await([task](TurnWait&) { return task; })
            .now([over](TurnWait&) { over(); })
            .start();
    };
    overAfter(copy);
    m->cardSessions().open(card).setGiveUpCopyTurn([overAfter, ahead] { overAfter(ahead.value_or(Tasks::done())); });
    return turn->future();
}

// The steps of a waiting copy, once it waits for no copy: the let-go of its
// card and of its drive seen out, then its plan made again. A copy withdrawn
// meanwhile goes no further; one that can no longer start is withdrawn.
void planAfterTheLetGo(Flow<CardCopyRun>& wait, CardServices* m, const QString& card, const QString& working,
                       const std::function<bool()>& stillThisCopy, const std::function<FlowNext()>& abandon) {
    wait.await([m, card](CardCopyRun&) { return m->letGoOver(card); })
        .await([m, working](CardCopyRun&) { return m->letGoOver(working); })
        .now([m, card, stillThisCopy, abandon](CardCopyRun& run) {
            if (!stillThisCopy()) return FlowNext::end;
            run.again.reset();
            run.inputs = planInputsOf(m, card);
            if (run.inputs) return FlowNext::go;
            // Its card or its drive went meanwhile: the user is told, as a
            // copy that finds either not plugged in tells it.
            if (const std::optional<QString> gone = notPluggedIn(m, card, run.plan))
                m->setMessage(ModelMessage::notice(*gone, m->nameForMessages(card)));
            return abandon();
        })
        .await([m, card](CardCopyRun& run) { return planCardCopyOffThread(m, card, *run.inputs); },
               [m, card, stillThisCopy, abandon](CardCopyRun& run, const QFuture<std::optional<VerifiedCopy::Plan>>& f) {
                   if (!stillThisCopy()) return FlowNext::end;
                   try {
                       run.again = f.result();
                   } catch (const std::exception&) {
                       // The copy is withdrawn and the user told why it did not start.
                       const std::exception_ptr error = std::current_exception();
                       m->tellFailure(error,
                                      QStringLiteral("planning the copy of the card ") + card + QStringLiteral(" again"),
                                      ModelMessage::failed(error, m->nameForMessages(card)));
                       return abandon();
                   }
                   return FlowNext::go;
               });
}

// A copy accepted to wait (for the copy ahead of it to the same drive, or for
// an eject of its card or its drive to be over) is planned again once it no
// longer waits, and is withdrawn when it can no longer start.
void seeOutTheWait(Flow<CardCopyRun>& flow, CardServices* m, const QString& card, const QString& working,
                   int64_t generation, bool skipClashes) {
    const std::function<bool()> stillThisCopy = [m, card, generation] {
        return m->cardSessions().has(card, &CardSession::copyGeneration) &&
               *m->cardSessions().value(card, &CardSession::copyGeneration) == generation;
    };
    // It waits for no copy any more: what it may still wait for is an eject
    // (a copy accepted with no wait waits from here on, as a queued one does).
    flow.now([m, card, stillThisCopy](CardCopyRun&) {
        if (!stillThisCopy()) return FlowNext::end;
        m->cardSessions().open(card).setCopyQueued(true);
        if (m->cardSessions().drop(card, &CardSession::dropCopyWaiting)) m->cardChanged(card, CardPart::copyWaiting);
        return FlowNext::go;
    });
    const std::function<FlowNext()> abandon = [m, card] {
        m->cardSessions().drop(card, &CardSession::dropCopyQueued);
        m->cardSessions().drop(card, &CardSession::dropCopyWork);
        m->cardSessions().drop(card, &CardSession::dropCopying);
        m->cardChanged(card, CardPart::copying);
        m->cardSessions().drop(card, &CardSession::dropCopyInFlight);
        m->trackJob([m, card] { return m->cardSessions().open(card).replan(); });
        return FlowNext::end;
    };
    // An eject of the card or of the drive is seen out first: these waits hold
    // the copy until the let-go is over (an eject of the card also stops the
    // copy's work until the volume stays). The copy before this one, or
    // whatever happened while the drive was let go, changed the drive: what
    // clashes and what fits is judged again, off this thread. An eject begun
    // while that plan was made is seen out in turn and the copy planned again
    // after it, until neither volume is being let go: the copy runs on volumes
    // that stay, or, where one went, is withdrawn and told. Until then it
    // waits, and a stop withdraws it at once.
    flow.repeat([&](Flow<CardCopyRun>& wait) { planAfterTheLetGo(wait, m, card, working, stillThisCopy, abandon); },
                [m, card, working](const CardCopyRun&) { return lettingGo(m, card, working); });
    flow.now([m, card, skipClashes, abandon](CardCopyRun& run) {
        const std::optional<VerifiedCopy::Plan>& again = run.again;
        if (again && again->problems.empty() && (again->clashes.empty() || skipClashes) &&
            planInputsOf(m, card) == run.inputs) {
            m->cardSessions().drop(card, &CardSession::dropCopyQueued);
            m->cardSessions().open(card).holdPlan(*again, *run.inputs);
            m->cardSessions().open(card).setCopying(copyStartOf(*again), *again);
            m->cardChanged(card, CardPart::copying);
            run.plan = *again;
            run.check = run.inputs->check;
            return FlowNext::go;
        }
        if (again && !again->problems.empty()) {
            m->setMessage(ModelMessage::notice(again->problemTexts().join(u' '), m->nameForMessages(card)));
        } else if (again) {
            m->cardSessions().open(card).holdPlan(*again, *run.inputs);
            m->copyOutcomes().setClashes(CopyOutcomes::CopyAsk{card, *again});
        }
        return abandon();
    });
}

Tasks::Task runCardCopy(CardServices* m, const QString& card, const VerifiedCopy::Plan& plan, const Check1Result& check,
                        bool skipClashes, int64_t generation, const std::optional<Tasks::Task>& previous, bool queued,
                        std::shared_ptr<const TwinWatch> twins) {
    Flow<CardCopyRun> flow(m->landing(), m->copyPool(), QStringLiteral("copying the card ") + card,
                           CardCopyRun{.plan = plan, .check = check, .twins = std::move(twins)});
    // Its turn: after the copy before it to the same drive. A copy that
    // waited sees the wait out; so does one whose card or drive began to be
    // let go since it was accepted.
    const QString working = plan.target.uuid;
    flow.await([previous](CardCopyRun&) { return previous.value_or(Tasks::done()); })
        .when([m, card, working, queued](const CardCopyRun&) { return queued || lettingGo(m, card, working); },
              [&](Flow<CardCopyRun>& wait) { seeOutTheWait(wait, m, card, working, generation, skipClashes); });
    return flow
        .await([m, card, skipClashes](CardCopyRun& run) {
                   return startCardVerifiedCopy(m, card, run.plan, skipClashes, run.twins);
               },
               [m, card](CardCopyRun& run, const QFuture<VerifiedCopy::Report>& f) {
                   run.report = runReport(f, QStringLiteral("copying the card ") + card);
                   const QString working = run.plan.target.uuid;
                   if (run.twins->met() || m->isTwin(working))
                       CopyWork::countNoneForTwin(run.report, run.plan.target);
               })
        .now([m, card](CardCopyRun& run) {
            m->cardSessions().drop(card, &CardSession::dropCopyWork);
            m->cardSessions().drop(card, &CardSession::dropCopying);
            m->cardChanged(card, CardPart::copying);
            // What the user should know of the copy is shown, of a whole copy
            // too (copies its drive's memory may have answered for); the
            // card's verdict stays the check's after the copy.
            if (CopyOutcomes::CopyResult result{card, run.plan, run.report}; result.worthTelling())
                m->copyOutcomes().setResult(std::move(result));
            const std::optional<DriveRecord> record = m->driveList().drive(run.plan.target.uuid);
            const QString name = record ? DriveList::shownName(*record) : QStringLiteral("the working drive");
            if (m->mountOf(card).has_value())
                m->setBusy(card, QStringLiteral("Adding the copied files to ") + name + u'\u2026');
        })
        .await([m, card](CardCopyRun& run) {
            // Shared from here on, never copied: each holds a line per file of the card.
            auto plan = std::make_shared<const VerifiedCopy::Plan>(std::move(run.plan));
            auto check = std::make_shared<const Check1Result>(std::move(run.check));
            auto report = std::make_shared<const VerifiedCopy::Report>(std::move(run.report));
            return m->addToChain([m, card, plan, check, report] { return afterCardCopy(m, card, plan, check, report); });
        })
        .start();
}

QFuture<VerifiedCopy::Report> startCardVerifiedCopy(CardServices* model, const QString& card,
                                                    const VerifiedCopy::Plan& plan, bool skipClashes,
                                                    std::shared_ptr<const TwinWatch> twins) {
    model->copyTurns().started(plan.target.uuid);
    // Accepted with the copy: a stop asked while it waited for its turn holds.
    CardSession& session = model->cardSessions().open(card);
    if (!session.copyWork()) session.setCopyWork(WorkContext());
    const WorkContext work = *session.copyWork();
    // It stops too once another volume carries its drive's id.
    CopyWork::stopAtTwin(work, std::move(twins));
    CopyWork::attach(work, model->copyPace(), [model, card](const VerifiedCopy::Progress& p) {
        const CopyClock::Time at = std::chrono::steady_clock::now();
        // The services live as long as the object the steps land on.
        QPointer<QObject> landing(model->landing());
        QMetaObject::invokeMethod(
            landing,
            [landing, model, card, p, at] {
                if (!landing || !model->cardSessions().has(card, &CardSession::copying)) return;
                model->cardSessions().open(card).noteCopyProgress(p, at);
                model->cardChanged(card, CardPart::copying);
            },
            Qt::QueuedConnection);
    });
    Catalog* catalog = &model->catalog();
    return QtConcurrent::run(&model->copyPool(), [plan, skipClashes, catalog, work] {
        return VerifiedCopy::run(plan, true, skipClashes, *catalog, work);
    });
}

Tasks::Task afterCardCopy(CardServices* m, const QString& card, std::shared_ptr<const VerifiedCopy::Plan> plan,
                          std::shared_ptr<const Check1Result> check, std::shared_ptr<const VerifiedCopy::Report> report) {
    const QString working = plan->target.uuid;
    struct AfterCopy {
        Date at;  // when the projects the copy wrote into were worked on
    };
    Flow<AfterCopy> flow(m->landing(), m->checkPool(), QStringLiteral("adding the copies of the card ") + card);
    if (const std::optional<QString> mount = m->mountOf(working)) {
        m->setBusy(working, QStringLiteral("Adding the files just copied from ") + plan->sourceName() + u'\u2026');
        Catalog* catalog = &m->catalog();
        QThreadPool* pool = &m->checkPool();
        flow.await(
            [pool, report, working, path = *mount, catalog, from = plan->sourceUUID()](AfterCopy&) {
                return QtConcurrent::run(pool, [report, working, path, catalog, from] {
                    VerifiedCopy::catalogueCopies(*report, working, path, *catalog, from);
                });
            },
            [m, card, working](AfterCopy&, const QFuture<void>& written) {
                // The copies stand whether or not they were catalogued; the drive's next read adds them.
                if (const std::exception_ptr error = ModelFailure::carried(written))
                    ModelFailure::passedOver(error, QStringLiteral("adding the copies of the card ") + card);
                m->setBusy(working, std::nullopt);
            });
    }
    return flow
        .now([m, card, plan, check, report, working](AfterCopy& after) {
            m->copyTurns().ended(working);
            m->cardCopied(card, *check, *plan, *report);
            after.at = m->now();
        })
        // The projects the copy wrote into are noted as worked on, off this thread.
        .step([catalog = &m->catalog(), card, plan, working](AfterCopy& after, const WorkContext&) {
            try {
                const FolderTemplate layout = FolderTemplate::forDrive(working, *catalog);
                QSet<QString> projects;
                for (const QString& folder : plan->folders()) {
                    if (const std::optional<QString> project = AddToShoot::shootFolder(folder, layout))
                        projects.insert(*project);
                }
                for (const QString& project : projects) ShootHistory::touch(project, *catalog, working, after.at);
            } catch (const std::exception&) {
                ModelFailure::passedOver(QStringLiteral("noting the projects the copy of ") + card +
                                         QStringLiteral(" worked on"));
                // Which projects were worked on is a convenience; the copy stands.
            }
        })
        // The drives are read again off this thread: whether the card is still
        // plugged in, and the drive's new counts, are known once they land.
        .await([m](AfterCopy&) { return m->refreshOffThread(); })
        .now([m, card](AfterCopy&) {
            m->requestCheck2();
            // Copy waits for the card's check of after the copy.
            if (CardSession* session = m->cardSessions().session(card)) session->setFollowingUpCopy(true);
            m->cardSessions().drop(card, &CardSession::dropCopyInFlight);
        })
        // The card is listed again and checked while it is still plugged in:
        // the catalog lists it as its read before the copy found it, and a
        // clip written to it since (rewritten, or new) has no copy.
        .when([m, card](const AfterCopy&) { return m->mountOf(card).has_value(); },
              [m, card](auto& branch) {
                  branch.await([m, card](AfterCopy&) { return m->readCardAgain(card, true); },
                               [card](AfterCopy&, const QFuture<void>& check) {
                                   // The read tells its own failures and forgets the check it would rest on;
                                   // anything else it carries is logged once, and the copy stands.
                                   if (const std::exception_ptr error = ModelFailure::carried(check))
                                       ModelFailure::passedOver(error, QStringLiteral("checking the card ") + card +
                                                                           QStringLiteral(" after its copy"));
                               });
              })
        .now([m, card, working](AfterCopy&) {
            m->setBusy(card, std::nullopt);
            m->rescanAfterCopies(working);
        })
        .start([m, card](AfterCopy&, const FlowResult&) { m->cardSessions().drop(card, &CardSession::dropFollowingUpCopy); });
}

}  // namespace

void CardCopy::copyThatNeverStops() {
    session_.setCopying(VerifiedCopy::Progress{});
    services_.cardChanged(id_, CardPart::copying);
    // Like a copy stuck in a read that never returns: the thread looks at no
    // stop flag, so the pool's destructor would wait for it for ever.
    [[maybe_unused]] const QFuture<void> held = QtConcurrent::run(&services_.copyPool(), [] {
        for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
    });
}
