#include "VeskarMediaReader/PictureLine.h"

#include "Common/JsonLine.h"

namespace PictureLine {

namespace {

constexpr int kLongestSide = 16384;

bool isSide(const Json& j) { return j.is_number_integer() && j.get<long long>() >= 1 && j.get<long long>() <= kLongestSide; }

}  // namespace

QByteArray requestLine(const Request& request) {
    Json j = Json::object();
    j["read"] = "picture";
    j["path"] = request.path.toStdString();
    j["side"] = request.side;
    j["alpha"] = request.alpha;
    j["exactWidth"] = request.exact.isEmpty() ? 0 : request.exact.width();
    j["exactHeight"] = request.exact.isEmpty() ? 0 : request.exact.height();
    j["drawings"] = request.drawings;
    return jsonLine(j);
}

QByteArray answerLine(const std::optional<Answer>& answer) {
    Json j = Json::object();
    if (!answer || answer->bytes.isEmpty() || answer->size.isEmpty() || answer->from.isEmpty()) {
        j["picture"] = nullptr;
        return jsonLine(j);
    }
    Json p = Json::object();
    p["width"] = answer->size.width();
    p["height"] = answer->size.height();
    p["fromWidth"] = answer->from.width();
    p["fromHeight"] = answer->from.height();
    p["png"] = answer->png;
    p["bytes"] = answer->bytes.toBase64().toStdString();
    j["picture"] = std::move(p);
    return jsonLine(j);
}

std::optional<Request> parseRequest(const QByteArray& line) {
    const Json j = Json::parse(line.constBegin(), line.constEnd(), nullptr, false);
    if (!j.is_object()) return std::nullopt;
    const auto read = j.find("read"), path = j.find("path"), side = j.find("side");
    const auto isFlag = [&](const char* name) { return j.contains(name) && j[name].is_boolean(); };
    const auto isSizeAt = [&](const char* name) {
        return j.contains(name) && j[name].is_number_integer() && j[name].get<long long>() >= 0 &&
               j[name].get<long long>() <= kLongestSide;
    };
    if (read == j.end() || *read != "picture" || path == j.end() || !path->is_string() ||
        path->get<std::string>().empty() || side == j.end() || !isSide(*side) || !isFlag("alpha") || !isFlag("drawings") ||
        !isSizeAt("exactWidth") || !isSizeAt("exactHeight"))
        return std::nullopt;
    return Request{QString::fromStdString(path->get<std::string>()), side->get<int>(), j["alpha"].get<bool>(),
                   QSize(j["exactWidth"].get<int>(), j["exactHeight"].get<int>()), j["drawings"].get<bool>()};
}

std::optional<std::optional<Answer>> parseAnswer(const QByteArray& line) {
    const Json j = Json::parse(line.constBegin(), line.constEnd(), nullptr, false);
    if (!j.is_object()) return std::nullopt;
    const auto p = j.find("picture");
    if (p == j.end()) return std::nullopt;
    if (p->is_null()) return std::optional<Answer>();
    if (!p->is_object()) return std::nullopt;
    const auto isSideAt = [&](const char* name) { return p->contains(name) && isSide((*p)[name]); };
    const auto png = p->find("png"), bytes = p->find("bytes");
    if (!isSideAt("width") || !isSideAt("height") || !isSideAt("fromWidth") || !isSideAt("fromHeight") ||
        png == p->end() || !png->is_boolean() || bytes == p->end() || !bytes->is_string())
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(bytes->get<std::string>()),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || (*decoded).isEmpty()) return std::nullopt;
    const auto sizeOf = [&](const char* w, const char* h) { return QSize((*p)[w].get<int>(), (*p)[h].get<int>()); };
    return std::optional<Answer>(
        Answer{*decoded, sizeOf("width", "height"), sizeOf("fromWidth", "fromHeight"), png->get<bool>()});
}

}  // namespace PictureLine
