#pragma once
#include "Common/Json.h"

#include <QStringList>
#include <string>
#include <vector>

// A required list in the JSON form of a record, for decoders that walk its
// elements themselves. Text lists and lists of records decode through
// JsonField::require<QStringList> and JsonField::require<std::vector<T>>.
namespace JsonLists {

inline const Json& requireArray(const Json& j, const char* key) {
    const Json& v = j.at(key);
    if (!v.is_array()) throw nlohmann::json::type_error::create(302, std::string(key) + " must be a list", &v);
    return v;
}

}  // namespace JsonLists
