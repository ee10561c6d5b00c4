/*
 * Writes a list of server addresses as JSON or as one line of text, reads it back from JSON, and
 * adds to it without duplicates.
 */
#include "WendleCore/Share/ShareServers.h"

#include <algorithm>

namespace wendle::ShareServers {

JsonKit::Json writeOne(const QUrl& server) { return server.toString().toStdString(); }

// Strict parsing gives an invalid address for malformed text instead of repairing it.
QUrl readOne(const JsonKit::Json& j) { return QUrl(JsonKit::readString(j), QUrl::StrictMode); }

JsonKit::Json write(const std::vector<QUrl>& servers) {
    JsonKit::Json out = JsonKit::Json::array();
    for (const QUrl& server : servers) out.push_back(writeOne(server));
    return out;
}

std::vector<QUrl> read(const JsonKit::Json& j) { return JsonKit::readList(j, &readOne); }

std::string text(const std::vector<QUrl>& servers) {
    std::string out = "[";
    // No servers give "[]", two give "[a, b]".
    for (std::size_t i = 0; i < servers.size(); ++i) out += (i ? ", " : "") + servers[i].toString().toStdString();
    return out + "]";
}

bool add(std::optional<std::vector<QUrl>>& servers, const QUrl& server) {
    // An absent list is created first, so its first server is always added.
    if (!servers) servers.emplace();
    if (std::find(servers->begin(), servers->end(), server) != servers->end()) return false;
    servers->push_back(server);
    return true;
}

}  // namespace wendle::ShareServers
