#pragma once
#include <QString>
#include <optional>

// The year of a group's day ("yyyy-MM-dd"): its first four characters when they
// are decimal digits, else none.
inline std::optional<int> yearOfDay(const QString& day) {
    if (day.size() < 4) return std::nullopt;
    for (qsizetype i = 0; i < 4; ++i) {
        if (day[i] < u'0' || day[i] > u'9') return std::nullopt;
    }
    return day.left(4).toInt();
}
