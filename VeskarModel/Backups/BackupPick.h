#pragma once
#include "VeskarCore/Catalog/Records.h"
#include "VeskarCore/Checks/Check2Result.h"

#include <QString>
#include <optional>
#include <vector>

class AppModel;

// What a backup of a pick in a working drive's browser covers, one answer for
// the page's back-up button and the browser's own "Back up" item.
namespace BackupPick {

// The folder a backup of the picked path covers ("" for the whole drive): a
// picked folder itself; for a file, or a folder the drive's tree does not
// know, the nearest project above it, else the folder that holds it.
QString folder(AppModel& model, const QString& drive, const std::optional<QString>& picked);
// The name the backup drive is shown by, the one the backup check gives it too
// (its name, else the folder it was mounted at, else "the backup drive").
QString checkedName(const DriveRecord& backup);
// The same for the backup drive with this id; "the backup drive" for one the
// drive list no longer holds.
QString shownName(const AppModel& model, const QString& backup);
// The same as a sentence begins with it ("The backup drive").
QString shownNameOpening(const AppModel& model, const QString& backup);
// The check's projects name the backup drives holding them, and two drives may
// share a name (two nameless drives mounted at folders of one name): the backup
// drive is found among the check's drives by its id, and what the projects say
// of its name counts only while no other drive the check read shares it.
// The projects at, inside or around the folder that still lack files on the
// backup drive; none without a backup drive or a backup check of the drive.
std::vector<Check2Result::Project> toBackUp(AppModel& model, const QString& drive, const QString& under,
                                            const std::optional<DriveRecord>& backup);
// The same projects whose missing files are all only waiting to be confirmed.
std::vector<Check2Result::Project> stillChecking(AppModel& model, const QString& drive, const QString& under,
                                                 const std::optional<DriveRecord>& backup);
// The check read this backup drive and it holds in full every project at,
// inside or around the folder.
bool allOn(AppModel& model, const QString& drive, const QString& under, const DriveRecord& backup);

}  // namespace BackupPick
