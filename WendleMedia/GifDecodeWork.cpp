#include "WendleMedia/GifDecodeWork.h"

#include <QByteArray>
#include <algorithm>
#include <array>
#include <limits>
#include <optional>

namespace wendle::GifDecodeWork {

namespace {

// The most bytes walked: larger GIFs are no pictures for a board.
constexpr qint64 kMostWalked = qint64(256) << 20;
// The pixels a frame may give beyond twice its own, for encoders that pad.
constexpr qint64 kSparePixels = qint64(1) << 20;
constexpr int kMostCodes = 4096;
constexpr qint64 kUncounted = std::numeric_limits<qint64>::max();

int word(const QByteArray& b, qsizetype at) { return quint8(b[at]) | quint8(b[at + 1]) << 8; }

// The codes of one frame's data, low bit first across its sub-blocks.
class Codes {
public:
    Codes(const QByteArray& b, qsizetype at) : b_(b), at_(at) {}
    // The next code of `size` bits; none when the data ends first.
    std::optional<int> next(int size) {
        while (count_ < size) {
            if (left_ == 0) {
                if (ended_ || at_ >= b_.size() || quint8(b_[at_]) == 0) {
                    ended_ = true;
                    return std::nullopt;
                }
                left_ = quint8(b_[at_++]);
            }
            if (at_ >= b_.size()) {
                ended_ = true;
                return std::nullopt;
            }
            bits_ |= quint32(quint8(b_[at_++])) << count_;
            count_ += 8;
            --left_;
        }
        const int code = int(bits_ & ((1u << size) - 1));
        bits_ >>= size;
        count_ -= size;
        return code;
    }

private:
    const QByteArray& b_;
    qsizetype at_;
    int left_ = 0;
    quint32 bits_ = 0;
    int count_ = 0;
    bool ended_ = false;
};

// The pixels the frame's codes give, counted up to a little past `most`; a
// code not in the table yet, beyond the one it is making, is past counting:
// the reader gives it a string only defined later, and no encoder writes one.
qint64 pixelsGiven(const QByteArray& b, qsizetype at, int minimum, qint64 most) {
    if (minimum < 1 || minimum > 11) return 0;  // no reader decodes these
    const int clear = 1 << minimum, stop = clear + 1;
    std::array<qint64, kMostCodes> length{};
    Codes codes(b, at);
    int size = minimum + 1, next = stop + 1, previous = -1;
    qint64 given = 0;
    while (given <= most) {
        const std::optional<int> code = codes.next(size);
        if (!code || *code == stop) break;
        if (*code == clear) {
            size = minimum + 1;
            next = stop + 1;
            previous = -1;
            continue;
        }
        const auto lengthOf = [&](int c) { return c < clear ? qint64(1) : length[std::size_t(c)]; };
        if (*code > next || (previous < 0 && *code > clear)) return kUncounted;
        if (previous < 0) {
            given += lengthOf(*code);
            previous = *code;
            continue;
        }
        const qint64 string = *code < next ? lengthOf(*code) : lengthOf(previous) + 1;
        given += string;
        if (next < kMostCodes) {
            length[std::size_t(next)] = lengthOf(previous) + 1;
            ++next;
            if (next == (1 << size) && size < 12) ++size;
        }
        previous = *code;
    }
    return given;
}

// Past the sub-blocks that start at `at`.
qsizetype pastBlocks(const QByteArray& b, qsizetype at) {
    while (at < b.size() && quint8(b[at]) != 0) at += 1 + quint8(b[at]);
    return at + 1;
}

}  // namespace

bool bounded(QIODevice* device) {
    if (!device || !device->isReadable()) return true;
    const qint64 there = device->isSequential() ? device->bytesAvailable() : device->size() - device->pos();
    const QByteArray b = device->peek(std::min(there, kMostWalked));
    // Frames past the bytes walked would be decoded unchecked: a walk that
    // reaches the end of them without the picture's end is no answer.
    const bool allWalked = there <= kMostWalked;
    if (b.size() < 13 || (!b.startsWith("GIF87a") && !b.startsWith("GIF89a"))) return true;
    const int screenWidth = word(b, 6), screenHeight = word(b, 8);
    const quint8 flags = quint8(b[10]);
    qsizetype at = 13 + ((flags & 0x80) ? 3 * (qsizetype(2) << (flags & 7)) : 0);
    while (at < b.size()) {
        const quint8 block = quint8(b[at]);
        if (block == 0x21) {
            at = pastBlocks(b, at + 2);
            continue;
        }
        if (block != 0x2C) return true;  // the end, or what the reader stops at
        if (at + 11 > b.size()) return allWalked;
        const int left = word(b, at + 1), top = word(b, at + 3), width = word(b, at + 5), height = word(b, at + 7);
        const quint8 own = quint8(b[at + 9]);
        at += 10 + ((own & 0x80) ? 3 * (qsizetype(2) << (own & 7)) : 0);
        if (at >= b.size()) return allWalked;
        // What of the frame the picture shows; a side the screen leaves out is the frame's.
        const qint64 across = std::max(0, std::min(left + width, screenWidth > 0 ? screenWidth : left + width) - left);
        const qint64 down = std::max(0, std::min(top + height, screenHeight > 0 ? screenHeight : top + height) - top);
        const qint64 most = 2 * across * down + kSparePixels;
        if (pixelsGiven(b, at + 1, quint8(b[at]), most) > most) return false;
        at = pastBlocks(b, at + 1);
    }
    return allWalked;
}

}  // namespace wendle::GifDecodeWork
