/*
 * Turns JSON text into checked values and values back into text, with dates and UUIDs held to
 * strict forms. Reading starts from a parsed tree; each scalar reader tests the JSON type first
 * and reports trouble through one throwing helper, and the callers that know the key or index
 * prefix it as the exception unwinds. Writing goes the other way, and a date without a text form
 * travels as a non-finite number until the final dump refuses it. Calendar arithmetic is done on
 * whole days counted from 1970.
 */
#include "Common/JsonKit.h"

#include "Common/JsonTreeBuilder.h"
#include "Common/JsonWriter.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace JsonKit {

QString Problem::text() const {
    const QString w = QString::fromStdString(what);
    return path.empty() ? w : QString::fromStdString(path) + QStringLiteral(": ") + w;
}

// Called from the innermost level outwards, so each step goes in front of what is there. With path
// "[3].media", the key "free" gives "free[3].media"; with "isLoop", the key "media" gives
// "media.isLoop". The message is rebuilt each time because what() returns the stored text.
void ReadError::insideKey(std::string_view key) {
    std::string& p = problem_.path;
    if (p.empty()) p = std::string(key);
    else if (p.front() == '[') p.insert(0, key);
    else p.insert(0, std::string(key) + '.');
    text_ = p + ": " + problem_.what;
}

void ReadError::insideIndex(std::size_t index) {
    std::string& p = problem_.path;
    std::string step = '[' + std::to_string(index) + ']';
    // A dot is needed only before a key: index 3 before "media" gives "[3].media", but before
    // "[1]" it gives "[3][1]".
    if (!p.empty() && p.front() != '[') step += '.';
    p.insert(0, step);
    text_ = p + ": " + problem_.what;
}

Result<Json> parse(std::string_view text) {
    TreeBuilder builder;
    const bool whole = Json::sax_parse(text.begin(), text.end(), &builder);
    // Depth is tested before the parse result, so a document nested too deeply gets its own
    // message rather than the general one about invalid JSON.
    if (builder.tooDeep()) return Problem{{}, "nested deeper than " + std::to_string(kNestingLimit) + " levels"};
    if (!whole) return Problem{{}, "not valid JSON"};
    return builder.take();
}

namespace {

// The path of the first number that is not finite, if any.
bool findNonFinite(const Json& v, std::string& path) {
    // Leaves the path empty when this value is itself the bad number; the enclosing calls then add
    // their index or key in front. Integers cannot be non-finite, so only floats are tested.
    if (v.is_number_float()) return !std::isfinite(v.get<double>());
    if (v.is_array()) {
        std::size_t i = 0;
        for (const Json& e : v) {
            std::string inner;
            if (findNonFinite(e, inner)) {
                path = '[' + std::to_string(i) + ']' + (inner.empty() || inner.front() == '[' ? "" : ".") + inner;
                return true;
            }
            ++i;
        }
    } else if (v.is_object()) {
        for (const auto& [key, e] : v.items()) {
            std::string inner;
            if (findNonFinite(e, inner)) {
                path = key + (inner.empty() || inner.front() == '[' ? "" : ".") + inner;
                return true;
            }
        }
    }
    return false;
}

}  // namespace

Result<std::string> dump(const Json& value, Layout layout, Keys keys) {
    std::string out;
    JsonWriter writer(keys == Keys::sorted ? JsonWriter::Keys::sorted : JsonWriter::Keys::asWritten,
                      layout == Layout::indented ? 2 : -1);
    if (writer.write(value, out)) return out;
    // The tree is walked a second time only after the writer has refused it, to find the path for
    // the message. Text written so far is dropped.
    std::string path;
    findNonFinite(value, path);
    return Problem{path, "a number that is not finite cannot be written"};
}

std::string kindOf(const Json& v) {
    switch (v.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "true or false";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "a whole number";
        case Json::value_t::number_float: return "a number with a fraction";
        case Json::value_t::string: return "a string";
        case Json::value_t::array: return "an array";
        case Json::value_t::object: return "an object";
        default: return "something else";
    }
}

void fail(std::string what, Problem::Kind kind) { throw ReadError(std::move(what), kind); }

void failExpecting(const char* expected, const Json& found) {
    fail(std::string("expected ") + expected + ", found " + kindOf(found), Problem::Kind::wrongType);
}

void failMissing(bool null) {
    fail(null ? "null where a value is required" : "missing", Problem::Kind::missing);
}

