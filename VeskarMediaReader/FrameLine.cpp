/*
 * Turns requests and answers about one movie frame into single JSON lines and back. A request goes
 * out through requestLine and is read by parseRequest; its answer returns through answerLine and
 * parseAnswer, so a key changed in a writer must change in its parser too. The parsers check each
 * value's type and range before taking it, and one bad value refuses the whole line.
 */
#include "VeskarMediaReader/FrameLine.h"

#include "Common/JsonLine.h"

#include <algorithm>
#include <cmath>

namespace FrameLine {

namespace {

// The value is compared as long long, so a number too big for int is refused before a caller
// narrows it with get<int>(). 960.0 is no integer to the parser and is refused too.
bool isWhole(const Json& j, int low, int high) {
    if (!j.is_number_integer()) return false;
    const auto n = j.get<long long>();
    return n >= low && n <= high;
}

bool isSeconds(const Json& j) { return j.is_number() && std::isfinite(j.get<double>()) && j.get<double>() >= 0; }

}  // namespace

QByteArray readyLine() { return QByteArrayLiteral("{\"ready\":true}\n"); }

double posterTime(double duration) {
    // An unknown or senseless length puts the poster at the very start. Otherwise 12 s gives 1.2,
    // and from 20 s on the result stays at 2.0.
    if (!std::isfinite(duration) || duration <= 0) return 0;
    return std::min(duration * 0.1, 2.0);
}

QByteArray requestLine(const Request& request) {
    Json j = Json::object();
    j["read"] = "frame";
    j["path"] = request.path.toStdString();
    j["side"] = request.side;
    if (request.at) j["at"] = *request.at;
    if (request.quality) j["quality"] = *request.quality;
    return jsonLine(j);
}

QByteArray answerLine(const std::optional<Answer>& answer) {
    Json j = Json::object();
    if (!answer) {
        j["frame"] = nullptr;
        return jsonLine(j);
    }
    Json f = Json::object();
    f["width"] = answer->width;
    f["height"] = answer->height;
    f["turn"] = answer->turn;
    if (answer->mirrored) f["mirrored"] = true;
    // JSON has no infinity or NaN: the library would write null, which isSeconds refuses in
    // parseAnswer, and the whole answer would be lost with it.
    f["duration"] = std::isfinite(answer->duration) ? answer->duration : 0.0;
    f["time"] = std::isfinite(answer->time) ? answer->time : 0.0;
    if (!answer->jpeg.isEmpty()) f["jpeg"] = answer->jpeg.toBase64().toStdString();
    if (answer->noVideo) f["noVideo"] = true;
    j["frame"] = std::move(f);
    return jsonLine(j);
}

std::optional<Request> parseRequest(const QByteArray& line) {
    const Json j = Json::parse(line.constBegin(), line.constEnd(), nullptr, false);
    if (!j.is_object()) return std::nullopt;
    const auto read = j.find("read");
    const auto path = j.find("path");
    const auto side = j.find("side");
    if (read == j.end() || *read != "frame" || path == j.end() || !path->is_string()) return std::nullopt;
    if (side == j.end() || !isWhole(*side, 1, kLargestSide)) return std::nullopt;
    Request r;
    r.path = QString::fromStdString(path->get<std::string>());
    if (r.path.isEmpty()) return std::nullopt;
    r.side = side->get<int>();
    // A null counts as absent, here and for the quality; a value of the wrong kind refuses the
    // request instead of falling back to the default.
    if (const auto at = j.find("at"); at != j.end() && !at->is_null()) {
        if (!isSeconds(*at)) return std::nullopt;
        r.at = at->get<double>();
    }
    if (const auto quality = j.find("quality"); quality != j.end() && !quality->is_null()) {
        if (!isSeconds(*quality) || quality->get<double>() > 1) return std::nullopt;
        r.quality = quality->get<double>();
    }
    return r;
}

std::optional<std::optional<Answer>> parseAnswer(const QByteArray& line) {
    const Json j = Json::parse(line.constBegin(), line.constEnd(), nullptr, false);
    if (!j.is_object()) return std::nullopt;
    const auto f = j.find("frame");
    if (f == j.end()) return std::nullopt;
    // A filled outer optional around an empty inner one: a valid answer saying that the movie
    // could not be opened. std::nullopt here would mean an unreadable line instead.
    if (f->is_null()) return std::optional<Answer>();
    if (!f->is_object()) return std::nullopt;
    const auto member = [&](const char* key) { return f->find(key); };
    const auto width = member("width"), height = member("height"), turn = member("turn");
    const auto duration = member("duration"), time = member("time"), jpeg = member("jpeg");
    // Zero is allowed, since a file with sound only is answered with 0 × 0.
    if (width == f->end() || !isWhole(*width, 0, 1 << 20) || height == f->end() || !isWhole(*height, 0, 1 << 20))
        return std::nullopt;
    if (turn == f->end() || !isWhole(*turn, 0, 270) || turn->get<int>() % 90 != 0) return std::nullopt;
    if (duration == f->end() || !isSeconds(*duration) || time == f->end() || !isSeconds(*time)) return std::nullopt;
    Answer a;
    a.width = width->get<int>();
    a.height = height->get<int>();
    a.turn = turn->get<int>();
    a.duration = duration->get<double>();
    a.time = time->get<double>();
    if (jpeg != f->end()) {
        if (!jpeg->is_string()) return std::nullopt;
        const QByteArray text = QByteArray::fromStdString(jpeg->get<std::string>());
        // By default Qt skips characters outside the base64 alphabet, which would turn a damaged
        // line into damaged JPEG bytes without notice.
        const auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded) return std::nullopt;
        a.jpeg = *decoded;
    }
    if (const auto mirrored = member("mirrored"); mirrored != f->end()) {
        if (!mirrored->is_boolean()) return std::nullopt;
        a.mirrored = mirrored->get<bool>();
    }
    if (const auto noVideo = member("noVideo"); noVideo != f->end()) {
        if (!noVideo->is_boolean()) return std::nullopt;
        a.noVideo = noVideo->get<bool>();
    }
    return std::optional<Answer>(std::move(a));
}

}  // namespace FrameLine
