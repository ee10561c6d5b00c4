/*
 * Turns picture requests and answers into single lines of JSON and back, and ties a request to one
 * particular file. requestLine and parseRequest are the two ends of a request, answerLine and
 * parseAnswer those of an answer. The parsers check type and range before a value is used and
 * refuse the whole line when a required field is missing or wrong. A request carries the file's
 * device, inode and size, taken with seenOf, so that openedIfSeen can later tell whether the path
 * still leads to that file.
 */
#include "VeskarMediaReader/PictureLine.h"

#include "Common/JsonLine.h"

#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>

namespace PictureLine {

namespace {

constexpr int kLongestSide = 16384;

// Holds for a requested side and for an answer's width and height: 16384 passes; 0, 16385 and a
// fraction such as 800.0 do not.
bool isSide(const Json& j) { return j.is_number_integer() && j.get<long long>() >= 1 && j.get<long long>() <= kLongestSide; }

// A side of a picture as stored: larger than any answer may be, within what
// the reader decodes at all.
bool isWholeSide(const Json& j) {
    // The upper bound, 67108864, still fits an int, which parseAnswer relies on when it narrows
    // both sides.
    return j.is_number_integer() && j.get<long long>() >= 1 && j.get<long long>() <= (1LL << 26);
}

}  // namespace

std::optional<Seen> seenOf(int fd) {
    struct stat st {};
    if (fstat(fd, &st) != 0) return std::nullopt;
    return Seen{quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size)};
}

// Opens first and compares afterwards, on the descriptor itself, so the file checked is the one
// handed back even if the path is changed meanwhile. An empty Fd stands for a failed open, a
// failed fstat and a different file alike.
SafeFiles::Fd openedIfSeen(const QString& path, const Seen& seen) {
    SafeFiles::Opened opened =
        SafeFiles::openForReading(AT_FDCWD, QFile::encodeName(path).constData(), {.links = SafeFiles::Links::follow});
    if (opened.error || seenOf(opened.fd.get()) != seen) return {};
    return std::move(opened.fd);
}

Json seenJson(const Seen& seen) {
    return {{"device", seen.device}, {"inode", seen.inode}, {"size", seen.size}};
}

std::optional<Seen> parseSeen(const Json& j) {
    if (!j.is_object()) return std::nullopt;
    const auto device = j.find("device"), inode = j.find("inode"), size = j.find("size");
    // The JSON parser stores whole numbers without a minus sign as unsigned, so a negative size is
    // refused here. The size seenJson puts in is signed until it has been written out and parsed
    // again.
    if (device == j.end() || !device->is_number_unsigned() || inode == j.end() || !inode->is_number_unsigned() ||
        size == j.end() || !size->is_number_unsigned())
        return std::nullopt;
    return Seen{device->get<quint64>(), inode->get<quint64>(), size->get<qint64>()};
}

QByteArray requestLine(const Request& request) {
    Json j = Json::object();
    j["read"] = "picture";
    j["path"] = request.path.toStdString();
    j["side"] = request.side;
    j["alpha"] = request.alpha;
    j["upright"] = request.upright;
    j["seen"] = seenJson(request.seen);
    j["lossless"] = request.lossless;
    return jsonLine(j);
}

QByteArray answerLine(const std::optional<Answer>& answer) {
    Json j = Json::object();
    // An answer without bytes or with an empty size is sent as null, the same as no answer,
    // because parseAnswer would refuse it as malformed.
    if (!answer || answer->bytes.isEmpty() || answer->size.isEmpty()) {
        j["picture"] = nullptr;
        return jsonLine(j);
    }
    Json p = Json::object();
    p["width"] = answer->size.width();
    p["height"] = answer->size.height();
    p["png"] = answer->png;
    p["bytes"] = answer->bytes.toBase64().toStdString();
    if (!answer->whole.isEmpty()) p["whole"] = {{"width", answer->whole.width()}, {"height", answer->whole.height()}};
    j["picture"] = std::move(p);
    return jsonLine(j);
}

std::optional<Request> parseRequest(const QByteArray& line) {
    const Json j = Json::parse(line.constBegin(), line.constEnd(), nullptr, false);
    // Text that is not JSON yields a discarded value instead of an exception, and that is no
    // object either.
    if (!j.is_object()) return std::nullopt;
    const auto read = j.find("read"), path = j.find("path"), side = j.find("side"), alpha = j.find("alpha"),
               upright = j.find("upright"), seen = j.find("seen"), lossless = j.find("lossless");
    if (read == j.end() || *read != "picture" || path == j.end() || !path->is_string() ||
        path->get<std::string>().empty() || side == j.end() || !isSide(*side) || alpha == j.end() ||
        !alpha->is_boolean() || upright == j.end() || !upright->is_boolean() || seen == j.end() ||
        (lossless != j.end() && !lossless->is_boolean()))
        return std::nullopt;
    const std::optional<Seen> file = parseSeen(*seen);
    if (!file) return std::nullopt;
    // A request without "lossless" is accepted and means false.
    return Request{QString::fromStdString(path->get<std::string>()), side->get<int>(), alpha->get<bool>(),
                   upright->get<bool>(), *file, lossless != j.end() && lossless->get<bool>()};
}

// The outer optional is empty for a malformed line; the inner one is empty for a sound line saying
// there is no picture.
std::optional<std::optional<Answer>> parseAnswer(const QByteArray& line) {
    const Json j = Json::parse(line.constBegin(), line.constEnd(), nullptr, false);
    if (!j.is_object()) return std::nullopt;
    const auto p = j.find("picture");
    if (p == j.end()) return std::nullopt;
    if (p->is_null()) return std::optional<Answer>();
    if (!p->is_object()) return std::nullopt;
    const auto width = p->find("width"), height = p->find("height"), png = p->find("png"), bytes = p->find("bytes");
    if (width == p->end() || !isSide(*width) || height == p->end() || !isSide(*height) || png == p->end() ||
        !png->is_boolean() || bytes == p->end() || !bytes->is_string())
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(bytes->get<std::string>()),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || (*decoded).isEmpty()) return std::nullopt;
    QSize whole;
    // "whole" may be absent, leaving an empty size, but a malformed one refuses the entire answer.
    if (const auto w = p->find("whole"); w != p->end()) {
        if (!w->is_object()) return std::nullopt;
        const auto ww = w->find("width"), wh = w->find("height");
        if (ww == w->end() || !isWholeSide(*ww) || wh == w->end() || !isWholeSide(*wh)) return std::nullopt;
        whole = QSize(ww->get<int>(), wh->get<int>());
    }
    return std::optional<Answer>(
        Answer{*decoded, QSize(width->get<int>(), height->get<int>()), png->get<bool>(), whole});
}

}  // namespace PictureLine
