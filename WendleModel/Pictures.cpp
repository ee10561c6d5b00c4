/*
 * Serves pictures to the screen from the model's thread. pictureCopy works out which scaled copy a
 * box needs, makeCopy has it read on the picture pool and kept in copies_, and nearestCopy offers
 * another size in the meantime. When no copy applies, fullImage gives the whole picture, read on
 * the calling thread if it is not cached. A file whose copy failed goes into uncopied_, after
 * which pictureCopy declines it.
 */
#include "WendleModel/PictureReading.h"
#include "WendleModel/WendleModel.h"

#include "WendleMedia/PictureLook.h"

#include <QBuffer>
#include <QImageReader>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

// What the screen needs of the stored pictures: scaled copies at four sizes,
// made off the GUI thread one job per copy, and the full pictures for display.
namespace wendle {

namespace {

// Edits that change nothing count as none.
std::optional<PictureEdits> realEdits(const std::optional<PictureEdits>& edits) {
    if (!edits || edits->isNone()) return std::nullopt;
    return edits;
}

}  // namespace

std::optional<PictureCopy> WendleModel::pictureCopy(const MediaItem& item, QSizeF box) {
    onModelThread();
    const auto edits = realEdits(item.edits);
    if (!(box.width() > 0) || !(box.height() > 0) || uncopied_.count(item.file)) return std::nullopt;
    // Edits apply to the pixels as stored, so the upright size is asked for only when there are
    // none.
    const auto size = pixelSize(item.file, !edits);
    if (!size) return std::nullopt;
    double ew = size->width(), eh = size->height();
    if (edits) {
        if (edits->turns % 2) std::swap(ew, eh);
        // Entries 2 and 3 are the crop's width and height as shares of the turned picture; the
        // floor of 0.01 keeps the divisions below from hitting zero.
        if (edits->crop && edits->crop->size() == 4) {
            ew *= std::max((*edits->crop)[2], 0.01);
            eh *= std::max((*edits->crop)[3], 0.01);
        }
    }
    const int longest = std::max(size->width(), size->height());
    // The longest side the whole file needs for its visible part to fill the box. A 4000 by 3000
    // picture in a 400 by 300 box needs 400; cropped to half in both directions it shows 2000 by
    // 1500 and needs 800.
    const double needed = std::max(box.width() / ew, box.height() / eh) * longest;
    const auto step = std::find_if(PictureCopy::steps.begin(), PictureCopy::steps.end(), [&](int s) { return s >= needed; });
    // No copy when even the largest step is too small, or when the copy would be no smaller than
    // the picture itself.
    if (step == PictureCopy::steps.end() || longest <= *step) return std::nullopt;
    return PictureCopy{item.file, edits, *step, longest};
}

// Looks only at copies already kept and starts no read, so it can answer at once while makeCopy
// runs.
std::optional<QImage> WendleModel::nearestCopy(const PictureCopy& copy) {
    onModelThread();
    for (auto s = PictureCopy::steps.rbegin(); s != PictureCopy::steps.rend(); ++s) {
        if (*s == copy.step) continue;
        PictureCopy other = copy;
        other.step = *s;
        if (auto image = copies_.lookup(other.key())) return image;
    }
    return std::nullopt;
}

WendleModel::Task WendleModel::makeCopy(const PictureCopy& copy) {
    onModelThread();
    const QString key = copy.key();
    if (copies_.lookup(key) || !storage_) return Tasks::done();
    // A second request for the same copy shares the running job's future instead of reading the
    // file twice.
    if (const auto running = making_.find(key); running != making_.end()) return running->second;

    const Tasks::Promise done = Tasks::startedPromise();
    making_[key] = done->future();
    const QString path = storage_->url(copy.file);
    const auto readCopy = [copy, path] { return PictureReading::readScaledCopy(copy, path); };
    // A pasted picture still being written is read once its file is there.
    std::optional<QFuture<void>> writing = pasted_.writing(copy.file);
    const QFuture<QImage> read = writing ? writing->then(&PictureReading::pool(), readCopy)
                                         : QtConcurrent::run(&PictureReading::pool(), readCopy);
    // A read without a result counts as a null image, and both put the file in uncopied_. The key
    // leaves making_ before the promise finishes, so whoever waited finds the job closed.
    Tasks::whenFinished<QImage>(this, read, [this, copy, key, done](const QFuture<QImage>& f) {
        const QImage image = f.resultCount() ? f.result() : QImage();
        if (image.isNull())
            uncopied_.insert(copy.file);
        else
            copies_.keep(image, key, imageCost(image));
        making_.erase(key);
        done->finish();
    });
    return making_[key];
}

// Edited pictures go through cachedImage and are kept; an unedited one is taken from the cache if
// there, but a fresh read of it is not added.
QImage WendleModel::fullImage(const MediaItem& item) {
    onModelThread();
    if (const auto edits = realEdits(item.edits)) return cachedImage(item.file, edits);
    if (const QImage* kept = cache_.object(item.file)) return *kept;
    return storage_ ? PictureReading::readWhole(storage_->url(item.file), true) : QImage();
}

QImage WendleModel::cachedImage(const QString& media, const std::optional<PictureEdits>& edits) {
    onModelThread();
    const auto real = realEdits(edits);
    const QString key = real ? media + u'|' + real->key() : media;
    if (const QImage* kept = cache_.object(key)) return *kept;
    if (!storage_) return {};
    QImage image = PictureReading::readWhole(storage_->url(media), !real);
    if (image.isNull()) return {};
    image = PictureLook::apply(image, real);
    // QCache owns the new image and deletes it at once if its cost exceeds the cache's limit, so
    // the local image is returned.
    cache_.insert(key, new QImage(image), imageCost(image));
    return image;
}

std::optional<QSize> WendleModel::pixelSize(const QString& file, bool upright) {
    onModelThread();
    const QString key = upright ? file + QStringLiteral("|up") : file;
    if (const auto known = pictureSizes_.find(key); known != pictureSizes_.end()) return known->second;
    if (uncopied_.count(file) || !storage_) return std::nullopt;
    // A pasted picture still being written: its size from its bytes, so that
    // its card is drawn at once (its copies wait for the file).
    QBuffer pending;
    // Declared after the buffer and so destroyed before it, since it may be reading from it.
    QImageReader reader;
    if (const std::optional<QByteArray> bytes = pasted_.bytes(file)) {
        pending.setData(*bytes);
        pending.open(QIODevice::ReadOnly);
        reader.setDevice(&pending);
    } else {
        reader.setFileName(storage_->url(file));
    }
    reader.setAutoTransform(false);
    QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) return std::nullopt;
    // Qt sets this bit for all four orientations with a quarter turn, mirrored ones and 270
    // degrees included, so a stored 4000 by 3000 becomes 3000 by 4000.
    if (upright && (reader.transformation() & QImageIOHandler::TransformationRotate90)) size.transpose();
    pictureSizes_[key] = size;
    return size;
}

qint64 WendleModel::imageCost(const QImage& image) {
    // Four bytes a pixel, widened before multiplying so that a large picture cannot overflow int;
    // a null image still costs 1.
    return std::max<qint64>(4 * qint64(image.width()) * image.height(), 1);
}

PictureCopies& WendleModel::copies() {
    onModelThread();
    return copies_;
}

QCache<QString, QImage>& WendleModel::cache() {
    onModelThread();
    return cache_;
}

const std::set<QString>& WendleModel::uncopied() const {
    onModelThread();
    return uncopied_;
}

bool WendleModel::isMaking(const QString& key) const {
    onModelThread();
    return making_.count(key) != 0;
}

}  // namespace wendle
