#include "VeskarModel/AppModel.h"
#include "VeskarModel/ModelFailure.h"
#include "Platform/Volumes.h"

#include "VeskarCore/Checks/Check2.h"
#include "VeskarCore/Copy/Plans.h"
#include "VeskarCore/Checks/DestinationKeys.h"
#include "VeskarCore/Drives/WorkingDrive.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarCore/Shoots/AddToShootMissing.h"

#include <QtConcurrent>
#include <exception>
#include <memory>

// A card's groups before its result is published: the folders the user chose
// win over suggestions, set-aside guesses are not offered again, a remembered
// folder whose project is gone is forgotten; which of its drives are folders
// on this computer. After it is published, its copy plan is made again off
// this thread, and only the latest plan asked for is kept.

namespace {

std::optional<QString> settingOf(Catalog& catalog, const QString& key) {
    try {
        return catalog.setting(key);
    } catch (const std::exception&) {
        ModelFailure::passedOver(QStringLiteral("reading the setting ") + key);
        return std::nullopt;
    }
}

}  // namespace

void AppModel::applyRememberedDestinations(Check1Result& result) {
    onModelThread();
    const auto mount = mounts_.find(result.targetUUID);
    const bool known = drive(result.targetUUID).has_value();
    std::optional<QString> legacy;
    try {
        legacy = WorkingDrive::legacyChoice(*catalog_);
    } catch (const std::exception&) {
        ModelFailure::passedOver(QStringLiteral("reading the old copy target choice"));
    }
    const bool oldKeysCount = legacy == result.targetUUID || workingDrives().size() == 1;
    std::optional<FolderTemplate> layout;
    for (Check1Result::Group& group : result.groups) {
        if (group.suggest &&
            settingOf(*catalog_, DestinationKeys::destinationKey(DestinationKeys::setAside, result.cardUUID,
                                                                 result.targetUUID, group))) {
            group.suggest.reset();
            group.suggestWhy.reset();
        }
        QString key = DestinationKeys::destinationKey(DestinationKeys::destination, result.cardUUID,
                                                      result.targetUUID, group);
        std::optional<QString> value = settingOf(*catalog_, key);
        if (!value) {
            if (!oldKeysCount) continue;
            key = DestinationKeys::legacyDestinationKey(result.cardUUID, group);
            value = settingOf(*catalog_, key);
        }
        if (!value) continue;
        if (mount != mounts_.end() && known) {
            if (!layout) layout = FolderTemplate::forDrive(result.targetUUID, *catalog_);
            if (AddToShoot::state(*value, mount->second, *layout, {}).state ==
                AddToShoot::DestinationState::Case::shootGone) {
                try {
                    catalog_->setSetting(key, std::nullopt);
                } catch (const std::exception&) {
                    ModelFailure::passedOver(QStringLiteral("forgetting the destination ") + key);
                }
                continue;
            }
        }
        group.suggest = *value;
        group.suggestWhy = QStringLiteral("the folder you chose");
    }
}

void AppModel::fillComputerFolderFacts(Check1Result& result) {
    onModelThread();
    QSet<QString> computerNames;
    bool targetIsComputer = false;
    for (const DriveRecord& d : workingDrives()) {
        if (!d.isComputerFolder()) continue;
        computerNames.insert(d.name);
        if (d.uuid == result.targetUUID) targetIsComputer = true;
    }
    result.computerNames.clear();
    for (const QString& name : QStringList{result.target} + result.others) {
        if (computerNames.contains(name)) result.computerNames << name;
    }
    result.onlyOnComputer = false;
    if (result.computerNames.isEmpty() || !result.copiedAndChecked()) return;
    const QStringList paths = result.onlyInComputerFolders(computerNames, targetIsComputer);
    if (paths.isEmpty()) return;
    QStringList backupIds;
    for (const DriveRecord& d : backups()) backupIds << d.uuid;
    const ByDrive<QString> plugged = backupMounts();
    try {
        result.onlyOnComputer = !Check2::cardOnBackup(result.cardUUID, paths, *catalog_, backupIds,
                                                 std::map<QString, QString>(plugged.begin(), plugged.end()));
    } catch (const std::exception&) {
        ModelFailure::passedOver(QStringLiteral("looking for the card ") + result.cardUUID + QStringLiteral(" on the backup drives"));
        result.onlyOnComputer = true;
    }
}

