#pragma once
#include "VeskarCore/Media/Check1Result.h"
#include "Common/Date.h"

#include <QString>
#include <optional>
#include <vector>

class Catalog;
namespace AddToShoot {
struct Shoot;
}

// Shooting days: a clip shot in the small hours of a night shoot belongs to the
// evening's day.
namespace Check1 {

// The calendar day before "yyyy-MM-dd"; nothing for a text that is not such a day.
std::optional<QString> dayBefore(const QString& day);

// Whether the group's earliest file was shot before 06:00 on the group's own day.
bool startsInTheSmallHours(const Check1Result::Group& group, const std::vector<Check1Result::File>& files);

// Whether a card whose first file was shot at `from` carries on the project on
// the drive: the project has no media shot on or before `from`, or its latest
// such media is at most four hours earlier. A catalog error counts as no media.
bool carriesOn(const AddToShoot::Shoot& project, Date from, Catalog& catalog, const QString& drive);

// Gives files sorted by capture then path, each with its own day, the day of the
// file before them when they were shot before 06:00 on the next calendar day and
// at most four hours after it. Night shoots chain across midnight.
void applySmallHours(std::vector<Check1Result::File>& files);

}  // namespace Check1
