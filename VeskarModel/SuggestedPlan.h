#pragma once
#include "VeskarCore/Copy/VerifiedCopyRecords.h"

#include <QSet>
#include <QString>

// A card's copy plan with the suggested folders of its red groups that can
// no longer take the copy (not inside a project of the working drive's
// layout, outside the client work, or of a project that is gone).
struct SuggestedPlan {
    VerifiedCopy::Plan plan;
    QSet<QString> unusable;
};
