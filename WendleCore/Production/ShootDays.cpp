/*
 * Turns typed lines into shoot days and gathers the days of several boards into one sorted list. A
 * line is lower-cased and searched for a date in several written forms; parseLine then settles the
 * year, rejects days that do not exist and takes the note from the line as typed. parse,
 * weekdayMismatch and entries all go through parseLine, so they agree on what counts as a date.
 * Compiled patterns are shared between threads, but each thread keeps its own matchers, which
 * refer to the searched text and have to let go of it before it changes or dies.
 */
#include "WendleCore/Production/ShootDays.h"

#include "Common/Text.h"
#include "WendleCore/Board/Board.h"

#include <unicode/locid.h>
#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <map>
#include <memory>
#include <set>

namespace wendle::ShootDays {

namespace {

using icu::UnicodeString;

// Copies the text with its length given, so a zero character inside it does not cut it short.
UnicodeString toIcu(const QString& s) { return UnicodeString(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<int32_t>(s.size())); }
QString fromIcu(const UnicodeString& s) {
    return QString(reinterpret_cast<const QChar*>(s.getBuffer()), s.length());
}

// Short and full names may stand in any order: the word boundary after the group makes "jan" fail
// inside "january", and the search goes on to the longer name. A name added here also needs a row
// in monthNumber, or its matches are dropped.
const char* const kMonths = "jan|january|feb|february|mar|march|apr|april|may|jun|june|jul|july|aug|august|sep|sept|"
                            "september|oct|october|nov|november|dec|december";
const char* const kWeekdays =
    "mon|monday|tue|tues|tuesday|wed|wednesday|thu|thur|thurs|thursday|fri|friday|sat|saturday|sun|sunday";

// The group numbers are part of the contract: findDate and weekdayMismatch read day, month, year
// and weekday by position, so a new capturing group in front of an old one shifts what they read.
struct Patterns {
    std::unique_ptr<icu::RegexPattern> dayMonth, monthDay, iso, numeric, time, call, weekdayWord, weekdayBefore,
        weekdayAfter, amPm;

    Patterns() {
        const std::string months = kMonths, weekdays = kWeekdays;
        dayMonth = make(R"(\b(\d{1,2})(?:st|nd|rd|th)?\s+()" + months + R"()\b\.?(?:,?\s+(\d{4})\b)?)");
        monthDay = make(R"(\b()" + months + R"()\b\.?\s+(\d{1,2})(?:st|nd|rd|th)?\b(?:,?\s+(\d{4})\b)?)");
        iso = make(R"(\b(\d{4})-(\d{1,2})-(\d{1,2})\b)");
        // Day first. The dotted form needs its year, so "7.30" is no date while "3.4.26" is.
        // Slashes and hyphens fill groups 2 and 3, dots fill groups 4 and 5.
        numeric = make(R"(\b(\d{1,2})(?:[/-](\d{1,2})(?:[/-](\d{2,4}))?|\.(\d{1,2})\.(\d{2,4}))\b)");
        // A dot between hours and minutes counts only with am or pm ("7.30pm"); without them a
        // colon is needed ("19:30").
        const std::string timeText = R"(\b\d{1,2}(?:[:.]\d{2})?\s?(?:am|pm)\b|\b\d{1,2}:\d{2}\b)";
        time = make(timeText);
        // Takes the word "call" along with its time, so that noteText does not leave the word
        // behind.
        call = make(R"(\bcall(?:\s*time)?\s*:?\s*(?:\b\d{1,2}(?:[:.]\d{2})?\s?(?:am|pm)\b|\b\d{1,2}:\d{2}\b))");
        weekdayWord = make(R"(\b(?:)" + weekdays + R"()\b\.?,?)");
        // The lookahead wants a digit or a month next without consuming it: "Tue 3 March" matches,
        // "Tue rehearsal" does not.
        weekdayBefore = make(R"(\b()" + weekdays + R"()\b\.?,?\s+(?=\d|(?:)" + months + R"()\b))");
        // The weekday after the date, set off by a comma or a bracket: "3 March, Tue" or "3 March
        // (Tue)".
        weekdayAfter = make(R"((?:\d|\b(?:)" + months + R"())\b\.?\s*[,(]\s*()" + weekdays + R"()\b)");
        amPm = make(R"((\d)(am|pm))");
    }

