#pragma once
#include "Common/Date.h"

#include <QLocale>
#include <QString>
#include <optional>

namespace wendle {

// A moment against now as a named, wide relative date in the locale's words,
// from ICU: "now", "1 minute ago", "2 hours ago", "yesterday", "3 days ago",
// "last week", "in 2 hours", "tomorrow" in English; "jetzt", "vorgestern",
// "vor 3 Tagen" in German. The largest whole unit elapsed is named (a month is
// 30 days, a year 365); days and longer are counted on the local clock, so
// that across a daylight-saving change the same time the day before is
// "yesterday". Each thread makes one formatter per locale, on first
// use; without one the locale's short date and time stand in. Nothing when
// either moment is no real date (Date::isReal): no count of years beyond any
// calendar is ever shown.
QString relativeDate(Date then, Date now, const QLocale& locale = QLocale());
// The seconds from `now` until relativeDate(then, ...) names another count or
// unit (a second at the least); nothing when either moment is no real date.
std::optional<double> secondsToNextWording(Date then, Date now);
// The local day of a moment in the locale's abbreviated date style, without a
// time, from ICU: "Mar 3, 2026" in English, "3. März 2026" in German,
// "3 mars 2026" in French. Without a formatter the locale's short date stands
// in. Nothing when the moment is no real date.
QString abbreviatedDate(Date then, const QLocale& locale = QLocale());

}  // namespace wendle
