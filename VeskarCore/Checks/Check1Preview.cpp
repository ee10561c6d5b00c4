#include "VeskarCore/Checks/Check1Preview.h"

#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Checks/Check1Groups.h"
#include "VeskarCore/Checks/CheckError.h"
#include "VeskarCore/Drives/WorkingDrive.h"

namespace Check1 {

QString placeName(const DriveRecord& drive, DriveRole playing) {
    if (!drive.name.trimmed().isEmpty()) return drive.name;
    QString mount = drive.lastMount;
    while (mount.endsWith(u'/')) mount.chop(1);
    const QString folder = mount.section(u'/', -1);
    if (!folder.trimmed().isEmpty()) return folder;
    if (playing == DriveRole::card) return QStringLiteral("the card");
    if (playing == DriveRole::backup) return QStringLiteral("the backup drive");
    return QStringLiteral("your working drive");
}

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
        result.target = placeName(*target, DriveRole::working);
        result.targetUUID = target->uuid;
    }
    for (const DriveRecord& w : WorkingDrive::all(catalog)) result.workingNames << placeName(w, DriveRole::working);
    result.waiting = waiting;
    return result;
}

}  // namespace Check1
