#pragma once
#include "Common/Date.h"
#include "Common/Json.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

class Catalog;

namespace NewShoot {

// How a project folder name writes its date. Every style writes dates with
// leading zeros in ASCII digits, so a written date is exactly as long as its pattern.
enum class DateStyle { ddmmyy, yymmdd, iso, compact, mmddyy, ddmmyyDash };

namespace DateStyles {
inline constexpr std::array<DateStyle, 6> allCases{DateStyle::ddmmyy, DateStyle::yymmdd,  DateStyle::iso,
                                                   DateStyle::compact, DateStyle::mmddyy, DateStyle::ddmmyyDash};
// The text shown and stored: "DD.MM.YY", "YY.MM.DD", "YYYY-MM-DD", "YYMMDD", "MM.DD.YY", "DD-MM-YY".
QString rawValue(DateStyle);
// Exactly one of the six texts, letter case included; anything else is no style.
std::optional<DateStyle> fromRawValue(const QString&);
// The pattern that writes and reads it ("dd.MM.yy", "yyyy-MM-dd", ...).
QString pattern(DateStyle);
// Characters in a written date: 8, 10 or 6.
int length(DateStyle);
// The order in which styles are tried when reading a date from a name: the
// given ones, then the fallbacks ddmmyy, yymmdd, iso, compact (the dotted
// day-first ones are left out when mmddyy is given).
std::vector<DateStyle> reading(const std::vector<DateStyle>& given);
// The date alone, written in the style.
QString example(DateStyle, Date date);
}  // namespace DateStyles

void to_json(Json&, DateStyle);
void from_json(const Json&, DateStyle&);

// An inclusive range of years.
struct YearRange {
    int lower = 0;
    int upper = 0;
    constexpr bool contains(int y) const { return y >= lower && y <= upper; }
};
// The years the engine's drive scans accept as year folders.
inline constexpr YearRange yearRange{1990, 2100};

// The date read from a whole text with one style's pattern (strict): local
// midnight of that day, or none. Two-digit years are 2000 + yy.
std::optional<Date> readDate(const QString& text, DateStyle style);
// The name begins (ends) with a date in the style, set off from the rest of the
// name by a space or an underscore.
bool startsWithDate(const QString& name, DateStyle style);
bool endsWithDate(const QString& name, DateStyle style);

// A project folder name: the date (local calendar day) in the style, one space,
// and the typed name trimmed of spaces and tabs; the date alone for an empty name.
QString folderName(Date date, const QString& name, DateStyle style);
// The date at the start of a folder name in any style of reading(style), else at
// its end; none when there is none.
std::optional<Date> dateInName(const QString& name, DateStyle style);
// Whether a name carries the date text as a word of its own at its start (or,
// with atEnd, at its end). Exact comparison.
bool name(const QString& name, const QString& hasDate, bool atEnd = false);
// A short predicate such as "can't be empty", or none when the typed folder name is fine.
std::optional<QString> nameProblem(const QString& name);
// The entry of the folder whose name equals `name` ignoring letter case, spelled
// as on disk; none when there is none or the folder cannot be listed.
std::optional<QString> existingName(const QString& name, const QString& folder);
// Exactly four ASCII digits, within the range when one is given.
bool isYearName(const QString& name, std::optional<YearRange> range = std::nullopt);

// The style for drives without a saved layout (setting "dateStyle"; ddmmyy when
// the setting is missing or not one of the six texts). Catalog failures are thrown on.
DateStyle dateStyle(Catalog& catalog);
void setDateStyle(DateStyle style, Catalog& catalog);

}  // namespace NewShoot
