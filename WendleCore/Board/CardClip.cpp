#include "WendleCore/Board/CardClip.h"

#include "Common/JsonRecord.h"
#include "WendleCore/Board/Base64.h"

#include <QRandomGenerator>
#include <QStringList>
#include <array>
#include <string>
#include <string_view>
#include <tuple>
#include <algorithm>

namespace wendle {

namespace {

// The clip's files by name, each as Base64 text: the record's own form of
// them, the text encode writes straight into the clip's buffer instead.
Json writeMedia(const std::map<QString, QByteArray>& media) {
    Json out = Json::object();
    for (const auto& [name, bytes] : media) {
        std::string text(Base64::encodedSize(std::size_t(bytes.size())), '\0');
        Base64::encodeTo(bytes.constData(), std::size_t(bytes.size()), text.data());
        out[name.toStdString()] = std::move(text);
    }
    return out;
}

std::map<QString, QByteArray> readMedia(const Json& v) {
    if (!v.is_object()) JsonKit::failExpecting("an object", v);
    std::map<QString, QByteArray> out;
    for (auto it = v.begin(); it != v.end(); ++it) {
        try {
            // Base64 is ASCII: decoded straight from the parsed text, with no
            // round trip of a file's worth of text through UTF-16.
            if (!it.value().is_string()) JsonKit::failExpecting("a string", it.value());
            auto decoded = Base64::decode(it.value().get_ref<const std::string&>());
            if (!decoded) JsonKit::fail("not Base64");
            out[QString::fromStdString(it.key())] = std::move(*decoded);
        } catch (JsonKit::ReadError& e) {
            e.insideKey(it.key());
            throw;
        }
    }
    return out;
}

// The clip's files are its bulk: long runs of Base64 letters that the JSON
// reader would otherwise take in a character at a time. Before the text is
// parsed, every string value of at least kLongClipString such letters (no
// escapes, not a key) is set aside and stands in the text as a short marker,
// a string no text can hold by chance: a NUL, this reading's own random
// number, the string's place. Swapping one plain string for another leaves
// valid JSON valid and invalid JSON invalid; after the parse every marker
// gets its string back, wherever it stood.
constexpr std::size_t kLongClipString = 4096;

// Base64's letters and its padding, by byte.
constexpr std::array<bool, 256> clipStringLetters() {
    std::array<bool, 256> letters{};
    for (int c = 0; c < 256; ++c)
        letters[c] = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/' ||
                     c == '=';
    return letters;
}
constexpr std::array<bool, 256> kClipStringLetters = clipStringLetters();

struct LongStrings {
    std::string text;
    std::string mark;  // what each marker begins with once parsed
    std::vector<std::string_view> strings;
};

LongStrings setLongStringsAside(std::string_view json) {
    LongStrings out;
    const QByteArray nonce = QByteArray::number(QRandomGenerator::system()->generate64(), 16);
    out.mark = std::string(1, '\0') + nonce.toStdString() + ':';
    std::size_t copied = 0;
    for (std::size_t i = 0; i < json.size(); ++i) {
        if (json[i] != '"') continue;
        std::size_t end = i + 1;
        bool plain = true;
        while (end < json.size()) {
            // The bulk, a run of letters, in one tight loop.
            while (end < json.size() && kClipStringLetters[static_cast<unsigned char>(json[end])]) ++end;
            if (end >= json.size() || json[end] == '"') break;
            plain = false;
            end += json[end] == '\\' ? 2 : 1;
        }
        if (end >= json.size()) break;  // unterminated: the parse refuses it
        std::size_t next = end + 1;
        while (next < json.size() && (json[next] == ' ' || json[next] == '\t' || json[next] == '\n' || json[next] == '\r'))
            ++next;
        const bool key = next < json.size() && json[next] == ':';
        if (plain && !key && end - i - 1 >= kLongClipString) {
            out.text.append(json.substr(copied, i - copied));
            out.text += "\"\\u0000" + nonce.toStdString() + ':' + std::to_string(out.strings.size()) + '"';
            out.strings.push_back(json.substr(i + 1, end - i - 1));
            copied = end + 1;
        }
        i = end;
    }
    if (out.strings.empty()) out.text.clear();
    else out.text.append(json.substr(copied));
    return out;
}

// The text a parsed string stands for: its own, or the one its marker set aside.
std::string_view asideOr(const std::string& s, const LongStrings& aside) {
    if (s.size() <= aside.mark.size() || s.compare(0, aside.mark.size(), aside.mark) != 0) return s;
    return aside.strings.at(std::stoull(s.substr(aside.mark.size())));
}

// The clip's files decoded straight from the text set aside, with no copy of
// it put back into the parsed value first; none when a value is not Base64
// text (as the field's own reader would refuse it).
std::optional<std::map<QString, QByteArray>> readMediaAside(const Json& v, const LongStrings& aside) {
    std::map<QString, QByteArray> out;
    for (auto it = v.begin(); it != v.end(); ++it) {
        if (!it.value().is_string()) return std::nullopt;
        auto decoded = Base64::decode(asideOr(it.value().get_ref<const std::string&>(), aside));
        if (!decoded) return std::nullopt;
        out[QString::fromStdString(it.key())] = std::move(*decoded);
    }
    return out;
}

void putLongStringsBack(Json& v, const LongStrings& aside) {
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        if (s.size() <= aside.mark.size() || s.compare(0, aside.mark.size(), aside.mark) != 0) return;
        const std::size_t index = std::stoull(s.substr(aside.mark.size()));
        v = std::string(aside.strings.at(index));
    } else if (v.is_array() || v.is_object()) {
        for (Json& e : v) putLongStringsBack(e, aside);
    }
}

// Every member but the files, which come last.
constexpr auto clipHeadFields = JsonRecord::fields(
    JsonRecord::field("board", &CardClip::board), JsonRecord::field("cards", &CardClip::cards),
    JsonRecord::field("lines", &CardClip::lines), JsonRecord::field("pictures", &CardClip::pictures),
    JsonRecord::field("shots", &CardClip::shots));
constexpr auto clipFields =
    std::tuple_cat(clipHeadFields, JsonRecord::fields(JsonRecord::field("media", &CardClip::media, writeMedia, readMedia)));

// The files written after the rest, straight into the clip's buffer: each
// name through the kit, as the record would have it, and each file's Base64,
// which needs no escaping, encoded in place.
void appendMedia(const std::map<QString, QByteArray>& media, QByteArray& out) {
    out.append('{');
    bool first = true;
    for (const auto& [key, bytes] : media) {
        if (!first) out.append(',');
        first = false;
        const std::string name = JsonKit::dump(Json(key.toStdString())).value();  // a string: never refused
        out.append(name.data(), qsizetype(name.size()));
        out.append(":\"");
        const qsizetype at = out.size();
        out.resize(at + qsizetype(Base64::encodedSize(std::size_t(bytes.size()))));
        Base64::encodeTo(bytes.constData(), std::size_t(bytes.size()), out.data() + at);
        out.append('"');
    }
    out.append('}');
}

// The clip's text up to its files: the record with its files left empty, the
// empty files and the record's end cut off.
std::optional<std::string> clipHead(const CardClip& clip) {
    Json record = JsonRecord::write(clip, clipHeadFields);
    record["media"] = Json::object();
    auto head = JsonKit::dump(record, JsonKit::Layout::compact, JsonKit::Keys::asWritten);
    if (!head) return std::nullopt;
    constexpr std::string_view emptyMedia = "{}}";
    std::string& text = head.value();
    if (!text.ends_with(emptyMedia)) return std::nullopt;  // never: "media" is written last
    text.resize(text.size() - emptyMedia.size());
    return std::move(text);
}

// One file's entry as appendMedia writes it: name, colon, quoted Base64.
qsizetype mediaEntrySize(const QString& name, qint64 bytes) {
    const std::string key = JsonKit::dump(Json(name.toStdString())).value();
    return qsizetype(key.size()) + 3 + qsizetype(Base64::encodedSize(std::size_t(bytes)));
}

// The size of the clip's text: its head, then its files by name and size.
qint64 clipSize(const std::string& head, const std::map<QString, qint64>& files) {
    qint64 size = qint64(head.size()) + 3;  // the files' braces and the record's end
    for (const auto& [name, bytes] : files) size += mediaEntrySize(name, bytes);
    if (files.size() > 1) size += qint64(files.size()) - 1;  // the commas between them
    return size;
}

std::map<QString, qint64> mediaSizes(const std::map<QString, QByteArray>& media) {
    std::map<QString, qint64> out;
    for (const auto& [name, bytes] : media) out[name] = bytes.size();
    return out;
}

}  // namespace

