#pragma once
#include "Common/Date.h"
#include "Common/JsonKit.h"

#include <QUuid>

namespace wendle {

// A share link switched off here that the share service has not yet heard
// about; kept in the store's switching-off list until the service confirms.
struct PendingSwitchOff {
    enum class Kind { clientLink, phoneLink };
    static constexpr JsonKit::NameTable<Kind, 2> kindNames{
        {{Kind::clientLink, "clientLink"}, {Kind::phoneLink, "phoneLink"}}};

    Kind kind = Kind::clientLink;
    QUuid id;     // the client link's id, or the board's id for a phone link
    QUuid board;
    Date since;   // when the user switched it off; a new entry for the same link replaces it

    PendingSwitchOff() = default;
    PendingSwitchOff(Kind kind, QUuid id, QUuid board, Date since) : kind(kind), id(id), board(board), since(since) {}

    bool operator==(const PendingSwitchOff&) const = default;
    // All four keys written and required.
    JsonKit::Json toJson(JsonKit::DateForm form = JsonKit::DateForm::reference) const;
    static PendingSwitchOff fromJson(const JsonKit::Json& j, JsonKit::DateForm form = JsonKit::DateForm::reference);
};

}  // namespace wendle
