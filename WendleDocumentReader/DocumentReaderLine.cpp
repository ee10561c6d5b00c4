#include "WendleDocumentReader/DocumentReaderLine.h"

#include "Common/JsonKit.h"

namespace DocumentReaderLine {

namespace {

// The most of an answer's payload one line carries (its base64 stays well under a line's limit).
constexpr qsizetype kReaderPieceBytes = 512 * 1024;

QByteArray readerLineOf(const JsonKit::Json& j) {
    QByteArray out = QByteArray::fromStdString(JsonKit::dump(j).value());
    out.append('\n');
    return out;
}

// The payload as lines of "+" and base64, then the answer's last line saying there was one.
QByteArray readerPieces(const QByteArray& payload, const char* key) {
    QByteArray out;
    for (qsizetype at = 0; at < payload.size(); at += kReaderPieceBytes)
        out += '+' + payload.mid(at, kReaderPieceBytes).toBase64() + '\n';
    return out + "{\"" + key + "\":true}\n";
}

QByteArray readerNone(const char* key) { return QByteArray("{\"") + key + "\":null}\n"; }

std::optional<JsonKit::Json> readerObject(const QByteArray& line) {
    auto parsed = JsonKit::parse(std::string_view(line.constData(), std::size_t(line.size())));
    if (!parsed || !parsed->is_object()) return std::nullopt;
    return std::move(*parsed);
}

}  // namespace

QByteArray readyLine() { return QByteArrayLiteral("{\"ready\":\"documents\"}\n"); }

QByteArray request(const Request& r) {
    JsonKit::Json j = JsonKit::Json::object();
    switch (r.kind) {
    case Request::Kind::text:
        j["text"] = JsonKit::text(r.path);
        break;
    case Request::Kind::pages:
        j["pages"] = JsonKit::text(r.path);
        break;
    case Request::Kind::page:
        j["page"] = JsonKit::text(r.path);
        j["index"] = r.index;
        j["width"] = r.width;
        break;
    }
    return readerLineOf(j);
}

std::optional<Request> parseRequest(const QByteArray& line) {
    const auto j = readerObject(line);
    if (!j) return std::nullopt;
    Request r;
    const auto pathOf = [&](const char* key) -> bool {
        const auto found = j->find(key);
        if (found == j->end() || !found->is_string()) return false;
        r.path = QString::fromStdString(found->get<std::string>());
        return !r.path.isEmpty();
    };
    if (j->size() == 1 && pathOf("text")) return r;
    if (j->size() == 1 && pathOf("pages")) {
        r.kind = Request::Kind::pages;
        return r;
    }
    if (j->size() == 3 && pathOf("page")) {
        r.kind = Request::Kind::page;
        const auto index = j->find("index");
        const auto width = j->find("width");
        if (index == j->end() || width == j->end() || !index->is_number_integer() || !width->is_number_integer())
            return std::nullopt;
        const auto i = index->get<std::int64_t>();
        const auto w = width->get<std::int64_t>();
        if (i < 0 || i > 1'000'000 || w < 1 || w > kWidestPage) return std::nullopt;
        r.index = int(i);
        r.width = int(w);
        return r;
    }
    return std::nullopt;
}

QByteArray textAnswer(const std::optional<QString>& text) {
    return text ? readerPieces(text->left(kMostCharacters).toUtf8(), "text") : readerNone("text");
}

QByteArray pagesAnswer(const std::optional<Pages>& pages) {
    if (!pages) return readerNone("pages");
    JsonKit::Json list = JsonKit::Json::array();
    for (const PageFacts& page : *pages) {
        JsonKit::Json p = JsonKit::Json::object();
        p["w"] = page.size.width();
        p["h"] = page.size.height();
        JsonKit::Json links = JsonKit::Json::array();
        for (const PageLink& link : page.links) {
            JsonKit::Json l = JsonKit::Json::object();
            l["x"] = link.area.x();
            l["y"] = link.area.y();
            l["w"] = link.area.width();
            l["h"] = link.area.height();
            l["url"] = JsonKit::text(link.address);
            links.push_back(std::move(l));
        }
        p["links"] = std::move(links);
        list.push_back(std::move(p));
    }
    return readerPieces(QByteArray::fromStdString(JsonKit::dump(list).value()), "pages");
}

QByteArray pageAnswer(const std::optional<QByteArray>& png) { return png ? readerPieces(*png, "png") : readerNone("png"); }

bool Answer::take(const QByteArray& line) {
    if (!line.startsWith('+')) return false;
    const auto piece = QByteArray::fromBase64Encoding(line.mid(1), QByteArray::AbortOnBase64DecodingErrors);
    if (piece && payload_.size() + piece.decoded.size() <= 2 * kLongestFile) payload_ += piece.decoded;
    else broken_ = true;
    return true;
}

namespace {

// Whether the last line says there is an answer (true), none (false), or is malformed (none).
std::optional<bool> readerSays(const QByteArray& lastLine, const Answer& answer, const char* key) {
    if (answer.broken()) return std::nullopt;
    if (lastLine == readerNone(key).chopped(1)) return answer.payload().isEmpty() ? std::optional<bool>(false) : std::nullopt;
    if (lastLine == QByteArray("{\"") + key + "\":true}") return true;
    return std::nullopt;
}

std::optional<double> readerNumber(const JsonKit::Json& j, const char* key) {
    const auto found = j.find(key);
    if (found == j.end() || !found->is_number()) return std::nullopt;
    return found->get<double>();
}

}  // namespace

Parsed<QString> parseText(const QByteArray& lastLine, const Answer& answer) {
    const auto says = readerSays(lastLine, answer, "text");
    if (!says) return {};
    if (!*says) return {true, std::nullopt};
    return {true, QString::fromUtf8(answer.payload())};
}

Parsed<Pages> parsePages(const QByteArray& lastLine, const Answer& answer) {
    const auto says = readerSays(lastLine, answer, "pages");
    if (!says) return {};
    if (!*says) return {true, std::nullopt};
    const QByteArray& payload = answer.payload();
    const auto v = JsonKit::parse(std::string_view(payload.constData(), std::size_t(payload.size())));
    if (!v || !v->is_array()) return {};
    Pages pages;
    for (const JsonKit::Json& p : *v) {
        if (!p.is_object()) return {};
        const auto w = readerNumber(p, "w");
        const auto h = readerNumber(p, "h");
        const auto links = p.find("links");
        if (!w || !h || links == p.end() || !links->is_array()) return {};
        PageFacts facts{QSizeF(*w, *h), {}};
        for (const JsonKit::Json& l : *links) {
            if (!l.is_object()) return {};
            const auto x = readerNumber(l, "x");
            const auto y = readerNumber(l, "y");
            const auto lw = readerNumber(l, "w");
            const auto lh = readerNumber(l, "h");
            const auto url = l.find("url");
            if (!x || !y || !lw || !lh || url == l.end() || !url->is_string()) return {};
            facts.links.push_back({QRectF(*x, *y, *lw, *lh), QString::fromStdString(url->get<std::string>())});
        }
        pages.push_back(std::move(facts));
    }
    return {true, std::move(pages)};
}

Parsed<QByteArray> parsePage(const QByteArray& lastLine, const Answer& answer) {
    const auto says = readerSays(lastLine, answer, "png");
    if (!says) return {};
    if (!*says) return {true, std::nullopt};
    return {true, answer.payload()};
}

}  // namespace DocumentReaderLine
