/*
 * Adds up the groups' files per day in a std::map, whose text order is date order for yyyy-MM-dd
 * keys, and answers both the main day and the rest from that list.
 */
#include "VeskarCore/Checks/MediaDay.h"

#include <map>

namespace MediaDay {

std::map<QString, std::vector<Check1Result::Group>> groupsByDay(const std::vector<Check1Result::Group>& groups) {
    std::map<QString, std::vector<Check1Result::Group>> byDay;
    for (const Check1Result::Group& group : groups) byDay[group.day].push_back(group);
    return byDay;
}

std::vector<DayFiles> days(const std::vector<Check1Result::Group>& groups) {
    std::map<QString, int64_t> byDay;
    for (const Check1Result::Group& g : groups) byDay[g.day] += g.red;
    std::vector<DayFiles> out;
    for (const auto& [day, files] : byDay) out.push_back({day, files});
    return out;
}

QString main(const std::vector<Check1Result::Group>& groups) {
    // Kept in a local because best points into it until the return.
    const std::vector<DayFiles> all = days(groups);
    const DayFiles* best = nullptr;
    for (const DayFiles& d : all) {
        if (!best || d.files > best->files) best = &d;  // days come earliest first: a tie keeps the earlier
    }
    return best ? best->day : QString();
}

Rest others(const std::vector<Check1Result::Group>& groups, const QString& day) {
    Rest out;
    for (const DayFiles& d : days(groups)) {
        if (d.day == day || d.files == 0) continue;
        out.files += d.files;
        ++out.days;
        out.day = d.day;
    }
    // The loop leaves the last counted day in out.day: 3 files on one other day keep its name, 3
    // and 2 on two days give 5 files, 2 days and no name.
    if (out.days != 1) out.day.clear();
    return out;
}

}  // namespace MediaDay
