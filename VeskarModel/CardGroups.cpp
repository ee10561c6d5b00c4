#include "VeskarModel/AppModel.h"

#include "VeskarCore/Checks/Check2.h"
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
        result.onlyOnComputer = true;
    }
}

AppModel::Task AppModel::refreshCopyPlanInBackground(const QString& card) {
    onModelThread();
    const int64_t generation = ++copyPlanGeneration_[card];
    const auto result = check1_.find(card);
    const auto cardMount = mounts_.find(card);
    const std::optional<DriveRecord> working = target(card);
    const bool ready = result != check1_.end() && !result->second.waiting && cardMount != mounts_.end() &&
                       working && working->uuid == result->second.targetUUID && mounts_.contains(working->uuid);
    if (!ready) {
        if (copyPlans_.erase(card)) announce(Field::copyPlans);
        return Tasks::done();
    }
    Catalog* catalog = catalog_.get();
    QFuture<SuggestedPlan> planned =
        QtConcurrent::run(&userInitiated_, [catalog, check = result->second, from = cardMount->second,
                                            to = mounts_.at(working->uuid)] {
            return planWithSuggestions(check, from, to, *catalog);
        });
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    Tasks::whenFinished<SuggestedPlan>(this, planned, [this, card, generation, done](const QFuture<SuggestedPlan>& f) {
        if (f.resultCount() > 0 && copyPlanGeneration_[card] == generation)
            keepPlan(card, f.result().plan, f.result().unusable);
        done->finish();
    });
    return done->future();
}

void AppModel::keepPlan(const QString& card, const std::optional<VerifiedCopy::Plan>& plan, const IdSet& unusable) {
    onModelThread();
    if (plan && (!plan->items.empty() || !plan->clashes.empty())) {
        copyPlans_[card] = *plan;
        announce(Field::copyPlans);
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
