#pragma once
#include "Common/JsonKit.h"

#include <QString>
#include <initializer_list>
#include <string>
#include <string_view>

// The stored form of a value that is one of several cases: an object with one
// key, the case's name, holding an object of the case's values, the first
// under "_0" ({"inside":{"_0":"Backups"}}, {"sameFolders":{}}). Copy results,
// backup places and folder levels are kept this way. Keys that name no case
// are ignored; a value inside the case beyond the ones read is ignored too.
namespace JsonCases {

// The message when the object holds no known case or more than one.
inline constexpr const char* wrongKeyCount = "Invalid number of keys found, expected one.";

// The one case of `cases` the object holds, and its object of values; throws
// JsonKit::ReadError otherwise.
struct Case {
    std::string name;
    const Json* values;
};
Case read(const Json& j, std::initializer_list<const char*> cases);

// The case's first value, a string.
QString text(const Case& c);

Json write(std::string_view name);
Json write(std::string_view name, const QString& text);

}  // namespace JsonCases
