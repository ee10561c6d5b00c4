/*
 * Writes the requests and answers that pass between the engine and the media reader as single JSON
 * lines, and reads them back. One table of fields per struct serves both directions, so a key
 * cannot differ between writer and reader. Parsing runs in two stages: JsonKit and the tables
 * check the shape, then honest() checks that the values are possible. A ReadError or an impossible
 * value ends as nullopt.
 */
#include "VeskarCore/Media/MediaReading.h"

#include "Common/JsonLine.h"
#include "Common/JsonRecord.h"
#include "Common/JsonText.h"

#include <cmath>
#include <cstdint>

namespace MediaReading {

namespace {
using JsonRecord::field;

constexpr JsonKit::NameTable<Kind, 2> kindNames{{{Kind::picture, "picture"}, {Kind::movie, "movie"}}};

// A width or height: a whole number from 0 to the largest int.
Json sizeJson(const int& n) { return Json(n); }
// Zero passes here. Whether it is allowed depends on the kind: honest() refuses a picture of width
// 0 but takes a movie of width 0.
int sizeFrom(const Json& v) {
    const int n = JsonRecord::get<int>(v);
    if (n < 0) JsonKit::fail("a size below 0");
    return n;
}

// Answers use this table too, which is how they repeat "read" and "path" beside "facts".
constexpr auto requestFields = JsonRecord::fields(field("read", &Request::kind, kindNames), field("path", &Request::path));

constexpr auto pictureFields = JsonRecord::fields(
    field("width", &PictureFacts::width, &sizeJson, &sizeFrom), field("height", &PictureFacts::height, &sizeJson, &sizeFrom),
    field("date", &PictureFacts::date), field("make", &PictureFacts::make), field("model", &PictureFacts::model),
    field("serial", &PictureFacts::serial));

constexpr auto movieFields = JsonRecord::fields(
    field("width", &MovieFacts::width, &sizeJson, &sizeFrom), field("height", &MovieFacts::height, &sizeJson, &sizeFrom),
    field("duration", &MovieFacts::duration), field("created", &MovieFacts::created), field("make", &MovieFacts::make),
    field("model", &MovieFacts::model));

// An absent text fits, and so does one of exactly 256 characters; 257 is refused.
bool fits(const std::optional<QString>& text) { return !text || text->size() <= longestText; }

// Facts a file can give: a picture always has a width (the helper sends none
// without one), no size is negative, a movie has no negative or endless
// length, and no text is past the longest.
bool honest(const PictureFacts& p) {
    return p.width > 0 && p.height >= 0 && fits(p.date) && fits(p.make) && fits(p.model) && fits(p.serial);
}
bool honest(const MovieFacts& m) {
    // The isfinite test is needed because an infinite duration would pass the comparison with 0.
    return m.width >= 0 && m.height >= 0 && std::isfinite(m.duration) && m.duration >= 0 && fits(m.created) &&
           fits(m.make) && fits(m.model);
}

}  // namespace

QByteArray readyLine() { return QByteArrayLiteral("{\"ready\":true}\n"); }

QByteArray requestLine(const Request& request) { return jsonLine(JsonRecord::write(request, requestFields)); }

// {"facts": the facts, or null when the file gave none, and the request answered}
QByteArray answerLine(const Request& request, const Facts& facts) {
    Json j = JsonRecord::write(request, requestFields);
    if (const auto* p = std::get_if<PictureFacts>(&facts)) j["facts"] = JsonRecord::write(*p, pictureFields);
    else if (const auto* m = std::get_if<MovieFacts>(&facts)) j["facts"] = JsonRecord::write(*m, movieFields);
    else j["facts"] = nullptr;
    return jsonLine(j);
}

std::optional<Request> parseRequest(const QByteArray& text) {
    try {
        Request r = JsonRecord::read<Request>(JsonKit::parsed(text.toStdString()), requestFields);
        if (r.path.isEmpty()) return std::nullopt;
        return r;
    } catch (const JsonKit::ReadError&) {
        return std::nullopt;
    }
}

std::optional<Answer> parseAnswer(const QByteArray& text) {
    try {
        const Json j = JsonKit::parsed(text.toStdString());
        JsonKit::expectObject(j);
        const auto f = j.find("facts");
        // A missing key is an error, while a null one is a valid answer without facts.
        if (f == j.end()) JsonKit::fail("facts missing");
        Answer answer{JsonRecord::read<Request>(j, requestFields), {}};
        if (answer.request.path.isEmpty()) return std::nullopt;
        if (f->is_null()) return answer;
        // The kind named in the answer itself picks the table. Comparing that request with the one
        // sent is left to the caller.
        if (answer.request.kind == Kind::picture) {
            PictureFacts picture = JsonRecord::read<PictureFacts>(*f, pictureFields);
            if (!honest(picture)) return std::nullopt;
            answer.facts = std::move(picture);
        } else {
            MovieFacts movie = JsonRecord::read<MovieFacts>(*f, movieFields);
            if (!honest(movie)) return std::nullopt;
            answer.facts = std::move(movie);
        }
        return answer;
    } catch (const JsonKit::ReadError&) {
        return std::nullopt;
    }
}

}  // namespace MediaReading
