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

// A bare GIF whose frame is interlaced, or has colours of its own.
QByteArray bareWithFrameFlags(quint8 flags) {
    QByteArray out = BareGifs::gif({300, 200}, {1, 1});
    constexpr qsizetype kFrameFlags = 28;  // after the header, the colours and the frame's place
    out[kFrameFlags] = char(flags);
    if (flags & 0x80) out.insert(kFrameFlags + 1, QByteArray("\xff\0\0\0\xff\0", 6));
    return out;
}

// `size` bytes of a GIF that is one comment after its screen and colours,
// made as they are read.
class EndlessComment : public QIODevice {
public:
    explicit EndlessComment(qint64 size) : size_(size) { open(QIODevice::ReadOnly); }
    qint64 size() const override { return size_; }

protected:
    qint64 readData(char* data, qint64 most) override {
        static const QByteArray start = BareGifs::gif({10, 10}, {10, 10}).left(19) + "\x21\xfe";
        const qint64 from = pos(), count = std::max<qint64>(0, std::min(most, size_ - from));
        for (qint64 k = 0; k < count; ++k) {
            const qint64 at = from + k;
            data[k] = at < start.size() ? start[at] : (at - start.size()) % 256 == 0 ? char(0xFF) : 'x';
        }
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    const qint64 size_;
};

TEST(GifDecodeWork, CodesThatGiveAFrameFarMorePixelsThanItShowsAreNeverDecoded) {
    const QByteArray bomb = BareGifs::codeBomb({10, 10}, {10, 10}, 20000);
    const struct {
        const char* what;
        QByteArray bytes;
        bool bounded;
    } cases[] = {
        {"a loop of noise written here", loopOfNoise(), true},
        {"a bare GIF", BareGifs::gif({300, 200}, {1, 1}), true},
        {"an interlaced frame", bareWithFrameFlags(0x40), true},
        {"a frame with colours of its own", bareWithFrameFlags(0x80), true},
        {"millions of pixels for a frame of ten square", bomb, false},
        {"a frame reaching far past the screen counts what the screen shows",
         BareGifs::codeBomb({10, 10}, {65535, 65535}, 20000), false},
        // The header and colours of a bare GIF take 19 bytes; its trailer is the last.
        {"the same codes in a second frame", BareGifs::gif({10, 10}, {10, 10}).chopped(1) + bomb.mid(19), false},
        {"a code ahead of the table standing for a long string",
         BareGifs::codeAheadBomb({10, 10}, {10, 10}, 900, 200000), false},
        {"a first code after a clear not in the table", BareGifs::ofCodes({10, 10}, {10, 10}, {4, 7, 0, 5}), false},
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

// Past the most bytes walked, frames would go unchecked: a GIF the walk did
// not reach the end of is refused; one that ends within it is walked whole.
TEST(GifDecodeWork, AGifLongerThanTheWalkIsRefused) {
    EndlessComment longer(qint64(257) << 20);
    EXPECT_FALSE(GifDecodeWork::bounded(&longer));
    EndlessComment shorter(qint64(1) << 20);
    EXPECT_TRUE(GifDecodeWork::bounded(&shorter));
}

}  // namespace
