#pragma once
#include <QByteArray>
#include <QSize>
#include <QtEndian>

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

}  // namespace BareGifs
