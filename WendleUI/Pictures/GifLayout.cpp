/*
 * Walks a GIF's blocks without decoding pixels, collecting the screen size and one delay entry per
 * image. A wrong signature or a cut-off header gives no layout. Damage further on gives what was
 * gathered up to there, and `whole` is set only when the trailer is reached.
 */
#include "WendleUI/Pictures/GifLayout.h"

namespace wendle {

namespace {

// Reads a GIF byte by byte; every read past the end fails.
class GifBlockCursor {
public:
    explicit GifBlockCursor(const QByteArray& bytes) : bytes_(bytes) {}
    bool byte(int& out) {
        if (at_ >= bytes_.size()) return false;
        out = static_cast<unsigned char>(bytes_[at_++]);
        return true;
    }
    bool word(int& out) {
        int low = 0, high = 0;
        if (!byte(low) || !byte(high)) return false;
        // GIF stores the low byte first: 0x0a, 0x00 is 10.
        out = low | (high << 8);
        return true;
    }
    bool skip(qsizetype count) {
        // Compared with what is left rather than added to at_, so a large count cannot overflow; a
        // failed skip leaves the position as it was.
        if (count < 0 || bytes_.size() - at_ < count) return false;
        at_ += count;
        return true;
    }
    // Sub-blocks up to their empty terminator.
    bool skipSubBlocks() {
        for (int length = 0;;) {
            if (!byte(length)) return false;
            if (length == 0) return true;
            if (!skip(length)) return false;
        }
    }

private:
    // Not a copy: the bytes must outlive the cursor.
    const QByteArray& bytes_;
    qsizetype at_ = 0;
};

}  // namespace

std::optional<GifLayout> GifLayout::read(const QByteArray& bytes) {
    if (!bytes.startsWith("GIF87a") && !bytes.startsWith("GIF89a")) return std::nullopt;
    GifBlockCursor in(bytes);
    in.skip(6);
    GifLayout layout;
    int width = 0, height = 0, packed = 0, ignored = 0;
    if (!in.word(width) || !in.word(height) || !in.byte(packed) || !in.byte(ignored) || !in.byte(ignored))
        return std::nullopt;
    layout.screen = QSize(width, height);
    // A colour table has 3 bytes for each of 2^(n+1) colours: n = 7 gives 3 << 8 = 768.
    if ((packed & 0x80) && !in.skip(3LL << ((packed & 7) + 1))) return layout;
    // The delay waiting for its image, in the file's hundredths of a second. It applies to the
    // next image only; an image without one gets an empty entry, so the entries stay in step with
    // the images.
    std::optional<int> pending;
    for (int kind = 0; in.byte(kind);) {
        if (kind == 0x3b) {
            layout.whole = true;
            return layout;
        }
        if (kind == 0x21) {
            int label = 0;
            if (!in.byte(label)) return layout;
            if (label == 0xf9) {
                int length = 0, flags = 0, delay = 0;
                // Flags and delay take 3 of the block's bytes; skipping the rest puts the cursor
                // on the next sub-block's length, where skipSubBlocks() must start.
                if (!in.byte(length) || length < 4 || !in.byte(flags) || !in.word(delay) || !in.skip(length - 3))
                    return layout;
                pending = delay;
            }
            if (!in.skipSubBlocks()) return layout;
            continue;
        }
        if (kind != 0x2c) return layout;
        int local = 0;
        // Skips the image's position and size, two bytes for each of the four values.
        if (!in.skip(8) || !in.byte(local)) return layout;
        if ((local & 0x80) && !in.skip(3LL << ((local & 7) + 1))) return layout;
        // The single byte is the LZW code size ahead of the pixel data. An image cut off in its
        // data returns here and adds no delay.
        if (!in.skip(1) || !in.skipSubBlocks()) return layout;
        layout.delays.push_back(pending);
        pending.reset();
    }
    return layout;
}

}  // namespace wendle
