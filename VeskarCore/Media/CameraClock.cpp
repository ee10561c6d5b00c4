/*
 * Judges capture times by their distance from a present moment the caller passes in, and reports
 * one file for a whole card.
 */
#include "VeskarCore/Media/CameraClock.h"

#include <algorithm>

namespace CameraClock {

bool looksWrong(Date date, Date now, const QTimeZone& zone) {
    if (date > now.addingSeconds(aheadLimit)) return true;
    if (date < now.addingSeconds(-oldLimit)) return true;
    // 1 January seen on 20 January is 19 days back and passes; seen on 1 April it is past the
    // 30-day limit and looks wrong.
    const QDate day = date.toQDateTime().toTimeZone(zone).date();
    if (day.isValid() && day.month() == 1 && day.day() == 1) return date < now.addingSeconds(-newYearLimit);
    return false;
}

std::optional<Wrong> wrong(const std::vector<Check1Result::File>& files, Date now, const QTimeZone& zone) {
    // Sorting pointers leaves the caller's list in its own order and copies no files.
    std::vector<const Check1Result::File*> ordered;
    ordered.reserve(files.size());
    for (const auto& f : files) ordered.push_back(&f);
    std::stable_sort(ordered.begin(), ordered.end(), [](const Check1Result::File* a, const Check1Result::File* b) {
        if (a->capture != b->capture) return a->capture < b->capture;
        return a->path < b->path;
    });
    for (const Check1Result::File* f : ordered) {
        if (looksWrong(f->capture, now, zone)) return Wrong{f->camera, f->capture};
    }
    return std::nullopt;
}

}  // namespace CameraClock
