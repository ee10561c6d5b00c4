/*
 * Builds short English status texts from counts, byte figures, dates and day keys. Small pieces
 * (number, plural, list, the date formats) are joined by the larger ones, so checkingProgress ends
 * with the text of left, which in turn rests on duration. The only state kept is a set of fixed
 * date patterns; the user's locale and time zone are looked up at each call, while day ranges use
 * the C locale throughout.
 */
#include "Common/StatusWords.h"

#include "Common/ByteCount.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <set>

namespace Summary {

namespace {

// A date format kept for the life of the process. Qt's pattern letters: "ddd" is the
// short weekday name, "MMM" the short month name, "HH" the hour of a 24-hour clock.
// The locale is read at each call, so a change of the user's locale shows at once.
struct DateFormat {
    QString pattern;
    QString format(Date date) const { return QLocale().toString(date.toQDateTime().toLocalTime(), pattern); }
    QString format(QDate day) const { return QLocale().toString(day, pattern); }
};

struct DateFormats {
    DateFormat dayAndDate{QStringLiteral("ddd d MMM")};
    DateFormat timeOfDay{QStringLiteral("HH:mm")};
    DateFormat shortDate{QStringLiteral("d MMM")};
    DateFormat dayText{QStringLiteral("d MMM")};
};

const DateFormats& formats() {
    static const DateFormats shared;  // made once, thread-safe
    return shared;
}

QString rangeEnd(QDate day) { return QLocale::c().toString(day, QStringLiteral("d MMM yyyy")); }

// Whole minutes of a duration, halves away from zero. Huge figures are capped far
// beyond any real copy so that the conversion to an integer stays defined.
int64_t roundedMinutes(double seconds) {
    constexpr double cap = 1e15;
    // std::clamp lets NaN through and converting NaN to an integer is undefined, so the caller
    // must sort it out first, as duration does.
    return static_cast<int64_t>(std::round(std::clamp(seconds / 60.0, -cap, cap)));
}

}  // namespace

QString number(int64_t n) { return QString::number(n); }

QString grouped(int64_t n) {
    QLocale locale;
    // Grouping is switched on even where the default locale has been told to leave separators out.
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale.toString(static_cast<qlonglong>(n));
}

QString plural(int64_t n, const QString& singular, const QString& pluralForm) {
    // Only exactly 1 is singular: 0 and -1 take the plural.
    return n == 1 ? singular : pluralForm;
}

QString counted(int64_t n, const QString& singular) { return counted(n, singular, singular + QLatin1Char('s')); }

QString counted(int64_t n, const QString& singular, const QString& pluralForm) {
    return number(n) + QLatin1Char(' ') + plural(n, singular, pluralForm);
}

namespace {
// Length in UTF-16 units: 2 for a proper surrogate pair, so that a character outside the basic
// plane is not split; 1 for anything else, a lone surrogate included; 0 for empty text.
qsizetype firstCodePointLength(const QString& text) {
    if (text.isEmpty()) return 0;
    return text.size() > 1 && text.at(0).isHighSurrogate() && text.at(1).isLowSurrogate() ? 2 : 1;
}
}  // namespace

QString upperFirst(const QString& text) {
    const qsizetype n = firstCodePointLength(text);
    // The changed part may grow ("ß" becomes "SS"), so the rest is taken from the original text at
    // n.
    return text.left(n).toUpper() + text.mid(n);
}

QString lowerFirst(const QString& text) {
    const qsizetype n = firstCodePointLength(text);
    return text.left(n).toLower() + text.mid(n);
}

QString bytes(int64_t count) { return ByteCount::fileStyle(count, QLocale()); }

QString duration(double seconds) {
    if (std::isnan(seconds)) return QStringLiteral("under a minute");
    // Rounding comes before the split into hours: 3599 seconds become 60 minutes and read "about 1
    // h", never "about 60 min". 29 seconds round to 0 and read "under a minute", 30 round to 1.
    const int64_t minutes = roundedMinutes(seconds);
    if (minutes <= 0) return QStringLiteral("under a minute");
    if (minutes < 60) return QStringLiteral("about ") + number(minutes) + QStringLiteral(" min");
    const int64_t hours = minutes / 60;
    const int64_t rest = minutes % 60;
    QString text = QStringLiteral("about ") + number(hours) + QStringLiteral(" h");
    if (rest != 0) text += QLatin1Char(' ') + number(rest) + QStringLiteral(" min");
    return text;
}

QString left(double seconds) { return duration(seconds) + QStringLiteral(" left"); }

QString asOf(Date date) { return QStringLiteral("as of ") + dayAndDate(date); }

QString list(const QStringList& texts) {
    if (texts.isEmpty()) return {};
    if (texts.size() == 1) return texts.front();
    // Commas join all but the last text, so two texts get just the "and".
    return texts.mid(0, texts.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + texts.back();
}

int64_t percentFull(int64_t free, int64_t capacity) {
    if (capacity <= 0) return 0;
    // Subtracting as doubles cannot overflow as 64-bit integers could. With a capacity of 1000,
    // 250 free gives 75 and 1500 free gives -50.
    const double percent = (static_cast<double>(capacity) - static_cast<double>(free)) / static_cast<double>(capacity) * 100.0;
    // Only a free figure far above the capacity reaches the cap.
    constexpr double cap = 9e18;
    return static_cast<int64_t>(std::round(std::clamp(percent, -cap, cap)));
}

QString checkingProgress(int64_t done, int64_t total, int64_t bytesDone, int64_t bytesTotal, Date started,
                         Date now) {
    QString line = number(done) + QStringLiteral(" of ") + number(total);
    // With no byte total there is nothing to measure a rate against, so the line ends after the
    // counts.
    if (bytesTotal < 1) return line;
    line += dot + bytes(bytesDone) + QStringLiteral(" of ") + bytes(bytesTotal);
    constexpr int64_t enoughBytes = 256ll * 1024 * 1024;
    const double elapsed = now.secondsSince(started);
    // These bounds also keep both divisions below away from zero, and a clock set back, which
    // makes elapsed negative, just drops the estimate. For example, 512 MiB of 2 GiB in 20 seconds
    // is 25.6 MiB a second; the other 1536 MiB need 60 seconds, "about 1 min left".
    if (bytesDone >= enoughBytes && bytesDone < bytesTotal && elapsed >= 10.0) {
        const double rate = static_cast<double>(bytesDone) / elapsed;
        const double remaining = static_cast<double>(bytesTotal - bytesDone) / rate;
        line += dot + left(remaining);
    }
    return line;
}

QString dayWord(Date date, Date now) {
    // Calendar days are compared, not spans of 24 hours: at 00:10, something from 23:50 is already
    // "yesterday". A day still to come is written as a date.
    const QDate day = date.toQDateTime().toLocalTime().date();
    const QDate today = now.toQDateTime().toLocalTime().date();
    if (day == today) return QStringLiteral("today");
    const QDate yesterday = today.addDays(-1);
    // Two invalid dates compare equal, hence the validity check.
    if (yesterday.isValid() && day == yesterday) return QStringLiteral("yesterday");
    return shortDate(date);
}

std::optional<QDate> readDayKey(const QString& key) {
    const QDate day = QLocale::c().toDate(key, QStringLiteral("yyyy-MM-dd"));
    if (!day.isValid()) return std::nullopt;
    return day;
}

QString dayText(const QString& key) {
    const auto day = readDayKey(key);
    return day ? formats().dayText.format(*day) : key;
}

QString dayRange(const QStringList& keys) {
    // The set sorts the days and drops repeats, so its two ends are the first and last day.
    std::set<QDate> days;
    for (const QString& key : keys) {
        if (const auto day = readDayKey(key)) days.insert(*day);
    }
    if (days.empty()) return {};
    const QDate first = *days.begin();
    const QDate last = *days.rbegin();
    if (first == last) return rangeEnd(first);
    QString start;
    // The start leaves out what it shares with the end: the month only when the year matches too,
    // so May 2023 to May 2024 is written out in full on both sides.
    if (first.year() == last.year() && first.month() == last.month()) {
        start = QLocale::c().toString(first, QStringLiteral("d"));
    } else if (first.year() == last.year()) {
        start = QLocale::c().toString(first, QStringLiteral("d MMM"));
    } else {
        start = rangeEnd(first);
    }
    return start + enDash + rangeEnd(last);
}

QString daysText(const QStringList& keys) {
    QStringList distinct = keys;
    // Year-first keys with leading zeros sort as text in date order, and sorting puts equal keys
    // side by side for unique to remove.
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    // Keys that are not days count towards the three here; listed singly they appear unchanged, in
    // a range they vanish. A range also hides gaps: the 1st, 2nd, 3rd and 9th of May 2024 become
    // "1 – 9 May 2024".
    if (distinct.size() > 3) return dayRange(distinct);
    QStringList texts;
    for (const QString& key : distinct) texts.append(dayText(key));
    return list(texts);
}

QString dayAndDate(Date date) { return formats().dayAndDate.format(date); }
QString timeOfDay(Date date) { return formats().timeOfDay.format(date); }
QString shortDate(Date date) { return formats().shortDate.format(date); }

}  // namespace Summary
