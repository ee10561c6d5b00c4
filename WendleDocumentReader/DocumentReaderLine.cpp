/*
 * Writes and checks the lines that pass between a document reader and the program asking it, one
 * set of functions for each side. The asking side opens the file and writes a request line, which
 * the reader's side parses strictly before it builds an answer of raw pieces followed by one
 * closing JSON line. Back on the asking side, an Answer collects the pieces line by line, and the
 * parse function for that kind of request then reads the closing line together with them. The
 * parse functions trust nothing in the answer: sizes, counts and number ranges are checked again
 * against the header's limits, so both sides must keep using the same ones.
 */
#include "WendleDocumentReader/DocumentReaderLine.h"

#include "Common/JsonKit.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fcntl.h>

namespace DocumentReaderLine {

namespace {

// The most of an answer's payload one raw piece carries (under the pool's limit for a piece).
constexpr qsizetype kReaderPieceBytes = 512 * 1024;

QByteArray readerLineOf(const JsonKit::Json& j) {
    QByteArray out = QByteArray::fromStdString(JsonKit::dump(j).value());
    out.append('\n');
    return out;
}

// The payload as raw pieces, then `last`, the answer's last line.
QByteArray readerPieces(const QByteArray& payload, const QByteArray& last) {
    // A payload of 1,200,000 bytes leaves as pieces of 524,288, 524,288 and 151,424 bytes. An
    // empty payload makes no piece, so only the last line is sent. The 12 bytes reserved for each
    // piece cover its "=", up to six digits and the line feed.
    QByteArray out;
    out.reserve(payload.size() + (payload.size() / kReaderPieceBytes + 1) * 12 + last.size() + 1);
    for (qsizetype at = 0; at < payload.size(); at += kReaderPieceBytes) {
        const qsizetype n = std::min(kReaderPieceBytes, payload.size() - at);
        // The count before the bytes is what delimits a piece: the payload may hold line feeds of
        // its own, pixels above all.
        out.append('=').append(QByteArray::number(n)).append('\n').append(payload.constData() + at, n);
    }
    return out.append(last).append('\n');
}

QByteArray readerPieces(const QByteArray& payload, const char* key) {
    return readerPieces(payload, QByteArray("{\"") + key + "\":true}");
}

// Ends in a line feed, ready to send. The parse functions get their last line without one, so they
// compare with chopped(1).
QByteArray readerNone(const char* key) { return QByteArray("{\"") + key + "\":null}\n"; }

std::optional<JsonKit::Json> readerObject(const QByteArray& line) {
    auto parsed = JsonKit::parse(std::string_view(line.constData(), std::size_t(line.size())));
    if (!parsed || !parsed->is_object()) return std::nullopt;
    return std::move(*parsed);
}

}  // namespace

SafeFiles::Fd openDocument(const Request& request) {
    // Only a text request looks inside the folder; for the other kinds a path ending in rtfd is
    // opened as it stands.
    const bool folder = request.kind == Request::Kind::text && QFileInfo(request.path).suffix().toLower() == u"rtfd";
    const QByteArray name = QFile::encodeName(folder ? request.path + QStringLiteral("/TXT.rtf") : request.path);
    return std::move(SafeFiles::openForReading(AT_FDCWD, name.constData(), {SafeFiles::Links::follow}).fd);
}

QByteArray readyLine() { return QByteArrayLiteral("{\"ready\":\"documents\"}\n"); }

// Index and width are written for a page only, since parseRequest counts the keys and refuses a
// text or pages request with anything beside its path.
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
    // Fills r.path as a side effect and refuses an empty path, so a request that parses always has
    // one.
    const auto pathOf = [&](const char* key) -> bool {
        const auto found = j->find(key);
        if (found == j->end() || !found->is_string()) return false;
        r.path = QString::fromStdString(found->get<std::string>());
        return !r.path.isEmpty();
    };
    // The kind is left at its default here, which is text.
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
        // The range is checked in 64 bits before narrowing: an index of 4294967296 cast to int
        // first would pass as page 0.
        const auto i = index->get<std::int64_t>();
        const auto w = width->get<std::int64_t>();
        if (i < 0 || i > 1'000'000 || w < 1 || w > kWidestPage) return std::nullopt;
        r.index = int(i);
        r.width = int(w);
        return r;
    }
    return std::nullopt;
}

// An empty text is still an answer: it sends no piece and then {"text":true}, while no text at all
// sends {"text":null}.
QByteArray textAnswer(const std::optional<QString>& text) {
    return text ? readerPieces(text->left(kMostCharacters).toUtf8(), "text") : readerNone("text");
}