std::optional<QByteArray> CardClip::encode() const {
    // The record with its files left empty, then the files put in their place:
    // the same text the kit writes for the whole record, with no file's text
    // copied on the way.
    const std::optional<std::string> text = clipHead(*this);
    if (!text) return std::nullopt;
    QByteArray out;
    out.reserve(qsizetype(clipSize(*text, mediaSizes(media))));
    out.append(text->data(), qsizetype(text->size()));
    appendMedia(media, out);
    out.append('}');
    return out;
}

std::optional<qint64> CardClip::encodedSize(const std::map<QString, qint64>& more) const {
    const std::optional<std::string> text = clipHead(*this);
    if (!text) return std::nullopt;
    std::map<QString, qint64> files = more;
    for (const auto& [name, bytes] : media) files[name] = bytes.size();
    return clipSize(*text, files);
}

std::optional<qint64> CardClip::thingsSize() const {
    const std::optional<std::string> text = clipHead(*this);
    if (!text) return std::nullopt;
    return clipSize(*text, {});
}

std::optional<CardClip> CardClip::decode(const QByteArray& bytes) {
    if (bytes.size() > kLargest) return std::nullopt;
    const std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    const LongStrings aside = setLongStringsAside(text);
    auto parsed = JsonKit::parse(aside.strings.empty() ? text : std::string_view(aside.text));
    if (!parsed) return std::nullopt;
    // The files, the clip's bulk, are read apart, from the text set aside.
    std::optional<Json> media;
    Json& root = parsed.value();
    if (!aside.strings.empty() && root.is_object())
        if (const auto at = root.find("media"); at != root.end() && at->is_object()) {
            media = std::move(*at);
            *at = Json::object();
        }
    if (!aside.strings.empty()) putLongStringsBack(parsed.value(), aside);
    auto read = JsonKit::read<CardClip>(*parsed, [](const Json& j) { return JsonRecord::read<CardClip>(j, clipFields); });
    if (!read) return std::nullopt;
    CardClip clip = std::move(read).value();
    if (media) {
        auto files = readMediaAside(*media, aside);
        if (!files) return std::nullopt;
        clip.media = std::move(*files);
    }
    const std::vector<QString> used = clip.filesUsed();
    std::erase_if(clip.media, [&](const auto& entry) {
        return std::find(used.begin(), used.end(), entry.first) == used.end();
    });
    return clip;
}

