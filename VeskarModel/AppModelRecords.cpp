/*
 * Words a pending drive's description and a finished copy's summary, and judges the copy from its
 * report anew on each call, storing nothing.
 */
#include "VeskarModel/AppModelRecords.h"

#include "Common/ByteCount.h"
#include "VeskarCore/Copy/VerifiedCopy.h"

#include <algorithm>

namespace ModelRecords {

QString PendingDrive::detail() const {
    const QString medium = MediumTypes::label(this->medium);
    if (capacity < 1) return medium;
    // The leading :: is needed because ModelRecords has its own ByteCount struct, which would hide
    // the global one.
    return ::ByteCount::fileStyle(capacity) + u' ' + medium;
}

QStringList CopyResult::lines() const { return VerifiedCopy::summary(report, plan); }

bool CopyResult::leftOut() const {
    // Even a complete report counts as left out if one outcome was skipped.
    return !report.complete() ||
           std::any_of(report.outcomes.begin(), report.outcomes.end(), [](const VerifiedCopy::Outcome& o) {
               return o.result.kind == VerifiedCopy::Result::Case::skipped;
           });
}

bool CopyResult::worthTelling() const {
    return leftOut() || !report.leftovers.isEmpty() || VerifiedCopy::fromMemoryLine(report, plan.target.name);
}

}  // namespace ModelRecords
