/*
 * Writes web-copy requests and answers as JSON lines, reads them back with every field checked,
 * and works out a copy's time limit.
 */
#include "VeskarMediaReader/WebVideoLine.h"

#include "Common/JsonLine.h"

#include <algorithm>
#include <cmath>

namespace WebVideoLine {

QByteArray requestLine(const Request& request) {
    Json j = Json::object();
    j["read"] = "webvideo";
    j["path"] = request.path.toStdString();
    j["to"] = request.to.toStdString();
    j["seconds"] = request.seconds;
    return jsonLine(j);
}

QByteArray answerLine(bool made) {
    Json j = Json::object();
    j["webvideo"] = made;
    return jsonLine(j);
}

std::optional<Request> parseRequest(const QByteArray& line) {
    // The final false turns exceptions off: malformed text gives a discarded value, which the
    // object test then refuses.
    const Json j = Json::parse(line.constBegin(), line.constEnd(), nullptr, false);
    if (!j.is_object()) return std::nullopt;
    const auto read = j.find("read"), path = j.find("path"), to = j.find("to"), seconds = j.find("seconds");
    // Each end() test must stand before the dereference of the same iterator, since a missing key
    // has no value to read.
    if (read == j.end() || *read != "webvideo" || path == j.end() || !path->is_string() ||
        path->get<std::string>().empty() || to == j.end() || !to->is_string() || to->get<std::string>().empty() ||
        seconds == j.end() || !seconds->is_number())
        return std::nullopt;
    const double s = seconds->get<double>();
    if (!std::isfinite(s) || s <= 0) return std::nullopt;
    return Request{QString::fromStdString(path->get<std::string>()), QString::fromStdString(to->get<std::string>()), s};
}

std::optional<bool> parseAnswer(const QByteArray& line) {
    const Json j = Json::parse(line.constBegin(), line.constEnd(), nullptr, false);
    if (!j.is_object()) return std::nullopt;
    const auto made = j.find("webvideo");
    if (made == j.end() || !made->is_boolean()) return std::nullopt;
    return made->get<bool>();
}

// A 90-second clip gets 60 + 3 * 90 = 330 seconds. A negative, infinite or NaN length counts as 0
// and gets 60, so the limit is never below a minute.
double timeLimitSeconds(double clipSeconds) {
    const double clip = std::isfinite(clipSeconds) ? std::max(0.0, clipSeconds) : 0.0;
    return 60 + 3 * clip;
}

}  // namespace WebVideoLine
