#pragma once
#include <QByteArray>
#include <QSize>
#include <QtEndian>
#include <vector>

// GIFs made byte by byte for the tests of what decoding one costs: a screen
// of any size, and one frame of any size with one pixel of data (the decoder
// leaves the rest of it blank).
namespace BareGifs {

inline QByteArray words(int a, int b) {
    QByteArray out(4, 0);
    qToLittleEndian<quint16>(quint16(a), out.data());
    qToLittleEndian<quint16>(quint16(b), out.data() + 2);
    return out;
}

// `withExtension`: a comment block before the frame.
inline QByteArray gif(QSize screen, QSize frame, bool withExtension = false) {
    QByteArray out = "GIF89a" + words(screen.width(), screen.height()) + QByteArray("\x80\0\0", 3);
    out += QByteArray("\0\0\0\xff\xff\xff", 6);  // two colours
    if (withExtension) out += QByteArray("\x21\xfe\x05hello\0", 9);
    out += "\x2c" + words(0, 0) + words(frame.width(), frame.height()) + QByteArray(1, '\0');
    out += QByteArray("\x02\x02\x44\x01\0", 5);  // clear, colour 0, end
    return out + "\x3b";
}

// A GIF of two colours whose one frame is `codes` (minimum code size 2),
// packed as a reader takes them: it adds a code for every one after the
// first since the last clear (4), and widens them as the table grows.
inline QByteArray ofCodes(QSize screen, QSize frame, const std::vector<int>& codes) {
    QByteArray packed;
    quint32 bits = 0;
    int count = 0, size = 3, next = 6;
    bool first = true;
    for (const int code : codes) {
        bits |= quint32(code) << count;
        count += size;
        for (; count >= 8; count -= 8, bits >>= 8) packed += char(bits & 0xFF);
        if (code == 4) size = 3, next = 6, first = true;
        if (code == 4 || code == 5) continue;
        if (!first && next < 4096 && ++next == (1 << size) && size < 12) ++size;
        first = false;
    }
    if (count > 0) packed += char(bits & 0xFF);
    QByteArray out = "GIF89a" + words(screen.width(), screen.height()) + QByteArray("\x80\0\0", 3);
    out += QByteArray("\0\0\0\xff\xff\xff", 6);
    out += "\x2c" + words(0, 0) + words(frame.width(), frame.height()) + QByteArray(1, '\0') + QByteArray(1, '\2');
    for (qsizetype at = 0; at < packed.size(); at += 255) {
        const QByteArray block = packed.mid(at, 255);
        out += char(block.size()) + block;
    }
    return out + QByteArray(1, '\0') + "\x3b";
}

// A GIF whose one frame's codes first fill the code table, each code one
// pixel longer than the last, then give its longest string `repeats` times:
// millions of pixels from a few bytes, whatever the frame's size.
inline QByteArray codeBomb(QSize screen, QSize frame, int repeats) {
    std::vector<int> codes{4, 0};
    for (int c = 6; c < 4096; ++c) codes.push_back(c);
    codes.insert(codes.end(), std::size_t(repeats), 4095);
    codes.push_back(5);
    return ofCodes(screen, frame, codes);
}

// The same with a code ahead of the table: after a string `longest` codes
// long, a code two past the next one, whose string the reader takes from the
// code defined after it; the code made then stands for the long string, and
// is given `repeats` times.
inline QByteArray codeAheadBomb(QSize screen, QSize frame, int longest, int repeats) {
    std::vector<int> codes{4, 0};
    for (int c = 6; c <= longest; ++c) codes.push_back(c);
    codes.insert(codes.end(), {longest + 3, longest, 0});
    codes.insert(codes.end(), std::size_t(repeats), longest + 2);
    codes.push_back(5);
    return ofCodes(screen, frame, codes);
}

}  // namespace BareGifs
