#pragma once
#include "Common/Json.h"

#include <QString>
#include <map>

// Text-to-text maps of the shoot records as JSON objects.
namespace ShootJson {
Json textMap(const std::map<QString, QString>& map);
// Throws the JSON library's error when the value is not an object of texts.
std::map<QString, QString> readTextMap(const Json& object);
}  // namespace ShootJson
