#pragma once
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <gtest/gtest.h>

// JPEGs for the tests of what decoding one costs: in one pass or in several
// scans, and with a frame that says the picture is larger than its scans hold
// (the decoder pads what they leave out).
namespace ScannedJpegs {

inline QByteArray of(const QImage& image, bool progressive) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(progressive);
    EXPECT_TRUE(writer.write(image));
    return bytes;
}

// 16 × 16 grey pixels.
inline QByteArray grey(bool progressive) {
    QImage image(16, 16, QImage::Format_Grayscale8);
    image.fill(128);
    return of(image, progressive);
}

// The JPEG with its frame saying it is `side` pixels square.
inline QByteArray sayingSquare(QByteArray bytes, int side) {
    for (int i = 2; i + 9 < bytes.size();) {
        const quint8 marker = quint8(bytes[i + 1]);
        if (marker == 0xC0 || marker == 0xC2) {
            for (int at : {i + 5, i + 7}) {
                bytes[at] = char(side >> 8);
                bytes[at + 1] = char(side & 0xFF);
            }
            return bytes;
        }
        i += 2 + (quint8(bytes[i + 2]) << 8 | quint8(bytes[i + 3]));
    }
    ADD_FAILURE() << "no frame in the JPEG";
    return bytes;
}

}  // namespace ScannedJpegs
