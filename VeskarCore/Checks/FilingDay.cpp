#include "VeskarCore/Checks/FilingDay.h"

#include "VeskarCore/Checks/Check1Days.h"

namespace FilingDay {
namespace {

std::optional<QString> forSameDayShoot(const Facts& f) {
    if (f.carriedOn) {
        if (auto before = Check1::dayBefore(f.mediaDay)) return before;
    }
    if (!f.mediaDay.isEmpty() && !(f.clockLooksWrong && f.clockLooksWrong())) return f.mediaDay;
    return f.days.first;
}

// The card may be the late end of the previous day's shoot: its first homeless
// group of the media day started in the small hours.
bool lateEndOfDayBefore(const Facts& f) {
    if (!f.check || !f.homelessGroups) return false;
    for (const Check1Result::Group& group : f.homelessGroups()) {
        if (group.day != f.mediaDay) continue;
        return Check1::startsInTheSmallHours(group, f.check->files);
    }
    return false;
}

}  // namespace

std::optional<QString> day(const Facts& f) {
    if (f.sameDayShoot) return forSameDayShoot(f);
    if (f.mediaDay.isEmpty()) return std::nullopt;
    if (!f.offloadDay.isEmpty() && f.clockLooksWrong && f.clockLooksWrong()) return f.offloadDay;
    const std::optional<QString> before = Check1::dayBefore(f.mediaDay);
    if (!before) return f.mediaDay;
    const bool shootHasDayBefore = f.days.known.contains(*before) || f.days.first == before;
    if (shootHasDayBefore && lateEndOfDayBefore(f)) return before;
    return f.mediaDay;
}

}  // namespace FilingDay
