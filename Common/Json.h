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
