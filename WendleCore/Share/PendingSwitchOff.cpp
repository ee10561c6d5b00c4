#include "WendleCore/Share/PendingSwitchOff.h"

namespace wendle {

JsonKit::Json PendingSwitchOff::toJson(JsonKit::DateForm form) const {
    JsonKit::Json j = JsonKit::Json::object();
    j["kind"] = JsonKit::enumValue(kindNames, kind);
    j["id"] = JsonKit::uuid(id);
    j["board"] = JsonKit::uuid(board);
    j["since"] = JsonKit::date(since, form);
    return j;
}

PendingSwitchOff PendingSwitchOff::fromJson(const JsonKit::Json& j, JsonKit::DateForm form) {
    return PendingSwitchOff(JsonKit::require(j, "kind", [](const JsonKit::Json& v) { return JsonKit::readEnum(v, kindNames); }),
                            JsonKit::require<QUuid>(j, "id"), JsonKit::require<QUuid>(j, "board"),
                            JsonKit::requireDate(j, "since", form));
}

}  // namespace wendle
