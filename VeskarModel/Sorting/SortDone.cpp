/*
 * Derives a sort result's texts and Bin offer afresh from its stored fields.
 */
#include "VeskarModel/Sorting/SortDone.h"

#include "VeskarCore/Copy/VerifiedCopy.h"

QStringList SortDone::lines() const { return VerifiedCopy::summary(report, plan); }

std::optional<QString> SortDone::fromMemoryLine() const { return VerifiedCopy::fromMemoryLine(report, plan.target.name); }

bool SortDone::canBin() const {
    // `binned` is tested for presence, so even an empty outcome list ends the offer.
    return SortDownloads::canBin(source) && !report.copied().empty() && !binned && !binning;
}
