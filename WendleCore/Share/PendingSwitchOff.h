#pragma once
#include "Common/Date.h"
#include "Common/JsonKit.h"

#include <QUrl>
#include <QUuid>
#include <optional>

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
    // A share server the link was put on (one entry for each): it is deleted
    // there even once the settings name another. None in entries written
    // before servers were kept with them: the configured server.
    std::optional<QUrl> server;

    PendingSwitchOff() = default;
    PendingSwitchOff(Kind kind, QUuid id, QUuid board, Date since, std::optional<QUrl> server = std::nullopt)
        : kind(kind), id(id), board(board), since(since), server(std::move(server)) {}

    bool operator==(const PendingSwitchOff&) const = default;
    // The first four keys written and required; "server" (the address as
    // text) written when known and read when there.
    JsonKit::Json toJson(JsonKit::DateForm form = JsonKit::DateForm::reference) const;
    static PendingSwitchOff fromJson(const JsonKit::Json& j, JsonKit::DateForm form = JsonKit::DateForm::reference);
};

}  // namespace wendle