    static std::unique_ptr<icu::RegexPattern> make(const std::string& text) {
        UErrorCode status = U_ZERO_ERROR;
        UParseError where;
        std::unique_ptr<icu::RegexPattern> p(
            icu::RegexPattern::compile(UnicodeString::fromUTF8(text), UREGEX_CASE_INSENSITIVE, where, status));
        if (U_FAILURE(status)) return nullptr;  // gives no matches
        return p;
    }
};

// Built once, then only read: a compiled pattern may make matchers on any thread.
const Patterns& patterns() {
    static const Patterns p;
    return p;
}

// A group that took no part in the match is nullopt, which is how a date without a year is told
// from one with a year.
struct Match {
    std::vector<std::optional<UnicodeString>> groups;  // [0] is the whole match
};

// A matcher of the pattern set to the text, made once per thread and pattern
// (making one costs more than a short match); nothing when the pattern failed.
icu::RegexMatcher* matcher(const icu::RegexPattern* pattern, const UnicodeString& text) {
    // The matcher refers to the caller's text and does not copy it, so the text must stay alive
    // and unchanged until Release has run. As a thread has one matcher per pattern, two searches
    // with the same pattern must not overlap on it.
    if (!pattern) return nullptr;
    thread_local std::map<const icu::RegexPattern*, std::unique_ptr<icu::RegexMatcher>> matchers;
    auto& m = matchers[pattern];
    UErrorCode status = U_ZERO_ERROR;
    if (!m) {
        m.reset(pattern->matcher(text, status));
        // The empty slot stays in the map, so the next call tries again to make the matcher.
        if (U_FAILURE(status)) m.reset();
        return m.get();
    }
    m->reset(text);
    return m.get();
}

// Points a matcher back at a lasting empty text once its text is done with.
struct Release {
    icu::RegexMatcher* m;
    ~Release() {
        // Static, because the matcher goes on referring to it between searches.
        static const UnicodeString nothing;
        if (m) m->reset(nothing);
    }
};

// The groups are copied out, so the result outlives both the text and the matcher's next use. An
// ICU error ends the search and keeps the matches found so far.
std::vector<Match> findAll(const icu::RegexPattern* pattern, const UnicodeString& text, std::size_t limit = SIZE_MAX) {
    std::vector<Match> out;
    icu::RegexMatcher* m = matcher(pattern, text);
    if (!m) return out;
    const Release release{m};
    UErrorCode status = U_ZERO_ERROR;
    const int32_t count = m->groupCount();
    while (out.size() < limit && m->find(status) && U_SUCCESS(status)) {
        Match match;
        // groupCount leaves out group 0, the whole match, hence "<=".
        for (int32_t g = 0; g <= count; ++g) {
            if (m->start(g, status) < 0) match.groups.emplace_back();
            else match.groups.emplace_back(m->group(g, status));
        }
        out.push_back(std::move(match));
    }
    return out;
}

// The replacement may name groups ("$1"). With no usable pattern, or on an error, the text comes
// back unchanged. Release runs before the return value is assigned, which lets noteText write the
// result over the very text it passed in.
UnicodeString replaceAll(const icu::RegexPattern* pattern, const UnicodeString& text, const UnicodeString& with) {
    icu::RegexMatcher* m = matcher(pattern, text);
    if (!m) return text;
    const Release release{m};
    UErrorCode status = U_ZERO_ERROR;
    UnicodeString out = m->replaceAll(with, status);
    return U_FAILURE(status) ? text : out;
}

// ASCII digits only, at most nine of them; anything else is no number.
std::optional<int> number(const std::optional<UnicodeString>& group) {
    // Nine digits at most keep n within an int: 999999999 still fits.
    if (!group || group->isEmpty() || group->length() > 9) return std::nullopt;
    int n = 0;
    for (int32_t i = 0; i < group->length(); ++i) {
        const char16_t c = group->charAt(i);
        // The \d of ICU also matches digits of other scripts, so a matched group can still fail
        // here.
        if (c < u'0' || c > u'9') return std::nullopt;
        n = n * 10 + (c - u'0');
    }
    return n;
}

// Compares exactly, so the name must already be lower case; findDate is given lower-cased text for
// this reason.
std::optional<int> monthNumber(const std::optional<UnicodeString>& name) {
    static const std::array<std::pair<const char16_t*, int>, 24> table{{
        {u"jan", 1},  {u"january", 1},  {u"feb", 2},  {u"february", 2}, {u"mar", 3},  {u"march", 3},
        {u"apr", 4},  {u"april", 4},    {u"may", 5},  {u"jun", 6},      {u"june", 6}, {u"jul", 7},
        {u"july", 7}, {u"aug", 8},      {u"august", 8}, {u"sep", 9},    {u"sept", 9}, {u"september", 9},
        {u"oct", 10}, {u"october", 10}, {u"nov", 11}, {u"november", 11}, {u"dec", 12}, {u"december", 12},
    }};
    if (!name) return std::nullopt;
    for (const auto& [n, m] : table)
        if (*name == UnicodeString(n)) return m;
    return std::nullopt;
}

// Under 100: this century.
std::optional<int> yearOf(const std::optional<UnicodeString>& group, bool& unreadable) {
    if (!group) return std::nullopt;
    const auto n = number(group);
    if (!n) {
        unreadable = true;
        return std::nullopt;
    }
    return *n < 100 ? *n + 2000 : *n;
}

struct Written {
    int day = 0, month = 0;
    std::optional<int> year;
};

// The forms are tried in a fixed order over the whole line, so a month in words wins over a
// numeric date standing before it. Within a form the first readable match wins: in "45 March, 3
// April" the 45 is passed over and 3 April is taken. The day is checked against 31 only; parseLine
// finds out whether the month has that day.
std::optional<Written> findDate(const UnicodeString& lower) {
    const Patterns& p = patterns();
    for (const Match& m : findAll(p.dayMonth.get(), lower)) {
        const auto day = number(m.groups[1]);
        const auto month = monthNumber(m.groups[2]);
        bool bad = false;
        const auto year = yearOf(m.groups[3], bad);
        if (day && month && !bad && *day >= 1 && *day <= 31) return Written{*day, *month, year};
    }
    for (const Match& m : findAll(p.monthDay.get(), lower)) {
        const auto month = monthNumber(m.groups[1]);
        const auto day = number(m.groups[2]);
        bool bad = false;
        const auto year = yearOf(m.groups[3], bad);
        if (day && month && !bad && *day >= 1 && *day <= 31) return Written{*day, *month, year};
    }
    // Must come before the numeric form, which would find "03-04" inside "2026-03-04" and read 3
    // April in place of 4 March.
    for (const Match& m : findAll(p.iso.get(), lower)) {
        const auto year = number(m.groups[1]);
        const auto month = number(m.groups[2]);
        const auto day = number(m.groups[3]);
        if (year && month && day && *month >= 1 && *month <= 12 && *day >= 1 && *day <= 31)
            return Written{*day, *month, *year};
    }
    for (const Match& m : findAll(p.numeric.get(), lower)) {
        const auto day = number(m.groups[1]);
        const auto month = number(m.groups[2] ? m.groups[2] : m.groups[4]);
        bool bad = false;
        const auto year = yearOf(m.groups[3] ? m.groups[3] : m.groups[5], bad);
        if (day && month && !bad && *day >= 1 && *day <= 31 && *month >= 1 && *month <= 12)
            return Written{*day, *month, year};
    }
    return std::nullopt;
}

// Dates far outside the calendar's years are no dates.
bool usable(Date d) { return std::isfinite(d.sinceReference) && std::abs(d.unixSeconds()) < 2.5e11; }

// The start of the day in the zone; a day past its month's end rolls over.
std::optional<Date> makeDate(int year, int month, int day, const QTimeZone& zone) {
    const QDate first(year, month, 1);
    if (!first.isValid()) return std::nullopt;
    const QDateTime start = first.addDays(day - 1).startOfDay(zone);
    if (!start.isValid()) return std::nullopt;
    return Date::fromQDateTime(start);
}

// The calendar day of a moment depends on the zone, so the zone that made the date must also be
// used to read it back.
QDate dateIn(Date d, const QTimeZone& zone) { return d.toQDateTime().toTimeZone(zone).date(); }

// Blanks out times, dates and weekdays, then splits the rest at the stop characters and joins the
// non-empty pieces with a middle dot. "Tue 3 March, Studio A, roof, call 7am" leaves "Studio A ·
// roof". It works on the line as typed, since the patterns ignore case and the note should keep
// its capitals.
QString noteText(const QString& line) {
    const Patterns& p = patterns();
    UnicodeString text = toIcu(line);
    const UnicodeString space(u" ");
    // The call pattern goes before the time pattern: once the time was gone, "call" would no
    // longer match and would stay in the note. Each match becomes a space, so the words around it
    // do not run together.
    for (const icu::RegexPattern* pattern : {p.call.get(), p.time.get(), p.dayMonth.get(), p.monthDay.get(),
                                             p.iso.get(), p.numeric.get(), p.weekdayWord.get()})
        text = replaceAll(pattern, text, space);
    QStringList pieces;
    QString current;
    const QString stops = QString::fromUtf8("\u00B7\u2022|\u2014\u2013,;");
    const auto finish = [&] {
        qsizetype from = 0, to = current.size();
        // Hyphens and colons go at the ends of a piece only; "Studio-B" keeps its hyphen because a
        // hyphen is not a stop.
        const auto trimmable = [](QChar c) { return c.isSpace() || c == u':' || c == u'-'; };
        while (from < to && trimmable(current[from])) ++from;
        while (to > from && trimmable(current[to - 1])) --to;
        // Runs of two or more white-space characters become one space.
        QString piece;
        for (qsizetype i = from; i < to; ++i) {
            // A single white-space character is kept as it is, even a tab; just longer runs are
            // replaced.
            if (current[i].isSpace() && i + 1 < to && current[i + 1].isSpace()) {
                while (i + 1 < to && current[i + 1].isSpace()) ++i;
                piece.push_back(u' ');
            } else {
                piece.push_back(current[i]);
            }
        }
        if (!piece.isEmpty()) pieces.push_back(piece);
        current.clear();
    };
    for (QChar c : fromIcu(text)) {
        if (stops.contains(c)) finish();
        else current.push_back(c);
    }
    // The last piece has no stop after it and must be closed here.
    finish();
    return pieces.join(QString::fromUtf8(" \u00B7 "));
}

QString lowerCased(const QString& line) {
    UnicodeString u = toIcu(line);
    u.toLower(icu::Locale::getRoot());
    return fromIcu(u);
}

// Empty lines are dropped, which also makes "\r\n" count as one break.
QStringList lines(const QString& text) {
    QStringList out;
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == u'\u0085' || c == u'\u2028' ||
            c == u'\u2029') {
            if (!current.isEmpty()) out.push_back(current);
            current.clear();
        } else {
            current.push_back(text[i]);
        }
    }
    if (!current.isEmpty()) out.push_back(current);
    return out;
}

}  // namespace