std::optional<AppModel::PlanInputs> AppModel::planInputsNow(const QString& card) const {
    onModelThread();
    const auto result = check1_.find(card);
    const auto cardMount = mounts_.find(card);
    const std::optional<DriveRecord> working = target(card);
    if (result == check1_.end() || result->second.waiting || cardMount == mounts_.end() || !working ||
        working->uuid != result->second.targetUUID)
        return std::nullopt;
    const auto workingMount = mounts_.find(working->uuid);
    if (workingMount == mounts_.end()) return std::nullopt;
    return PlanInputs{result->second, cardMount->second, working->uuid, workingMount->second};
}

std::optional<VerifiedCopy::Plan> AppModel::heldPlan(const QString& card, const PlanInputs& inputs) const {
    const auto plan = copyPlans_.find(card);
    const auto from = planMadeFrom_.find(card);
    if (plan == copyPlans_.end() || from == planMadeFrom_.end() || from->second != inputs) return std::nullopt;
    // The drive's room is the one input that changes without the model knowing:
    // one look at it (a statvfs) tells whether the plan still fits, as it did.
    if (plan->second.problems.empty() && !plan->second.items.empty()) {
        const std::optional<Platform::VolumeSpace> room = Platform::volumeSpace(inputs.workingMount);
        if (!room || room->available < plan->second.bytes + VerifiedCopy::spare) return std::nullopt;
    }
    return plan->second;
}

void AppModel::holdPlan(const QString& card, const VerifiedCopy::Plan& plan, const PlanInputs& inputs) {
    copyPlans_[card] = plan;
    planMadeFrom_[card] = inputs;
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
    const int64_t generation = ++copyPlanGeneration_[card];
    // What the catalog and the target say about the card is read beside the plan.
    const Task facts = readCardFacts(card);
    const std::optional<PlanInputs> inputs = planInputsNow(card);
    if (!inputs) {
        if (copyPlans_.erase(card)) announce(Field::copyPlans);
        return facts;
    }
    Catalog* catalog = catalog_.get();
    QFuture<SuggestedPlan> planned = QtConcurrent::run(&userInitiated_, [catalog, inputs = *inputs] {
        return planWithSuggestions(inputs.check, inputs.cardMount, inputs.workingMount, *catalog);
    });
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    Tasks::whenFinished<SuggestedPlan>(
        this, planned, [this, card, generation, done, facts, inputs = *inputs](const QFuture<SuggestedPlan>& f) {
            try {
                if (f.resultCount() > 0 && copyPlanGeneration_[card] == generation)
                    keepPlan(card, f.result().plan, f.result().unusable, inputs);
            } catch (const std::exception&) {
                ModelFailure::passedOver(QStringLiteral("planning the copy of the card ") + card);
            }
            Tasks::afterDone(this, facts, [done] { done->finish(); });
        });
    return done->future();
}

void AppModel::keepPlan(const QString& card, const std::optional<VerifiedCopy::Plan>& plan, const IdSet& unusable,
                        const PlanInputs& inputs) {
    onModelThread();
    if (plan && (!plan->items.empty() || !plan->clashes.empty())) {
        holdPlan(card, *plan, inputs);
    } else if (copyPlans_.erase(card)) {
        announce(Field::copyPlans);
    }
    const IdSet before = uncopyable_.contains(card) ? uncopyable_.at(card) : IdSet{};
    if (before == unusable) return;
    if (unusable.isEmpty())
        uncopyable_.erase(card);
    else
        uncopyable_[card] = unusable;
    announce(Field::uncopyable);
}
