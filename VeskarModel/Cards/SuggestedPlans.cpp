/*
 * Builds a card's copy plan and, beside it, the set of suggested folders that cannot take the
 * copy. The set does not filter the plan; both are returned for the caller to combine.
 */
#include "VeskarModel/Cards/SuggestedPlans.h"

#include "VeskarCore/Copy/Destinations.h"
#include "VeskarCore/Copy/Plans.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarCore/Shoots/AddToShootMissing.h"
#include "VeskarCore/Shoots/ShootDays.h"

#include <QSet>

SuggestedPlan SuggestedPlans::make(const Check1Result& result, const QString& cardMount, const QString& workingMount,
                                   bool copiesXML, Catalog& catalog) {
    // Layout and recorded days depend only on the target drive, so they are read once for all
    // groups.
    const FolderTemplate layout = FolderTemplate::forDrive(result.targetUUID, catalog);
    const ShootDays::Record recorded = ShootDays::all(catalog, result.targetUUID);
    QSet<QString> looked;
    QSet<QString> unusable;
    for (const Check1Result::Group& group : result.groups) {
        // Only what still needs copying and carries a suggestion is looked at.
        if (group.status != Status::red || !group.suggest) continue;
        const QString& folder = *group.suggest;
        // Groups can share a suggestion: three red groups naming one folder cost one look.
        if (looked.contains(folder)) continue;
        looked.insert(folder);
        // The folder state is only asked for when this first test passes; failing either one marks
        // the folder.
        if (!VerifiedCopy::canCopy(folder, result.targetUUID, catalog)) {
            unusable.insert(folder);
            continue;
        }
        if (AddToShoot::state(folder, workingMount, layout, recorded).takesNoCopy()) unusable.insert(folder);
    }
    return {VerifiedCopy::plan(result, cardMount, workingMount, catalog, std::nullopt, copiesXML), unusable};
}
