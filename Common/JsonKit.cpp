#include "Common/JsonKit.h"

#include <cmath>
#include <limits>

namespace JsonKit {

QString Problem::text() const {
    const QString w = QString::fromStdString(what);
    return path.empty() ? w : QString::fromStdString(path) + QStringLiteral(": ") + w;
}

void ReadError::insideKey(std::string_view key) {
    std::string& p = problem_.path;
    if (p.empty()) p = std::string(key);
    else if (p.front() == '[') p.insert(0, key);
    else p.insert(0, std::string(key) + '.');
}

void ReadError::insideIndex(std::size_t index) {
    std::string& p = problem_.path;
    std::string step = '[' + std::to_string(index) + ']';
    if (!p.empty() && p.front() != '[') step += '.';
    p.insert(0, step);
}

Result<Json> parse(std::string_view text) {
    bool tooDeep = false;
    // The parser itself keeps its own stack (no recursion); the callback only
    // notes that the limit was passed, and drops what lies beyond it.
    const Json::parser_callback_t limit = [&tooDeep](int depth, Json::parse_event_t event, Json&) {
        if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
            depth >= kNestingLimit) {
            tooDeep = true;
            return false;
        }
        return !tooDeep;
    };
    Json value = Json::parse(text.begin(), text.end(), limit, /*allow_exceptions=*/false);
    if (value.is_discarded()) {
        if (tooDeep) return Problem{{}, "nested deeper than " + std::to_string(kNestingLimit) + " levels"};
        return Problem{{}, "not valid JSON"};
    }
    if (tooDeep) return Problem{{}, "nested deeper than " + std::to_string(kNestingLimit) + " levels"};
    return value;
}

namespace {

// The path of the first number that is not finite, if any.
bool findNonFinite(const Json& v, std::string& path) {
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

Result<std::string> dump(const Json& value, Layout layout) {
    std::string path;
    if (findNonFinite(value, path)) return Problem{path, "a number that is not finite cannot be written"};
    return value.dump(layout == Layout::indented ? 2 : -1, ' ', false, Json::error_handler_t::replace);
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

void fail(std::string what) { throw ReadError(std::move(what)); }

void failExpecting(const char* expected, const Json& found) {
    fail(std::string("expected ") + expected + ", found " + kindOf(found));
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

double readNumber(const Json& v) {
    if (!v.is_number()) failExpecting("a number", v);
    const double d = v.get<double>();
    if (!std::isfinite(d)) fail("a number out of range");
    return d;
}

std::int64_t readWhole(const Json& v) {
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            fail("a whole number out of range");
        return static_cast<std::int64_t>(u);
    }
    if (!v.is_number_integer()) failExpecting("a whole number", v);
    return v.get<std::int64_t>();
}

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

}  // namespace JsonKit
