// Linked into the media reader only: its "picture" requests, pictures from
// outside the program (dropped, pasted, chosen, fetched), are decoded here by
// the same readers and checks as every outside picture, so a file that crashes
// or hangs libpng or libjpeg costs that helper, never the program.
#include "Common/SafeFiles.h"
#include "VeskarMediaReader/MediaProbe.h"
#include "WendleMedia/OutsidePicture.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// The most a picture may take decoded, as in the program: a picture of a few
// hundred bytes that says it is 40,000 pixels square is refused, not made room for.
constexpr int kAllocationLimitMB = 256;
constexpr int kJpegQuality = 85;

// `size` no longer than `side` on its longer side, the other side to the
// nearest pixel (never cut down, as QSize::scaled does: a logo made from the
// answer takes its shape from it).
QSize within(QSize size, int side) {
    const int longer = std::max(size.width(), size.height());
    if (longer <= side) return size;
    const double scale = double(side) / longer;
    return {std::max(1, int(std::lround(size.width() * scale))), std::max(1, int(std::lround(size.height() * scale)))};
}

// The picture as a JPEG holds it: laid on white paper, its see-through pixels
// blended into the white. Written as it stands, a clear pixel would come out
// as whatever colour it hid, mostly black, and a black logo on a clear ground
// as a black rectangle.
QImage onWhite(const QImage& image) {
    if (!image.hasAlphaChannel()) return image;
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter paint(&flat);
    paint.drawImage(0, 0, image);
    return flat;
}

std::optional<PictureLine::Answer> decodedPicture(const PictureLine::Request& request) {
    const SafeFiles::Fd fd = PictureLine::openedIfSeen(request.path, request.seen);
    QFile file;
    if (!fd.ok() || !file.open(fd.get(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) return std::nullopt;
    wendle::OutsidePicture picture(&file);
    QImageReader& reader = picture.reader();
    reader.setAllocationLimit(kAllocationLimitMB);
    reader.setAutoTransform(request.upright);
    const QSize size = reader.size();
    if (size.isValid() && std::max(size.width(), size.height()) > request.side)
        reader.setScaledSize(within(size, request.side));
    QImage image = reader.read();
    if (image.isNull()) return std::nullopt;
    // The picture's own size, upright: the header's, turned as the picture
    // is; the pixels' own where the header told none.
    QSize whole = size.isValid() ? size : image.size();
    if (size.isValid() && request.upright && (reader.transformation() & QImageIOHandler::TransformationRotate90))
        whole.transpose();
    if (std::max(image.width(), image.height()) > request.side)
        image = image.scaled(within(image.size(), request.side), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const bool png = request.lossless || (request.alpha && image.hasAlphaChannel());
    if (!png) image = onWhite(image);
    PictureLine::Answer answer{{}, image.size(), png, whole};
    QBuffer buffer(&answer.bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, png ? "png" : "jpeg");
    if (!png) writer.setQuality(kJpegQuality);
    if (!writer.write(image)) return std::nullopt;
    return answer;
}

[[maybe_unused]] const bool readerDecodesPictures = [] {
    MediaProbe::setPictureMaker(&decodedPicture);
    return true;
}();

}  // namespace
