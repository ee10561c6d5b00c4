#include "VeskarCore/Copy/BackupTo.h"

#include "VeskarCore/Copy/VerifiedCopyRecords.h"

namespace BackupTo {

void to_json(Json& j, const Place& p) {
    j = Json::object();
    if (p.kind == Place::Case::inside) j["inside"] = Json{{"_0", p.folder}};
    else j["sameFolders"] = Json::object();
}

void from_json(const Json& j, Place& p) {
    const std::string key = CaseCoding::caseKey(j, {"inside", "sameFolders"});
    const Json& v = j.at(key);
    if (!v.is_object()) throw nlohmann::json::type_error::create(302, key + " must hold an object", &v);
    p = key == "inside" ? Place::inside(JsonField::require<QString>(v, "_0")) : Place::sameFolders();
}

bool isPlainPath(const QString& path) {
    if (path.isEmpty()) return false;
    for (const QString& part : path.split(u'/'))
        if (part.isEmpty() || part.startsWith(u'.')) return false;
    return true;
}

}  // namespace BackupTo
