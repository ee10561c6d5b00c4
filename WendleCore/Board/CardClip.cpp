#include "WendleCore/Board/CardClip.h"

#include "Common/JsonRecord.h"

#include <QStringList>
#include <algorithm>

namespace wendle {

namespace {

// The clip's files by name, each as Base64 text.
Json writeMedia(const std::map<QString, QByteArray>& media) {
    Json out = Json::object();
    for (const auto& [name, bytes] : media) out[name.toStdString()] = bytes.toBase64().toStdString();
    return out;
}

std::map<QString, QByteArray> readMedia(const Json& v) {
    if (!v.is_object()) JsonKit::failExpecting("an object", v);
    std::map<QString, QByteArray> out;
    for (auto it = v.begin(); it != v.end(); ++it) {
        try {
            const QString text = JsonKit::readString(it.value());
            auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
            if (!decoded) JsonKit::fail("not Base64");
            out[QString::fromStdString(it.key())] = std::move(*decoded);
        } catch (JsonKit::ReadError& e) {
            e.insideKey(it.key());
            throw;
        }
    }
    return out;
}

constexpr auto clipFields = JsonRecord::fields(
    JsonRecord::field("board", &CardClip::board), JsonRecord::field("cards", &CardClip::cards),
    JsonRecord::field("lines", &CardClip::lines), JsonRecord::field("pictures", &CardClip::pictures),
    JsonRecord::field("shots", &CardClip::shots), JsonRecord::field("media", &CardClip::media, writeMedia, readMedia));

}  // namespace

std::optional<QByteArray> CardClip::encode() const {
    const auto text = JsonKit::dump(JsonRecord::write(*this, clipFields), JsonKit::Layout::compact, JsonKit::Keys::asWritten);
    if (!text) return std::nullopt;
    return QByteArray::fromStdString(*text);
}

std::optional<CardClip> CardClip::decode(const QByteArray& bytes) {
    if (bytes.size() > kLargest) return std::nullopt;
    const auto parsed = JsonKit::parse(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (!parsed) return std::nullopt;
    auto read = JsonKit::read<CardClip>(*parsed, [](const Json& j) { return JsonRecord::read<CardClip>(j, clipFields); });
    if (!read) return std::nullopt;
    CardClip clip = std::move(read).value();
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
