#pragma once
#include <QDateTime>
#include <QTimeZone>
#include <chrono>
#include <cmath>
#include <compare>

// An instant in time, kept as seconds since 2001-01-01 00:00:00 UTC (a double,
// sub-second precision kept), the form every record writes to JSON. The catalog
// stores seconds since 1970 (`unixSeconds`).
struct Date {
    static constexpr double kReferenceToUnix = 978307200.0;  // 2001-01-01 in Unix seconds
    // 0001-01-01 00:00:00 and 9999-12-31 23:59:59 UTC in Unix seconds.
    static constexpr double kFirstRealUnix = -62135596800.0;
    static constexpr double kLastRealUnix = 253402300799.0;

    double sinceReference = 0;

    static constexpr Date fromReference(double s) { return Date{s}; }
    static constexpr Date fromUnix(double s) { return Date{s - kReferenceToUnix}; }
    static Date now() {
        using namespace std::chrono;
        const auto ns = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
        return fromUnix(static_cast<double>(ns) / 1e9);
    }
    static Date fromQDateTime(const QDateTime& t) {
        return fromUnix(static_cast<double>(t.toMSecsSinceEpoch()) / 1000.0);
    }

    constexpr double unixSeconds() const { return sinceReference + kReferenceToUnix; }
    // In the years 1 to 9999, the span every date form here can write; a date
    // outside it (a damaged or hostile file's) is no real moment to show.
    bool isReal() const {
        const double s = unixSeconds();
        return std::isfinite(s) && s >= kFirstRealUnix && s < kLastRealUnix + 1;
    }
    // Millisecond precision, in UTC; convert with toTimeZone() for local days.
    QDateTime toQDateTime() const {
        return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::llround(unixSeconds() * 1000.0)),
                                              QTimeZone::utc());
    }
    constexpr Date addingSeconds(double s) const { return Date{sinceReference + s}; }
    constexpr double secondsSince(Date other) const { return sinceReference - other.sinceReference; }

    constexpr auto operator<=>(const Date&) const = default;
};
