// What decoding a GIF's frames would cost in time, told by their codes: a loop
// written here and a bare GIF pass; codes that fill the table and repeat its
// longest string, in the first frame or a later one, are refused before any
// reader decodes them.
#include "WendleMedia/GifDecodeWork.h"
#include "WendleMedia/GifWriter.h"
#include "WendleMedia/OutsidePicture.h"
#include "Support/BareGifs.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

using namespace wendle;

namespace {

QByteArray loopOfNoise() {
    std::vector<QImage> frames;
    quint32 seed = 12345;
    for (int k = 0; k < 3; ++k) {
        QImage frame(317, 211, QImage::Format_RGB32);
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x) frame.setPixel(x, y, (seed = seed * 1664525u + 1013904223u) | 0xFF000000u);
        frames.push_back(frame);
    }
    return GifWriter::write(frames, 0.1);
}

TEST(GifDecodeWork, CodesThatGiveAFrameFarMorePixelsThanItShowsAreNeverDecoded) {
    const QByteArray bomb = BareGifs::codeBomb({10, 10}, {10, 10}, 20000);
    const struct {
        const char* what;
        QByteArray bytes;
        bool bounded;
    } cases[] = {
        {"a loop of noise written here", loopOfNoise(), true},
        {"a bare GIF", BareGifs::gif({300, 200}, {1, 1}), true},
        {"millions of pixels for a frame of ten square", bomb, false},
        {"a frame reaching far past the screen counts what the screen shows",
         BareGifs::codeBomb({10, 10}, {65535, 65535}, 20000), false},
        // The header and colours of a bare GIF take 19 bytes; its trailer is the last.
        {"the same codes in a second frame", BareGifs::gif({10, 10}, {10, 10}).chopped(1) + bomb.mid(19), false},
        {"cut short in its codes, walked as far as they go", bomb.left(400), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QBuffer buffer;
        buffer.setData(c.bytes);
        buffer.open(QIODevice::ReadOnly);
        EXPECT_EQ(GifDecodeWork::bounded(&buffer), c.bounded);
        EXPECT_EQ(buffer.pos(), 0);
        OutsidePicture picture(c.bytes);
        EXPECT_EQ(picture.readable(), c.bounded);
        // A GIF cut short is the reader's to make what it can of.
        if (c.bytes.endsWith('\x3b')) {
            EXPECT_EQ(picture.reader().read().isNull(), !c.bounded);
        }
    }
}

}  // namespace
