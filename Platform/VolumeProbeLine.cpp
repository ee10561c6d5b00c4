/*
 * Builds and reads the one-line JSON messages of a volume probe: ready, request and answer. The
 * writing side puts its fields in unchecked, and the parsers do the checking, where one bad field
 * refuses the whole line. The character rules the parsers use are also offered on their own, for
 * identities that come from elsewhere.
 */
#include "Platform/VolumeProbeLine.h"

#include "Common/JsonKit.h"
#include "Common/JsonLine.h"

namespace VolumeProbeLine {

namespace {

// Longer than any file system's own limit (btrfs: 256 bytes of label; a UUID
// of 36 characters, an NTFS serial of 16).
constexpr qsizetype kLongestLabel = 256;
constexpr qsizetype kLongestUuid = 64;
constexpr qsizetype kLongestType = 32;

bool hasControl(const QString& text) {
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format) return true;
    }
    return false;
}

bool isUuidText(const QString& text) {
    for (const QChar c : text) {
        // isDigit() also accepts digits of other scripts, so the bound at 0x80 keeps it to 0-9.
        // Empty text passes, which lets an answer leave the UUID out.
        if (!(c.isDigit() && c.unicode() < 0x80) && !(c >= u'a' && c <= u'z') && !(c >= u'A' && c <= u'Z') &&
            c != u'-')
            return false;
    }
    return true;
}

bool isTypeText(const QString& text) {
    for (const QChar c : text) {
        if (!(c >= u'0' && c <= u'9') && !(c >= u'a' && c <= u'z') && c != u'_') return false;
    }
    return true;
}

// The string member `key` of `object` (empty when missing), or nothing when it is no string.
std::optional<QString> textOf(const Json& object, const char* key, qsizetype longest) {
    const auto it = object.find(key);
    // A JSON null counts as missing, while a number or a Boolean refuses the answer.
    if (it == object.end() || it->is_null()) return QString();
    if (!it->is_string()) return std::nullopt;
    const QString text = QString::fromStdString(it->get<std::string>());
    // The length is in UTF-16 units: with a limit of 256, a label of 256 passes and one of 257 is
    // refused, not cut.
    if (text.size() > longest || hasControl(text)) return std::nullopt;
    return text;
}

}  // namespace

QString cleanLabel(const QString& label) {
    QString text = label;
    // The same two categories as in hasControl(); keep them in step, so that a cleaned label
    // passes parseAnswer().
    text.removeIf([](QChar c) { return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format; });
    return text;
}

// True for empty text too: a caller that needs a UUID tests for that itself.
bool isUuid(const QString& uuid) { return uuid.size() <= kLongestUuid && isUuidText(uuid); }

QByteArray readyLine() { return QByteArrayLiteral("{\"ready\":true}\n"); }

QByteArray requestLine(const QString& device) {
    Json j = Json::object();
    j["volume"] = device.toStdString();
    return jsonLine(j);
}

std::optional<QString> parseRequest(const QByteArray& line) {
    auto parsed = JsonKit::parse(std::string_view(line.constData(), size_t(line.size())));
    if (!parsed) return std::nullopt;
    const Json& j = parsed.value();
    // Exactly one member is allowed here, so {"volume":"/dev/sdb1","x":1} is refused;
    // parseAnswer() ignores extra members.
    if (!j.is_object() || j.size() != 1) return std::nullopt;
    const auto it = j.find("volume");
    if (it == j.end() || !it->is_string()) return std::nullopt;
    const QString device = QString::fromStdString(it->get<std::string>());
    if (device.isEmpty()) return std::nullopt;
    return device;
}

QByteArray answerLine(const Answer& answer) {
    Json volume = Json::object();
    volume["opened"] = answer.opened;
    volume["uuid"] = answer.uuid.toStdString();
    volume["label"] = answer.label.toStdString();
    volume["type"] = answer.type.toStdString();
    Json j = Json::object();
    j["volume"] = std::move(volume);
    return jsonLine(j);
}

std::optional<Answer> parseAnswer(const QByteArray& line) {
    auto parsed = JsonKit::parse(std::string_view(line.constData(), size_t(line.size())));
    if (!parsed || !parsed.value().is_object()) return std::nullopt;
    const auto volume = parsed.value().find("volume");
    if (volume == parsed.value().end() || !volume->is_object()) return std::nullopt;
    const auto opened = volume->find("opened");
    if (opened == volume->end() || !opened->is_boolean()) return std::nullopt;
    const std::optional<QString> uuid = textOf(*volume, "uuid", kLongestUuid);
    const std::optional<QString> label = textOf(*volume, "label", kLongestLabel);
    const std::optional<QString> type = textOf(*volume, "type", kLongestType);
    // With "opened" true and only "type":"ext4" the answer is good and its other texts are empty;
    // "EXT4" refuses it all.
    if (!uuid || !label || !type || !isUuidText(*uuid) || !isTypeText(*type)) return std::nullopt;
    return Answer{opened->get<bool>(), *uuid, *label, *type};
}

}  // namespace VolumeProbeLine
