/*
 * Maps a one-of-several value to a single-key object and back. The read side picks the one known
 * key and hands its inner object to the text reader, while the writers build the same shape.
 */
#include "Common/JsonCases.h"
#include "Common/JsonRecord.h"

namespace JsonCases {

namespace {
struct First {
    QString value;
};
constexpr auto firstFields = JsonRecord::fields(JsonRecord::field("_0", &First::value));
}  // namespace

Case read(const Json& j, std::initializer_list<const char*> cases) {
    if (!j.is_object()) JsonKit::fail(wrongKeyCount, JsonKit::Problem::Kind::wrongType);
    const char* found = nullptr;
    for (const char* c : cases) {
        if (!j.contains(c)) continue;
        // A second known key is refused, so the order of the list never decides.
        if (found) JsonKit::fail(wrongKeyCount);
        found = c;
    }
    if (!found) JsonKit::fail(wrongKeyCount);
    const Json& values = j.at(found);
    if (!values.is_object()) {
        try {
            JsonKit::failExpecting("an object", values);
        } catch (JsonKit::ReadError& e) {
            e.insideKey(found);
            throw;
        }
    }
    // The pointer refers into the caller's document, which must outlive the returned case.
    return {found, &values};
}

QString text(const Case& c) {
    try {
        return JsonRecord::read<First>(*c.values, firstFields).value;
    } catch (JsonKit::ReadError& e) {
        e.insideKey(c.name);
        throw;
    }
}

Json write(std::string_view name) {
    Json j = Json::object();
    j[std::string(name)] = Json::object();
    return j;
}

Json write(std::string_view name, const QString& text) {
    Json j = Json::object();
    j[std::string(name)] = JsonRecord::write(First{text}, firstFields);
    return j;
}

}  // namespace JsonCases
