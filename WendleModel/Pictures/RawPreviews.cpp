#include "WendleModel/Pictures/RawPreviews.h"

#include "Common/HelperPool.h"
#include "VeskarMediaReader/FrameLine.h"
#include "VeskarMediaReader/PictureLine.h"
#include "VeskarMediaReader/PreviewLine.h"
#include "WendleModel/FileKinds.h"
#include "WendleModel/HelperFrameExtractor.h"
#include "WendleModel/Pictures/HelperPictures.h"
#include "WendleModel/Pictures/PictureReading.h"
#include "WendleModel/WendleLog.h"
#include "WendleMedia/JpegMarkers.h"
#include "WendleMedia/OutsidePicture.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QTransform>
#include <cerrno>
#include <functional>

namespace wendle::RawPreviews {

namespace {

// A raw's own preview comes whole in its answer line, as base64: a camera's
// full-size preview takes several megabytes, the largest bodies' tens.
constexpr qsizetype kLongestPreviewAnswer = qsizetype(64) << 20;

// The readers of raws: two, beside those of movie facts, for the life of the process.
HelperPool& rawReaders() {
    static HelperPool* const pool = new HelperPool(HelperFrameExtractor::programPath(), FrameLine::readyLine(),
                                                   FrameLine::kTimeLimitSeconds, 2, kLongestPreviewAnswer);
    return *pool;
}

// The picture turned and mirrored as its EXIF orientation says.
QImage rawUpright(QImage picture, int orientation) {
    if (orientation == 2 || orientation == 4 || orientation == 5 || orientation == 7)
        picture = picture.mirrored(orientation != 4, orientation == 4);
    int turn = 0;
    switch (orientation) {
    case 3: turn = 180; break;
    case 5: case 8: turn = 270; break;
    case 6: case 7: turn = 90; break;
    default: break;
    }
    return turn ? picture.transformed(QTransform().rotate(turn)) : picture;
}

// The camera's preview handed to a reader of pictures.
using Decoding = std::function<std::optional<PictureLine::Answer>(const QByteArray&, HelperPictures::Options)>;

std::optional<QImage> readThrough(HelperPool& raws, const Decoding& decode, const QString& path, int fd, int side) {
    const std::optional<PictureLine::Seen> seen = PictureLine::seenOf(fd);
    if (!seen) {
        qCWarning(lcModel).noquote() << "Raw preview: the file" << path << "could not be looked at:" << qt_error_string(errno);
        return std::nullopt;
    }
    const HelperPool::Reply reply = raws.ask(PreviewLine::requestLine({path, side, kLeastPreview, *seen}));
    if (reply.outcome != HelperPool::Outcome::answered) {
        qCWarning(lcModel).noquote() << "Raw preview: the media reader gave no answer for" << path
                                     << "(" + reply.detail + ")" << int(reply.outcome);
        return std::nullopt;
    }
    const auto answer = PreviewLine::parseAnswer(reply.line);
    if (!answer) {
        qCWarning(lcModel).noquote() << "Raw preview: the media reader's answer for" << path << "is no preview answer";
        return std::nullopt;
    }
    if (!*answer) return std::nullopt;
    QByteArray jpeg = std::move((*answer)->jpeg);
    if (!(*answer)->whole) {
        // The camera's own JPEG, as it came in the raw: decoded by the media
        // reader as well, only the reader's JPEG of it is decoded here.
        std::optional<PictureLine::Answer> decoded = decode(jpeg, {side, false, false});
        if (!decoded) return std::nullopt;
        jpeg = std::move(decoded->bytes);
    }
    // A JPEG only (its frame before a scan, whatever follows), and one whose
    // decoding keeps no more than a picture's worth: a reader gone wrong may
    // send anything, and no other picture format is let at the bytes.
    OutsidePicture preview(jpeg);
    if (!JpegMarkers(jpeg).firstScan() || !preview.readable()) {
        qCWarning(lcModel).noquote() << "Raw preview: the picture the media reader sent for" << path
                                     << "is no JPEG that may be decoded here";
        return std::nullopt;
    }
    QImageReader& reader = preview.reader();
    reader.setAllocationLimit(PictureReading::kAllocationLimitMB);
    reader.setAutoTransform(false);  // the raw's orientation counts, not the preview's own
    const QSize size = reader.size();
    if (size.isValid() && std::max(size.width(), size.height()) > side)
        reader.setScaledSize(size.scaled(side, side, Qt::KeepAspectRatio).expandedTo({1, 1}));
    QImage picture = reader.read();
    if (picture.isNull()) {
        qCWarning(lcModel).noquote() << "Raw preview: the preview of" << path << "could not be decoded:" << reader.errorString();
        return std::nullopt;
    }
    return rawUpright(std::move(picture), (*answer)->orientation);
}

}  // namespace

bool isRaw(const QString& path) { return FileKinds::rawExtensions().contains(QFileInfo(path).suffix().toLower()); }

std::optional<QImage> read(const QString& path, int fd, int side) {
    return readThrough(rawReaders(), [](const QByteArray& bytes, HelperPictures::Options options) {
        return HelperPictures::read(bytes, options);
    }, path, fd, side);
}

std::optional<QImage> read(HelperPool& raws, HelperPool& pictures, const QString& path, int fd, int side) {
    return readThrough(raws, [&pictures](const QByteArray& bytes, HelperPictures::Options options) {
        return HelperPictures::read(pictures, bytes, options);
    }, path, fd, side);
}

}  // namespace wendle::RawPreviews
