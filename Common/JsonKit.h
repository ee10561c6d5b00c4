#pragma once
#include "Common/Date.h"
#include "Common/Json.h"

#include <QString>
#include <QUuid>
#include <array>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

// The strict JSON kit of the planning files and the share service's replies.
//
// Reading: a record's reader takes a JSON value and either gives the whole
// record or fails with a `Problem` naming the path to the bad value
// ("free[3].media.isLoop"). Nothing is guessed: a required key that is missing
// or null fails, a value of the wrong JSON type fails, an enumeration string
// that names no case fails, a whole number must be a JSON integer within
// 64 bits. Optional keys that are missing or null read as absent; unknown keys
// are ignored.
//
// Writing: records build `Json`, whose objects keep their keys in the order
// they were written. `dump` is the one way such a value becomes text: the
// planning files and the share service's messages sort the keys of every
// object (the default), the catalog's records keep their fields' order. It
// refuses a number that is not finite instead of writing it as null.
//
// Inside a reader the scalar and field functions throw `ReadError`; `read`
// catches it at the top and hands back a `Result`. Paths are only assembled on
// the way out of a failure, so a successful read pays nothing for them.
namespace JsonKit {

using Json = ::Json;

// Deeper documents are refused before any reader sees them.
inline constexpr int kNestingLimit = 256;

struct Problem {
    // What the reader found at `path`: nothing (a required value missing or
    // null), a value of another JSON type than it reads, or a value of the
    // right type that it refuses (a name no case has, text of another form, a
    // number out of range, text that is no JSON at all).
    enum class Kind { refused, missing, wrongType };
    std::string path;  // empty: the value handed to the reader itself
    std::string what;
    Kind kind = Kind::refused;
    QString text() const;
    bool operator==(const Problem&) const = default;
};

template <class T>
class Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Problem problem) : state_(std::in_place_index<1>, std::move(problem)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }
    const T& value() const& { return std::get<0>(state_); }
    T& value() & { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    const T& operator*() const& { return value(); }
    const T* operator->() const { return &value(); }
    // The failure; only valid when !ok().
    const Problem& problem() const { return std::get<1>(state_); }
    std::optional<T> toOptional() const& { return ok() ? std::optional<T>(value()) : std::nullopt; }

private:
    std::variant<T, Problem> state_;
};

// Also a JSON library exception, so a caller that catches those of the
// library catches these; what() gives the path and the reason.
class ReadError : public Json::exception {
public:
    explicit ReadError(std::string what, Problem::Kind kind = Problem::Kind::refused)
        : Json::exception(302, ""), problem_{{}, std::move(what), kind} {
        text_ = problem_.what;
    }
    const Problem& problem() const { return problem_; }
    const char* what() const noexcept override { return text_.c_str(); }
    // The error happened inside `key` / element `index` of the value being read.
    void insideKey(std::string_view key);
    void insideIndex(std::size_t index);

private:
    Problem problem_;
    std::string text_;
};

// The one entry for JSON text (files and replies). Never throws: invalid JSON,
// invalid UTF-8, numbers out of range and nesting deeper than kNestingLimit
// come back as a Problem.
Result<Json> parse(std::string_view text);

enum class Layout { compact, indented };
enum class Keys { sorted, asWritten };
// The one exit to text: fails, naming the path, on a number that is not finite.
// Invalid UTF-8 in a string is replaced, never thrown.
Result<std::string> dump(const Json& value, Layout layout = Layout::compact, Keys keys = Keys::sorted);

// ---- scalar readers (throw ReadError) ----

// What kind of JSON value this is, for messages ("a string", "null").
std::string kindOf(const Json& v);
[[noreturn]] void fail(std::string what, Problem::Kind kind = Problem::Kind::refused);
// A value of another JSON type than `expected` (Kind::wrongType).
[[noreturn]] void failExpecting(const char* expected, const Json& found);
// No value where one is required: `found` is the end of its object, or null.
[[noreturn]] void failMissing(bool null);

bool readBool(const Json& v);
QString readString(const Json& v);
double readNumber(const Json& v);      // any finite JSON number
std::int64_t readWhole(const Json& v);  // a JSON integer within int64
QUuid readUuid(const Json& v);          // 8-4-4-4-12 hexadecimal, either case
Date readDate(const Json& v);           // seconds since 2001, a number

// The two forms a date takes in a document: seconds since 2001 as a number
// (the planning files), or internet date-time text with whole seconds,
// "2026-03-14T09:26:53Z" (the share service's messages).
enum class DateForm { reference, internet };
Date readDate(const Json& v, DateForm form);

// Internet date-time text, strictly: "YYYY-MM-DDTHH:MM:SS" then a zone, "Z" or
// "+hh:mm"/"-hh:mm". Fractions of a second, a missing zone, lower-case
// separators and out-of-range fields are refused.
std::optional<Date> dateFromInternetText(std::string_view text);
// In UTC, a fraction of a second cut off; nothing outside the years 1 to 9999.
std::optional<std::string> internetText(Date d);

// Text form of a UUID, strictly 8-4-4-4-12; anything else (braces, spaces,
// other lengths) is refused.
std::optional<QUuid> uuidFromText(std::string_view text);

// ---- writers ----

Json text(const QString& s);
Json uuid(const QUuid& id);  // upper case, no braces
Json date(Date d);
// A date that has no internet text (outside the years 1 to 9999) is written as
// a number that is not finite, so `dump` refuses the document instead of
// sending a made-up date.
Json date(Date d, DateForm form);

