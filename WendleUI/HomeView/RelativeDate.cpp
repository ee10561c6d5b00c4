#include "WendleUI/HomeView/RelativeDate.h"

#include <cmath>

namespace wendle {

namespace {

struct Unit {
    double seconds;
    const char* name;
    const char* past;    // the named form for one unit ago, or null
    const char* future;  // the named form for one unit ahead, or null
};

// Largest first; a month is 30 days and a year 365.
constexpr Unit units[] = {
    {365 * 86400.0, "year", "last year", "next year"},
    {30 * 86400.0, "month", "last month", "next month"},
    {7 * 86400.0, "week", "last week", "next week"},
    {86400.0, "day", "yesterday", "tomorrow"},
    {3600.0, "hour", nullptr, nullptr},
    {60.0, "minute", nullptr, nullptr},
    {1.0, "second", nullptr, nullptr},
};

}  // namespace

QString relativeDate(Date then, Date now) {
    const double elapsed = now.secondsSince(then);
    const bool past = elapsed >= 0;
    const double size = std::fabs(elapsed);
    for (const Unit& unit : units) {
        const auto count = static_cast<qint64>(std::floor(size / unit.seconds));
        if (count < 1) continue;
        if (count == 1 && (past ? unit.past : unit.future)) return QString::fromLatin1(past ? unit.past : unit.future);
        const QString amount = QString::number(count) + u' ' + QString::fromLatin1(unit.name) +
                               (count == 1 ? QString() : QStringLiteral("s"));
        return past ? amount + QStringLiteral(" ago") : QStringLiteral("in ") + amount;
    }
    return QStringLiteral("now");
}

}  // namespace wendle
