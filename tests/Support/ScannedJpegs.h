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

// A grey progressive JPEG `side` pixels square (a multiple of 8): its DC
// scan, then `acScans` scans of the same AC coefficients, each a few bytes of
// runs of empty blocks over the whole picture.
inline QByteArray manyScans(int side, int acScans) {
    const auto segment = [](quint8 marker, const QByteArray& body) {
        const int length = int(body.size()) + 2;
        return QByteArray("\xFF", 1) + char(marker) + char(length >> 8) + char(length & 0xFF) + body;
    };
    // Bits as written, padded with ones, every 0xFF byte followed by a stuffed zero.
    const auto packed = [](QByteArray bits) {
        while (bits.size() % 8) bits += '1';
        QByteArray out;
        for (qsizetype i = 0; i < bits.size(); i += 8) {
            const char byte = char(bits.mid(i, 8).toUInt(nullptr, 2));
            out += byte;
            if (quint8(byte) == 0xFF) out += '\0';
        }
        return out;
    };
    const qint64 blocks = qint64(side / 8) * (side / 8);
    QByteArray out("\xFF\xD8", 2);
    out += segment(0xDB, QByteArray(1, '\0') + QByteArray(64, '\1'));
    out += segment(0xC2, QByteArray("\x08", 1) + char(side >> 8) + char(side & 0xFF) + char(side >> 8) + char(side & 0xFF) +
                             QByteArray("\x01\x01\x11\x00", 4));
    // One code each, a single 0 bit: a DC difference of nothing, and a run of
    // 16384 empty blocks plus the 14 bits that follow.
    out += segment(0xC4, QByteArray("\x00\x01", 2) + QByteArray(15, '\0') + QByteArray(1, '\0'));
    out += segment(0xC4, QByteArray("\x10\x01", 2) + QByteArray(15, '\0') + QByteArray("\xE0", 1));
    out += segment(0xDA, QByteArray("\x01\x01\x00\x00\x00\x00", 6)) + packed(QByteArray(blocks, '0'));
    const QByteArray runs = packed(QByteArray("0") .append(QByteArray(14, '1')).repeated(int(blocks / 32767 + 1)));
    for (int i = 0; i < acScans; ++i) out += segment(0xDA, QByteArray("\x01\x01\x00\x01\x3F\x00", 6)) + runs;
    return out + QByteArray("\xFF\xD9", 2);
}

}  // namespace ScannedJpegs