void expectObject(const Json& v) {
    if (!v.is_object()) failExpecting("an object", v);
}

bool readBool(const Json& v) {
    if (!v.is_boolean()) failExpecting("true or false", v);
    return v.get<bool>();
}

QString readString(const Json& v) {
    if (!v.is_string()) failExpecting("a string", v);
    const auto& s = v.get_ref<const std::string&>();
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Integers are accepted too and converted to double, so those beyond 2^53 may lose their last
// digits. Use readWhole where exact values matter.
double readNumber(const Json& v) {
    if (!v.is_number()) failExpecting("a number", v);
    const double d = v.get<double>();
    if (!std::isfinite(d)) fail("a number out of range");
    return d;
}

std::int64_t readWhole(const Json& v) {
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        // Compared while still unsigned: 9223372036854775807 passes, and 9223372036854775808 fails
        // here instead of turning negative in the cast.
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            fail("a whole number out of range");
        return static_cast<std::int64_t>(u);
    }
    // JSON has one number type: a fraction is a number of the right type
    // refused (as another version might write one), not a damaged value.
    if (v.is_number_float()) fail("a number with a fraction where a whole number is read");
    if (!v.is_number_integer()) failExpecting("a whole number", v);
    return v.get<std::int64_t>();
}

// The shape is checked by hand first, because QUuid::fromString also takes braces and signals bad
// text only with a null id. In a string of 36 characters the dashes must stand at 8, 13, 18 and
// 23.
std::optional<QUuid> uuidFromText(std::string_view t) {
    if (t.size() != 36) return std::nullopt;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') return std::nullopt;
        } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) {
            return std::nullopt;
        }
    }
    return QUuid::fromString(QLatin1StringView(t.data(), static_cast<qsizetype>(t.size())));
}

QUuid readUuid(const Json& v) {
    if (!v.is_string()) failExpecting("a UUID string", v);
    const auto& s = v.get_ref<const std::string&>();
    if (auto id = uuidFromText(s)) return *id;
    fail("\"" + s + "\" is not a UUID");
}

Date readDate(const Json& v) {
    if (!v.is_number()) failExpecting("a date (seconds since 2001)", v);
    return Date::fromReference(readNumber(v));
}

Json text(const QString& s) { return Json(s.toStdString()); }

Json uuid(const QUuid& id) { return Json(id.toString(QUuid::WithoutBraces).toUpper().toStdString()); }

Json date(Date d) { return Json(d.sinceReference); }

namespace {

// These bounds hold for both reading and writing, so text accepted by one direction can be
// produced by the other.
constexpr std::int64_t kFirstUnixSecond = -62135596800;  // 0001-01-01T00:00:00Z
constexpr std::int64_t kLastUnixSecond = 253402300799;   // 9999-12-31T23:59:59Z

bool isLeap(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must already be 1 to 12, since it indexes the table directly.
int daysIn(std::int64_t year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeap(year) ? 29 : days[month - 1];
}

// Days from 1970-01-01 to a day of the proleptic Gregorian calendar.
std::int64_t daysFromCivil(std::int64_t y, int m, int d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the very end. 1970-01-01 becomes year 1969, era 4, year of era 369, day of year
    // 306 and day of era 135080; 4 * 146097 + 135080 - 719468 is 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

struct Civil {
    std::int64_t year;
    int month, day;
};

// The inverse of daysFromCivil, using the same March-based years and 400-year eras of 146097 days.
// Day 0 gives era 4, day of era 135080, year of era 369 and day of year 306; month index 10 then
// becomes January 1, and the year is moved on to 1970.
Civil civilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes out the leap days passed so far before dividing by 365, so the last day of a leap year
    // does not spill into the next year.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (m <= 2), m, d};
}

// The digits at [at, at + count) as a number; nothing when one is not a digit.
std::optional<int> digitsAt(std::string_view t, std::size_t at, std::size_t count) {
    // Does no bounds check: the caller must have made sure that the whole range lies inside the
    // text.
    int n = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (t[i] < '0' || t[i] > '9') return std::nullopt;
        n = n * 10 + (t[i] - '0');
    }
    return n;
}

}  // namespace

