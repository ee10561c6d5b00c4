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

Json problemList(const std::vector<NewShoot::PlanProblem>& problems) { return Json(sentences(problems)); }

std::vector<NewShoot::PlanProblem> readProblemList(const Json& list) {
    std::vector<NewShoot::PlanProblem> out;
    for (const QString& sentence : list.get<QStringList>())
        out.push_back({NewShoot::PlanProblemKind::unknown, QString(), sentence});
    return out;
}

}  // namespace ShootJson
