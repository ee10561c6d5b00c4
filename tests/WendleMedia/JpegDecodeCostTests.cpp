/*
 * Checks two costs of a JPEG told from its markers before decoding: the memory its coefficients
 * take and the blocks its scans go over. Each is first asked of JpegDecodeCost and then seen
 * through OutsidePicture, whose reader must give no picture once either is too high. The samples
 * are tiny files whose stated size or number of scans is raised, so the cost comes from what they
 * claim and not from their length. A last test covers how long JpegMarkers holds its bytes.
 */
#include "WendleMedia/JpegDecodeCost.h"
#include "WendleMedia/JpegMarkers.h"
#include "WendleMedia/OutsidePicture.h"
#include "Support/ScannedJpegs.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

using namespace wendle;

namespace {

// Empty when no first scan can be found, which is distinct from 0, a picture that keeps no
// coefficients. The position check is an EXPECT because an ASSERT cannot be used in a function
// that returns a value.
std::optional<qint64> cost(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    buffer.seek(0);
    const auto out = JpegDecodeCost::bufferBytes(&buffer);
    EXPECT_EQ(buffer.pos(), 0) << "the device is left where it was";
    return out;
}

// A block is 8 × 8 coefficients of two bytes, hence 128 bytes. For 16 × 16 in colour, the
// brightness takes 2 × 2 blocks and each half-size colour one, so 6 × 128 = 768 bytes.
TEST(JpegDecodeCost, OnlyAPictureInSeveralScansKeepsItsCoefficients) {
    QImage colour(16, 16, QImage::Format_RGB32);
    colour.fill(Qt::darkCyan);
    const QByteArray baseline = ScannedJpegs::grey(false), progressive = ScannedJpegs::grey(true);
    const struct {
        const char* what;
        QByteArray bytes;
        std::optional<qint64> kept;
    } cases[] = {
        {"one pass, however large it says it is", ScannedJpegs::sayingSquare(baseline, 60000), 0},
        {"progressive grey: 2 × 2 blocks of 128 bytes", progressive, 4 * 128},
        {"progressive colour, its colours at half size: 4 + 1 + 1 blocks", ScannedJpegs::of(colour, true), 6 * 128},
        {"progressive grey saying 14000 square: 1750 × 1750 blocks", ScannedJpegs::sayingSquare(progressive, 14000), qint64(1750) * 1750 * 128},
        {"cut off before its first scan", progressive.left(progressive.indexOf("\xFF\xDA")), std::nullopt},
        {"no JPEG at all", QByteArray("GIF89a"), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(cost(c.bytes), c.kept);
    }
}

TEST(JpegDecodeCost, APictureThatWouldKeepGigabytesIsNeverDecoded) {
    const QByteArray progressive = ScannedJpegs::grey(true);
    // 392 MB of coefficients from a file of a few hundred bytes.
    const QByteArray bomb = ScannedJpegs::sayingSquare(progressive, 14000);
    ASSERT_LT(bomb.size(), 1000);
    OutsidePicture refused(bomb);
    EXPECT_FALSE(refused.readable());
    EXPECT_TRUE(refused.reader().read().isNull());
    // Within the limit a progressive picture reads as any other.
    OutsidePicture kept(ScannedJpegs::sayingSquare(progressive, 4000));
    // 4000 square is 500 × 500 blocks, or 32 MB of coefficients. The scan data still covers only
    // the small original, yet the picture comes out at the full stated size.
    EXPECT_TRUE(kept.readable());
    EXPECT_EQ(kept.reader().read().size(), QSize(4000, 4000));
    OutsidePicture small(progressive);
    EXPECT_EQ(small.reader().read().size(), QSize(16, 16));
}

// Thousands of scans of a few bytes each: every scan goes over every block of
// the picture however little it holds.
TEST(JpegDecodeCost, APictureInThousandsOfScansIsNeverDecoded) {
    // 4096 pixels a side are 512 blocks of 8, so one scan goes over 262,144 blocks.
    const qint64 blocks = 512 * 512;
    // The number asked for is added to a first scan: 10 gives 11 scans and 10000 gives 10,001.
    // Both files state the same size and so keep the same coefficients, which leaves the scans
    // alone to decide between them.
    const QByteArray tenScans = ScannedJpegs::manyScans(4096, 10), thousands = ScannedJpegs::manyScans(4096, 10000);
    ASSERT_LT(thousands.size(), 500 * 1024);
    const struct {
        const char* what;
        QByteArray bytes;
        std::optional<qint64> blocks;
        bool readable;
    } cases[] = {
        {"one pass", ScannedJpegs::sayingSquare(ScannedJpegs::grey(false), 4096), 0, true},
        {"eleven scans over 512 × 512 blocks", tenScans, 11 * blocks, true},
        {"10,001 scans in a few hundred kilobytes", thousands, 10001 * blocks, false},
        {"cut off before its first scan", tenScans.left(tenScans.indexOf("\xFF\xDA")), std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QBuffer buffer;
        buffer.setData(c.bytes);
        buffer.open(QIODevice::ReadOnly);
        EXPECT_EQ(JpegDecodeCost::scanBlocks(&buffer), c.blocks);
        EXPECT_EQ(buffer.pos(), 0);
        OutsidePicture picture(c.bytes);
        EXPECT_EQ(picture.readable(), c.readable);
        // Asking for a small picture must not get round the refusal, as every scan is still gone
        // over in full; for the rows that pass, it keeps the result small.
        picture.reader().setScaledSize({256, 256});
        EXPECT_EQ(picture.reader().read().isNull(), !c.readable);
    }
}

}  // namespace

// The markers may be read from bytes made on the spot: they hold those bytes
// for as long as they are read (the sanitizer would catch a read of bytes gone).
TEST(JpegMarkers, ReadFromBytesMadeOnTheSpot) {
    JpegMarkers markers(ScannedJpegs::grey(true));
    const std::optional<JpegMarkers::FirstScan> scan = markers.firstScan();
    ASSERT_TRUE(scan);
    EXPECT_TRUE(scan->frame.progressive);
    EXPECT_EQ(scan->frame.components.size(), 1U);
    EXPECT_GT(scan->frame.width, 0);
}
