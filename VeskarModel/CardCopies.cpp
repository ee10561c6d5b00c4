#include "VeskarModel/AppModel.h"
#include "VeskarModel/CopyWork.h"
#include "VeskarModel/Flow.h"
#include "VeskarModel/ModelFailure.h"
#include "VeskarModel/RunReport.h"

#include "VeskarCore/Copy/Plans.h"
#include "VeskarCore/Copy/VerifiedCopy.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarCore/Shoots/AddToShootCameras.h"
#include "VeskarCore/Shoots/ShootDays.h"

#include <QMetaObject>
#include <QPointer>
#include <QtConcurrent>
#include <chrono>
#include <exception>
#include <memory>

// The card copy: a plan from the card's finished check, copies to one working
// drive strictly one after another (each with its after-copy job), the
// verified copy on a thread of its own with throttled progress and a
// time-left clock, then the result when one is needed, the copies catalogued,
// the card checked again and the working drive read again. Stopping a copy
// and whether anything copies.

namespace {


VerifiedCopy::Progress startOf(const VerifiedCopy::Plan& plan) {
    VerifiedCopy::Progress p;
    p.files = int(plan.items.size());
    p.bytesTotal = plan.bytes;
    return p;
}

}  // namespace

void AppModel::copy(const QString& card, bool skipClashes) {
    onModelThread();
    if (asleep() || cards_.has(card, &CardSession::copying) || cards_.has(card, &CardSession::askingTarget) || cards_.has(card, &CardSession::copyPlanning)) return;
    const std::optional<PlanInputs> inputs = planInputsNow(card);
    if (!inputs) return;
    if (const std::optional<VerifiedCopy::Plan> held = heldPlan(card, *inputs)) {
        startCopy(card, *held, skipClashes);
        return;
    }
    // The card changed since its plan was made: plan again off this thread and
    // copy once the plan lands, if nothing it was made from changed meanwhile.
    cards_.open(card).copyPlanning = true;
    trackJob([this, card, skipClashes, inputs = *inputs]() -> Task {
        struct Planned {
            std::optional<VerifiedCopy::Plan> plan;
        };
        return Flow<Planned>(this, userInitiated_, QStringLiteral("planning the copy of the card ") + card)
            .await([this, inputs](Planned&) { return planOffThread(inputs); },
                   [this, card](Planned& planned, const QFuture<std::optional<VerifiedCopy::Plan>>& f) {
                       cards_.drop(card, &CardSession::copyPlanning);
                       planned.plan = f.result();
                   })
            .now([this, card, skipClashes, inputs](Planned& planned) {
                if (!planned.plan || planInputsNow(card) != inputs) return;
                holdPlan(card, *planned.plan, inputs);
                if (!asleep() && !cards_.has(card, &CardSession::copying) && !cards_.has(card, &CardSession::askingTarget))
                    startCopy(card, *planned.plan, skipClashes);
            })
            .start();
    });
}

void AppModel::startCopy(const QString& card, const VerifiedCopy::Plan& plan, bool skipClashes) {
    setPopoverFocus(card);
    if (!plan.clashes.empty() && !skipClashes) {
        setCopyClashes(CopyAsk{card, plan});
        return;
    }
    setCopyClashes(std::nullopt);
    if (!plan.problems.empty()) {
        setMessage(ModelMessage::notice(plan.problemTexts().join(u' '), nameForMessages(card)));
        return;
    }
    // The stop flag goes when the copy is accepted, never at its turn: a stop
    // asked while it waits must still hold.
    stopFlags_.clear(card);
    cards_.open(card).copyWork = WorkContext();
    cards_.open(card).copyInFlight = true;
    cards_.open(card).copying = startOf(plan);
    edited(Field::copying);
    const int64_t generation = ++cards_.slot(card, &CardSession::copyGeneration);
    const QString working = plan.target.uuid;
    std::optional<Task> previous;
    if (const DriveSession* target = findDriveSession(working); target && target->copyTurn) {
        previous = *target->copyTurn;
        const std::optional<DriveRecord> record = drive(working);
        cards_.open(card).copyWaiting = record ? record->name : plan.target.name;
        announce(Field::copyWaiting);
    }
    const Task done = copyRun(card, plan, skipClashes, generation, previous);
    const int64_t turnId = ++copyTurnsMade_;
    DriveSession& target = driveSession(working);
    target.copyTurn = done;
    target.copyTurnId = turnId;
    Tasks::afterDone(this, done, [this, working, turnId] {
        if (DriveSession* now = findDriveSession(working); now && now->copyTurnId == turnId) {
            now->copyTurn.reset();
            now->copyTurnId.reset();
        }
    });
}

