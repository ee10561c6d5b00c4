#include "VeskarModel/Cards/CardSession.h"

#include "VeskarModel/Cards/CardServices.h"
#include "VeskarModel/Drives/DriveList.h"
#include "VeskarModel/CopyTargets.h"
#include "VeskarModel/Cards/CardSessions.h"
#include "VeskarModel/Cards/SuggestedPlans.h"
#include "VeskarModel/DayYear.h"
#include "VeskarModel/Flow.h"
#include "VeskarModel/ModelFailure.h"

#include <QDate>
#include <QDateTime>
#include <QtConcurrent>
#include <exception>
#include <memory>

// The card's copy plan, made again off the GUI thread whenever the card or its
// target changes (only the latest plan asked for is kept), and what the
// catalog and the copy target say about the card, read beside it and kept for
// the card's header and the tray popover to read on every redraw.

std::optional<PlanInputs> CardSession::planInputs() const {
    const std::optional<QString> cardMount = services_.mountOf(id_);
    const std::optional<DriveRecord> working = services_.copyTargets().target(id_);
    if (!check1_ || check1_->waiting || !cardMount || !working || working->uuid != check1_->targetUUID)
        return std::nullopt;
    const std::optional<QString> workingMount = services_.mountOf(working->uuid);
    if (!workingMount) return std::nullopt;
    return PlanInputs{*check1_, *cardMount, working->uuid, *workingMount, services_.copiesXML()};
}

std::optional<VerifiedCopy::Plan> CardSession::heldPlan(const PlanInputs& inputs) const {
    if (!copyPlan_ || !planMadeFrom_ || *planMadeFrom_ != inputs) return std::nullopt;
    return copyPlan_;
}

void CardSession::holdPlan(const VerifiedCopy::Plan& plan, const PlanInputs& inputs) {
    copyPlan_ = plan;
    planMadeFrom_ = inputs;
    services_.cardChanged(id_, CardPart::copyPlan);
}

void CardSession::keepPlan(const std::optional<VerifiedCopy::Plan>& plan, const IdSet& unusable,
                           const PlanInputs& inputs) {
    if (plan && (!plan->items.empty() || !plan->clashes.empty())) {
        holdPlan(*plan, inputs);
    } else if (dropCopyPlan()) {
        services_.cardChanged(id_, CardPart::copyPlan);
    }
    if (uncopyable_.value_or(IdSet{}) == unusable) return;
    if (unusable.isEmpty())
        uncopyable_.reset();
    else
        uncopyable_ = unusable;
    services_.cardChanged(id_, CardPart::uncopyable);
}

CardSession::Task CardSession::replan() {
    CardServices* m = &services_;
    const QString card = id_;
    const int64_t generation = newCopyPlanGeneration();
    // What the catalog and the target say about the card is read beside the plan.
    const Task facts = readFacts();
    std::optional<PlanInputs> inputs = planInputs();
    if (!inputs) {
        if (dropCopyPlan()) m->cardChanged(card, CardPart::copyPlan);
        return facts;
    }
    // Shared by the work and its landing, never copied: the check holds a line per file of the card.
    const auto shared = std::make_shared<const PlanInputs>(std::move(*inputs));
    struct Planning {};
    return Flow<Planning>(m->landing(), m->checkPool(), QStringLiteral("planning the copy of the card ") + card)
        .await(
            [m, card, shared, hold = replanHold_](Planning&) {
                return QtConcurrent::run(&m->checkPool(), [catalog = &m->catalog(), card, shared, hold] {
                    if (hold) hold(card);
                    return SuggestedPlans::make(shared->check, shared->cardMount, shared->workingMount,
                                               shared->copiesXML, *catalog);
                });
            },
            [m, card, generation, shared](Planning&, const QFuture<SuggestedPlan>& f) {
                // A plan that could not be made leaves the one held; the facts are still waited for.
                try {
                    CardSession* session = m->cardSessions().session(card);
                    if (f.resultCount() > 0 && session && session->copyPlanGeneration() == generation) {
                        const SuggestedPlan made = f.result();  // one copy of the result, not one per field
                        session->keepPlan(made.plan, made.unusable, *shared);
                    }
                } catch (const std::exception&) {
                    ModelFailure::passedOver(QStringLiteral("planning the copy of the card ") + card);
                }
            })
        .await([facts](Planning&) { return facts; })
        .start();
}

void CardSession::refreshCopyPlan() {
    // Planned off the GUI thread; a plan still being made for the card is stale now.
    const Task planned = replan();
    services_.trackJob([planned] { return planned; });
}

CardFacts::Inputs CardSession::factsInputs() const {
    CardFacts::Inputs in;
    in.card = id_;
    in.check = check1_;
    // The year the new project would be filed under: the first group's, unless
    // the camera's clock is wrong there, when the new project takes today's date.
    std::optional<int> year;
    if (check1_ && !check1_->groups.empty()) {
        const QString& firstDay = check1_->groups.front().day;
        if (!clockLooksWrong(firstDay)) year = yearOfDay(firstDay);
    }
    in.setupYear = year.value_or(services_.now().toQDateTime().toLocalTime().date().year());
    for (const DriveRecord& d : services_.driveList().connectedWorking()) {
        if (const std::optional<QString> mount = services_.mountOf(d.uuid)) in.plugged.emplace_back(d.uuid, *mount);
    }
    in.working = services_.copyTargets().target(id_);
    if (in.working) {
        if (const std::optional<QString> mount = services_.mountOf(in.working->uuid))
            in.workingMount = *mount;
        else
            in.working.reset();
    }
    return in;
}

CardSession::Task CardSession::readFacts() {
    CardServices* m = &services_;
    const QString card = id_;
    const int64_t generation = newFactsGeneration();
    struct FactsRead {};
    return Flow<FactsRead>(m->landing(), m->checkPool(), QStringLiteral("reading where the card ") + card + QStringLiteral(" goes"))
        .step([catalog = &m->catalog(), inputs = factsInputs()](FactsRead&, const WorkContext&) {
                  return CardFacts::read(inputs, *catalog);
              },
              [m, card, generation](FactsRead&, CardFacts facts) {
                  // A later read was asked for, or the card's session went meanwhile.
                  CardSession* session = m->cardSessions().session(card);
                  if (!session || session->factsGeneration() != generation) return;
                  if (session->facts_ == facts) return;
                  session->facts_ = std::move(facts);
                  m->cardChanged(card, CardPart::facts);
              })
        .start();
}
