/*
 * Writes and reads the dates in folder names, checks such names, and keeps the chosen date style
 * in the catalog. One pattern per style drives both directions, so what folderName writes,
 * readDate can take apart again. To find a date in a name, dateInName tries several styles in the
 * order reading gives, first at the start of the name and then at its end. Days are taken in local
 * time both ways.
 */
#include "VeskarCore/Folders/DateStyle.h"

#include "Common/EnumText.h"
#include "VeskarCore/Catalog/Catalog.h"
#include "Common/Text.h"
#include "VeskarCore/Folders/FolderListing.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <climits>
#include <algorithm>

namespace NewShoot {

namespace DateStyles {

namespace {
// These texts are also what setDateStyle stores. If one is changed, a setting saved with the old
// text is no longer recognised and dateStyle falls back to DD.MM.YY.
constexpr auto styles = enumTexts<DateStyle>("date style", {
    {DateStyle::ddmmyy, u"DD.MM.YY"},
    {DateStyle::yymmdd, u"YY.MM.DD"},
    {DateStyle::iso, u"YYYY-MM-DD"},
    {DateStyle::compact, u"YYMMDD"},
    {DateStyle::mmddyy, u"MM.DD.YY"},
    {DateStyle::ddmmyyDash, u"DD-MM-YY"},
});
// Stops the build when the table and allCases differ, for instance after a style was added to only
// one of them.
static_assert(styles.cases() == allCases);
}  // namespace

QString rawValue(DateStyle s) { return styles.text(s); }
std::optional<DateStyle> fromRawValue(const QString& text) { return styles.fromText(text); }

QString pattern(DateStyle s) {
    switch (s) {
    case DateStyle::ddmmyy: return QStringLiteral("dd.MM.yy");
    case DateStyle::yymmdd: return QStringLiteral("yy.MM.dd");
    case DateStyle::iso: return QStringLiteral("yyyy-MM-dd");
    case DateStyle::compact: return QStringLiteral("yyMMdd");
    case DateStyle::mmddyy: return QStringLiteral("MM.dd.yy");
    case DateStyle::ddmmyyDash: return QStringLiteral("dd-MM-yy");
    }
    return {};
}

// Each pattern is exactly as long as the date it stands for: 6 for compact, 10 for iso, 8 for the
// others.
int length(DateStyle s) { return static_cast<int>(pattern(s).size()); }

// The given styles come first, without repeats, then the common ones not yet there. The order
// matters because forms overlap: 25.04.03 is 25 April 2003 as DD.MM.YY but 3 April 2025 as
// YY.MM.DD.
std::vector<DateStyle> reading(const std::vector<DateStyle>& given) {
    std::vector<DateStyle> order;
    for (DateStyle s : given)
        if (std::find(order.begin(), order.end(), s) == order.end()) order.push_back(s);
    const bool monthFirst = std::find(given.begin(), given.end(), DateStyle::mmddyy) != given.end();
    for (DateStyle s : {DateStyle::ddmmyy, DateStyle::yymmdd, DateStyle::iso, DateStyle::compact}) {
        // Month-first dates look just like these two, so 13.04.25, which is no month-first date,
        // would otherwise be read as 13 April. With only mmddyy given, the order is mmddyy, iso,
        // compact.
        if (monthFirst && (s == DateStyle::ddmmyy || s == DateStyle::yymmdd)) continue;
        if (std::find(order.begin(), order.end(), s) == order.end()) order.push_back(s);
    }
    return order;
}

QString example(DateStyle s, Date date) { return folderName(date, QString(), s); }

}  // namespace DateStyles

void to_json(Json& j, DateStyle s) { j = DateStyles::styles.toJson(s); }
void from_json(const Json& j, DateStyle& s) { s = DateStyles::styles.fromJson(j); }

namespace {

QString digits(int value, int width) { return QString::number(value).rightJustified(width, u'0'); }

// Writes a calendar day with a pattern made of dd, MM, yy, yyyy and literal characters.
QString writeDay(const QDate& day, const QString& pattern) {
    QString out;
    for (qsizetype i = 0; i < pattern.size();) {
        // The four-letter year must be tried before the two-letter one, or 2025 would come out as
        // 2525.
        if (pattern.mid(i, 4) == u"yyyy") { out += digits(day.year(), 4); i += 4; }
        else if (pattern.mid(i, 2) == u"yy") { out += digits(((day.year() % 100) + 100) % 100, 2); i += 2; }
        else if (pattern.mid(i, 2) == u"MM") { out += digits(day.month(), 2); i += 2; }
        else if (pattern.mid(i, 2) == u"dd") { out += digits(day.day(), 2); i += 2; }
        else { out += pattern[i]; ++i; }
    }
    return out;
}

// Reads the whole text strictly with the pattern: every field all ASCII digits,
// every other character exactly the pattern's, nothing missing or extra.
std::optional<QDate> readDay(const QString& text, const QString& pattern) {
    // Equal lengths also keep every index into the text below within bounds.
    if (text.size() != pattern.size()) return std::nullopt;
    int year = -1, month = -1, day = -1;
    auto field = [&](qsizetype at, int width) -> int {
        int v = 0;
        for (int k = 0; k < width; ++k) {
            const QChar c = text[at + k];
            // Only ASCII digits pass, since the sum below would give wrong values for digits of
            // other scripts.
            if (c < u'0' || c > u'9') return -1;
            v = v * 10 + (c.unicode() - u'0');
        }
        return v;
    };
    for (qsizetype i = 0; i < pattern.size();) {
        int width = 0;
        int* target = nullptr;
        if (pattern.mid(i, 4) == u"yyyy") { width = 4; target = &year; }
        else if (pattern.mid(i, 2) == u"yy") { width = 2; target = &year; }
        else if (pattern.mid(i, 2) == u"MM") { width = 2; target = &month; }
        else if (pattern.mid(i, 2) == u"dd") { width = 2; target = &day; }
        // Two-digit years land in 2000 to 2099, so a folder from 1999 written with 99 reads back
        // as 2099.
        if (target) {
            const int v = field(i, width);
            if (v < 0) return std::nullopt;
            *target = width == 2 && target == &year ? 2000 + v : v;
            i += width;
        } else {
            if (text[i] != pattern[i]) return std::nullopt;
            ++i;
        }
    }
    const QDate date(year, month, day);
    // Fields of digits alone don't make a day: 31.04.25 is turned down here, as April has 30 days.
    if (!date.isValid()) return std::nullopt;
    return date;
}

bool isDateSeparator(const QString& c) { return c == u" " || c == u"_"; }

}  // namespace

std::optional<Date> readDate(const QString& text, DateStyle style) {
    const auto day = readDay(text, DateStyles::pattern(style));
    if (!day) return std::nullopt;
    // A day the local time zone skips whole (Samoa's 30 December 2011) has no
    // midnight: no date, never the moment 0 of 1970.
    const QDateTime midnight = day->startOfDay();
    if (!midnight.isValid()) return std::nullopt;
    return Date::fromQDateTime(midnight);
}

bool startsWithDate(const QString& name, DateStyle style) {
    const int L = DateStyles::length(style);
    const qsizetype count = Text::characterCount(name);
    if (count < L) return false;
    // Longer names need a separator after the date, so 2504031 isn't taken for the compact date
    // 250403 with a 1 behind it.
    if (count > L && !isDateSeparator(Text::firstCharacters(Text::droppingFirst(name, L), 1))) return false;
    return readDate(Text::firstCharacters(name, L), style).has_value();
}

bool endsWithDate(const QString& name, DateStyle style) {
    const int L = DateStyles::length(style);
    // A name that is nothing but a date counts as starting with it, not as ending with it.
    if (Text::characterCount(name) <= L) return false;
    if (!isDateSeparator(Text::lastCharacters(Text::droppingLast(name, L), 1))) return false;
    return readDate(Text::lastCharacters(name, L), style).has_value();
}

// Blank typed text gives the bare date, without a trailing space. The typed text isn't checked
// here; that is nameProblem's part.
QString folderName(Date date, const QString& name, DateStyle style) {
    const QString dateText = writeDay(date.toQDateTime().toLocalTime().date(), DateStyles::pattern(style));
    const QString typed = Text::trimmed(name);
    return typed.isEmpty() ? dateText : dateText + u' ' + typed;
}

// A date at the start in any of the tried styles beats one at the end in the preferred style:
// "2025-04-03 trip 01.02.25" with ddmmyy gives 3 April 2025.
std::optional<Date> dateInName(const QString& name, DateStyle style) {
    const auto order = DateStyles::reading({style});
    for (DateStyle s : order)
        if (startsWithDate(name, s))
            if (auto d = readDate(Text::firstCharacters(name, DateStyles::length(s)), s)) return d;
    for (DateStyle s : order)
        if (endsWithDate(name, s))
            if (auto d = readDate(Text::lastCharacters(name, DateStyles::length(s)), s)) return d;
    return std::nullopt;
}

// Compares text only, so the same day written in another style doesn't match. The separator keeps
// 2025-04-03 from matching 2025-04-031.
bool name(const QString& name, const QString& hasDate, bool atEnd) {
    if (name == hasDate || name.startsWith(hasDate + u' ') || name.startsWith(hasDate + u'_')) return true;
    return atEnd && (name.endsWith(u' ' + hasDate) || name.endsWith(u'_' + hasDate));
}

// Gives the first rule broken, worded to follow a subject, or nothing when the name will do.
// Characters and bytes are limited separately: 150 letters é pass the 200 characters but take 300
// bytes in UTF-8, over Linux's 255.
std::optional<QString> nameProblem(const QString& name) {
    if (Text::trimmed(name).isEmpty()) return QStringLiteral("can't be empty");
    if (name.contains(u'/') || name.contains(u':')) return QStringLiteral("can't contain / or :");
    // This also rules out "." and "..", which stand for folders that already exist.
    if (name.startsWith(u'.')) return QStringLiteral("can't start with a dot");
    // A line break, a tab inside the name, a terminal escape or a null (which
    // would end the path handed to the system early) never goes into a folder's
    // name: such a folder looks like its neighbour without it, and some drives
    // refuse it only once the folders above it are made.
    // The C1 controls (NEL, the 8-bit escape) and the line and paragraph
    // separators count as much as their 7-bit kin.
    if (std::any_of(name.begin(), name.end(), [](QChar c) {
            // The two separators have Unicode categories of their own, so the control category
            // alone would miss them.
            return c.category() == QChar::Other_Control || c.unicode() == 0x2028 || c.unicode() == 0x2029;
        }))
        return QStringLiteral("can't contain line breaks, tabs or other control characters");
    // A folder's name holds at most NAME_MAX bytes on the disk, whatever its characters.
    if (Text::characterCount(name) > 200 || QFile::encodeName(name).size() > NAME_MAX)
        return QStringLiteral("is too long");
    return std::nullopt;
}

// Returns the entry as it is spelled in the folder, which may differ from the name in letter case.
// Nothing is returned both when no entry matches and when the folder can't be listed, so that
// answer doesn't prove the name is free.
std::optional<QString> existingName(const QString& name, const QString& folder) {
    const auto entries = FolderListing::list(folder);
    if (!entries) return std::nullopt;
    for (const QString& entry : *entries)
        if (Text::sameIgnoringCase(entry, name)) return entry;
    return std::nullopt;
}

// Without a range, any four ASCII digits pass, even 0000.
bool isYearName(const QString& name, std::optional<YearRange> range) {
    if (name.size() != 4) return false;
    int year = 0;
    for (QChar c : name) {
        if (c < u'0' || c > u'9') return false;
        year = year * 10 + (c.unicode() - u'0');
    }
    return !range || range->contains(year);
}

DateStyle dateStyle(Catalog& catalog) {
    const auto text = catalog.setting(QStringLiteral("dateStyle"));
    // A setting that is missing and one that isn't a known style both give ddmmyy.
    return text ? DateStyles::fromRawValue(*text).value_or(DateStyle::ddmmyy) : DateStyle::ddmmyy;
}

void setDateStyle(DateStyle style, Catalog& catalog) {
    catalog.setSetting(QStringLiteral("dateStyle"), DateStyles::rawValue(style));
}

}  // namespace NewShoot
