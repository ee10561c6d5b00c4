#pragma once
#include "VeskarCore/Catalog/Records.h"
#include "VeskarCore/Media/Check1Result.h"

#include <QString>
#include <optional>

class Catalog;

namespace Check1 {

// The name a check result gives a drive in its sentences: its record's name,
// else the folder it was last mounted at (a volume without a label is named
// after it), else the words for a drive without one in the part it plays in
// the check (`playing`): "the card", "the backup drive", "your working drive",
// and "the drive" for one set to Ignore or not set up yet — never an empty name.
QString placeName(const DriveRecord& drive, DriveRole playing);
// The same name opening a sentence: a name or folder as it is, the words for a
// drive without one with a capital ("The backup drive").
QString placeNameOpening(const DriveRecord& drive, DriveRole playing);

// A result from the catalog alone, for when no real check can be made yet:
// every original red, grouped by camera, day and kind, with the reason in
// `waiting`. Reads nothing from any drive. Throws CheckError for an unknown card
// and the catalog's errors.
Check1Result preview(Catalog& catalog, const QString& card, const std::optional<DriveRecord>& target,
                     Check1Result::Waiting waiting);

}  // namespace Check1
