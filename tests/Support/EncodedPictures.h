#pragma once
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <gtest/gtest.h>

// Pictures made by the tests, as the bytes of a file: one colour drawn in
// whichever format ("PNG", "JPEG", ...) the test needs. Headers only, so the
// suites that link Qt's pictures use them and the rest never see them.
namespace EncodedPictures {

inline QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    return bytes;
}

// A picture of one colour.
inline QImage flat(int w, int h, QRgb colour = qRgb(40, 120, 200)) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

}  // namespace EncodedPictures
