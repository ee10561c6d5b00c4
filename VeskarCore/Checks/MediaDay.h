#pragma once
#include "VeskarCore/Media/Check1Result.h"

#include <QString>
#include <cstdint>
#include <map>
#include <vector>

// Which of a card's days a form files when no day is asked for. The groups are
// those still needing a place; a day counts its files not yet safe.
namespace MediaDay {

struct DayFiles {
    QString day;  // "yyyy-MM-dd"
    int64_t files = 0;
    bool operator==(const DayFiles&) const = default;
};

// The groups under their day; each day's groups in their order in `groups`.
std::map<QString, std::vector<Check1Result::Group>> groupsByDay(const std::vector<Check1Result::Group>& groups);

// Every day of the groups with its files, by day.
std::vector<DayFiles> days(const std::vector<Check1Result::Group>& groups);

// The card's main day: the one with the most files, the earliest of equal ones,
// so that one stray file of another day (a camera clock years off, a picture
// left from before) is never filed ahead of the day that was shot. Empty
// without groups.
QString main(const std::vector<Check1Result::Group>& groups);

// The files of the groups that are not of `day`: how many, on how many days,
// and which day when there is just one.
struct Rest {
    int64_t files = 0;
    int64_t days = 0;
    QString day;  // the one other day; empty for none or several
    bool operator==(const Rest&) const = default;
};
Rest others(const std::vector<Check1Result::Group>& groups, const QString& day);

}  // namespace MediaDay
