/*
 * Turns one waiting switch-off into JSON and back through a single field table, with the caller
 * choosing the form of its date.
 */
#include "WendleCore/Share/PendingSwitchOff.h"

#include "Common/JsonRecord.h"
#include "WendleCore/Share/ShareServers.h"

namespace wendle {

constexpr auto switchOffFields = JsonRecord::fields(
    JsonRecord::field("kind", &PendingSwitchOff::kind, PendingSwitchOff::kindNames),
    JsonRecord::field("id", &PendingSwitchOff::id), JsonRecord::field("board", &PendingSwitchOff::board),
    JsonRecord::field("since", &PendingSwitchOff::since),
    JsonRecord::field("server", &PendingSwitchOff::server, &ShareServers::writeOne, &ShareServers::readOne));

JsonKit::Json PendingSwitchOff::toJson(JsonKit::DateForm form) const {
    return JsonRecord::write(*this, switchOffFields, form);
}

// No key records which date form was used, so the caller must pass the one the entry was written
// with.
PendingSwitchOff PendingSwitchOff::fromJson(const JsonKit::Json& j, JsonKit::DateForm form) {
    return JsonRecord::read<PendingSwitchOff>(j, switchOffFields, form);
}

}  // namespace wendle
