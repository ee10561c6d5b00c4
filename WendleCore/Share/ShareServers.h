#pragma once
#include "Common/JsonKit.h"

#include <QUrl>
#include <optional>
#include <string>
#include <vector>

namespace wendle {

// The share servers a link has been put on, kept with the link so that its
// switch-off goes to each of them whatever server the settings name by then.
// Stored as address texts; any text reads, so an address no server may have
// is refused when a switch-off is sent, and the user told, rather than the
// board lost here.
namespace ShareServers {

JsonKit::Json writeOne(const QUrl& server);
QUrl readOne(const JsonKit::Json& j);
JsonKit::Json write(const std::vector<QUrl>& servers);
std::vector<QUrl> read(const JsonKit::Json& j);

// "[a, b]", for test and debug printers.
std::string text(const std::vector<QUrl>& servers);

// `server` added to the list (made when none) unless it is there already;
// true when added.
bool add(std::optional<std::vector<QUrl>>& servers, const QUrl& server);

}  // namespace ShareServers
}  // namespace wendle