std::optional<QString> CardClip::text() const {
    QStringList parts;
    const auto add = [&](const QString& s) {
        const QString t = s.trimmed();
        if (!t.isEmpty()) parts << t;
    };
    for (const FreeCard& card : cards) {
        add(card.title);
        add(card.text);
        add(card.detail);
        for (const ListItem& item : card.items) add(item.text);
        if (!card.shot) continue;
        const auto shot = std::find_if(shots.begin(), shots.end(), [&](const Shot& s) { return s.id == *card.shot; });
        if (shot != shots.end()) add(shot->summary);
    }
    if (parts.isEmpty()) return std::nullopt;
    return parts.join(QStringLiteral("\n\n"));
}

std::optional<QString> CardClip::lonePicture() const {
    std::vector<QString> files;
    for (const FreeCard& card : cards)
        if (card.media) files.push_back(card.media->file);
    for (const MediaItem& picture : pictures) files.push_back(picture.file);
    if (files.size() != 1) return std::nullopt;
    return files.front();
}

std::vector<QString> CardClip::filesUsed() const {
    std::vector<QString> out;
    for (const FreeCard& card : cards)
        if (card.media) out.push_back(card.media->file);
    for (const MediaItem& picture : pictures) out.push_back(picture.file);
    for (const Shot& shot : shots)
        if (shot.frame) out.push_back(shot.frame->file);
    return out;
}

}  // namespace wendle
