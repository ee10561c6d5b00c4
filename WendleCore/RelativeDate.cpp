#include "WendleCore/RelativeDate.h"

#include "WendleCore/IcuLocale.h"
#include "WendleCore/TextLog.h"

#include <unicode/dtptngen.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/reldatefmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>

namespace wendle {

namespace {

struct RelativeUnit {
    double seconds;
    URelativeDateTimeUnit unit;
    // Days and longer are counted on the local clock; shorter units in seconds elapsed.
    bool onTheClock() const { return seconds >= 86400.0; }
};

// Largest first; a month is 30 days and a year 365.
constexpr RelativeUnit relativeUnits[] = {
    {365 * 86400.0, UDAT_REL_UNIT_YEAR}, {30 * 86400.0, UDAT_REL_UNIT_MONTH}, {7 * 86400.0, UDAT_REL_UNIT_WEEK},
    {86400.0, UDAT_REL_UNIT_DAY},        {3600.0, UDAT_REL_UNIT_HOUR},        {60.0, UDAT_REL_UNIT_MINUTE},
    {1.0, UDAT_REL_UNIT_SECOND},
};

double offsetFromUtc(Date at) { return at.toQDateTime().toLocalTime().offsetFromUtc(); }

// How far apart two moments are for each unit: in seconds elapsed, and as the
// local clock reads them (across a daylight-saving change the same time the
// day before is still a day before).
struct Apart {
    double elapsed;  // now minus then
    double size;     // its magnitude
    double clockSize;

    Apart(Date then, Date now)
        : elapsed(now.secondsSince(then)), size(std::fabs(elapsed)),
          clockSize(std::fabs(elapsed + offsetFromUtc(now) - offsetFromUtc(then))) {}
    double of(const RelativeUnit& u) const { return u.onTheClock() ? clockSize : size; }
};

// Making a formatter reads the locale's data: it is made once per locale on
// each thread that asks, and kept. None when ICU cannot make one.
const icu::RelativeDateTimeFormatter* relativeFormatter(const QLocale& locale) {
    thread_local std::map<std::string, std::unique_ptr<icu::RelativeDateTimeFormatter>> made;
    const std::string name = icuLocaleName(locale);
    if (const auto found = made.find(name); found != made.end()) return found->second.get();
    UErrorCode status = U_ZERO_ERROR;
    auto formatter = std::make_unique<icu::RelativeDateTimeFormatter>(
        icu::Locale(name.c_str()), nullptr, UDAT_STYLE_LONG, UDISPCTX_CAPITALIZATION_FOR_MIDDLE_OF_SENTENCE, status);
    if (U_FAILURE(status)) {
        qCWarning(lcComposed) << "ICU made no relative-date formatter for" << name.c_str() << ":" << u_errorName(status)
                              << "- the date and time are written instead";
        formatter.reset();
    }
    return made.emplace(name, std::move(formatter)).first->second.get();
}

// The abbreviated day of a locale: its own pattern for year, short month and
// day, read from GMT (the day is handed over as its noon there). Made once per
// locale on each thread that asks; none when ICU cannot make one.
const icu::SimpleDateFormat* dayFormatter(const QLocale& locale) {
    thread_local std::map<std::string, std::unique_ptr<icu::SimpleDateFormat>> made;
    const std::string name = icuLocaleName(locale);
    if (const auto found = made.find(name); found != made.end()) return found->second.get();
    const icu::Locale where(name.c_str());
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> patterns(icu::DateTimePatternGenerator::createInstance(where, status));
    std::unique_ptr<icu::SimpleDateFormat> formatter;
    if (U_SUCCESS(status)) {
        const icu::UnicodeString pattern = patterns->getBestPattern(icu::UnicodeString(u"yMMMd"), status);
        if (U_SUCCESS(status)) formatter = std::make_unique<icu::SimpleDateFormat>(pattern, where, status);
    }
    if (U_FAILURE(status)) {
        qCWarning(lcComposed) << "ICU made no day formatter for" << name.c_str() << ":" << u_errorName(status)
                              << "- the locale's short date is written instead";
        formatter.reset();
    }
    if (formatter) {
        // The day handed over is Gregorian however far back (as QDate's is);
        // ICU's own calendar would turn Julian before October 1582.
        std::unique_ptr<icu::Calendar> calendar(formatter->getCalendar()->clone());
        if (auto* gregorian = dynamic_cast<icu::GregorianCalendar*>(calendar.get())) {
            gregorian->setGregorianChange(U_DATE_MIN, status);
            if (U_SUCCESS(status)) formatter->adoptCalendar(calendar.release());
            else qCWarning(lcComposed) << "ICU kept its own calendar for" << name.c_str() << ":" << u_errorName(status)
                                       << "- days before October 1582 are written as Julian ones";
        }
        formatter->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString(u"GMT")));
    }
    return made.emplace(name, std::move(formatter)).first->second.get();
}

}  // namespace

