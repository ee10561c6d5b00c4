#include "ShareStandInHandoffs.h"

#include <QByteArray>
#include <QDateTime>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>
#include <regex>
#include <utility>

namespace shareStandIn {

std::string sha256HexOf(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // An empty result on failure can't equal a piece's name, which has 64 digits.
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1) return {};
    return QByteArray(reinterpret_cast<const char*>(digest), int(length)).toHex().toStdString();
}

namespace {

// Always true: the request was one of these routes.
bool answerHandoff(httplib::Response& res, int status, const nlohmann::json& body = nlohmann::json::object()) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
    return true;
}

}  // namespace

bool HandoffRoutes::serve(const std::string& method, const std::string& path, Body& body, httplib::Response& res) {
    // Both patterns must match the whole path, and case counts: hashes are lower case, board ids
    // upper case.
    static const std::regex piece("/api/handoffs/parts/([0-9a-f]{64})");
    static const std::regex board("/api/handoffs/([0-9A-F-]{36})");
    std::smatch m;
    if (method == "POST" && path == "/api/handoffs/missing") {
        // Parsing without exceptions turns broken JSON into a value that is no object, so it gets
        // the 400 below.
        const auto j = nlohmann::json::parse(body.bytes, nullptr, false);
        if (!j.is_object() || !j.contains("hashes") || !j["hashes"].is_array()) return answerHandoff(res, 400);
        nlohmann::json missing = nlohmann::json::array();
        // An entry that isn't a string is reported missing as it came; testing that first keeps
        // get from throwing. Repeats stay: asked for a, b, a while holding only b, it answers a,
        // a.
        for (const auto& h : j["hashes"])
            if (!h.is_string() || !pieces.count(h.get<std::string>())) missing.push_back(h);
        return answerHandoff(res, 200, {{"missing", missing}});
    }
    if (std::regex_match(path, m, piece)) {
        if (method == "PUT") {
            // Checked before the map is touched, so a refused put leaves a piece already held
            // under that name as it was.
            if (body.sha256 != m[1].str()) return answerHandoff(res, 400, {{"error", "HashMismatch"}});
            pieces[m[1].str()] = std::move(body.bytes);
            return answerHandoff(res, 200);
        }
        if (method != "GET") return false;
        const auto it = pieces.find(m[1].str());
        if (it == pieces.end()) return answerHandoff(res, 404);
        res.status = 200;
        res.set_content(it->second, "application/octet-stream");
        return true;
    }
    if (method == "GET" && path == "/api/handoffs") {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& [id, l] : listings)
            list.push_back({{"board", id}, {"from", l.from}, {"label", l.label}, {"bytes", l.bytes}, {"sentAt", l.sentAt}});
        return answerHandoff(res, 200, {{"handoffs", list}});
    }
    if (!std::regex_match(path, m, board)) return false;
    const std::string id = m[1].str();
    if (method == "PUT") {
        const auto j = nlohmann::json::parse(body.bytes, nullptr, false);
        // A missing key reads as null and so fails its type test. The object test must come first,
        // because value throws on anything else. The parts are required but not stored.
        const bool whole = j.is_object() && j.value("box", nlohmann::json()).is_string() &&
                           j.value("from", nlohmann::json()).is_string() &&
                           j.value("label", nlohmann::json()).is_string() &&
                           j.value("bytes", nlohmann::json()).is_number_integer() &&
                           j.value("parts", nlohmann::json()).is_array();
        if (!whole) return answerHandoff(res, 400);
        // The values follow the order of Listing's members. A second put for a board replaces its
        // listing and stamps it anew.
        listings[id] = {j["from"].get<std::string>(), j["label"].get<std::string>(), j["box"].get<std::string>(),
                        QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString(), j["bytes"].get<long long>()};
        return answerHandoff(res, 200);
    }
    const auto it = listings.find(id);
    if (method != "GET" && method != "DELETE") return false;
    if (it == listings.end()) {
        answerHandoff(res, 404);
    } else if (method == "GET") {
        answerHandoff(res, 200, {{"box", it->second.box}});
    } else {
        // Only the listing goes, its pieces stay; a second DELETE gets 404.
        listings.erase(it);
        answerHandoff(res, 200);
    }
    return true;
}

}  // namespace shareStandIn
