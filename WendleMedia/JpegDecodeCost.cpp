#include "WendleMedia/JpegDecodeCost.h"

#include "WendleMedia/JpegMarkers.h"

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

using Frame = JpegMarkers::Frame;
using Component = JpegMarkers::Component;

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

std::optional<qint64> cost(JpegMarkers& in) {
    const std::optional<JpegMarkers::FirstScan> scan = in.firstScan();
    if (!scan) return std::nullopt;
    const bool oneScan = !scan->frame.progressive && scan->scanComponents >= int(scan->frame.components.size());
    return oneScan ? 0 : coefficientBytes(scan->frame);
}

}  // namespace

std::optional<qint64> bufferBytes(QIODevice* device) {
    if (!device || !device->isReadable()) return std::nullopt;
    // Peeked, so that a pipe is read no further than a file is.
    for (qint64 want = kFirstLook;; want *= 4) {
        const QByteArray head = device->peek(want);
        JpegMarkers in(head);
        const std::optional<qint64> kept = cost(in);
        if (kept || !in.ranOut() || head.size() < want || want >= kMostHeader) return kept;
    }
}

}  // namespace wendle::JpegDecodeCost
