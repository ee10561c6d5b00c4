#pragma once
#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImageReader>
#include <QString>
#include <optional>

namespace wendle {

// A picture whose bytes came from outside this program (a dropped or chosen
// file, the clipboard, a web page, a helper's answer, a stored file), read
// only by what its bytes alone make of it. The reader is chosen by the
// content, never by a file name, and only one of Qt's own readers of pixels
// is let decode it. The readers an image-format package adds (TIFF, WebP,
// HEIF, AVIF and others) wrap large C libraries, which never parse a file
// from outside in this process, so their pictures are refused. A drawing
// (SVG) may name any file of this computer to draw in, so one is either
// refused or, where drawings are wanted, read as its own shapes only (every
// element that names another file or holds a picture left out). A JPEG whose
// decoding would keep more than a picture's worth of memory (one in several
// scans, see JpegDecodeCost) or go over its blocks for more than about a
// second (thousands of scans) is refused too, and so is a GIF whose first
// picture would take more than 64 MB (see GifDecodeSize) or one whose codes
// give a frame far more pixels than it shows (see GifDecodeWork). A picture refused leaves the
// reader with nothing to read: no size, a null image. Any thread.
class OutsidePicture {
public:
    enum class Drawings { refused, ownShapesOnly };

    // The picture on `device`, open for reading and kept open by the caller.
    explicit OutsidePicture(QIODevice* device, Drawings drawings = Drawings::refused);
    // The picture in the file at `path`.
    explicit OutsidePicture(const QString& path, Drawings drawings = Drawings::refused);
    // The picture in `bytes`.
    explicit OutsidePicture(const QByteArray& bytes, Drawings drawings = Drawings::refused);
    OutsidePicture(const OutsidePicture&) = delete;
    OutsidePicture& operator=(const OutsidePicture&) = delete;

    QImageReader& reader() { return reader_; }
    // Whether a reader was let at the bytes.
    bool readable() const { return readable_; }

    // Whether a picture in `format` (as the content names it) is made of pixels
    // by the bytes alone and read by one of Qt's own readers.
    static bool isPixels(const QByteArray& format);
    // The drawing's bytes with every element naming another file or holding a
    // picture left out, its declarations and entities dropped; none when the
    // bytes are not a whole plain (uncompressed) drawing.
    static std::optional<QByteArray> ownShapes(const QByteArray& drawing);

private:
    void setUp(QIODevice* device, Drawings drawings);

    QFile file_;
    QBuffer bytes_;
    QBuffer drawing_;
    QImageReader reader_;
    bool readable_ = false;
};

}  // namespace wendle