// A document with an empty page list sends "[]" as its payload, which parsePages reads back as an
// answer with no pages, not as none.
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

QByteArray pageAnswer(const std::optional<QImage>& page) {
    if (!page || page->isNull()) return readerNone("pixels");
    // 32-bit rows need no padding: the picture's bits are the payload as they are.
    const QImage opaque = page->convertToFormat(QImage::Format_RGB32);
    // fromRawData copies nothing, so `opaque` must outlive `pixels`; readerPieces copies the bytes
    // into the answer before either goes.
    const QByteArray pixels = QByteArray::fromRawData(reinterpret_cast<const char*>(opaque.constBits()),
                                                      qsizetype(opaque.sizeInBytes()));
    return readerPieces(pixels, "{\"pixels\":{\"h\":" + QByteArray::number(opaque.height())
                                    + ",\"w\":" + QByteArray::number(opaque.width()) + "}}");
}

// Once broken, an answer stays so and refuses every later line. A line without "=" is also refused
// but leaves the answer whole, so callers tell the two apart by broken().
bool Answer::take(const QByteArray& line) {
    if (broken_ || !line.startsWith('=')) return false;
    // More than any answer holds, in bytes or in pieces (empty ones too), ends
    // the answer here: each piece taken would restart the time limit.
    const std::size_t mostPieces = std::size_t(most_ / kReaderPieceBytes) + 1;
    // Checked before the piece is stored, so the held payload never passes most_. For a page 600
    // wide, most_ is 5,760,000 bytes, which allows 10 + 1 pieces, the last one partly filled.
    if (pieces_.size() >= mostPieces || size_ + line.size() - 1 > most_) {
        broken_ = true;
        return false;
    }
    pieces_.push_back(line);
    size_ += line.size() - 1;
    return true;
}

qsizetype longestAnswer(const Request& request) {
    switch (request.kind) {
    case Request::Kind::text:
        return 3 * kMostCharacters;  // UTF-16 units, each at most three bytes in UTF-8
    case Request::Kind::pages:
        return kLongestPagesAnswer;
    case Request::Kind::page:
        break;
    }
    // The same clamp and height limit as in parsePage, so a picture it would accept always fits.
    // At the full width of 4096 that is 4096 * 16384 * 4 = 268,435,456 bytes.
    const qsizetype width = std::clamp(request.width, 1, kWidestPage);
    return width * std::min<qsizetype>(4 * width, kTallestPage) * 4;
}

// take returns false both for the closing line and for a piece too many; broken_ decides which it
// was.
HelperPool::Heard Answer::hear(const QByteArray& line) {
    if (take(line)) return HelperPool::Heard::news;
    return broken_ ? HelperPool::Heard::broken : HelperPool::Heard::answer;
}

QByteArray Answer::payload() const {
    QByteArray joined;
    joined.reserve(size_);
    for (const QByteArray& piece : pieces_) joined.append(piece.constData() + 1, piece.size() - 1);
    return joined;
}

