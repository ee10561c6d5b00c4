#include "WendleMedia/GifDecodeSize.h"

#include <QByteArray>

namespace wendle::GifDecodeSize {

namespace {

// The bytes looked at first, and the most looked at before the first frame:
// comments and application blocks before it take little.
constexpr qint64 kFirstLook = qint64(64) << 10;
constexpr qint64 kMostHead = qint64(4) << 20;

int word(const QByteArray& b, qsizetype at) { return quint8(b[at]) | quint8(b[at + 1]) << 8; }

// The decoded size, or none; `ranOut` says the head ended before the first frame.
std::optional<QSize> walk(const QByteArray& b, bool& ranOut) {
    ranOut = false;
    if (b.size() < 13) {
        ranOut = true;
        return std::nullopt;
    }
    if (!b.startsWith("GIF87a") && !b.startsWith("GIF89a")) return std::nullopt;
    // A side the screen gives as 0 is the first frame's reach on that side.
    const QSize screen(word(b, 6), word(b, 8));
    if (!screen.isEmpty()) return screen;
    const quint8 flags = quint8(b[10]);
    qsizetype at = 13 + ((flags & 0x80) ? 3 * (qsizetype(2) << (flags & 7)) : 0);
    for (;;) {
        if (at >= b.size()) break;
        const quint8 block = quint8(b[at]);
        if (block == 0x2C) {  // the first frame
            if (at + 9 > b.size()) break;
            return QSize(screen.width() > 0 ? screen.width() : word(b, at + 1) + word(b, at + 5),
                         screen.height() > 0 ? screen.height() : word(b, at + 3) + word(b, at + 7));
        }
        if (block != 0x21) return std::nullopt;  // neither a frame nor an extension
        at += 2;  // an extension: its label, then sub-blocks to an empty one
        while (at < b.size() && quint8(b[at]) != 0) at += 1 + quint8(b[at]);
        ++at;
    }
    ranOut = true;
    return std::nullopt;
}

}  // namespace

std::optional<QSize> decodedSize(QIODevice* device) {
    if (!device || !device->isReadable()) return std::nullopt;
    for (qint64 want = kFirstLook;; want *= 4) {
        const QByteArray head = device->peek(want);
        bool ranOut = false;
        const std::optional<QSize> size = walk(head, ranOut);
        if (size || !ranOut || head.size() < want || want >= kMostHead) return size;
    }
}

}  // namespace wendle::GifDecodeSize