// The id is built from the board, date and call, so a changed call time gives a new id while a
// changed note or title does not. Without a call it ends in "-".
QString Entry::id() const {
    std::array<char, 64> buf{};
    // Fixed notation, shortest digits that read back: the plain form would
    // take an exponent whenever it is shorter ("1.728e+09").
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), date.unixSeconds(), std::chars_format::fixed);
    std::string seconds(buf.data(), r.ptr);
    // The "n" covers "nan" and "inf", which get no ".0"; a whole number such as 1772496000 becomes
    // "1772496000.0".
    if (seconds.find_first_of(".n") == std::string::npos) seconds += ".0";
    return board.toString(QUuid::WithoutBraces).toUpper() + u'-' + QString::fromStdString(seconds) + u'-' +
           call.value_or(QString());
}

std::optional<Day> parseLine(const QString& line, Date reference, const QTimeZone& calendar) {
    if (!usable(reference) || !calendar.isValid()) return std::nullopt;
    const UnicodeString lower = toIcu(lowerCased(line));
    const auto written = findDate(lower);
    if (!written) return std::nullopt;
    std::optional<Date> chosen;
    // A written year is taken as it stands; the 14-day window below is for dates without one.
    if (written->year) {
        chosen = makeDate(*written->year, written->month, written->day, calendar);
    } else {
        const int year = dateIn(reference, calendar).year();
        // 1209600 seconds are 14 days. With a reference of 10 January 2026, "28 December" lies
        // inside the window and becomes 2025, while "20 December" lies before it and becomes 2026.
        const Date earliest = reference.addingSeconds(-1209600);
        for (int y : {year - 1, year, year + 1}) {
            const auto candidate = makeDate(y, written->month, written->day, calendar);
            if (candidate && *candidate >= earliest) {
                chosen = candidate;
                break;
            }
        }
    }
    if (!chosen) return std::nullopt;
    // Rejects a day that rolled over in makeDate: 31 February comes back as 3 March, so the line
    // gives nothing.
    const QDate back = dateIn(*chosen, calendar);
    if (back.day() != written->day || back.month() != written->month) return std::nullopt;

    Day day{*chosen, std::nullopt, noteText(line)};
    // The first time in the line is the call, with or without the word "call" before it. "7.30PM"
    // is lower-cased to "7.30pm", becomes "7:30pm" and then "7:30 pm"; "07:30" stays as it is.
    const auto times = findAll(patterns().time.get(), lower, 1);
    if (!times.empty()) {
        UnicodeString call = *times.front().groups[0];
        call.findAndReplace(UnicodeString(u"."), UnicodeString(u":"));
        day.call = fromIcu(replaceAll(patterns().amPm.get(), call, UnicodeString(u"$1 $2")));
    }
    return day;
}

