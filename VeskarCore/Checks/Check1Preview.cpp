#include "VeskarCore/Checks/Check1Preview.h"

#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Checks/Check1Groups.h"
#include "VeskarCore/Checks/CheckError.h"
#include "VeskarCore/Drives/WorkingDrive.h"

namespace Check1 {

Check1Result preview(Catalog& catalog, const QString& card, const std::optional<DriveRecord>& target,
                     Check1Result::Waiting waiting) {
    const std::optional<DriveRecord> cardRecord = catalog.drive(card);
    if (!cardRecord) throw CheckError::notCatalogued(card);
    Check1Result result;
    for (const FileRecord& f : catalog.files(card)) {
        if (f.counts) result.files.push_back(cardFile(f));
    }
    result.groups = orderAndGroup(result.files);
    result.card = cardRecord->name;
    result.cardUUID = cardRecord->uuid;
    if (target) {
        result.target = target->name;
        result.targetUUID = target->uuid;
    }
    for (const DriveRecord& w : WorkingDrive::all(catalog)) result.workingNames << w.name;
    result.waiting = waiting;
    return result;
}

}  // namespace Check1