namespace {

// What a card's copy carries from step to step: the plan it runs (made again
// when it waited for an earlier copy to the same drive) and its report.
struct CardCopyRun {
    VerifiedCopy::Plan plan;
    std::optional<PlanInputs> inputs;
    std::optional<VerifiedCopy::Plan> again;
    VerifiedCopy::Report report;
};

}  // namespace

AppModel::Task AppModel::copyRun(const QString& card, const VerifiedCopy::Plan& plan, bool skipClashes,
                                 int64_t generation, const std::optional<Task>& previous) {
    Flow<CardCopyRun> flow(this, copyThreads_, QStringLiteral("copying the card ") + card, CardCopyRun{plan});
    // Its turn: after the copy before it to the same drive.
    flow.await([previous](CardCopyRun&) { return previous.value_or(Tasks::done()); });
    if (previous) {
        // The copy before this one changed the drive: what clashes and what fits
        // is judged again, off this thread.
        const auto abandon = [this, card] {
            cards_.drop(card, &CardSession::copyWork);
            cards_.drop(card, &CardSession::copying);
            edited(Field::copying);
            cards_.drop(card, &CardSession::copyInFlight);
            trackJob([this, card] { return refreshCopyPlanInBackground(card); });
            return FlowNext::end;
        };
        flow.now([this, card, generation, abandon](CardCopyRun& run) {
                if (!cards_.has(card, &CardSession::copyGeneration) ||
                    *cards_.value(card, &CardSession::copyGeneration) != generation)
                    return FlowNext::end;
                if (cards_.drop(card, &CardSession::copyWaiting)) announce(Field::copyWaiting);
                run.inputs = planInputsNow(card);
                return run.inputs ? FlowNext::go : abandon();
            })
            .await([this](CardCopyRun& run) { return planOffThread(*run.inputs); },
                   [card](CardCopyRun& run, const QFuture<std::optional<VerifiedCopy::Plan>>& f) {
                       try {
                           run.again = f.result();
                       } catch (const std::exception&) {
                           ModelFailure::passedOver(QStringLiteral("planning the copy of the card ") + card +
                                                    QStringLiteral(" again"));
                       }
                   })
            .now([this, card, skipClashes, abandon](CardCopyRun& run) {
                const std::optional<VerifiedCopy::Plan>& again = run.again;
                if (again && again->problems.empty() && (again->clashes.empty() || skipClashes) &&
                    planInputsNow(card) == run.inputs) {
                    holdPlan(card, *again, *run.inputs);
                    cards_.open(card).copying = startOf(*again);
                    edited(Field::copying);
                    run.plan = *again;
                    return FlowNext::go;
                }
                if (again && !again->problems.empty()) {
                    setMessage(ModelMessage::notice(again->problemTexts().join(u' '), nameForMessages(card)));
                } else if (again) {
                    holdPlan(card, *again, *run.inputs);
                    setCopyClashes(CopyAsk{card, *again});
                }
                return abandon();
            });
    }
    return flow
        .await([this, card, skipClashes](CardCopyRun& run) { return startVerifiedCopy(card, run.plan, skipClashes); },
               [card](CardCopyRun& run, const QFuture<VerifiedCopy::Report>& f) {
                   run.report = runReport(f, QStringLiteral("copying the card ") + card);
               })
        .now([this, card](CardCopyRun& run) {
            cards_.drop(card, &CardSession::copyWork);
            cards_.drop(card, &CardSession::copying);
            edited(Field::copying);
            const VerifiedCopy::Report& report = run.report;
            const bool skipped =
                std::any_of(report.outcomes.begin(), report.outcomes.end(), [](const VerifiedCopy::Outcome& o) {
                    return o.result.kind == VerifiedCopy::Result::Case::skipped;
                });
            if (skipped || !report.complete() || !report.leftovers.isEmpty()) setCopyResult(CopyResult{card, run.plan, report});
            const std::optional<DriveRecord> record = drive(run.plan.target.uuid);
            const QString name = record ? record->name : QStringLiteral("the working drive");
            if (mounts().contains(card)) setBusy(card, QStringLiteral("Adding the copied files to ") + name + u'\u2026');
        })
        .await([this, card](CardCopyRun& run) {
            // Shared from here on, never copied: both hold a line per file of the card.
            auto plan = std::make_shared<const VerifiedCopy::Plan>(std::move(run.plan));
            auto report = std::make_shared<const VerifiedCopy::Report>(std::move(run.report));
            return addToChain([this, card, plan, report] { return afterCopy(card, plan, report); });
        })
        .start();
}

