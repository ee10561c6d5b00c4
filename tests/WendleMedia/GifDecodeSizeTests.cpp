/*
 * Checks the size a GIF would be decoded at, told from its bytes without decoding, and the refusal
 * that rests on it. One table asks GifDecodeSize directly; the other goes through OutsidePicture
 * and compares its verdict with what its reader then gives.
 */
#include "WendleMedia/GifDecodeSize.h"
#include "WendleMedia/OutsidePicture.h"
#include "Support/BareGifs.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

using namespace wendle;
using BareGifs::gif;

namespace {

TEST(GifDecodeSize, TheScreenOrWithoutOneTheFirstFrameIsWhatIsDecoded) {
    const QByteArray whole = gif({300, 200}, {1, 1});
    const struct {
        const char* what;
        QByteArray bytes;
        std::optional<QSize> size;
    } cases[] = {
        {"the screen, however small its frame", whole, QSize(300, 200)},
        {"the screen, however large its frame", gif({30, 20}, {8000, 8000}), QSize(30, 20)},
        {"no screen: the first frame", gif({0, 0}, {8000, 6000}, true), QSize(8000, 6000)},
        {"no screen, cut off before the frame", gif({0, 0}, {10, 10}, true).left(20), std::nullopt},
        // The reader fills in only the side the screen leaves out.
        {"a screen with no width: the frame's width, the screen's height", gif({0, 8000}, {4000, 1}), QSize(4000, 8000)},
        {"a screen with no height: the screen's width, the frame's height", gif({8000, 0}, {1, 4000}), QSize(8000, 4000)},
        {"no GIF at all", QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(20, '\0'), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QBuffer buffer;
        buffer.setData(c.bytes);
        buffer.open(QIODevice::ReadOnly);
        EXPECT_EQ(GifDecodeSize::decodedSize(&buffer), c.size);
        // Finding the size must leave the device at its start, or a decoder handed it next would
        // begin mid-file.
        EXPECT_EQ(buffer.pos(), 0);
    }
}

// At four bytes a pixel the limit itself still passes: 4096 × 4096 × 4 is exactly 64 MB. The last
// row combines both sources, 4000 from the frame and 8000 from the screen, giving 128 million
// bytes though neither states that size alone.
TEST(GifDecodeSize, AGifWhoseFirstPictureWouldTakeOver64MegabytesIsNeverDecoded) {
    const struct {
        const char* what;
        QByteArray bytes;
        bool readable;
    } cases[] = {
        {"4096 square: 64 MB", gif({4096, 4096}, {1, 1}), true},
        {"a screen of 8000 square in a few dozen bytes", gif({8000, 8000}, {1, 1}), false},
        {"no screen and a frame of 8000 square", gif({0, 0}, {8000, 8000}, true), false},
        {"no screen and a small frame", gif({0, 0}, {64, 48}, true), true},
        {"a screen 8000 high with no width and a frame 4000 wide", gif({0, 8000}, {4000, 1}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OutsidePicture picture(c.bytes);
        EXPECT_EQ(picture.readable(), c.readable);
        // The reader has to agree with the verdict: a null picture exactly when refused.
        EXPECT_EQ(picture.reader().read().isNull(), !c.readable);
    }
}

}  // namespace
