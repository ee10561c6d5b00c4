/*
 * Builds whole GIF files in memory, with no state kept between calls. flat() makes one-colour
 * frames and hands them to gif(), which writes the header, palette and loop block, then each frame
 * with its pixels packed by gifImageData(). Pixels are not compressed: each goes out as its own
 * code.
 */
#include "TestGifs.h"

namespace TestGifs {

namespace {

// Low byte first, as GIF stores its numbers: 300 becomes 0x2C, 0x01.
void put16(QByteArray& out, int value) {
    out.append(char(value & 0xff));
    out.append(char((value >> 8) & 0xff));
}

// Codes of 8 bits over a minimum code size of 7: a clear code often enough
// that the table never grows past 8-bit codes, so each code is one byte.
QByteArray gifImageData(const std::vector<unsigned char>& pixels) {
    QByteArray codes;
    codes.append(char(128));
    int run = 0;
    for (unsigned char index : pixels) {
        // 100 codes after a clear add at most 99 table entries, 130 to 228, short of the 256 at
        // which codes widen to 9 bits.
        if (run == 100) {
            codes.append(char(128));
            run = 0;
        }
        // The mask keeps a pixel from being read as the clear code (128) or the end code (129).
        codes.append(char(index & 0x7f));
        ++run;
    }
    codes.append(char(129));
    QByteArray out;
    out.append(char(7));
    // A block's length must fit one byte: 600 codes go out as 255, 255 and 90, and the zero length
    // below ends them.
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const QByteArray block = codes.mid(at, 255);
        out.append(char(block.size()));
        out.append(block);
    }
    out.append(char(0));
    return out;
}

}  // namespace

QByteArray gif(QSize screen, const std::vector<Frame>& frames) {
    QByteArray out("GIF89a");
    put16(out, screen.width());
    put16(out, screen.height());
    out.append(char(0x80 | (7 << 4) | 6));  // a global table of 128 colours
    out.append(char(0));
    out.append(char(0));
    for (int i = 0; i < 128; ++i) {
        out.append(char(i * 2));
        out.append(char(255 - i * 2));
        out.append(char((i * 37) % 256));
    }
    out.append(QByteArray::fromHex("21FF0B"));
    out.append("NETSCAPE2.0");
    out.append(QByteArray::fromHex("0301000000"));  // played for ever
    for (const Frame& frame : frames) {
        // Tests that a delay is present, not its value: a delay of 0 still gets a control block.
        if (frame.delay || frame.disposal) {
            out.append(QByteArray::fromHex("21F904"));
            out.append(char((frame.disposal & 7) << 2));
            put16(out, frame.delay.value_or(0));
            out.append(char(0));
            out.append(char(0));
        }
        out.append(char(0x2c));
        put16(out, frame.at.x());
        put16(out, frame.at.y());
        put16(out, frame.size.width());
        put16(out, frame.size.height());
        out.append(char(0));
        std::vector<unsigned char> pixels = frame.pixels;
        if (pixels.empty()) pixels.assign(std::size_t(frame.size.width()) * std::size_t(frame.size.height()), 1);
        out.append(gifImageData(pixels));
    }
    out.append(char(0x3b));
    return out;
}

QByteArray flat(QSize size, int count, const std::vector<std::optional<int>>& delays) {
    std::vector<Frame> frames;
    for (int i = 0; i < count; ++i) {
        Frame frame;
        frame.size = size;
        frame.pixels.assign(std::size_t(size.width()) * std::size_t(size.height()), (unsigned char)(i % 127 + 1));
        // Delays repeat in turn: with two given, the third frame takes the first again.
        if (!delays.empty()) frame.delay = delays[std::size_t(i) % delays.size()];
        frames.push_back(std::move(frame));
    }
    return gif(size, frames);
}

}  // namespace TestGifs
