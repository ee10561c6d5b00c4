/*
 * Converts shoot records to and from JSON through JsonRecord, with plan problems stored as plain
 * sentences.
 */
#include "VeskarCore/Shoots/ShootJson.h"

#include "Common/JsonRecord.h"

namespace ShootJson {

Json textMap(const std::map<QString, QString>& map) { return JsonRecord::put(map); }

std::map<QString, QString> readTextMap(const Json& object) { return JsonRecord::get<std::map<QString, QString>>(object); }

Json problemList(const std::vector<NewShoot::PlanProblem>& problems) { return JsonRecord::put(sentences(problems)); }

// Only the sentence survives a round trip: the kind comes back as unknown and the text beside it
// as empty, so nothing can branch on the kind of a stored problem.
std::vector<NewShoot::PlanProblem> readProblemList(const Json& list) {
    std::vector<NewShoot::PlanProblem> out;
    for (const QString& sentence : JsonRecord::get<QStringList>(list))
        out.push_back({NewShoot::PlanProblemKind::unknown, QString(), sentence});
    return out;
}

}  // namespace ShootJson
