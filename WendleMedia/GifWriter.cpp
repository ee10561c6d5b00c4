/*
 * Builds an animated GIF in memory: write lays down the header and one palette, then for each
 * picture a control block, a frame block and its codes. indicesOf turns pixels into palette
 * places, compressed turns those into LZW codes, and CodeWriter packs the codes into bytes. The
 * colour order in indicesOf must match the palette loop in write, and the minimum code size in
 * compressed must match the 8 that write puts before the data.
 */
#include "WendleMedia/GifWriter.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace wendle::GifWriter {

namespace {

// Levels of red, green and blue (the eye tells greens apart best).
constexpr int kReds = 6, kGreens = 7, kBlues = 6;
constexpr int kGifMaxCode = 4095;
// A 4 × 4 ordered-dither threshold, in sixteenths.
constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

void put16(QByteArray& out, int value) {
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

int levelOf(int value, int levels, int dither) {
    // value 0…255 onto 0…levels−1, the threshold deciding between neighbours.
    const double scaled = value / 255.0 * (levels - 1);
    const int low = static_cast<int>(scaled);
    // 128 on 6 levels scales to 2.51: low is 2 and the rest is 8.16 sixteenths, so thresholds 0 to
    // 7 give level 3 and 8 to 15 give level 2. At 255 nothing is left over and low is the top
    // level already.
    return std::min(levels - 1, low + ((scaled - low) * 16 > dither + 0.5 ? 1 : 0));
}

std::vector<uint8_t> indicesOf(const QImage& picture, int width, int height) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    // Where a smaller picture does not reach, the index stays 0, which the palette makes black.
    std::vector<uint8_t> indices(static_cast<std::size_t>(width) * height, 0);
    for (int y = 0; y < std::min(height, rgb.height()); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < std::min(width, rgb.width()); ++x) {
            const int d = kBayer[y % 4][x % 4];
            const int r = levelOf(qRed(line[x]), kReds, d);
            const int g = levelOf(qGreen(line[x]), kGreens, d);
            const int b = levelOf(qBlue(line[x]), kBlues, d);
            indices[static_cast<std::size_t>(y) * width + x] = static_cast<uint8_t>((r * kGreens + g) * kBlues + b);
        }
    }
    return indices;
}

// The codes packed low bit first, in sub-blocks of at most 255 bytes.
class CodeWriter {
public:
    // Fewer than 8 bits wait between calls, so a code of at most 12 bits never fills more than 19
    // of the 32.
    void put(int code, int size) {
        bits_ |= static_cast<uint32_t>(code) << count_;
        count_ += size;
        while (count_ >= 8) {
            bytes_.append(char(bits_ & 0xFF));
            bits_ >>= 8;
            count_ -= 8;
        }
    }
    // Called once, after the last put: the waiting bits are padded with zeros to a byte, and an
    // empty sub-block ends the data.
    QByteArray blocks() {
        if (count_ > 0) bytes_.append(char(bits_ & 0xFF));
        QByteArray out;
        for (qsizetype at = 0; at < bytes_.size(); at += 255) {
            const qsizetype n = std::min<qsizetype>(255, bytes_.size() - at);
            out.append(char(n));
            out.append(bytes_.mid(at, n));
        }
        out.append('\0');
        return out;
    }

private:
    QByteArray bytes_;
    uint32_t bits_ = 0;
    int count_ = 0;
};

QByteArray compressed(const std::vector<uint8_t>& indices) {
    constexpr int minimum = 8, clear = 1 << minimum, stop = clear + 1;
    CodeWriter out;
    std::unordered_map<uint32_t, int> table;
    table.reserve(8192);
    int next = stop + 1, size = minimum + 1;
    out.put(clear, size);
    if (indices.empty()) {
        out.put(stop, size);
        return out.blocks();
    }
    int prefix = indices[0];
    for (std::size_t i = 1; i < indices.size(); ++i) {
        const uint8_t c = indices[i];
        const uint32_t key = static_cast<uint32_t>(prefix) << 8 | c;
        if (const auto found = table.find(key); found != table.end()) {
            prefix = found->second;
            continue;
        }
        out.put(prefix, size);
        table.emplace(key, next);
        // The reader makes each entry one code later than this table does, so the width grows when
        // 512 is given out, not already at 511.
        if (next >= (1 << size)) ++size;  // the codes need another bit from here on
        if (next == kGifMaxCode) {        // the table is full: start it again
            // The clear code still goes out 12 bits wide; the reader goes back to 9 bits only
            // after it. The prefix set below is a plain byte, so it holds in the emptied table
            // too.
            out.put(clear, size);
            table.clear();
            next = stop + 1;
            size = minimum + 1;
        } else {
            ++next;
        }
        prefix = c;
    }
    out.put(prefix, size);
    out.put(stop, size);
    return out.blocks();
}

}  // namespace

QByteArray write(const std::vector<QImage>& pictures, double delay) {
    int width = 0, height = 0;
    for (const QImage& p : pictures) {
        width = std::max(width, p.width());
        height = std::max(height, p.height());
    }
    if (pictures.empty() || width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF) return {};
    // 0.04 seconds gives 4; 0.001 rounds to 0 and is raised to 1; a delay that is not finite
    // becomes 10.
    const int hundredths = std::clamp(static_cast<int>(std::lround(std::isfinite(delay) ? delay * 100 : 10)), 1, 0xFFFF);

    QByteArray out("GIF89a");
    put16(out, width);
    put16(out, height);
    out.append(char(0xF7));  // a global table of 256 colours, 8 bits each
    out.append('\0');        // background colour
    out.append('\0');        // square pixels
    for (int i = 0; i < 256; ++i) {
        // Undoes the sum in indicesOf: 100 gives levels 2, 2 and 4, the colour 102, 85, 204. The
        // largest index is 251, so the last four entries are only filling.
        const int r = i / (kGreens * kBlues), g = (i / kBlues) % kGreens, b = i % kBlues;
        const bool used = i < kReds * kGreens * kBlues;
        out.append(char(used ? r * 255 / (kReds - 1) : 0));
        out.append(char(used ? g * 255 / (kGreens - 1) : 0));
        out.append(char(used ? b * 255 / (kBlues - 1) : 0));
    }
    // Played again for ever.
    out.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01", 16);
    put16(out, 0);
    out.append('\0');
    for (const QImage& picture : pictures) {
        out.append("\x21\xF9\x04", 3);
        out.append(char(0x04));  // each picture replaces the one before
        put16(out, hundredths);
        out.append('\0');  // no transparent colour
        out.append('\0');
        out.append(',');
        // Each frame starts at the corner and covers the whole screen, so nothing of the one
        // before is left showing.
        put16(out, 0);
        put16(out, 0);
        put16(out, width);
        put16(out, height);
        out.append('\0');  // the global table, not interlaced
        out.append(char(8));
        out.append(compressed(indicesOf(picture, width, height)));
    }
    out.append(';');
    return out;
}

}  // namespace wendle::GifWriter
