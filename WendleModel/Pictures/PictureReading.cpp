/*
 * Decodes pictures from paths or bytes, and reads size and turn from headers alone. Each decode
 * sets the allocation limit first, and the bounded ones take the size from the header so that
 * scaling can be set before the read. Failures come back as values: a reason, a null image, none
 * or the stored aspect.
 */
#include "WendleModel/Pictures/PictureReading.h"

#include "WendleMedia/PictureLook.h"
#include "WendleMedia/OutsidePicture.h"
#include "WendleModel/Landing.h"

#include <QFile>
#include <QImageReader>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

namespace wendle::PictureReading {

QThreadPool& pool() {
    // Made on first use and never deleted, so no static destructor waits on its threads at exit.
    // At least two threads, even where the ideal count is one.
    static QThreadPool* pictures = [] {
        auto* p = new QThreadPool;
        p->setObjectName(QStringLiteral("wendle-pictures"));
        p->setMaxThreadCount(std::max(2, QThread::idealThreadCount()));
        return p;
    }();
    return *pictures;
}

ScaledCopy readScaledCopy(const PictureCopy& copy, const QString& path) {
    using Failure = ScaledCopy::Failure;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {{}, Failure::unopened, file.errorString()};
    OutsidePicture picture(&file);
    QImageReader& reader = picture.reader();
    reader.setAllocationLimit(kAllocationLimitMB);
    reader.setAutoTransform(!copy.edits);
    const QSize size = reader.size();
    if (!picture.readable() || !size.isValid() || size.isEmpty()) return {{}, Failure::noPicture, reader.errorString()};
    // reader.size() is the size before any turn, but a quarter turn only swaps the sides, so the
    // longest is the same. A picture already within the step is never enlarged.
    if (std::max(size.width(), size.height()) > copy.step) {
        QSize scaled = size.scaled(copy.step, copy.step, Qt::KeepAspectRatio);
        // A very thin picture would round to nothing: 4000 x 3 at step 384 gives 384 x 0, which
        // becomes 384 x 1.
        reader.setScaledSize(scaled.expandedTo({1, 1}));
    }
    const QImage image = reader.read();
    if (image.isNull()) return {{}, Failure::undecoded, reader.errorString()};
    return {PictureLook::apply(image, copy.edits), Failure::none, {}};
}

namespace {

QImage whole(OutsidePicture& picture, bool upright) {
    QImageReader& reader = picture.reader();
    reader.setAllocationLimit(kAllocationLimitMB);
    reader.setAutoTransform(upright);
    return reader.read();
}

}  // namespace

QImage readWhole(const QString& path, bool upright) {
    OutsidePicture picture(path);
    return whole(picture, upright);
}

QImage readWhole(const QByteArray& bytes, bool upright) {
    OutsidePicture picture(bytes);
    return whole(picture, upright);
}

QImage readUprightAtMost(const QString& path, int longest) {
    OutsidePicture picture(path);
    QImageReader& reader = picture.reader();
    reader.setAllocationLimit(kAllocationLimitMB);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) return {};
    if (std::max(size.width(), size.height()) > longest)
        reader.setScaledSize(size.scaled(longest, longest, Qt::KeepAspectRatio).expandedTo({1, 1}));
    return reader.read();
}

std::optional<HeaderSize> headerSize(QImageReader& reader) {
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) return std::nullopt;
    // The quarter-turn bit is also set in the 270 degree and the mirrored quarter turns, so this
    // one test covers them all.
    return HeaderSize{size, bool(reader.transformation() & QImageIOHandler::TransformationRotate90)};
}

double naturalAspect(const MediaItem& item, const QString& path) {
    OutsidePicture picture(path);
    QImageReader& reader = picture.reader();
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    // The stored aspect describes the edited picture, so it is taken back through the edits to
    // match what the header would have given.
    if (!size.isValid() || size.height() <= 0 || size.width() <= 0)
        return item.edits ? item.edits->unedited(item.aspect) : item.aspect;
    const double w = size.width(), h = size.height();
    // A 4000 x 3000 file with a quarter turn is shown 3000 x 4000, so its aspect is 0.75.
    return reader.transformation() & QImageIOHandler::TransformationRotate90 ? h / w : w / h;
}

Tasks::Task whenFileAspectDiffers(QObject* owner, const MediaItem& item, const QString& path, double stored,
                                  std::function<void(double fileAspect)> correct) {
    // The item and path are captured by value, since the task may outlive the caller's references.
    const QFuture<double> read = QtConcurrent::run(&pool(), [item, path] { return naturalAspect(item, path); });
    return landing<double>(owner, read, [stored, correct = std::move(correct)](const QFuture<double>& f) {
        // Work that was cancelled or threw holds no result, so the count is checked before
        // result() is called.
        if (f.resultCount() && f.result() != stored) correct(f.result());
    });
}

}  // namespace wendle::PictureReading
