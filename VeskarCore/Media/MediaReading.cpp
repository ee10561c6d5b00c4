#include "VeskarCore/Media/MediaReading.h"

#include "Common/Json.h"

#include <cstdint>

namespace MediaReading {

namespace {

const char* kindName(Kind kind) { return kind == Kind::picture ? "picture" : "movie"; }

int whole(const Json& j, const char* key) {
    const Json& v = j.at(key);
    if (!v.is_number_integer()) throw nlohmann::json::type_error::create(302, std::string(key) + " must be an integer", &v);
    const int64_t n = v.get<int64_t>();
    if (n < 0 || n > INT32_MAX) throw nlohmann::json::out_of_range::create(406, std::string(key) + " out of range", &v);
    return static_cast<int>(n);
}

QByteArray line(const Json& j) {
    QByteArray out = QByteArray::fromStdString(j.dump());
    out.append('\n');
    return out;
}

}  // namespace

QByteArray readyLine() { return QByteArrayLiteral("{\"ready\":true}\n"); }

QByteArray requestLine(const Request& request) {
    Json j = Json::object();
    j["read"] = kindName(request.kind);
    j["path"] = request.path;
    return line(j);
}

QByteArray answerLine(const Facts& facts) {
    Json j = Json::object();
    if (const auto* p = std::get_if<PictureFacts>(&facts)) {
        Json f = Json::object();
        f["width"] = p->width;
        f["height"] = p->height;
        JsonField::putOptional(f, "date", p->date);
        JsonField::putOptional(f, "make", p->make);
        JsonField::putOptional(f, "model", p->model);
        JsonField::putOptional(f, "serial", p->serial);
        j["facts"] = std::move(f);
    } else if (const auto* m = std::get_if<MovieFacts>(&facts)) {
        Json f = Json::object();
        f["width"] = m->width;
        f["height"] = m->height;
        f["duration"] = m->duration;
        JsonField::putOptional(f, "created", m->created);
        JsonField::putOptional(f, "make", m->make);
        JsonField::putOptional(f, "model", m->model);
        j["facts"] = std::move(f);
    } else {
        j["facts"] = nullptr;
    }
    return line(j);
}

std::optional<Request> parseRequest(const QByteArray& text) {
    try {
        const Json j = Json::parse(text.toStdString());
        const std::string kind = JsonField::require<std::string>(j, "read");
        Request r;
        if (kind == "picture") r.kind = Kind::picture;
        else if (kind == "movie") r.kind = Kind::movie;
        else return std::nullopt;
        r.path = JsonField::require<QString>(j, "path");
        if (r.path.isEmpty()) return std::nullopt;
        return r;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

std::optional<Facts> parseAnswer(const QByteArray& text, Kind kind) {
    try {
        const Json j = Json::parse(text.toStdString());
        const Json& f = j.at("facts");
        if (f.is_null()) return Facts{};
        if (kind == Kind::picture) {
            PictureFacts p;
            p.width = whole(f, "width");
            p.height = whole(f, "height");
            p.date = JsonField::optional<QString>(f, "date");
            p.make = JsonField::optional<QString>(f, "make");
            p.model = JsonField::optional<QString>(f, "model");
            p.serial = JsonField::optional<QString>(f, "serial");
            return Facts{p};
        }
        MovieFacts m;
        m.width = whole(f, "width");
        m.height = whole(f, "height");
        const Json& duration = f.at("duration");
        if (!duration.is_number()) return std::nullopt;
        m.duration = duration.get<double>();
        m.created = JsonField::optional<QString>(f, "created");
        m.make = JsonField::optional<QString>(f, "make");
        m.model = JsonField::optional<QString>(f, "model");
        return Facts{m};
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

}  // namespace MediaReading
