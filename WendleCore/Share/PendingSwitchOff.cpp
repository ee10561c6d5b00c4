#include "WendleCore/Share/PendingSwitchOff.h"

#include "Common/JsonRecord.h"

namespace wendle {

namespace {

JsonKit::Json writeServer(const QUrl& server) { return server.toString().toStdString(); }

// Any text: an address no server may have is refused when the switch-off is
// sent, and the user told, rather than the entry lost here.
QUrl readServer(const JsonKit::Json& j) { return QUrl(JsonKit::readString(j), QUrl::StrictMode); }

}  // namespace

constexpr auto switchOffFields = JsonRecord::fields(
    JsonRecord::field("kind", &PendingSwitchOff::kind, PendingSwitchOff::kindNames),
    JsonRecord::field("id", &PendingSwitchOff::id), JsonRecord::field("board", &PendingSwitchOff::board),
    JsonRecord::field("since", &PendingSwitchOff::since),
    JsonRecord::field("server", &PendingSwitchOff::server, &writeServer, &readServer));

JsonKit::Json PendingSwitchOff::toJson(JsonKit::DateForm form) const {
    return JsonRecord::write(*this, switchOffFields, form);
}

PendingSwitchOff PendingSwitchOff::fromJson(const JsonKit::Json& j, JsonKit::DateForm form) {
    return JsonRecord::read<PendingSwitchOff>(j, switchOffFields, form);
}

}  // namespace wendle