// ---- enumerations: raw strings, exactly ----

template <class E, std::size_t N>
using NameTable = std::array<std::pair<E, std::string_view>, N>;

template <class E, std::size_t N>
std::string_view nameOf(const NameTable<E, N>& names, E value) {
    for (const auto& [e, name] : names)
        if (e == value) return name;
    return {};
}

template <class E, std::size_t N>
std::optional<E> fromName(const NameTable<E, N>& names, std::string_view name) {
    for (const auto& [e, n] : names)
        if (n == name) return e;
    return std::nullopt;
}

template <class E, std::size_t N>
E readEnum(const Json& v, const NameTable<E, N>& names) {
    if (!v.is_string()) failExpecting("a string", v);
    const auto& s = v.get_ref<const std::string&>();
    if (auto e = fromName(names, s)) return *e;
    fail("\"" + s + "\" is not one of the known names");
}

template <class E, std::size_t N>
Json enumValue(const NameTable<E, N>& names, E value) {
    return Json(std::string(nameOf(names, value)));
}

// ---- generic reading ----

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
T get(const Json& v);

// Each element read with `read`; a failure names its index.
template <class Read>
auto readList(const Json& v, Read&& read) {
    using T = std::decay_t<decltype(read(v))>;
    if (!v.is_array()) failExpecting("an array", v);
    std::vector<T> out;
    out.reserve(v.size());
    std::size_t i = 0;
    for (const Json& element : v) {
        try {
            out.push_back(read(element));
        } catch (ReadError& e) {
            e.insideIndex(i);
            throw;
        }
        ++i;
    }
    return out;
}

// Scalars by type; vectors element by element; records by their `fromJson`.
template <class T>
T get(const Json& v) {
    if constexpr (std::is_same_v<T, bool>) return readBool(v);
    else if constexpr (std::is_same_v<T, QString>) return readString(v);
    else if constexpr (std::is_same_v<T, double>) return readNumber(v);
    else if constexpr (std::is_same_v<T, std::int64_t>) return readWhole(v);
    else if constexpr (std::is_same_v<T, QUuid>) return readUuid(v);
    else if constexpr (std::is_same_v<T, Date>) return readDate(v);
    else if constexpr (IsVector<T>::value)
        return readList(v, [](const Json& e) { return get<typename T::value_type>(e); });
    else return T::fromJson(v);
}

// The value must be an object (its fields are about to be read).
void expectObject(const Json& v);

// The value at `key` read with `read`; missing or null fails.
template <class Read>
auto require(const Json& object, std::string_view key, Read&& read) {
    expectObject(object);
    auto it = object.find(key);
    try {
        if (it == object.end() || it->is_null()) failMissing(it != object.end());
        return read(*it);
    } catch (ReadError& e) {
        e.insideKey(key);
        throw;
    }
}

template <class T>
T require(const Json& object, std::string_view key) {
    return require(object, key, [](const Json& v) { return get<T>(v); });
}

// The value at `key` read with `read`; missing or null is absent.
template <class Read>
auto optional(const Json& object, std::string_view key, Read&& read)
    -> std::optional<std::decay_t<decltype(read(object))>> {
    expectObject(object);
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return std::nullopt;
    try {
        return read(*it);
    } catch (ReadError& e) {
        e.insideKey(key);
        throw;
    }
}

template <class T>
std::optional<T> optional(const Json& object, std::string_view key) {
    return optional(object, key, [](const Json& v) { return get<T>(v); });
}

// A record read from a value: the whole record, or the problem with its path.
template <class T, class Read>
Result<T> read(const Json& v, Read&& readRecord) {
    try {
        return Result<T>(readRecord(v));
    } catch (const ReadError& e) {
        return Result<T>(e.problem());
    }
}

template <class T>
Result<T> read(const Json& v) {
    return read<T>(v, [](const Json& j) { return get<T>(j); });
}

// Text to record in one step.
template <class T>
Result<T> readText(std::string_view text) {
    auto parsed = parse(text);
    if (!parsed) return Result<T>(parsed.problem());
    return read<T>(*parsed);
}

// ---- generic writing ----

template <class T>
Json put(const T& value) {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, double> || std::is_same_v<T, std::int64_t>)
        return Json(value);
    else if constexpr (std::is_same_v<T, QString>) return text(value);
    else if constexpr (std::is_same_v<T, QUuid>) return uuid(value);
    else if constexpr (std::is_same_v<T, Date>) return date(value);
    else if constexpr (IsVector<T>::value) {
        Json out = Json::array();
        for (const auto& e : value) out.push_back(put(e));
        return out;
    } else return value.toJson();
}

// An absent optional field is left out, never written as null.
template <class T>
void putOptional(Json& object, const char* key, const std::optional<T>& value) {
    if (value) object[key] = put(*value);
}

// ---- dates in a document's form ----

Date requireDate(const Json& object, std::string_view key, DateForm form);
std::optional<Date> optionalDate(const Json& object, std::string_view key, DateForm form);
void putOptionalDate(Json& object, const char* key, const std::optional<Date>& value, DateForm form);
Json datesJson(const std::vector<Date>& dates, DateForm form);
std::vector<Date> readDates(const Json& v, DateForm form);

}  // namespace JsonKit