std::vector<Day> parse(const QString& text, Date reference, const QTimeZone& calendar) {
    std::vector<Day> out;
    for (const QString& line : lines(text))
        if (auto day = parseLine(line, reference, calendar)) out.push_back(std::move(*day));
    return out;
}

// Nothing is returned in three cases: no date in the line, no weekday beside it, or a weekday that
// fits. "Mon 3 March 2026" gives "3 Mar is a Tuesday, not a Monday".
std::optional<QString> weekdayMismatch(const QString& line, Date reference, const QTimeZone& calendar) {
    const auto day = parseLine(line, reference, calendar);
    if (!day) return std::nullopt;
    const UnicodeString lower = toIcu(lowerCased(line));
    auto found = findAll(patterns().weekdayBefore.get(), lower, 1);
    if (found.empty()) found = findAll(patterns().weekdayAfter.get(), lower, 1);
    if (found.empty() || !found.front().groups[1]) return std::nullopt;
    // Three letters tell the weekdays apart, so "tues" and "tuesday" both become "tue".
    const QString key = fromIcu(*found.front().groups[1]).left(3);
    static const std::array<const char*, 7> keys{"sun", "mon", "tue", "wed", "thu", "fri", "sat"};
    static const std::array<const char*, 7> weekdayNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                         "Thursday", "Friday", "Saturday"};
    static const std::array<const char*, 12> monthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const auto it = std::find_if(keys.begin(), keys.end(), [&](const char* k) { return key == QLatin1String(k); });
    if (it == keys.end()) return std::nullopt;
    const auto written = it - keys.begin();
    const QDate date = dateIn(day->date, calendar);
    // Qt counts Monday as 1 and Sunday as 7; the remainder turns Sunday into 1 and Monday into 2.
    // The index in keys starts at 0, hence the "+ 1" when the two are compared.
    const int weekday = date.dayOfWeek() % 7 + 1;  // 1 Sunday ... 7 Saturday
    if (!date.isValid() || date.month() < 1 || date.month() > 12 || weekday < 1 || weekday > 7) return std::nullopt;
    if (weekday == written + 1) return std::nullopt;
    return QString::number(date.day()) + u' ' + QLatin1String(monthNames[date.month() - 1]) +
           QStringLiteral(" is a ") + QLatin1String(weekdayNames[weekday - 1]) + QStringLiteral(", not a ") +
           QLatin1String(weekdayNames[written]);
}

