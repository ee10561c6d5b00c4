/*
 * Writes preview requests and answers as single JSON lines and reads them back. Both parsers check
 * that a field is there and has the right type before building a struct, and return nothing for a
 * line that does not fit, which lets a caller try the line on another parser. The identity of the
 * file is written and read by PictureLine.
 */
#include "VeskarMediaReader/PreviewLine.h"

#include "Common/JsonLine.h"

namespace PreviewLine {

namespace {

// Compared as long long before parseRequest reads it as int, so a number too large for int is
// refused and not wrapped: 4294967297 would otherwise arrive as 1.
bool isSide(const Json& j) { return j.is_number_integer() && j.get<long long>() >= 1 && j.get<long long>() <= 16384; }

}  // namespace

QByteArray requestLine(const Request& request) {
    Json j = Json::object();
    j["read"] = "preview";
    j["path"] = request.path.toStdString();
    j["side"] = request.side;
    j["least"] = request.least;
    j["seen"] = PictureLine::seenJson(request.seen);
    return jsonLine(j);
}

QByteArray answerLine(const std::optional<Answer>& answer) {
    Json j = Json::object();
    // Empty bytes are sent as null too, because parseAnswer takes an empty jpeg for no answer at
    // all.
    if (!answer || answer->jpeg.isEmpty()) {
        j["preview"] = nullptr;
        return jsonLine(j);
    }
    Json p = Json::object();
    p["orientation"] = answer->orientation;
    p["whole"] = answer->whole;
    p["jpeg"] = answer->jpeg.toBase64().toStdString();
    j["preview"] = std::move(p);
    return jsonLine(j);
}

std::optional<Request> parseRequest(const QByteArray& line) {
    const Json j = Json::parse(line.constBegin(), line.constEnd(), nullptr, false);
    // With exceptions turned off, broken JSON parses to a discarded value, which is no object and
    // stops here.
    if (!j.is_object()) return std::nullopt;
    const auto read = j.find("read"), path = j.find("path"), side = j.find("side"), least = j.find("least"),
               seen = j.find("seen");
    if (read == j.end() || *read != "preview" || path == j.end() || !path->is_string() ||
        path->get<std::string>().empty() || side == j.end() || !isSide(*side) || least == j.end() || !isSide(*least) ||
        seen == j.end())
        return std::nullopt;
    const std::optional<PictureLine::Seen> file = PictureLine::parseSeen(*seen);
    if (!file) return std::nullopt;
    return Request{QString::fromStdString(path->get<std::string>()), side->get<int>(), least->get<int>(), *file};
}

std::optional<std::optional<Answer>> parseAnswer(const QByteArray& line) {
    const Json j = Json::parse(line.constBegin(), line.constEnd(), nullptr, false);
    if (!j.is_object()) return std::nullopt;
    const auto p = j.find("preview");
    if (p == j.end()) return std::nullopt;
    // The inner optional is built explicitly: std::nullopt would empty the outer one and turn a
    // valid "no picture" into an unreadable line.
    if (p->is_null()) return std::optional<Answer>();
    if (!p->is_object()) return std::nullopt;
    const auto orientation = p->find("orientation"), whole = p->find("whole"), jpeg = p->find("jpeg");
    if (orientation == p->end() || !orientation->is_number_integer() || orientation->get<int>() < 1 ||
        orientation->get<int>() > 8 || whole == p->end() || !whole->is_boolean() || jpeg == p->end() ||
        !jpeg->is_string())
        return std::nullopt;
    const auto bytes = QByteArray::fromBase64Encoding(QByteArray::fromStdString(jpeg->get<std::string>()),
                                                      QByteArray::AbortOnBase64DecodingErrors);
    // A single character outside base64 fails the whole decoding, so a damaged picture is not
    // passed on in part.
    if (!bytes || (*bytes).isEmpty()) return std::nullopt;
    return std::optional<Answer>(Answer{*bytes, orientation->get<int>(), whole->get<bool>()});
}

}  // namespace PreviewLine
