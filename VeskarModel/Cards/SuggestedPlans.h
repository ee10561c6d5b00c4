#pragma once
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Media/Check1Result.h"
#include "VeskarModel/SuggestedPlan.h"

#include <QString>

namespace SuggestedPlans {

// The card's copy plan for its check, with the suggested folders that can no
// longer take the copy; `copiesXML`: whether camera XML companions go along.
// Reads the catalog: runs off the GUI thread.
SuggestedPlan make(const Check1Result& result, const QString& cardMount, const QString& workingMount, bool copiesXML,
                   Catalog& catalog);

}  // namespace SuggestedPlans