QFuture<VerifiedCopy::Report> AppModel::startVerifiedCopy(const QString& card, const VerifiedCopy::Plan& plan,
                                                          bool skipClashes) {
    copyStartedTo(plan.target.uuid);
    // Accepted with the copy: a stop asked while it waited for its turn holds.
    const WorkContext work = cards_.slot(card, &CardSession::copyWork);
    AppModel* model = this;
    CopyWork::attach(work, copyPace(), [model, card](const VerifiedCopy::Progress& p) {
        const CopyClock::Time at = std::chrono::steady_clock::now();
        QPointer<AppModel> self(model);
        QMetaObject::invokeMethod(
            model,
            [self, card, p, at] {
                if (!self || !self->cards_.has(card, &CardSession::copying)) return;
                self->cards_.slot(card, &CardSession::copyClock).note(p.bytesDone, p.bytesTotal, at);
                self->cards_.open(card).copying = p;
                self->edited(Field::copying);
            },
            Qt::QueuedConnection);
    });
    Catalog* catalog = catalog_.get();
    return QtConcurrent::run(&copyThreads_, [plan, skipClashes, catalog, work] {
        return VerifiedCopy::run(plan, true, skipClashes, *catalog, work);
    });
}

AppModel::Task AppModel::afterCopy(const QString& card, std::shared_ptr<const VerifiedCopy::Plan> plan,
                                   std::shared_ptr<const VerifiedCopy::Report> report) {
    const QString working = plan->target.uuid;
    struct AfterCopy {};
    Flow<AfterCopy> flow(this, userInitiated_, QStringLiteral("adding the copies of the card ") + card);
    if (const auto mount = mounts().find(working); mount != mounts().end()) {
        setBusy(working, QStringLiteral("Adding the files just copied from ") + plan->sourceName() + u'\u2026');
        Catalog* catalog = catalog_.get();
        flow.await(
            [this, report, working, path = mount->second, catalog, from = plan->sourceUUID()](AfterCopy&) {
                return QtConcurrent::run(&userInitiated_, [report, working, path, catalog, from] {
                    VerifiedCopy::catalogueCopies(*report, working, path, *catalog, from);
                });
            },
            [this, card, working](AfterCopy&, const QFuture<void>& written) {
                // The copies stand whether or not they were catalogued; the drive's next read adds them.
                if (const std::exception_ptr error = ModelFailure::carried(written))
                    ModelFailure::passedOver(error, QStringLiteral("adding the copies of the card ") + card);
                setBusy(working, std::nullopt);
            });
    }
    return flow
        .now([this, card, plan, report, working](AfterCopy&) {
            copyEnded(working);
            backupRunner_->cardCopied(card, *plan, *report);
            try {
                const FolderTemplate layout = FolderTemplate::forDrive(working, *catalog_);
                QSet<QString> projects;
                for (const QString& folder : plan->folders()) {
                    if (const std::optional<QString> project = AddToShoot::shootFolder(folder, layout))
                        projects.insert(*project);
                }
                const Date at = now();
                for (const QString& project : projects) ShootHistory::touch(project, *catalog_, working, at);
            } catch (const std::exception&) {
                ModelFailure::passedOver(QStringLiteral("noting the projects the copy of ") + card + QStringLiteral(" worked on"));
                // Which projects were worked on is a convenience; the copy stands.
            }
        })
        // The drives are read again off this thread: whether the card is still
        // plugged in, and the drive's new counts, are known once they land.
        .await([this](AfterCopy&) { return refreshOffThread(); })
        .now([this, card](AfterCopy&) {
            requestCheck2();
            cards_.drop(card, &CardSession::copyInFlight);
            return mounts().contains(card) ? FlowNext::go : FlowNext::skipNext;
        })
        .await([this, card](AfterCopy&) { return checkCard(card, true); },
               [card](AfterCopy&, const QFuture<void>& check) {
                   // A check that fails leaves the card as last checked: logged once, the copy stands.
                   if (const std::exception_ptr error = ModelFailure::carried(check))
                       ModelFailure::passedOver(error, QStringLiteral("checking the card ") + card +
                                                           QStringLiteral(" after its copy"));
               })
        .now([this, card, working](AfterCopy&) {
            setBusy(card, std::nullopt);
            rescanAfterCopies(working);
        })
        .start();
}

