#include "WendleSync/LinkPreview/PageHead.h"

#include "Common/Text.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

namespace wendle::LinkPreview {

namespace {

// The attributes of a tag the preview reads, each the raw value of its first
// occurrence (any case). Only these are kept: a tag of thousands of other
// attributes costs one pass over its bytes.
enum class HeadName { property, name, itemprop, content, rel, href };
constexpr std::array<std::string_view, 6> kHeadNames = {"property", "name", "itemprop", "content", "rel", "href"};
struct HeadAttributes {
    std::array<std::optional<QByteArrayView>, kHeadNames.size()> values;
    bool any = false;  // the tag has at least one attribute with a value

    const QByteArrayView* find(HeadName which) const {
        const auto& value = values[std::size_t(which)];
        return value ? &*value : nullptr;
    }
};

// The meta keys a preview reads, each field's in the order they are tried.
constexpr std::array<const char*, 13> kHeadMetaKeys = {
    "og:image:secure_url", "og:image", "og:image:url", "twitter:image", "twitter:image:src", "image",  // picture
    "og:title", "twitter:title",                                                                    // title
    "og:description", "twitter:description", "description",                                         // description
    "og:site_name", "application-name"};                                                            // site
constexpr std::size_t kHeadPictureKeys = 0, kHeadTitleKeys = 6, kHeadDescriptionKeys = 8, kHeadSiteKeys = 11;

// What the scan keeps of a head: the content of the first meta of each key
// read, the first `image_src` link's address and the first title's text.
struct HeadScan {
    std::array<std::optional<QByteArrayView>, kHeadMetaKeys.size()> metas;
    std::optional<QString> imageSource;
    std::optional<QString> titleText;
};

constexpr std::array<std::pair<const char*, char16_t>, 15> kHeadNamedEntities = {{
    {"amp", u'&'},
    {"quot", u'"'},
    {"apos", u'\''},
    {"lt", u'<'},
    {"gt", u'>'},
    {"nbsp", u' '},
    {"ndash", u'\u2013'},
    {"mdash", u'\u2014'},
    {"hellip", u'\u2026'},
    {"rsquo", u'\u2019'},
    {"lsquo", u'\u2018'},
    {"rdquo", u'\u201D'},
    {"ldquo", u'\u201C'},
    {"middot", u'\u00B7'},
    {"bull", u'\u2022'},
}};

bool headIsSpace(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }
bool headIsAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
bool headIsAttributeName(char c) { return headIsAlnum(c) || c == '-' || c == '.' || c == ':' || c == '_'; }
char headLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// Whether `word` (lower case) stands at `at`, its letters in any case.
bool headWordAt(const char* bytes, qsizetype n, qsizetype at, const char* word) {
    const auto length = qsizetype(std::strlen(word));
    if (at + length > n) return false;
    for (qsizetype i = 0; i < length; ++i)
        if (headLower(bytes[at + i]) != word[i]) return false;
    return true;
}

// The first `word` (lower case, starting with "<") from `from` on, any case; -1 if none.
qsizetype headFindWord(const char* bytes, qsizetype n, qsizetype from, const char* word) {
    while (from < n) {
        const void* hit = std::memchr(bytes + from, '<', size_t(n - from));
        if (!hit) return -1;
        const qsizetype at = static_cast<const char*>(hit) - bytes;
        if (headWordAt(bytes, n, at, word)) return at;
        from = at + 1;
    }
    return -1;
}

bool headSameWord(QByteArrayView written, const char* word) {
    const auto length = qsizetype(std::strlen(word));
    return written.size() == length && headWordAt(written.data(), length, 0, word);
}

// The attributes of one tag the preview reads into `attributes`; the first of a name wins.
void headParseAttributes(const char* p, qsizetype n, HeadAttributes& attributes) {
    attributes = {};
    qsizetype i = 0;
    const auto skipSpace = [&](qsizetype& at) {
        while (at < n && headIsSpace(p[at])) ++at;
    };
    while (true) {
        skipSpace(i);
        if (i >= n) break;
        const qsizetype nameStart = i;
        while (i < n && headIsAttributeName(p[i])) ++i;
        if (i == nameStart) {
            ++i;
            continue;
        }
        const QByteArrayView name(p + nameStart, i - nameStart);
        qsizetype at = i;
        skipSpace(at);
        if (at >= n || p[at] != '=') continue;  // no value: not recorded
        ++at;
        skipSpace(at);
        QByteArrayView value;
        if (at < n && (p[at] == '"' || p[at] == '\'')) {
            const char* close = static_cast<const char*>(std::memchr(p + at + 1, p[at], size_t(n - at - 1)));
            const qsizetype end = close ? close - p : n;
            value = QByteArrayView(p + at + 1, end - at - 1);
            i = close ? end + 1 : n;
        } else {
            qsizetype end = at;
            while (end < n && !headIsSpace(p[end]) && p[end] != '"' && p[end] != '\'' && p[end] != '>') ++end;
            value = QByteArrayView(p + at, end - at);
            i = end;
        }
        attributes.any = true;
        for (std::size_t k = 0; k < kHeadNames.size(); ++k)
            if (!attributes.values[k] && name.size() == qsizetype(kHeadNames[k].size()) &&
                headWordAt(name.data(), name.size(), 0, kHeadNames[k].data()))
                attributes.values[k] = value;
    }
}

// A title's bytes with its markup dropped: every "<" up to the next ">", and stray ">".
QString headTitleText(const char* p, qsizetype n) {
    QByteArray kept;
    kept.reserve(n);
    bool inTag = false;
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] == '<') inTag = true;
        else if (p[i] == '>') inTag = false;
        else if (!inTag) kept.append(p[i]);
    }
    return QString::fromUtf8(kept);
}

