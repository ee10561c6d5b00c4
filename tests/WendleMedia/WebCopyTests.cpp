// Edited pictures and web copies as JPEG, from pictures made here: the size
// fitted before the crop, the file's own turn applied, what is no picture or
// too large to decode refused; the fingerprints of the published test data;
// and the one JPEG encoder's quality.
#include "WendleMedia/JpegData.h"
#include "WendleMedia/PictureLook.h"
#include "WendleMedia/WebCopy.h"

#include <QBuffer>
#include <QColor>
#include <QImageReader>
#include <QPainter>
#include <gtest/gtest.h>

using namespace wendle;

namespace {

QByteArray encoded(const QImage& picture, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(picture.save(&buffer, format));
    return bytes;
}

// Left half red, right half blue.
QImage halves(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QPainter(&picture).fillRect(0, 0, width / 2, height, Qt::red);
    return picture;
}

// A JPEG whose EXIF says to turn it a quarter clockwise for showing (orientation 6).
QByteArray withOrientation6(const QByteArray& jpeg) {
    const QByteArray tiff = QByteArray("MM\0*\0\0\0\x08", 8)          // big-endian, first directory at 8
                            + QByteArray("\0\x01", 2)                  // one entry
                            + QByteArray("\x01\x12\0\x03\0\0\0\x01\0\x06\0\0", 12)  // orientation, short, 1, 6
                            + QByteArray("\0\0\0\0", 4);               // no next directory
    const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
    const int length = static_cast<int>(body.size()) + 2;
    QByteArray app1("\xFF\xE1", 2);
    app1.append(static_cast<char>(length >> 8)).append(static_cast<char>(length & 0xFF)).append(body);
    return jpeg.left(2) + app1 + jpeg.mid(2);
}

quint32 crc32Of(const QByteArray& bytes) {
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= static_cast<quint8>(c);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A small real PNG whose header claims 30,000 × 30,000 (its checksum mended).
QByteArray pngClaimingHuge() {
    QByteArray png = encoded(halves(16, 16), "PNG");
    const auto put32 = [&](int at, quint32 v) {
        for (int i = 0; i < 4; ++i) png[at + i] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
    };
    put32(16, 30000);  // IHDR width and height follow the signature, length and type
    put32(20, 30000);
    put32(29, crc32Of(png.mid(12, 17)));
    return png;
}

QImage decoded(const QByteArray& jpeg) {
    QBuffer buffer;
    buffer.setData(jpeg);
    QImageReader reader(&buffer);
    EXPECT_EQ(reader.format(), QByteArray("jpeg"));
    return reader.read();
}

TEST(WebCopy, PicturesComeUprightAtWebSizeAndWhatCannotBeReadGivesNothing) {
    const QByteArray large = encoded(halves(4000, 3000), "JPEG");
    const struct {
        const char* what;
        QByteArray bytes;
        std::optional<PictureEdits> edits;
        QSize size;  // empty: nothing comes out
    } cases[] = {
        {"4000 × 3000, its left half", large, PictureEdits{0, false, std::vector<double>{0, 0, 0.5, 1}}, {1024, 1536}},
        {"4000 × 3000", large, std::nullopt, {2048, 1536}},
        {"1000 × 800 keeps its size", encoded(halves(1000, 800), "PNG"), std::nullopt, {1000, 800}},
        // Shrunk to 2048 wide, its short side is still a pixel.
        {"a strip of 3000 × 1", encoded(halves(3000, 1), "PNG"), std::nullopt, {2048, 1}},
        {"turned by its EXIF", withOrientation6(encoded(halves(400, 300), "JPEG")), std::nullopt, {300, 400}},
        {"text", QByteArray("this is no picture at all"), std::nullopt, {}},
        {"a PNG that claims 30,000 × 30,000", pngClaimingHuge(), std::nullopt, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray edited = PictureLook::jpeg(c.bytes, c.edits, WebCopy::longestSide);
        if (c.size.isEmpty()) {
            EXPECT_TRUE(edited.isEmpty());
            EXPECT_TRUE(WebCopy::picture(c.bytes).isEmpty());
            continue;
        }
        const QImage picture = decoded(edited);
        EXPECT_EQ(picture.size(), c.size);
        if (!c.edits) {
            EXPECT_EQ(decoded(WebCopy::picture(c.bytes, WebCopy::longestSide)).size(), c.size);
        }
    }
    // Upright: the coded left edge is the top.
    const QImage upright = decoded(WebCopy::picture(withOrientation6(encoded(halves(400, 300), "JPEG"))));
    EXPECT_GT(upright.pixelColor(150, 60).red(), 200);
    EXPECT_GT(upright.pixelColor(150, 340).blue(), 200);
    // The left half of the large picture is all red.
    const QImage left = decoded(PictureLook::jpeg(large, cases[0].edits, 2048));
    EXPECT_GT(left.pixelColor(1000, 700).red(), 200);
}

TEST(WebCopy, FingerprintsAreTheSha256OfTheBytes) {
    EXPECT_EQ(WebCopy::fingerprint(QByteArray()), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(WebCopy::fingerprint(QByteArray("abc")),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(JpegData, QualityGivesDetailAndANullPictureNothing) {
    QImage noise(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) noise.setPixel(x, y, qRgb((x * 37 + y * 91) % 256, (x * y) % 256, (x ^ y) * 4 % 256));
    const QByteArray fine = jpegData(noise, 0.95), coarse = jpegData(noise, 0.2);
    EXPECT_GT(fine.size(), coarse.size());
    EXPECT_EQ(QImage::fromData(fine, "JPEG").size(), noise.size());
    EXPECT_TRUE(jpegData(QImage(), 0.82).isEmpty());
}

}  // namespace
