#pragma once
// Private to the drive scanner: the times a file's row is compared by.

#include "Common/Date.h"

#include <cmath>
#include <cstdint>
#include <optional>

namespace DriveScanning {

// Birth times come as nanoseconds since 1970; 0 means the file system keeps none.
inline std::optional<Date> birthDate(int64_t birthNs) {
    if (birthNs == 0) return std::nullopt;
    return Date::fromUnix(static_cast<double>(birthNs) / 1e9);
}

// Change times come as nanoseconds since 1970; 0 means the file system reports none.
inline std::optional<int64_t> changeTime(int64_t ctimeNs) {
    if (ctimeNs == 0) return std::nullopt;
    return ctimeNs;
}

// A row without a change time (an older catalog's) takes the one found; a
// file whose file system tells none is judged by its other facts.
inline bool sameChangeTime(const std::optional<int64_t>& stored, const std::optional<int64_t>& found) {
    return !stored || !found || stored == found;
}

// Dates come back from the catalog as floating-point seconds; a round trip may
// move the last bit, which must not make a file look changed.
inline bool sameInstant(const Date& a, const Date& b) { return std::fabs(a.secondsSince(b)) < 1e-6; }

}  // namespace DriveScanning