// Dates without a year are read against the board's creation date and not against today, so they
// do not move to another year as time passes.
std::vector<Entry> entries(const std::vector<Board>& boards, const QTimeZone& calendar) {
    std::vector<Entry> out;
    for (const Board& board : boards) {
        const QString title = board.title.isEmpty() ? QStringLiteral("Untitled board") : board.title;
        // One set per board: two boards may share a date, but within a board the first line with a
        // date wins, even if a later one has another call time. Comparing doubles exactly works
        // because equal days in one zone have the same start.
        std::set<double> taken;
        for (const BoardSection& section : board.sections) {
            if (section.kind != SectionKind::logistics) continue;
            const auto days = section.text.find(QStringLiteral("days"));
            if (days == section.text.end()) continue;
            for (const Day& d : parse(days->second, board.created, calendar))
                if (taken.insert(d.date.sinceReference).second)
                    out.push_back({board.id, title, d.date, d.call, d.note});
        }
        // Scenes come after the logistics lines, so those win for the same date. The note here is
        // the scene's location, not what parseLine left over from the day text.
        for (const ShotScene& scene : board.scenes) {
            const auto d = parseLine(scene.day, board.created, calendar);
            if (d && taken.insert(d->date.sinceReference).second)
                out.push_back({board.id, title, d->date, d->call, scene.location});
        }
    }
    // Stable, so entries with the same date and equal titles keep the order of the boards.
    std::stable_sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) {
        if (a.date != b.date) return a.date < b.date;
        return Text::plainLess(a.title, b.title);
    });
    return out;
}

}  // namespace wendle::ShootDays
