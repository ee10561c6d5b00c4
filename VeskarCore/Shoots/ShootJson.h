#pragma once
#include "Common/Json.h"
#include "VeskarCore/Folders/ShootError.h"

#include <QString>
#include <map>

// Text-to-text maps of the shoot records as JSON objects.
namespace ShootJson {
Json textMap(const std::map<QString, QString>& map);
// Throws the JSON library's error when the value is not an object of texts.
std::map<QString, QString> readTextMap(const Json& object);
// A plan's problems, stored as their sentences alone; read back with kind `unknown`.
// Throws the JSON library's error when the key is missing or not a list of texts.
std::vector<NewShoot::PlanProblem> readProblems(const Json& object, const char* key);
}  // namespace ShootJson