void AppModel::copyEnded(const QString& drive) {
    onModelThread();
    DriveSession* session = findDriveSession(drive);
    if (!session || !session->copyingTo) return;
    if (*session->copyingTo <= 1)
        session->copyingTo.reset();
    else
        --*session->copyingTo;
}

void AppModel::copyStartedTo(const QString& drive) {
    std::optional<int64_t>& count = driveSession(drive).copyingTo;
    count = count.value_or(0) + 1;
}

bool AppModel::copiesWriteTo(const QString& drive) const {
    const DriveSession* session = findDriveSession(drive);
    return session && session->copyingTo;
}

void AppModel::rescanAfterCopies(const QString& id) {
    onModelThread();
    if (copiesWriteTo(id)) return;
    const auto mount = mounts().find(id);
    const std::optional<DriveRecord> record = drive(id);
    if (mount == mounts().end() || !record || record->role != DriveRole::working) return;
    driveSession(id).lastWatchScan = now();
    addToChain([this, id, path = mount->second] { return scanVolume(id, path, DriveRole::working, true); });
}

void AppModel::stopCopy(const QString& card) {
    onModelThread();
    // The card's key stops its other work in the chain; the copy stops through its context.
    stopFlags_.stop(card);
    if (const auto work = cards_.value(card, &CardSession::copyWork); work) work->requestStop();
    if (!cards_.drop(card, &CardSession::copyWaiting)) return;
    announce(Field::copyWaiting);
    ++cards_.slot(card, &CardSession::copyGeneration);
    cards_.drop(card, &CardSession::copying);
    edited(Field::copying);
    cards_.drop(card, &CardSession::copyInFlight);
}

void AppModel::stopAllCopies() {
    onModelThread();
    QStringList cards;
    for (const auto& [card, progress] : cards_.values(&CardSession::copying)) cards << card;
    for (const QString& card : cards) stopCopy(card);
    if (sortProgress_) sorting_->stopCopy();
}

bool AppModel::copyRunning() {
    onModelThread();
    return cards_.any(&CardSession::copying) || sortProgress_.has_value();
}
