/*
 * Chooses the names drives go by in a result's sentences and builds a result from the catalog
 * alone. preview() makes its files and groups with cardFile() and orderAndGroup(), as quick()
 * does, so both results have the same order and grouping; quick() takes its drive names from here
 * too.
 */
#include "VeskarCore/Checks/Check1Preview.h"

#include "Common/StatusWords.h"

#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Checks/Check1Groups.h"
#include "VeskarCore/Checks/CheckError.h"
#include "VeskarCore/Drives/WorkingDrive.h"

namespace Check1 {

namespace {

// The drive's own name, else the folder it was last mounted at; none for neither.
std::optional<QString> ownName(const DriveRecord& drive) {
    // Trimming only tests for a blank name; the name itself is given back with its spaces.
    if (!drive.name.trimmed().isEmpty()) return drive.name;
    QString mount = drive.lastMount;
    while (mount.endsWith(u'/')) mount.chop(1);
    // With the trailing slashes gone, "/Volumes/CARD/" gives "CARD" and not an empty last part. A
    // mount of "/" leaves nothing and falls through to the role's words.
    const QString folder = mount.section(u'/', -1);
    if (!folder.trimmed().isEmpty()) return folder;
    return std::nullopt;
}

QString nameless(DriveRole playing) {
    if (playing == DriveRole::card) return QStringLiteral("the card");
    if (playing == DriveRole::backup) return QStringLiteral("the backup drive");
    if (playing == DriveRole::ignore || playing == DriveRole::unassigned) return QStringLiteral("the drive");
    return QStringLiteral("your working drive");
}

}  // namespace

QString placeName(const DriveRecord& drive, DriveRole playing) { return ownName(drive).value_or(nameless(playing)); }

QString placeNameOpening(const DriveRecord& drive, DriveRole playing) {
    return ownName(drive).value_or(Summary::upperFirst(nameless(playing)));
}

Check1Result preview(Catalog& catalog, const QString& card, const std::optional<DriveRecord>& target,
                     Check1Result::Waiting waiting) {
    const std::optional<DriveRecord> cardRecord = catalog.drive(card);
    if (!cardRecord) throw CheckError::notCatalogued(card);
    Check1Result result;
    for (const FileRecord& f : catalog.files(card)) {
        if (f.counts) result.files.push_back(cardFile(f));
    }
    // This also sorts result.files in place, so the files must all be in before it.
    result.groups = orderAndGroup(result.files);
    result.card = placeName(*cardRecord, DriveRole::card);
    result.cardOpening = placeNameOpening(*cardRecord, DriveRole::card);
    result.cardUUID = cardRecord->uuid;
    // Without a target, its name and identifier keep their defaults, while the working drives are
    // still listed below.
    if (target) {
        result.target = placeName(*target, DriveRole::working);
        result.targetUUID = target->uuid;
    }
    for (const DriveRecord& w : WorkingDrive::all(catalog)) result.workingNames << placeName(w, DriveRole::working);
    result.waiting = waiting;
    return result;
}

}  // namespace Check1
