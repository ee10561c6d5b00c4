#include "VeskarModel/AppModel.h"
#include "VeskarModel/CopyWork.h"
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

using Tasks::Promise;
using Tasks::startedPromise;

VerifiedCopy::Progress startOf(const VerifiedCopy::Plan& plan) {
    VerifiedCopy::Progress p;
    p.files = int(plan.items.size());
    p.bytesTotal = plan.bytes;
    return p;
}

}  // namespace

void AppModel::copy(const QString& card, bool skipClashes) {
    onModelThread();
    if (asleep() || cards_.has(card, &CardSession::copying) || askingTarget_.contains(card) || cards_.has(card, &CardSession::copyPlanning)) return;
    const std::optional<PlanInputs> inputs = planInputsNow(card);
    if (!inputs) return;
    if (const std::optional<VerifiedCopy::Plan> held = heldPlan(card, *inputs)) {
        startCopy(card, *held, skipClashes);
        return;
    }
    // The card changed since its plan was made: plan again off this thread and
    // copy once the plan lands, if nothing it was made from changed meanwhile.
    cards_.open(card).copyPlanning = true;
    QPointer<AppModel> self(this);
    trackJob([self, card, skipClashes, inputs = *inputs]() -> Task {
        if (!self) return Tasks::done();
        const Promise done = startedPromise();
        Tasks::whenFinished<std::optional<VerifiedCopy::Plan>>(
            self, self->planOffThread(inputs), [self, card, skipClashes, inputs, done](const auto& f) {
                self->cards_.drop(card, &CardSession::copyPlanning);
                std::optional<VerifiedCopy::Plan> plan;
                try {
                    plan = f.result();
                } catch (const std::exception&) {
                    ModelFailure::passedOver(QStringLiteral("planning the copy of the card ") + card);
                }
                if (plan && self->planInputsNow(card) == inputs) self->holdPlan(card, *plan, inputs);
                if (plan && self->planInputsNow(card) == inputs && !self->asleep() &&
                    !self->cards_.has(card, &CardSession::copying) && !self->askingTarget_.contains(card))
                    self->startCopy(card, *plan, skipClashes);
                done->finish();
            });
        return done->future();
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
    const Promise done = startedPromise();
    const bool waited = previous.has_value();
    Tasks::afterDone(this, previous.value_or(Tasks::done()), [this, card, plan, skipClashes, waited, generation, done] {
        if (waited)
            replanAfterWait(card, skipClashes, generation, done);
        else
            runCopy(card, plan, skipClashes, done);
    });
    const int64_t turnId = ++copyTurnsMade_;
    DriveSession& target = driveSession(working);
    target.copyTurn = done->future();
    target.copyTurnId = turnId;
    Tasks::afterDone(this, done->future(), [this, working, turnId] {
        if (DriveSession* now = findDriveSession(working); now && now->copyTurnId == turnId) {
            now->copyTurn.reset();
            now->copyTurnId.reset();
        }
    });
}

void AppModel::replanAfterWait(const QString& card, bool skipClashes, int64_t generation, Promise done) {
    if (!cards_.has(card, &CardSession::copyGeneration) || *cards_.value(card, &CardSession::copyGeneration) != generation) {
        done->finish();
        return;
    }
    if (cards_.drop(card, &CardSession::copyWaiting)) announce(Field::copyWaiting);
    // The copy before this one changed the drive: what clashes and what fits is
    // judged again, off this thread.
    const std::optional<PlanInputs> inputs = planInputsNow(card);
    const auto abandon = [this, card, done] {
        cards_.drop(card, &CardSession::copyWork);
        cards_.drop(card, &CardSession::copying);
        edited(Field::copying);
        cards_.drop(card, &CardSession::copyInFlight);
        trackJob([this, card] { return refreshCopyPlanInBackground(card); });
        done->finish();
    };
    if (!inputs) {
        abandon();
        return;
    }
    Tasks::whenFinished<std::optional<VerifiedCopy::Plan>>(
        this, planOffThread(*inputs), [this, card, skipClashes, inputs = *inputs, done, abandon](const auto& f) {
            std::optional<VerifiedCopy::Plan> again;
            try {
                again = f.result();
            } catch (const std::exception&) {
                ModelFailure::passedOver(QStringLiteral("planning the copy of the card ") + card + QStringLiteral(" again"));
            }
            if (again && again->problems.empty() && (again->clashes.empty() || skipClashes) &&
                planInputsNow(card) == inputs) {
                holdPlan(card, *again, inputs);
                cards_.open(card).copying = startOf(*again);
                edited(Field::copying);
                runCopy(card, *again, skipClashes, done);
                return;
            }
            if (again && !again->problems.empty()) {
                setMessage(ModelMessage::notice(again->problemTexts().join(u' '), nameForMessages(card)));
            } else if (again) {
                holdPlan(card, *again, inputs);
                setCopyClashes(CopyAsk{card, *again});
            }
            abandon();
        });
}

void AppModel::runCopy(const QString& card, const VerifiedCopy::Plan& plan, bool skipClashes, Promise done) {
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
    QFuture<VerifiedCopy::Report> ran = QtConcurrent::run(&copyThreads_, [plan, skipClashes, catalog, work] {
        return VerifiedCopy::run(plan, true, skipClashes, *catalog, work);
    });
    Tasks::whenFinished<VerifiedCopy::Report>(this, ran, [this, card, plan, done](const QFuture<VerifiedCopy::Report>& f) {
        copyFinished(card, plan, runReport(f, QStringLiteral("copying the card ") + card), done);
    });
}

void AppModel::copyFinished(const QString& card, const VerifiedCopy::Plan& plan, const VerifiedCopy::Report& report,
                            Promise done) {
    cards_.drop(card, &CardSession::copyWork);
    cards_.drop(card, &CardSession::copying);
    edited(Field::copying);
    const bool skipped = std::any_of(report.outcomes.begin(), report.outcomes.end(), [](const VerifiedCopy::Outcome& o) {
        return o.result.kind == VerifiedCopy::Result::Case::skipped;
    });
    if (skipped || !report.complete() || !report.leftovers.isEmpty()) setCopyResult(CopyResult{card, plan, report});
    const std::optional<DriveRecord> record = drive(plan.target.uuid);
    const QString name = record ? record->name : QStringLiteral("the working drive");
    if (mounts_.contains(card)) setBusy(card, QStringLiteral("Adding the copied files to ") + name + u'\u2026');
    const Task job = addToChain([this, card, plan, report] { return afterCopy(card, plan, report); });
    Tasks::afterDone(this, job, [done] { done->finish(); });
}

AppModel::Task AppModel::afterCopy(const QString& card, const VerifiedCopy::Plan& plan,
                                   const VerifiedCopy::Report& report) {
    const Promise done = startedPromise();
    const QString working = plan.target.uuid;
    auto rest = [this, card, plan, report, working, done] {
        copyEnded(working);
        backupRunner_->cardCopied(card, plan, report);
        try {
            const FolderTemplate layout = FolderTemplate::forDrive(working, *catalog_);
            QSet<QString> projects;
            for (const QString& folder : plan.folders()) {
                if (const std::optional<QString> project = AddToShoot::shootFolder(folder, layout))
                    projects.insert(*project);
            }
            const Date at = now();
            for (const QString& project : projects) ShootHistory::touch(project, *catalog_, working, at);
        } catch (const std::exception&) {
            ModelFailure::passedOver(QStringLiteral("noting the projects the copy of ") + card + QStringLiteral(" worked on"));
            // Which projects were worked on is a convenience; the copy stands.
        }
        refresh();
        requestCheck2();
        cards_.drop(card, &CardSession::copyInFlight);
        auto last = [this, card, working, done] {
            setBusy(card, std::nullopt);
            rescanAfterCopies(working);
            done->finish();
        };
        if (mounts_.contains(card)) {
            // A check that fails leaves the card as last checked: logged once, the copy stands.
            const Task check = checkCard(card, true);
            Tasks::afterDone(this, check, [card, check, last] {
                if (const std::exception_ptr error = ModelFailure::carried(check))
                    ModelFailure::passedOver(error, QStringLiteral("checking the card ") + card +
                                                        QStringLiteral(" after its copy"));
                last();
            });
        } else {
            last();
        }
    };
    const auto mount = mounts_.find(working);
    if (mount == mounts_.end()) {
        rest();
        return done->future();
    }
    setBusy(working, QStringLiteral("Adding the files just copied from ") + plan.sourceName() + u'\u2026');
    Catalog* catalog = catalog_.get();
    QFuture<void> written = QtConcurrent::run(&userInitiated_, [report, working, path = mount->second, catalog,
                                                                 from = plan.sourceUUID()] {
        VerifiedCopy::catalogueCopies(report, working, path, *catalog, from);
    });
    Tasks::afterDone(this, written, [this, working, rest] {
        setBusy(working, std::nullopt);
        rest();
    });
    return done->future();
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
    const auto mount = mounts_.find(id);
    const std::optional<DriveRecord> record = drive(id);
    if (mount == mounts_.end() || !record || record->role != DriveRole::working) return;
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
