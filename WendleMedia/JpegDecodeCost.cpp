#include "WendleMedia/JpegDecodeCost.h"

#include <QByteArray>
#include <QIODevice>
#include <algorithm>
#include <vector>

namespace wendle::JpegDecodeCost {

namespace {

// The bytes of markers looked at first, and the most looked at before the
// first scan: a camera's previews and colour profile take well under that.
constexpr qint64 kFirstLook = qint64(64) << 10;
constexpr qint64 kMostHeader = qint64(16) << 20;

struct Component {
    int h = 1;
    int v = 1;
};

struct Frame {
    int width = 0;
    int height = 0;
    bool progressive = false;
    std::vector<Component> components;
};

// The markers at the head of the bytes. Running out of them is told apart
// from bytes that are no JPEG: more of the head may follow.
class Markers {
public:
    explicit Markers(const QByteArray& head) : head_(head) {}

    bool ranOut() const { return ranOut_; }
    std::optional<quint8> byte() {
        if (at_ >= head_.size()) {
            ranOut_ = true;
            return std::nullopt;
        }
        return quint8(head_[at_++]);
    }
    std::optional<int> word() {
        const auto high = byte();
        const auto low = byte();
        if (!high || !low) return std::nullopt;
        return *high << 8 | *low;
    }
    std::optional<QByteArray> bytes(int n) {
        if (at_ + n > head_.size()) {
            ranOut_ = true;
            return std::nullopt;
        }
        const QByteArray out = head_.mid(at_, n);
        at_ += n;
        return out;
    }
    // The next marker, skipping what stands between as the decoder does:
    // stray bytes, fill bytes and stuffed zeros.
    std::optional<quint8> next() {
        for (;;) {
            auto b = byte();
            while (b && *b != 0xFF) b = byte();
            while (b && *b == 0xFF) b = byte();
            if (!b) return std::nullopt;
            if (*b != 0x00) return b;
        }
    }

private:
    const QByteArray& head_;
    qsizetype at_ = 0;
    bool ranOut_ = false;
};

bool isFrame(quint8 marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool isProgressive(quint8 marker) { return marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE; }

std::optional<Frame> frame(const QByteArray& body, quint8 marker) {
    if (body.size() < 6) return std::nullopt;
    const auto at = [&](int i) { return int(quint8(body[i])); };
    Frame f;
    f.height = at(1) << 8 | at(2);
    f.width = at(3) << 8 | at(4);
    f.progressive = isProgressive(marker);
    const int count = at(5);
    if (f.width == 0 || f.height == 0 || count == 0 || body.size() < 6 + 3 * count) return std::nullopt;
    for (int i = 0; i < count; ++i) {
        const Component c{at(7 + 3 * i) >> 4, at(7 + 3 * i) & 0x0F};
        if (c.h < 1 || c.h > 4 || c.v < 1 || c.v > 4) return std::nullopt;
        f.components.push_back(c);
    }
    return f;
}

qint64 up(qint64 n, qint64 d) { return (n + d - 1) / d; }

// Every component's blocks of 64 coefficients of two bytes, as the decoder
// lays them out: each component's share of the picture, in whole blocks,
// rounded up to its sampling.
qint64 coefficientBytes(const Frame& f) {
    int hMax = 1, vMax = 1;
    for (const Component& c : f.components) {
        hMax = std::max(hMax, c.h);
        vMax = std::max(vMax, c.v);
    }
    qint64 total = 0;
    for (const Component& c : f.components) {
        const qint64 across = up(up(qint64(f.width) * c.h, hMax), 8);
        const qint64 down = up(up(qint64(f.height) * c.v, vMax), 8);
        total += up(across, c.h) * c.h * up(down, c.v) * c.v * 64 * 2;
    }
    return total;
}

std::optional<qint64> walk(Markers& in) {
    if (in.byte() != 0xFF || in.byte() != 0xD8) return std::nullopt;
    std::optional<Frame> seen;
    for (;;) {
        const auto marker = in.next();
        if (!marker) return std::nullopt;
        if (*marker == 0x01 || (*marker >= 0xD0 && *marker <= 0xD7)) continue;  // stand alone
        if (*marker == 0xD8 || *marker == 0xD9) return std::nullopt;            // no scan before the end
        const auto length = in.word();
        if (!length || *length < 2) return std::nullopt;
        const auto body = in.bytes(*length - 2);
        if (!body) return std::nullopt;
        if (isFrame(*marker)) {
            seen = frame(*body, *marker);
            if (!seen) return std::nullopt;
        } else if (*marker == 0xDA) {
            if (!seen || body->isEmpty()) return std::nullopt;
            const bool oneScan = !seen->progressive && quint8(body->at(0)) >= seen->components.size();
            return oneScan ? 0 : coefficientBytes(*seen);
        }
    }
}

}  // namespace

std::optional<qint64> bufferBytes(QIODevice* device) {
    if (!device || !device->isReadable()) return std::nullopt;
    // Peeked, so that a pipe is read no further than a file is.
    for (qint64 want = kFirstLook;; want *= 4) {
        const QByteArray head = device->peek(want);
        Markers in(head);
        const std::optional<qint64> cost = walk(in);
        if (cost || !in.ranOut() || head.size() < want || want >= kMostHeader) return cost;
    }
}

}  // namespace wendle::JpegDecodeCost
