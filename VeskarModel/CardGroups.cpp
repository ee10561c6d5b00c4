#include "VeskarModel/AppModel.h"
#include "VeskarModel/Flow.h"
#include "VeskarModel/ModelFailure.h"

#include "VeskarCore/Copy/Plans.h"

#include <QtConcurrent>
#include <exception>
#include <memory>

// A card's groups before its result is published (CardGroupFacts), finished
// off this thread on the card's trip. After it is published, its copy plan is
// made again off this thread, and only the latest plan asked for is kept.

CardGroupFacts AppModel::groupFactsNow() const {
    onModelThread();
    CardGroupFacts facts;
    facts.mounts = mounts().snapshot();
    for (const DriveRecord& d : drives_) facts.known.insert(d.uuid);
    facts.working = workingDrives();
    for (const DriveRecord& d : backups()) facts.backups << d.uuid;
    const ByDrive<QString> plugged = backupMounts();
    facts.backupMounts = std::map<QString, QString>(plugged.begin(), plugged.end());
    return facts;
}

QFuture<Check1Result> AppModel::finishGroupsOffThread(Check1Result result) {
    Catalog* catalog = catalog_.get();
    return QtConcurrent::run(&userInitiated_, [catalog, facts = groupFactsNow(), result = std::move(result)]() mutable {
        facts.finish(result, *catalog);
        return result;
    });
}

std::optional<AppModel::PlanInputs> AppModel::planInputsNow(const QString& card) const {
    onModelThread();
    const auto result = cards_.value(card, &CardSession::check1);
    const auto cardMount = mounts().find(card);
    const std::optional<DriveRecord> working = target(card);
    if (!result || result->waiting || cardMount == mounts().end() || !working ||
        working->uuid != result->targetUUID)
        return std::nullopt;
    const auto workingMount = mounts().find(working->uuid);
    if (workingMount == mounts().end()) return std::nullopt;
    return PlanInputs{*result, cardMount->second, working->uuid, workingMount->second};
}

std::optional<VerifiedCopy::Plan> AppModel::heldPlan(const QString& card, const PlanInputs& inputs) const {
    const auto plan = cards_.value(card, &CardSession::copyPlan);
    const auto from = cards_.value(card, &CardSession::planMadeFrom);
    if (!plan || !from || *from != inputs) return std::nullopt;
    return *plan;
}

void AppModel::holdPlan(const QString& card, const VerifiedCopy::Plan& plan, const PlanInputs& inputs) {
    cards_.open(card).setCopyPlan(plan);
    cards_.open(card).setPlanMadeFrom(inputs);
    announce(Field::copyPlans);
}

QFuture<std::optional<VerifiedCopy::Plan>> AppModel::planOffThread(const PlanInputs& inputs) {
    Catalog* catalog = catalog_.get();
    return QtConcurrent::run(&userInitiated_, [catalog, inputs]() -> std::optional<VerifiedCopy::Plan> {
        VerifiedCopy::Plan plan = VerifiedCopy::plan(inputs.check, inputs.cardMount, inputs.workingMount, *catalog);
        if (plan.items.empty() && plan.clashes.empty()) return std::nullopt;
        return plan;
    });
}

AppModel::Task AppModel::refreshCopyPlanInBackground(const QString& card) {
    onModelThread();
    const int64_t generation = cards_.open(card).newCopyPlanGeneration();
    // What the catalog and the target say about the card is read beside the plan.
    const Task facts = readCardFacts(card);
    std::optional<PlanInputs> inputs = planInputsNow(card);
    if (!inputs) {
        if (cards_.drop(card, &CardSession::dropCopyPlan)) announce(Field::copyPlans);
        return facts;
    }
    Catalog* catalog = catalog_.get();
    // Shared by the work and its landing, never copied: the check holds a line per file of the card.
    const auto shared = std::make_shared<const PlanInputs>(std::move(*inputs));
    struct Planning {};
    return Flow<Planning>(this, userInitiated_, QStringLiteral("planning the copy of the card ") + card)
        .await(
            [this, catalog, shared](Planning&) {
                return QtConcurrent::run(&userInitiated_, [catalog, shared] {
                    return planWithSuggestions(shared->check, shared->cardMount, shared->workingMount, *catalog);
                });
            },
            [this, card, generation, shared](Planning&, const QFuture<SuggestedPlan>& f) {
                // A plan that could not be made leaves the one held; the facts are still waited for.
                try {
                    if (f.resultCount() > 0 && cards_.has(card, &CardSession::copyPlanGeneration) && *cards_.value(card, &CardSession::copyPlanGeneration) == generation) {
                        const SuggestedPlan made = f.result();  // one copy of the result, not one per field
                        keepPlan(card, made.plan, made.unusable, *shared);
                    }
                } catch (const std::exception&) {
                    ModelFailure::passedOver(QStringLiteral("planning the copy of the card ") + card);
                }
            })
        .await([facts](Planning&) { return facts; })
        .start();
}

void AppModel::keepPlan(const QString& card, const std::optional<VerifiedCopy::Plan>& plan, const IdSet& unusable,
                        const PlanInputs& inputs) {
    onModelThread();
    if (plan && (!plan->items.empty() || !plan->clashes.empty())) {
        holdPlan(card, *plan, inputs);
    } else if (cards_.drop(card, &CardSession::dropCopyPlan)) {
        announce(Field::copyPlans);
    }
    const IdSet before = cards_.has(card, &CardSession::uncopyable) ? *cards_.value(card, &CardSession::uncopyable) : IdSet{};
    if (before == unusable) return;
    if (unusable.isEmpty())
        cards_.drop(card, &CardSession::dropUncopyable);
    else
        cards_.open(card).setUncopyable(unusable);
    announce(Field::uncopyable);
}
