#include "VeskarCore/Shoots/ShootJson.h"

namespace ShootJson {

Json textMap(const std::map<QString, QString>& map) {
    Json j = Json::object();
    for (const auto& [k, v] : map) j[k.toStdString()] = v.toStdString();
    return j;
}

std::map<QString, QString> readTextMap(const Json& object) {
    if (!object.is_object()) throw nlohmann::json::type_error::create(302, "expected an object", &object);
    std::map<QString, QString> out;
    for (const auto& [k, v] : object.items()) out[QString::fromStdString(k)] = v.get<QString>();
    return out;
}

std::vector<NewShoot::PlanProblem> readProblems(const Json& object, const char* key) {
    std::vector<NewShoot::PlanProblem> out;
    for (const QString& sentence : JsonField::require<QStringList>(object, key))
        out.push_back({NewShoot::PlanProblemKind::unknown, QString(), sentence});
    return out;
}

}  // namespace ShootJson
