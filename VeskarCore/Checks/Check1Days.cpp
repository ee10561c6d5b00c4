/*
 * Moves clips shot after midnight to the evening's day and judges whether a card continues a
 * project. The two use the same four-hour gap, applySmallHours() between neighbouring files of a
 * card and carriesOn() between a card's start and the project's latest media.
 */
#include "VeskarCore/Checks/Check1Days.h"

#include "Common/Log.h"
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Checks/ChecksLog.h"
#include "VeskarCore/Media/Metadata.h"
#include "VeskarCore/Shoots/AddToShootDays.h"

#include <QDate>
#include <QLocale>
#include <QSet>
#include <QTimeZone>
#include <algorithm>
#include <cmath>
#include <limits>

namespace Check1 {
namespace {

const QString dayPattern = QStringLiteral("yyyy-MM-dd");

int localHour(Date d) { return d.toQDateTime().toTimeZone(QTimeZone::systemTimeZone()).time().hour(); }

// `from` as whole nanoseconds since 1970, clamped to what 64 bits hold (only
// dates past the year 2262 or before 1678 are clamped).
int64_t nanosSince1970(Date from) {
    const double ns = std::round(from.unixSeconds() * 1e9);
    // A NaN passes both range tests below, and casting it to an integer is undefined, so it is
    // caught first.
    if (std::isnan(ns)) return std::numeric_limits<int64_t>::min();
    // The limits lie just inside the 64-bit range of about 9.22e18, which keeps the cast defined.
    if (ns >= 9.2e18) return std::numeric_limits<int64_t>::max();
    if (ns <= -9.2e18) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(ns);
}

}  // namespace

std::optional<QString> dayBefore(const QString& day) {
    const QDate date = QLocale::c().toDate(day, dayPattern);
    if (!date.isValid() || day.size() != 10) return std::nullopt;
    const QDate before = date.addDays(-1);
    if (!before.isValid()) return std::nullopt;
    return QLocale::c().toString(before, dayPattern);
}

bool startsInTheSmallHours(const Check1Result::Group& group, const std::vector<Check1Result::File>& files) {
    const QSet<QString> members(group.files.begin(), group.files.end());
    std::optional<Date> earliest;
    for (const Check1Result::File& f : files) {
        if (!members.contains(f.path)) continue;
        if (!earliest || f.capture < *earliest) earliest = f.capture;
    }
    // After applySmallHours() a group of the 5th can hold only clips shot at 02:00 on the 6th;
    // their calendar day is not the group's, so the answer is no.
    if (!earliest || Metadata::dayKey(*earliest) != group.day) return false;
    return localHour(*earliest) < lateUntil;
}

bool carriesOn(const AddToShoot::Shoot& project, Date from, Catalog& catalog, const QString& drive) {
    const int64_t x = nanosSince1970(from);
    std::vector<FileRecord> files;
    try {
        files = catalog.filesUnder(drive, project.path);
    } catch (const std::exception&) {
        Log::passedOver(checksLog(), QStringLiteral("reading the files of ") + project.path);
        return true;
    }
    std::optional<int64_t> latest;
    for (const FileRecord& f : files) {
        if (f.kind != MediaKind::video && f.kind != MediaKind::photo && f.kind != MediaKind::audio) continue;
        // Media later than the card's start says nothing about what came before it, and would make
        // any project look recent.
        if (f.mtimeNs > x) continue;
        latest = std::max(latest.value_or(f.mtimeNs), f.mtimeNs);
    }
    if (!latest) return true;
    // Compared in whole nanoseconds, so the four-hour edge is exact.
    constexpr int64_t gapNs = static_cast<int64_t>(lateGap) * 1'000'000'000;
    // Here x - gapNs would overflow, and every possible time is within the gap anyway.
    if (x < std::numeric_limits<int64_t>::min() + gapNs) return true;
    return *latest >= x - gapNs;
}

void applySmallHours(std::vector<Check1Result::File>& files) {
    const Check1Result::File* previous = nullptr;
    for (Check1Result::File& f : files) {
        // `previous` already carries its corrected day, which makes the chain: after a clip at
        // 23:50 on the 5th, one at 02:00 gets the 5th, and one at 05:00, three hours later, gets
        // it too.
        if (previous && f.capture.secondsSince(previous->capture) <= lateGap && localHour(f.capture) < lateUntil) {
            const std::optional<QString> before = dayBefore(Metadata::dayKey(f.capture));
            // Without an evening clip nothing moves: after a first clip at 01:00 on the 6th, one
            // at 02:00 has the 5th before it, which is not the 6th.
            if (before && *before == previous->day) f.day = *before;
        }
        previous = &f;
    }
}

}  // namespace Check1
