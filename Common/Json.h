#pragma once
#include "Common/Date.h"

#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>
#include <optional>

// Records encode with their field names as keys, in field order.
using Json = nlohmann::ordered_json;

// QString and Date travel through JSON as a string and as seconds since 2001.
inline void to_json(Json& j, const QString& s) { j = s.toStdString(); }
inline void from_json(const Json& j, QString& s) { s = QString::fromStdString(j.get<std::string>()); }
inline void to_json(Json& j, const Date& d) { j = d.sinceReference; }
inline void from_json(const Json& j, Date& d) {
    if (!j.is_number()) throw nlohmann::json::type_error::create(302, "date must be a number", &j);
    d = Date::fromReference(j.get<double>());
}

namespace JsonField {

// An optional field is left out when absent.
template <class T>
void putOptional(Json& j, const char* key, const std::optional<T>& v) {
    if (v) j[key] = *v;
}

// A required field: missing or mistyped throws nlohmann::json::exception.
template <class T>
T require(const Json& j, const char* key) {
    return j.at(key).template get<T>();
}

// An optional field: missing or null reads as absent; present but mistyped throws.
template <class T>
std::optional<T> optional(const Json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return std::nullopt;
    return it->template get<T>();
}

// A whole number that must really be an integer in the JSON (not 1.5, not "1").
inline int64_t requireInteger(const Json& j, const char* key) {
    const Json& v = j.at(key);
    if (!v.is_number_integer()) throw nlohmann::json::type_error::create(302, std::string(key) + " must be an integer", &v);
    return v.get<int64_t>();
}

}  // namespace JsonField
