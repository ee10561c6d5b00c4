#include "VeskarModel/Sorting/SortDone.h"

#include "VeskarCore/Copy/VerifiedCopy.h"

QStringList SortDone::lines() const { return VerifiedCopy::summary(report, plan); }

bool SortDone::canBin() const {
    return SortDownloads::canBin(source) && !report.copied().empty() && !binned && !binning;
}