namespace {

// Whether the last line says there is an answer (true), none (false), or is malformed (none).
std::optional<bool> readerSays(const QByteArray& lastLine, const Answer& answer, const char* key) {
    // The closing line is compared byte for byte, so the same JSON with other spacing is
    // malformed. An answer of none that still came with payload bytes is malformed too.
    if (answer.broken()) return std::nullopt;
    if (lastLine == readerNone(key).chopped(1)) return answer.size() == 0 ? std::optional<bool>(false) : std::nullopt;
    if (lastLine == QByteArray("{\"") + key + "\":true}") return true;
    return std::nullopt;
}

// A finite number.
std::optional<double> readerNumber(const JsonKit::Json& j, const char* key) {
    const auto found = j.find(key);
    if (found == j.end() || !found->is_number()) return std::nullopt;
    const double value = found->get<double>();
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

bool readerPageSide(const std::optional<double>& side) { return side && *side > 0 && *side <= kLargestPagePoints; }

}  // namespace

// An empty result means a malformed answer, {true, nullopt} a well-formed answer that there is no
// text. The other parse functions keep the same distinction.
Parsed<QString> parseText(const QByteArray& lastLine, const Answer& answer) {
    const auto says = readerSays(lastLine, answer, "text");
    if (!says) return {};
    if (!*says) return {true, std::nullopt};
    // The reader cuts a text at kMostCharacters (UTF-16 units, each at most
    // three bytes in UTF-8): an answer with more is not the reader's.
    if (answer.size() > 3 * kMostCharacters) return {};
    // Stateless makes a character cut off at the end count as an error instead of being kept for a
    // next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoding happens as the QString is made from what decode returns, so hasError has a
    // meaning only after this line.
    QString text = utf8.decode(answer.payload());
    // The byte limit alone is not enough: 12,000,000 bytes of ASCII pass it but are three times
    // the characters allowed.
    if (utf8.hasError() || text.size() > kMostCharacters) return {};
    return {true, std::move(text)};
}

Parsed<Pages> parsePages(const QByteArray& lastLine, const Answer& answer) {
    const auto says = readerSays(lastLine, answer, "pages");
    if (!says) return {};
    if (!*says) return {true, std::nullopt};
    if (answer.size() > kLongestPagesAnswer) return {};
    const QByteArray payload = answer.payload();
    const auto v = JsonKit::parse(std::string_view(payload.constData(), std::size_t(payload.size())));
    if (!v || !v->is_array() || v->size() > std::size_t(kMostPages)) return {};
    Pages pages;
    // Runs over all pages together, not page by page. A link with a 50-character address adds 150.
    qsizetype linkCharacters = 0;
    for (const JsonKit::Json& p : *v) {
        if (!p.is_object()) return {};
        const auto w = readerNumber(p, "w");
        const auto h = readerNumber(p, "h");
        const auto links = p.find("links");
        if (!readerPageSide(w) || !readerPageSide(h) || links == p.end() || !links->is_array()) return {};
        PageFacts facts{QSizeF(*w, *h), {}};
        for (const JsonKit::Json& l : *links) {
            if (!l.is_object()) return {};
            const auto x = readerNumber(l, "x");
            const auto y = readerNumber(l, "y");
            const auto lw = readerNumber(l, "w");
            const auto lh = readerNumber(l, "h");
            const auto url = l.find("url");
            // A link's numbers need only be finite: its rectangle may be negative in size or lie
            // outside the page, so users of it can't assume otherwise.
            if (!x || !y || !lw || !lh || url == l.end() || !url->is_string()) return {};
            QString address = QString::fromStdString(url->get<std::string>());
            linkCharacters += address.size() + kLinkCharactersBesideAddress;
            if (linkCharacters > kMostLinkCharacters) return {};
            facts.links.push_back({QRectF(*x, *y, *lw, *lh), std::move(address)});
        }
        pages.push_back(std::move(facts));
    }
    return {true, std::move(pages)};
}

// Checks broken() itself because its closing line carries a size, which readerSays does not read.
Parsed<QImage> parsePage(const QByteArray& lastLine, const Answer& answer, int widest) {
    if (answer.broken()) return {};
    if (lastLine == readerNone("pixels").chopped(1)) {
        if (answer.size() != 0) return {};
        return {true, std::nullopt};
    }
    const auto j = readerObject(lastLine);
    if (!j || j->size() != 1 || !j->contains("pixels")) return {};
    const JsonKit::Json& size = j->at("pixels");
    if (!size.is_object() || size.size() != 2 || !size.contains("w") || !size.contains("h")) return {};
    const JsonKit::Json &w = size.at("w"), &h = size.at("h");
    if (!w.is_number_integer() || !h.is_number_integer()) return {};
    const std::int64_t width = w.get<std::int64_t>(), height = h.get<std::int64_t>();
    const std::int64_t mostWide = std::clamp(widest, 1, kWidestPage);
    // Limits come from the width asked for: with `widest` 600, a height up to 2400 passes. They
    // also keep the product below small enough not to overflow.
    if (width < 1 || width > mostWide || height < 1 || height > std::min<std::int64_t>(4 * mostWide, kTallestPage))
        return {};
    // The size must match exactly: 600 by 800 needs 1,920,000 bytes, neither more nor fewer.
    if (answer.size() != width * height * 4) return {};
    QImage page(int(width), int(height), QImage::Format_RGB32);
    // The image is null when its memory could not be had. Equal sizes mean its rows have no
    // padding, which lets the copy below run straight through and end exactly at the last pixel.
    if (page.isNull() || page.sizeInBytes() != answer.size()) return {};
    uchar* to = page.bits();
    // Copied from the pieces directly, since payload() would hold a second full copy of the
    // picture.
    for (const QByteArray& piece : answer.pieces()) {
        std::memcpy(to, piece.constData() + 1, std::size_t(piece.size() - 1));
        to += piece.size() - 1;
    }
    auto* words = reinterpret_cast<quint32*>(page.bits());
    // RGB32 expects 0xff in the top byte: a word sent as 0x00123456 becomes 0xff123456.
    for (qsizetype i = 0, n = page.sizeInBytes() / 4; i < n; ++i) words[i] |= 0xff000000u;
    return {true, std::move(page)};
}

}  // namespace DocumentReaderLine