std::optional<Date> dateFromInternetText(std::string_view t) {
    // 20 characters fit the form ending in "Z", 25 the one ending in an offset. This test must
    // come first, as the fixed positions read below rely on it.
    if (t.size() != 20 && t.size() != 25) return std::nullopt;
    if (t[4] != '-' || t[7] != '-' || t[10] != 'T' || t[13] != ':' || t[16] != ':') return std::nullopt;
    const auto year = digitsAt(t, 0, 4), month = digitsAt(t, 5, 2), day = digitsAt(t, 8, 2);
    const auto hour = digitsAt(t, 11, 2), minute = digitsAt(t, 14, 2), second = digitsAt(t, 17, 2);
    if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
    if (*year < 1 || *month < 1 || *month > 12 || *day < 1 || *day > daysIn(*year, *month)) return std::nullopt;
    // A leap second, written as second 60, is refused as well.
    if (*hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
    std::int64_t offset = 0;
    if (t.size() == 20) {
        if (t[19] != 'Z') return std::nullopt;
    } else {
        if ((t[19] != '+' && t[19] != '-') || t[22] != ':') return std::nullopt;
        const auto oh = digitsAt(t, 20, 2), om = digitsAt(t, 23, 2);
        if (!oh || !om || *oh > 23 || *om > 59) return std::nullopt;
        offset = (*oh * 3600 + *om * 60) * (t[19] == '+' ? 1 : -1);
    }
    // The text gives local time, so the offset is subtracted: 09:26:53+01:00 is 08:26:53 in UTC.
    const std::int64_t unix = daysFromCivil(*year, *month, *day) * 86400 + *hour * 3600 + *minute * 60 + *second - offset;
    // Checked again after the zone is applied, because 0001-01-01T00:00:00+01:00 has a valid year
    // yet falls an hour before the first allowed second.
    if (unix < kFirstUnixSecond || unix > kLastUnixSecond) return std::nullopt;
    return Date::fromUnix(static_cast<double>(unix));
}

std::optional<std::string> internetText(Date d) {
    const double whole = std::floor(d.unixSeconds());
    // The range is tested on the double, before the cast, since converting a NaN or an
    // out-of-range value to an integer is undefined.
    if (!std::isfinite(whole) || whole < static_cast<double>(kFirstUnixSecond) ||
        whole > static_cast<double>(kLastUnixSecond))
        return std::nullopt;
    const auto s = static_cast<std::int64_t>(whole);
    // Rounds down for times before 1970, where plain division would round towards zero. Second -1
    // gives day -1 and 86399 seconds into it, which is 1969-12-31T23:59:59Z.
    const std::int64_t days = (s >= 0 ? s : s - 86399) / 86400;
    const std::int64_t inDay = s - days * 86400;
    const Civil c = civilFromDays(days);
    char out[64];
    std::snprintf(out, sizeof out, "%04lld-%02d-%02dT%02lld:%02lld:%02lldZ", static_cast<long long>(c.year), c.month,
                  c.day, static_cast<long long>(inDay / 3600), static_cast<long long>(inDay / 60 % 60),
                  static_cast<long long>(inDay % 60));
    return std::string(out);
}

Date readDate(const Json& v, DateForm form) {
    if (form == DateForm::reference) return readDate(v);
    if (!v.is_string()) failExpecting("a date (internet date-time text)", v);
    if (auto d = dateFromInternetText(v.get_ref<const std::string&>())) return *d;
    fail("not an internet date-time in whole seconds with a zone");
}

Json date(Date d, DateForm form) {
    if (form == DateForm::reference) return date(d);
    if (auto t = internetText(d)) return Json(*t);
    return Json(std::numeric_limits<double>::quiet_NaN());
}

// The form is captured in the reader passed on, so a bad date is reported under its key just like
// other required values.
Date requireDate(const Json& object, std::string_view key, DateForm form) {
    return require(object, key, [form](const Json& v) { return readDate(v, form); });
}

std::optional<Date> optionalDate(const Json& object, std::string_view key, DateForm form) {
    return optional(object, key, [form](const Json& v) { return readDate(v, form); });
}

void putOptionalDate(Json& object, const char* key, const std::optional<Date>& value, DateForm form) {
    // A present date with no internet text still gets its key, holding the non-finite marker, so
    // dump can name that key in its failure.
    if (value) object[key] = date(*value, form);
}

Json datesJson(const std::vector<Date>& dates, DateForm form) {
    Json out = Json::array();
    for (Date d : dates) out.push_back(date(d, form));
    return out;
}

// Stops at the first bad element, whose index goes into the path; no partial list is returned.
std::vector<Date> readDates(const Json& v, DateForm form) {
    return readList(v, [form](const Json& e) { return readDate(e, form); });
}

}  // namespace JsonKit