void headTakeTag(HeadScan& scan, bool isMeta, const HeadAttributes& attributes) {
    if (!attributes.any) return;
    if (isMeta) {
        const QByteArrayView* key = attributes.find(HeadName::property);
        if (!key) key = attributes.find(HeadName::name);
        if (!key) key = attributes.find(HeadName::itemprop);
        const QByteArrayView* content = attributes.find(HeadName::content);
        if (!key || !content) return;
        for (std::size_t i = 0; i < kHeadMetaKeys.size(); ++i)
            if (headSameWord(*key, kHeadMetaKeys[i]) && !scan.metas[i]) scan.metas[i] = *content;
        return;
    }
    const QByteArrayView* rel = attributes.find(HeadName::rel);
    const QByteArrayView* href = attributes.find(HeadName::href);
    if (rel && href && !scan.imageSource && headSameWord(*rel, "image_src"))
        scan.imageSource = QString::fromUtf8(*href);
}

HeadScan headScan(const char* bytes, qsizetype n) {
    HeadScan scan;
    HeadAttributes attributes;
    bool titleMet = false;
    qsizetype pos = 0;
    while (pos < n) {
        const void* hit = std::memchr(bytes + pos, '<', size_t(n - pos));
        if (!hit) break;
        const qsizetype lt = static_cast<const char*>(hit) - bytes;
        qsizetype nameEnd = lt + 1;
        while (nameEnd < n && nameEnd - lt - 1 < 15 && headIsAlnum(bytes[nameEnd])) ++nameEnd;
        const qsizetype nameLength = nameEnd - lt - 1;
        const bool isMeta = nameLength == 4 && headWordAt(bytes, n, lt + 1, "meta");
        const bool isLink = nameLength == 4 && headWordAt(bytes, n, lt + 1, "link");
        const bool isTitle = nameLength == 5 && headWordAt(bytes, n, lt + 1, "title");
        if (!isMeta && !isLink && !isTitle) {
            pos = nameEnd;
            continue;
        }
        const qsizetype windowEnd = std::min(lt + PageHead::kTagWindow, n);
        const void* close = std::memchr(bytes + nameEnd, '>', size_t(windowEnd - nameEnd));
        if (!close) {
            pos = windowEnd;
            continue;
        }
        const qsizetype gt = static_cast<const char*>(close) - bytes;
        pos = gt + 1;
        if (!isTitle) {
            headParseAttributes(bytes + nameEnd, gt - nameEnd, attributes);
            headTakeTag(scan, isMeta, attributes);
            continue;
        }
        if (titleMet) continue;
        titleMet = true;
        const qsizetype end = headFindWord(bytes, n, gt + 1, "</title");
        if (end >= 0) scan.titleText = headTitleText(bytes + gt + 1, end - gt - 1);
    }
    return scan;
}

// The first of the keys `first` to `end` whose cleaned content is not empty.
std::optional<QString> headPick(const HeadScan& scan, std::size_t first, std::size_t end) {
    for (std::size_t i = first; i < end; ++i) {
        if (!scan.metas[i]) continue;
        QString value = PageHead::cleanValue(QString::fromUtf8(*scan.metas[i]));
        if (!value.isEmpty()) return value;
    }
    return std::nullopt;
}

std::optional<QString> headCut(std::optional<QString> text, int most) {
    if (!text) return text;
    return PageHead::cut(*text, most);
}

