/*
 * Builds and reads the lines of the helper's pipe: a decimal length ahead of raw picture bytes one
 * way, one JSON object the other, with none given for a line the parsers refuse.
 */
#include "WendlePictureWords/PictureWordsLine.h"

#include "Common/JsonKit.h"

namespace PictureWordsLine {

QByteArray readyLine() { return QByteArrayLiteral("{\"ready\":true}\n"); }

QByteArray request(const QByteArray& picture) {
    return QByteArray::number(picture.size()) + '\n' + picture;
}

std::optional<qint64> parseLength(const QByteArray& line) {
    // Twelve digits always fit a qint64, so the conversion below cannot overflow; a sign or space
    // fails the digit test.
    if (line.isEmpty() || line.size() > 12) return std::nullopt;
    for (const char c : line)
        if (c < '0' || c > '9') return std::nullopt;
    const qint64 length = line.toLongLong();
    // 67108864 is still taken, 67108865 is not.
    if (length > kLongestPicture) return std::nullopt;
    return length;
}

QByteArray answerLine(const QString& words) {
    JsonKit::Json j = JsonKit::Json::object();
    j["words"] = JsonKit::text(words);
    QByteArray out = QByteArray::fromStdString(JsonKit::dump(j).value());
    out.append('\n');
    return out;
}

std::optional<QString> parseAnswer(const QByteArray& line) {
    const auto parsed = JsonKit::parse(line.toStdString());
    if (!parsed || !parsed->is_object()) return std::nullopt;
    const auto words = parsed->find("words");
    if (words == parsed->end() || !words->is_string()) return std::nullopt;
    return QString::fromStdString(words->get<std::string>());
}

}  // namespace PictureWordsLine
