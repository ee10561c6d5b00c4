/*
 * Encodes a picture as JPEG into a byte array through an in-memory buffer, with quality outside 0
 * to 1 brought to the nearer end.
 */
#include "WendleMedia/JpegData.h"

#include <QBuffer>
#include <QImageWriter>
#include <algorithm>
#include <cmath>

namespace wendle {

QByteArray jpegData(const QImage& picture, double quality) {
    if (picture.isNull() || !std::isfinite(quality)) return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly)) return {};
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(static_cast<int>(std::lround(std::clamp(quality, 0.0, 1.0) * 100)));
    // A failed write may leave part of a JPEG behind, so the bytes are dropped.
    if (!writer.write(picture.convertToFormat(QImage::Format_RGB32))) return {};
    return bytes;
}

}  // namespace wendle