std::optional<QUrl> headPictureAddress(const QString& written, const QUrl& page) {
    const QString text = PageHead::decodeEntities(written).trimmed();
    if (text.isEmpty()) return std::nullopt;
    const QUrl relative(text);
    if (!relative.isValid()) return std::nullopt;
    const QUrl absolute = page.resolved(relative);
    const QString scheme = absolute.scheme().toLower();
    if (!absolute.isValid() || (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")))
        return std::nullopt;
    return absolute;
}

// A number after "&#" or "&#x": an optional "+", then digits only, at most 32 bits.
std::optional<char32_t> headReferenceNumber(QStringView digits, int base) {
    if (digits.startsWith(u'+')) digits = digits.sliced(1);
    if (digits.isEmpty()) return std::nullopt;
    quint64 value = 0;
    for (QChar c : digits) {
        int digit = -1;
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9') digit = u - u'0';
        else if (base == 16 && u >= u'a' && u <= u'f') digit = u - u'a' + 10;
        else if (base == 16 && u >= u'A' && u <= u'F') digit = u - u'A' + 10;
        if (digit < 0 || digit >= base) return std::nullopt;
        value = value * quint64(base) + quint64(digit);
        if (value > 0xFFFFFFFFull) return std::nullopt;
    }
    if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
    return char32_t(value);
}

// The text a reference's body (between "&" and ";") stands for, if it is one.
std::optional<QString> headReference(QStringView body) {
    if (body.startsWith(QStringLiteral("#x")) || body.startsWith(QStringLiteral("#X"))) {
        const auto code = headReferenceNumber(body.sliced(2), 16);
        return code ? std::optional(QString::fromUcs4(&*code, 1)) : std::nullopt;
    }
    if (body.startsWith(u'#')) {
        const auto code = headReferenceNumber(body.sliced(1), 10);
        return code ? std::optional(QString::fromUcs4(&*code, 1)) : std::nullopt;
    }
    const QString name = body.toString().toLower();
    for (const auto& [entity, replacement] : kHeadNamedEntities)
        if (name == QLatin1String(entity)) return QString(QChar(replacement));
    return std::nullopt;
}

}  // namespace

Found PageHead::read(const QString& html, const QUrl& page) { return read(QByteArrayView(html.toUtf8()), page); }

Found PageHead::read(QByteArrayView utf8, const QUrl& page) {
    const char* bytes = utf8.data();
    qsizetype n = utf8.size();
    const qsizetype headEnd = headFindWord(bytes, n, 0, "</head>");
    if (headEnd >= 0) n = headEnd + 7;
    const HeadScan scan = headScan(bytes, n);

    Found found;
    found.title = headPick(scan, kHeadTitleKeys, kHeadDescriptionKeys);
    if (!found.title && scan.titleText) {
        QString title = cleanValue(*scan.titleText);
        if (!title.isEmpty()) found.title = std::move(title);
    }
    found.description = headPick(scan, kHeadDescriptionKeys, kHeadSiteKeys);
    found.site = headPick(scan, kHeadSiteKeys, kHeadMetaKeys.size());
    found.title = headCut(found.title, kTitleLength);
    found.description = headCut(found.description, kDescriptionLength);
    found.site = headCut(found.site, kSiteLength);

    std::optional<QString> picture = headPick(scan, kHeadPictureKeys, kHeadTitleKeys);
    if (!picture) picture = scan.imageSource;
    if (picture) found.imageURL = headPictureAddress(*picture, page);
    return found;
}

QString PageHead::decodeEntities(const QString& text) {
    if (!text.contains(u'&')) return text;
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i] != u'&') {
            out.append(text[i]);
            continue;
        }
        // The body is at most 9 characters: its ";" within the next 10.
        const qsizetype within = QStringView(text).sliced(i + 1, std::min<qsizetype>(10, n - i - 1)).indexOf(u';');
        const qsizetype semicolon = within < 0 ? -1 : i + 1 + within;
        if (semicolon < 0) {
            out.append(u'&');
            continue;
        }
        const auto replacement = headReference(QStringView(text).sliced(i + 1, semicolon - i - 1));
        if (!replacement) {
            out.append(u'&');
            continue;
        }
        out.append(*replacement);
        i = semicolon;
    }
    return out;
}

QString PageHead::cut(const QString& text, int most) {
    if (text.size() <= most) return text;
    const qsizetype room = qsizetype(most) * kUnitsPerCharacter;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype kept = 0;
    int count = 0;
    for (qsizetype at = graphemes.toNextBoundary(); at != -1 && at <= room; at = graphemes.toNextBoundary()) {
        kept = at;
        if (++count == most) break;
    }
    if (kept == 0 && !text.isEmpty()) {
        // One character longer than the room: its first code points.
        kept = std::min(room, text.size());
        if (kept < text.size() && text[kept].isLowSurrogate()) --kept;
    }
    return text.left(kept);
}

// Control characters (a NUL from "&#0;", escape sequences, C1 codes) have no place in a one-line text a card
// shows and stores: each becomes a space, and runs of space fold to one. The marks that turn the text's
// direction go: a title must read as the characters it holds.
QString PageHead::cleanText(const QString& text) { return Text::oneLine(text).simplified(); }

QString PageHead::cleanValue(const QString& text) { return cleanText(decodeEntities(text)); }

}  // namespace wendle::LinkPreview