std::optional<double> secondsToNextWording(Date then, Date now) {
    if (!then.isReal() || !now.isReal()) return std::nullopt;
    const Apart apart(then, now);
    // The unit named now, and every larger one: the wording moves on when the
    // named count does, or when a larger unit reaches its first whole one.
    double next = std::numeric_limits<double>::infinity();
    for (const RelativeUnit& u : relativeUnits) {
        const double size = apart.of(u);
        const double count = std::floor(size / u.seconds);
        // Ahead of now the size shrinks: the count drops as the size falls below it.
        double step = apart.elapsed >= 0 ? (count + 1) * u.seconds - size : size - count * u.seconds;
        // A step on the clock is that much sooner in seconds when the clock goes forward before it.
        if (u.onTheClock() && std::isfinite(step))
            step -= offsetFromUtc(now.addingSeconds(step)) - offsetFromUtc(now);
        next = std::min(next, step);
        if (count >= 1) break;
    }
    return std::max(next, 1.0);
}

QString relativeDate(Date then, Date now, const QLocale& locale) {
    if (!then.isReal() || !now.isReal()) return QString();
    const Apart apart(then, now);
    // Nothing under a second: "now".
    double offset = 0;
    URelativeDateTimeUnit unit = UDAT_REL_UNIT_SECOND;
    for (const RelativeUnit& u : relativeUnits) {
        const double count = std::floor(apart.of(u) / u.seconds);
        if (count < 1) continue;
        offset = apart.elapsed >= 0 ? -count : count;
        unit = u.unit;
        break;
    }
    const icu::RelativeDateTimeFormatter* formatter = relativeFormatter(locale);
    if (formatter) {
        icu::UnicodeString text;
        UErrorCode status = U_ZERO_ERROR;
        formatter->format(offset, unit, text, status);
        if (U_SUCCESS(status) && !text.isEmpty())
            return QString::fromUtf16(text.getBuffer(), text.length());
        qCWarning(lcComposed) << "ICU wrote no relative date:" << u_errorName(status);
    }
    // In the user's own time, as the relative words would have been.
    return locale.toString(then.toQDateTime().toLocalTime(), QLocale::ShortFormat);
}

QString abbreviatedDate(Date then, const QLocale& locale) {
    if (!then.isReal()) return QString();
    const QDate day = then.toQDateTime().toLocalTime().date();
    if (const icu::SimpleDateFormat* formatter = dayFormatter(locale)) {
        const QDateTime noon(day, QTime(12, 0), Qt::UTC);
        icu::UnicodeString text;
        formatter->format(UDate(noon.toMSecsSinceEpoch()), text);
        if (!text.isEmpty()) return QString::fromUtf16(text.getBuffer(), text.length());
    }
    return locale.toString(day, QLocale::ShortFormat);
}

}  // namespace wendle
