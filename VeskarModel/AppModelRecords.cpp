#include "VeskarModel/AppModelRecords.h"

#include "Common/ByteCount.h"
#include "VeskarCore/Copy/VerifiedCopy.h"

namespace ModelRecords {

QString PendingDrive::detail() const {
    const QString medium = MediumTypes::label(this->medium);
    if (capacity < 1) return medium;
    return ::ByteCount::fileStyle(capacity) + u' ' + medium;
}

QStringList CopyResult::lines() const { return VerifiedCopy::summary(report, plan); }

}  // namespace ModelRecords
