/*
 * Writes and reads the JSON lines of a scene search or a loop: the request, the news sent while it
 * runs, and the closing line. The writers bring doubtful numbers into range and the parsers refuse
 * what is out of range, so a limit changed on one side has to be matched on the other. Requests
 * are told apart by their "read" value, and news and closing lines by their one top-level key. No
 * state is kept between lines, so their order is for the callers to follow.
 */
#include "VeskarMediaReader/SceneLine.h"

#include "Common/JsonLine.h"

#include <algorithm>
#include <cmath>

namespace SceneLine {

namespace {

// Both limits are included. The comparison is made as long long, so callers may read the number as
// int afterwards without it wrapping.
bool isCount(const Json& j, int low, int high) {
    if (!j.is_number_integer()) return false;
    const auto n = j.get<long long>();
    return n >= low && n <= high;
}

bool isAtLeastZero(const Json& j) { return j.is_number() && std::isfinite(j.get<double>()) && j.get<double>() >= 0; }

// JSON has no NaN or infinity: the library writes them as null, which isAtLeastZero refuses, so
// one bad number would cost the whole line.
double finiteOr0(double v) { return std::isfinite(v) ? v : 0.0; }

std::optional<QString> pathIn(const Json& j) {
    const auto path = j.find("path");
    if (path == j.end() || !path->is_string() || path->get<std::string>().empty()) return std::nullopt;
    return QString::fromStdString(path->get<std::string>());
}

// Lets through exactly 0, 90, 180 and 270; a turn of -90 or 360 must be normalised before it is
// sent.
bool isTurn(const Json& j) { return isCount(j, 0, 270) && j.get<int>() % 90 == 0; }

// Whether the end says its pictures are mirrored; none when it says so wrongly.
std::optional<bool> mirroredIn(const Json& j) {
    const auto mirrored = j.find("mirrored");
    // A missing key is a plain false, because scenesLine and loopLine leave it out for pictures
    // that are not mirrored.
    if (mirrored == j.end()) return false;
    if (!mirrored->is_boolean()) return std::nullopt;
    return mirrored->get<bool>();
}

}  // namespace

QByteArray requestLine(const ScenesRequest& request) {
    Json j = Json::object();
    j["read"] = "scenes";
    j["path"] = request.path.toStdString();
    j["scenes"] = request.scenes;
    j["side"] = request.side;
    return jsonLine(j);
}

QByteArray requestLine(const LoopRequest& request) {
    Json j = Json::object();
    j["read"] = "loop";
    j["path"] = request.path.toStdString();
    j["start"] = finiteOr0(request.start);
    j["seconds"] = finiteOr0(request.seconds);
    j["fps"] = finiteOr0(request.fps);
    j["side"] = request.side;
    return jsonLine(j);
}

std::optional<Request> parseRequest(const QByteArray& line) {
    const Json j = Json::parse(line.constBegin(), line.constEnd(), nullptr, false);
    if (!j.is_object()) return std::nullopt;
    const auto read = j.find("read");
    const auto side = j.find("side");
    const std::optional<QString> path = pathIn(j);
    // What both kinds of request need is checked first; comparing "read" below then decides which
    // further fields are looked at.
    if (read == j.end() || !read->is_string() || !path || side == j.end() || !isCount(*side, 1, 4096)) return std::nullopt;
    if (*read == "scenes") {
        const auto scenes = j.find("scenes");
        if (scenes == j.end() || !isCount(*scenes, 1, kMostScenes)) return std::nullopt;
        return Request(ScenesRequest{*path, scenes->get<int>(), side->get<int>()});
    }
    if (*read == "loop") {
        const auto start = j.find("start"), seconds = j.find("seconds"), fps = j.find("fps");
        if (start == j.end() || !isAtLeastZero(*start) || seconds == j.end() || !isAtLeastZero(*seconds) ||
            fps == j.end() || !isAtLeastZero(*fps))
            return std::nullopt;
        // A loop of a few seconds: no request makes the reader decode a whole film.
        if (seconds->get<double>() * fps->get<double>() > 600) return std::nullopt;
        // The limit of 600 pictures is the one parse puts on a loop's count: 60 seconds at 10 fps
        // just passes, 61 seconds does not. Zero seconds or fps also passes, and mostFound then
        // gives 0 pictures.
        return Request(LoopRequest{*path, start->get<double>(), seconds->get<double>(), fps->get<double>(), side->get<int>()});
    }
    return std::nullopt;
}

QByteArray progressLine(double fraction) {
    Json j = Json::object();
    // finiteOr0 has to come first, since std::clamp hands a NaN through unchanged. The clamp
    // matters because parse refuses a fraction above 1.
    j["progress"] = std::clamp(finiteOr0(fraction), 0.0, 1.0);
    return jsonLine(j);
}

int mostFound(const ScenesRequest& request) { return std::max(request.scenes, 0); }

int mostFound(const LoopRequest& request) {
    const double product = request.seconds * request.fps;
    // The fraction is cut off, so the default 1.6 seconds at 8 fps gives 12.8 and thus 12
    // pictures. Testing fps by itself catches two negative values, whose product is positive. The
    // cap at 1e9 comes before the cast because converting a double that int cannot hold is
    // undefined.
    return std::isfinite(product) && product > 0 && request.fps > 0 ? static_cast<int>(std::min(product, 1e9)) : 0;
}

QByteArray foundLine(const Found& found) {
    Json f = Json::object();
    // Negative values are raised to 0 here because parse refuses a found frame whose time or
    // sharpness is below zero.
    f["time"] = std::max(0.0, finiteOr0(found.time));
    f["sharpness"] = std::max(0.0, finiteOr0(found.sharpness));
    f["scene"] = found.scene;
    f["jpeg"] = found.jpeg.toBase64().toStdString();
    Json j = Json::object();
    j["found"] = std::move(f);
    return jsonLine(j);
}

QByteArray scenesLine(const ScenesEnd& end) {
    Json s = Json::object();
    // A failed search sends the problem alone, without size or ranges; parse looks for that key
    // before it asks for the others.
    if (const auto* problem = std::get_if<Problem>(&end)) {
        s["problem"] = *problem == Problem::noVideoTrack ? "noVideoTrack" : "unreadable";
    } else {
        const Scenes& scenes = std::get<Scenes>(end);
        s["width"] = scenes.width;
        s["height"] = scenes.height;
        s["turn"] = scenes.turn;
        if (scenes.mirrored) s["mirrored"] = true;
        s["duration"] = std::max(0.0, finiteOr0(scenes.duration));
        Json ranges = Json::array();
        for (const auto& [low, high] : scenes.ranges) ranges.push_back(Json::array({finiteOr0(low), finiteOr0(high)}));
        s["ranges"] = std::move(ranges);
    }
    Json j = Json::object();
    j["scenes"] = std::move(s);
    return jsonLine(j);
}

QByteArray loopLine(const LoopEnd& end) {
    Json j = Json::object();
    // The turn alone decides whether there is a loop: without it the count and the mirroring are
    // dropped, and parse gives back a default LoopEnd.
    if (!end.turn) {
        j["loop"] = nullptr;
    } else {
        Json l = Json::object();
        l["turn"] = *end.turn;
        l["count"] = end.count;
        if (end.mirrored) l["mirrored"] = true;
        j["loop"] = std::move(l);
    }
    return jsonLine(j);
}

std::optional<Heard> parse(const QByteArray& line) {
    const Json j = Json::parse(line.constBegin(), line.constEnd(), nullptr, false);
    // Exactly one key is allowed. This also keeps out a search's own request line, which has a
    // "scenes" key as well, but beside others.
    if (!j.is_object() || j.size() != 1) return std::nullopt;
    if (const auto p = j.find("progress"); p != j.end()) {
        if (!isAtLeastZero(*p) || p->get<double>() > 1) return std::nullopt;
        return Heard(Progress{p->get<double>()});
    }
    if (const auto f = j.find("found"); f != j.end()) {
        if (!f->is_object()) return std::nullopt;
        const auto time = f->find("time"), sharpness = f->find("sharpness"), scene = f->find("scene"),
                   jpeg = f->find("jpeg");
        // The scene number counts from 0, as an index into the ranges that follow in the closing
        // line.
        if (time == f->end() || !isAtLeastZero(*time) || sharpness == f->end() || !isAtLeastZero(*sharpness) ||
            scene == f->end() || !isCount(*scene, 0, kMostScenes) || jpeg == f->end() || !jpeg->is_string())
            return std::nullopt;
        const auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(jpeg->get<std::string>()),
                                                            QByteArray::AbortOnBase64DecodingErrors);
        // Only the base64 is checked here, not whether the bytes are a JPEG.
        if (!decoded) return std::nullopt;
        return Heard(Found{time->get<double>(), sharpness->get<double>(), scene->get<int>(), *decoded});
    }
    if (const auto s = j.find("scenes"); s != j.end()) {
        if (!s->is_object()) return std::nullopt;
        if (const auto problem = s->find("problem"); problem != s->end()) {
            // The Problem is wrapped in ScenesEnd first, because Heard holds the closing line as a
            // variant within a variant and has no Problem of its own.
            if (*problem == "noVideoTrack") return Heard(ScenesEnd(Problem::noVideoTrack));
            if (*problem == "unreadable") return Heard(ScenesEnd(Problem::unreadable));
            return std::nullopt;
        }
        const auto width = s->find("width"), height = s->find("height"), turn = s->find("turn"),
                   duration = s->find("duration"), ranges = s->find("ranges");
        // A width or height of 0 is accepted, up to 1048576. The number of ranges is limited
        // before any of them is copied.
        if (width == s->end() || !isCount(*width, 0, 1 << 20) || height == s->end() || !isCount(*height, 0, 1 << 20) ||
            turn == s->end() || !isTurn(*turn) || duration == s->end() || !isAtLeastZero(*duration) ||
            ranges == s->end() || !ranges->is_array() || ranges->size() > kMostScenes)
            return std::nullopt;
        const std::optional<bool> mirrored = mirroredIn(*s);
        if (!mirrored) return std::nullopt;
        Scenes scenes{width->get<int>(), height->get<int>(), turn->get<int>(), duration->get<double>(), {}, *mirrored};
        for (const Json& r : *ranges) {
            // One malformed pair refuses the whole line, so the indices of the found frames never
            // point into a shortened list.
            if (!r.is_array() || r.size() != 2 || !isAtLeastZero(r[0]) || !isAtLeastZero(r[1])) return std::nullopt;
            scenes.ranges.emplace_back(r[0].get<double>(), r[1].get<double>());
        }
        return Heard(ScenesEnd(std::move(scenes)));
    }
    if (const auto l = j.find("loop"); l != j.end()) {
        // Null is a valid closing line meaning that no loop was made, unlike the std::nullopt
        // returned for a line that cannot be read.
        if (l->is_null()) return Heard(LoopEnd{});
        if (!l->is_object()) return std::nullopt;
        const auto turn = l->find("turn"), count = l->find("count");
        const std::optional<bool> mirrored = mirroredIn(*l);
        // A badly typed "mirrored" refuses the line here too, so it is not taken for false.
        if (turn == l->end() || !isTurn(*turn) || count == l->end() || !isCount(*count, 0, 600) || !mirrored)
            return std::nullopt;
        return Heard(LoopEnd{turn->get<int>(), count->get<int>(), *mirrored});
    }
    return std::nullopt;
}

}  // namespace SceneLine
