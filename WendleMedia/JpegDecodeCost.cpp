#include "WendleMedia/JpegDecodeCost.h"

#include "WendleMedia/JpegMarkers.h"

#include <QByteArray>
#include <QIODevice>
#include <algorithm>
#include <cstring>
#include <vector>

namespace wendle::JpegDecodeCost {

namespace {

// The bytes of markers looked at first, and the most looked at before the
// first scan: a camera's previews and colour profile take well under that.
constexpr qint64 kFirstLook = qint64(64) << 10;
constexpr qint64 kMostHeader = qint64(16) << 20;
// The most bytes walked for the scans after the first.
constexpr qint64 kMostWalked = qint64(256) << 20;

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

bool oneScan(const JpegMarkers::FirstScan& scan) {
    return !scan.frame.progressive && scan.scanComponents >= int(scan.frame.components.size());
}

std::optional<qint64> cost(JpegMarkers& in) {
    const std::optional<JpegMarkers::FirstScan> scan = in.firstScan();
    if (!scan) return std::nullopt;
    return oneScan(*scan) ? 0 : coefficientBytes(scan->frame);
}

// The scans after the one whose data starts at `at`, up to the end marker:
// each scan's data is skipped to the next marker that is neither a stuffed
// zero nor a restart, each other segment by its length.
qint64 scansAfter(const QByteArray& b, qsizetype at) {
    const char* const d = b.constData();
    const qsizetype n = b.size();
    qint64 scans = 0;
    while (at < n) {
        const void* mark = std::memchr(d + at, 0xFF, std::size_t(n - at));
        if (!mark) break;
        at = static_cast<const char*>(mark) - d + 1;
        while (at < n && quint8(d[at]) == 0xFF) ++at;
        if (at >= n) break;
        const quint8 marker = quint8(d[at++]);
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
        if (marker == 0xD9 || at + 2 > n) break;
        if (marker == 0xDA) ++scans;
        const int length = quint8(d[at]) << 8 | quint8(d[at + 1]);
        if (length < 2) break;
        at += length;
    }
    return scans;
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

std::optional<qint64> scanBlocks(QIODevice* device) {
    if (!device || !device->isReadable()) return std::nullopt;
    const QByteArray whole = device->peek(device->isSequential() ? std::min(device->bytesAvailable(), kMostWalked)
                                                                 : std::min(device->size() - device->pos(), kMostWalked));
    JpegMarkers in(whole);
    const std::optional<JpegMarkers::FirstScan> scan = in.firstScan();
    if (!scan) return std::nullopt;
    if (oneScan(*scan)) return 0;
    return (1 + scansAfter(whole, in.at())) * (coefficientBytes(scan->frame) / 128);
}

}  // namespace wendle::JpegDecodeCost
