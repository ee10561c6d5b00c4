#pragma once
#include "Common/Tasks.h"
#include "WendleModel/Pictures/PictureCopy.h"

#include <QImage>
#include <QImageReader>
#include <QSize>
#include <QString>
#include <QThreadPool>
#include <functional>
#include <optional>

namespace wendle {

// Reading pictures off the GUI thread: the pool the model's picture work runs
// on, and the one way a scaled copy is read.
namespace PictureReading {

// The most one decoded picture may take, in megabytes: a picture that would
// need more is refused, never read into memory.
constexpr int kAllocationLimitMB = 256;

// The pool of picture work the user is waiting for (copies, photo intake).
QThreadPool& pool();

// A scaled copy as it was read: its image, or why there is none.
struct ScaledCopy {
    enum class Failure {
        none,
        unopened,   // the file could not be opened (gone, or away for a moment)
        noPicture,  // its bytes are no picture this program reads, or give no size
        undecoded,  // its pixels could not be decoded (cut short, damaged, too large)
    };
    QImage image;
    Failure failure = Failure::none;
    QString detail;  // the reader's or the file's own words, for the log
};

// The copy's image from the picture at `path`: decoded at the copy's size
// (JPEG's scaled decoding), turned upright only when the copy has no edits,
// then edited; when the file cannot be read, no image and why. Any thread.
ScaledCopy readScaledCopy(const PictureCopy& copy, const QString& path);

// The whole picture at `path`, turned upright when asked. Any thread.
QImage readWhole(const QString& path, bool upright);
// The same from a picture's bytes (one still being written). Any thread.
QImage readWhole(const QByteArray& bytes, bool upright);

// The picture the crop sheet edits: upright, at most `longest` pixels on its
// longer side, never decoded at full size. Any thread.
QImage readUprightAtMost(const QString& path, int longest);

// A stored picture's size as its header gives it, before any turn, and
// whether its file says to turn it a quarter.
struct HeaderSize {
    QSize size;
    bool quarterTurn = false;
    QSize shown(bool upright) const { return upright && quarterTurn ? size.transposed() : size; }
};

// The header of the picture `reader` is set on; none when it gives no size.
// Any thread; the reader's device is read, so a file only off the GUI thread.
std::optional<HeaderSize> headerSize(QImageReader& reader);

// Width / height of the picture at `path` as shown, before any edits, read
// from its header. When the file cannot be read, the item's stored aspect
// taken back through its stored edits. Any thread.
double naturalAspect(const MediaItem& item, const QString& path);
// The file's aspect read as naturalAspect does, on the pool; then, on the
// owner's thread and only when it is not `stored`, `correct` with it.
// Nothing runs once the owner is gone.
Tasks::Task whenFileAspectDiffers(QObject* owner, const MediaItem& item, const QString& path, double stored,
                                  std::function<void(double fileAspect)> correct);

}  // namespace PictureReading
}  // namespace wendle
