#pragma once
#include "VeskarCore/Common/Json.h"

#include <QStringList>
#include <string>
#include <vector>

// Lists in the JSON form of records: text lists and lists of records, each
// element checked, so a mistyped element fails the whole decode.
namespace JsonLists {

inline Json text(const QStringList& list) {
    Json a = Json::array();
    for (const QString& s : list) a.push_back(s.toStdString());
    return a;
}

inline const Json& requireArray(const Json& j, const char* key) {
    const Json& v = j.at(key);
    if (!v.is_array()) throw nlohmann::json::type_error::create(302, std::string(key) + " must be a list", &v);
    return v;
}

inline QStringList requireText(const Json& j, const char* key) {
    QStringList out;
    for (const Json& e : requireArray(j, key)) {
        if (!e.is_string()) throw nlohmann::json::type_error::create(302, std::string(key) + " must hold text", &e);
        out.append(QString::fromStdString(e.get<std::string>()));
    }
    return out;
}

template <class T>
std::vector<T> require(const Json& j, const char* key) {
    std::vector<T> out;
    for (const Json& e : requireArray(j, key)) out.push_back(e.get<T>());
    return out;
}

}  // namespace JsonLists
