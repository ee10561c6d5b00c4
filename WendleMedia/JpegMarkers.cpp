/*
 * Reads a JPEG's segments in order until the first scan's header. firstScan drives it: next finds
 * a marker, word and bytes take its segment, and frame reads the size and sampling out of a frame
 * segment. They all move the one position at_, and a read past the end sets ranOut_, which is
 * never cleared, so firstScan is for a fresh object and runs once.
 */
#include "WendleMedia/JpegMarkers.h"

namespace wendle {

namespace {

// C4, C8 and CC lie in the same range but start no frame: C4 holds Huffman tables, CC arithmetic
// coding settings, and C8 is reserved.
bool isFrame(quint8 marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool isProgressive(quint8 marker) { return marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE; }

std::optional<JpegMarkers::Frame> frame(const QByteArray& body, quint8 marker) {
    if (body.size() < 6) return std::nullopt;
    const auto at = [&](int i) { return int(quint8(body[i])); };
    JpegMarkers::Frame f;
    f.height = at(1) << 8 | at(2);
    f.width = at(3) << 8 | at(4);
    f.progressive = isProgressive(marker);
    const int count = at(5);
    if (f.width == 0 || f.height == 0 || count == 0 || body.size() < 6 + 3 * count) return std::nullopt;
    // Three bytes for each component, the middle one its sampling: 0x21 is 2 across and 1 down.
    // Factors outside 1 to 4 refuse the whole frame, so callers can divide by them.
    for (int i = 0; i < count; ++i) {
        const JpegMarkers::Component c{at(7 + 3 * i) >> 4, at(7 + 3 * i) & 0x0F};
        if (c.h < 1 || c.h > 4 || c.v < 1 || c.v > 4) return std::nullopt;
        f.components.push_back(c);
    }
    return f;
}

}  // namespace

std::optional<quint8> JpegMarkers::byte() {
    if (at_ >= head_.size()) {
        ranOut_ = true;
        return std::nullopt;
    }
    return quint8(head_[at_++]);
}

std::optional<int> JpegMarkers::word() {
    const auto high = byte();
    const auto low = byte();
    if (!high || !low) return std::nullopt;
    return *high << 8 | *low;
}

std::optional<QByteArray> JpegMarkers::bytes(int n) {
    // Nothing is taken when fewer than n bytes are left; at_ stays where it was.
    if (at_ + n > head_.size()) {
        ranOut_ = true;
        return std::nullopt;
    }
    const QByteArray out = head_.mid(at_, n);
    at_ += n;
    return out;
}

// The next marker, skipping what stands between as the decoder does: stray
// bytes, fill bytes and stuffed zeros.
std::optional<quint8> JpegMarkers::next() {
    for (;;) {
        auto b = byte();
        while (b && *b != 0xFF) b = byte();
        while (b && *b == 0xFF) b = byte();
        if (!b) return std::nullopt;
        if (*b != 0x00) return b;
    }
}

std::optional<JpegMarkers::FirstScan> JpegMarkers::firstScan() {
    if (byte() != 0xFF || byte() != 0xD8) return std::nullopt;
    std::optional<Frame> seen;
    for (;;) {
        const auto marker = next();
        if (!marker) return std::nullopt;
        if (*marker == 0x01 || (*marker >= 0xD0 && *marker <= 0xD7)) continue;  // stand alone
        if (*marker == 0xD8 || *marker == 0xD9) return std::nullopt;            // no scan before the end
        // The length counts its own two bytes, so 2 is an empty segment and anything less would
        // make the body's size negative.
        const auto length = word();
        if (!length || *length < 2) return std::nullopt;
        const auto body = bytes(*length - 2);
        if (!body) return std::nullopt;
        if (isFrame(*marker)) {
            seen = frame(*body, *marker);
            if (!seen) return std::nullopt;
        } else if (*marker == 0xDA) {
            // A scan means nothing without a frame before it; its first byte is the number of
            // components it holds.
            if (!seen || body->isEmpty()) return std::nullopt;
            return FirstScan{std::move(*seen), int(quint8(body->at(0)))};
        }
    }
}

std::optional<QSize> JpegMarkers::wholeSize(const QByteArray& jpeg) {
    // The end is looked at first, so a JPEG cut short is turned away before any marker is
    // followed.
    if (!jpeg.endsWith("\xFF\xD9")) return std::nullopt;
    JpegMarkers in(jpeg);
    const std::optional<FirstScan> scan = in.firstScan();
    if (!scan) return std::nullopt;
    return QSize(scan->frame.width, scan->frame.height);
}

}  // namespace wendle
