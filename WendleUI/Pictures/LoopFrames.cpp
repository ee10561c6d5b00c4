/*
 * Answers requests for animation frames from a cost-limited cache and decodes what it lacks on the
 * picture pool. `frames` settles a request to a key and either hands out the kept set or answers
 * null and starts a read; `start` files the result, emits `landed`, then drops the file's sets
 * nobody holds. The lambdas run on the pool capture copies and leave the members alone, which
 * carry no lock. A file that gave nothing is remembered with its size and time, compared before it
 * is read again.
 */
#include "WendleUI/Pictures/LoopFrames.h"

#include "Common/Tasks.h"
#include "WendleModel/Pictures/PictureReading.h"
#include "WendleUI/Pictures/GifLayout.h"
#include "WendleMedia/OutsidePicture.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QtConcurrent>
#include <algorithm>
#include <cmath>

namespace wendle {

namespace {

struct LoopRead {
    LoopFrameSet set;
    qint64 size = -1;
    qint64 changed = -1;
};

// A missing file is -1 for both, equal to itself at the next look, so it is read again only once
// it appears.
std::pair<qint64, qint64> loopFileState(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return {-1, -1};
    return {info.size(), info.lastModified().toMSecsSinceEpoch()};
}

LoopRead readLoopFile(const QString& path, QSize size, QSize crop) {
    LoopRead read;
    // Taken before the bytes: a file written to in between is remembered by its older state, and
    // the next look finds it changed.
    std::tie(read.size, read.changed) = loopFileState(path);
    QFile file(path);
    if (read.size < 0 || !QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) return read;
    // One byte past the cap says the file is larger: then its first frame alone.
    read.set = LoopFrames::decode(file.read(LoopFrames::kMaxBytes + 1), size, crop);
    return read;
}

// The middle `crop` of the frame scaled in its own shape to cover `size`.
QImage loopFrameCut(const QImage& frame, QSize size, QSize crop) {
    // A 400x200 frame covering 100x100 is drawn at 200x100; centred on a 100x100 crop it starts at
    // x = -50, so 50 pixels fall away on each side.
    const QSizeF drawn = QSizeF(frame.size()).scaled(QSizeF(size), Qt::KeepAspectRatioByExpanding);
    // Made smaller by averaging first: the drawing below only interpolates.
    const QImage source = drawn.width() < frame.width()
                              ? frame.scaled(QSizeF(std::ceil(drawn.width()), std::ceil(drawn.height())).toSize(),
                                             Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              : frame;
    QImage out(crop, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels and the frame is blended over them: without this, its
    // transparent parts would show garbage.
    out.fill(Qt::transparent);
    QRectF where(QPointF(0, 0), drawn);
    where.moveCenter(QPointF(crop.width() / 2.0, crop.height() / 2.0));
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(where, source);
    return out;
}

}  // namespace

LoopFrames& LoopFrames::shared() {
    // Never deleted, so players that keep a reference to it can go at any time, also during
    // shutdown.
    static LoopFrames* frames = new LoopFrames;
    return *frames;
}

LoopFrames::LoopFrames(QObject* parent) : QObject(parent) {
    cache_.setMaxCost(kCacheLimit);
}

QString LoopFrames::keyOf(const QString& path, QSize size, QSize crop) {
    QString key = path + QStringLiteral("|@") + QString::number(size.width()) + u'x' + QString::number(size.height());
    if (crop.isValid()) key += u'/' + QString::number(crop.width()) + u'x' + QString::number(crop.height());
    return key;
}

std::pair<QSize, QSize> LoopFrames::settled(const QString& path, QSize size, QSize crop) const {
    if (crop.isEmpty()) crop = QSize();
    const auto known = screens_.find(path);
    if (known == screens_.end()) return {size, crop};
    const QSize screen = known->second;
    const qint64 pixels = qint64(screen.width()) * screen.height();
    if (crop.isValid() && !size.isEmpty() && qint64(crop.width()) * crop.height() <= pixels) return {size, crop};
    const bool smaller = size.isValid() && !size.isEmpty() && size.width() <= screen.width() && size.height() <= screen.height();
    return {smaller ? size : screen, QSize()};
}

LoopFrames::Set LoopFrames::frames(const QString& path, QSize asked, QSize cut) {
    const auto [size, crop] = settled(path, asked, cut);
    const QString key = keyOf(path, size, crop);
    if (const Kept* kept = cache_.object(key)) return kept->set;
    if (decoding_.count(key) || checking_.count(path)) return nullptr;
    const auto unread = unread_.find(path);
    if (unread == unread_.end()) {
        start(path, size, crop, key);
        return nullptr;
    }
    // Read again only once the file is not what it was.
    checking_.insert(path);
    const Unread was = unread->second;
    Tasks::whenFinished<std::pair<qint64, qint64>>(
        this, QtConcurrent::run(&PictureReading::pool(), [path] { return loopFileState(path); }),
        [this, path, size, crop, was](const QFuture<std::pair<qint64, qint64>>& state) {
            checking_.erase(path);
            if (state.resultCount() == 0) return;
            const auto [bytes, changed] = state.result();
            if (bytes == was.size && changed == was.changed) return;
            unread_.erase(path);
            start(path, size, crop, keyOf(path, size, crop));
        });
    return nullptr;
}

void LoopFrames::start(const QString& path, QSize size, QSize crop, const QString& key) {
    decoding_.insert(key);
    ++reads_;
    Tasks::whenFinished<LoopRead>(
        this, QtConcurrent::run(&PictureReading::pool(), [path, size, crop] { return readLoopFile(path, size, crop); }),
        [this, path, size, crop, key](const QFuture<LoopRead>& done) {
            decoding_.erase(key);
            // A task that ended without a result counts as a missing file, -1 and -1; if the file
            // exists, the next look sees a difference and reads it.
            LoopRead read = done.resultCount() ? done.result() : LoopRead{};
            QString kept = key;
            if (read.set.images.empty()) {
                unread_[path] = Unread{read.size, read.changed};
            } else {
                // Kept under what it turned out to be, once: another size may have given the same.
                if (read.set.screen.isValid()) screens_[path] = read.set.screen;
                // Needs the screen set just above. A 200x100 picture first asked for at 300x300
                // was started under 300x300 and is filed under 200x100, where later requests for
                // 300x300 are settled too.
                const auto [s, c] = settled(path, size, crop);
                kept = keyOf(path, s, c);
                // Summed before the set is moved away; held to the limit below, since QCache
                // discards at once an object costing more than its maximum.
                const qint64 cost = read.set.cost();
                if (!cache_.contains(kept))
                    cache_.insert(kept, new Kept{std::make_shared<const LoopFrameSet>(std::move(read.set)), path},
                                  std::min<qint64>(cost, kCacheLimit));
            }
            // Emitted on failure too. A player calls `frames` from within this signal, so the set
            // must be filed first; after a failure that call only looks at the file's state again,
            // and ends there if nothing changed.
            emit landed(path);
            // The views that wanted it took it: what they showed before may go.
            letGoUnheld(path, kept);
        });
}

void LoopFrames::letGoUnheld(const QString& path, const QString& key) {
    const QList<QString> keys = cache_.keys();
    for (const QString& other : keys) {
        if (other == key) continue;
        const Kept* kept = cache_.object(other);
        // A count of 1 is the cache's own reference; a set some player still holds counts 2 or
        // more and stays.
        if (kept && kept->path == path && kept->set.use_count() == 1) cache_.remove(other);
    }
}

LoopFrameSet LoopFrames::decode(const QByteArray& whole, QSize size, QSize crop) {
    LoopFrameSet out;
    const bool tooLong = whole.size() > kMaxBytes;
    QByteArray bytes = tooLong ? whole.left(kMaxBytes) : whole;
    // The blocks first: the screen and the frames counted before any pixel is decoded.
    const std::optional<GifLayout> layout = GifLayout::read(bytes);
    if (!layout || layout->delays.empty()) return out;
    const QSize screen = layout->screen;
    out.screen = screen;
    if (screen.isEmpty() || screen.width() > kMaxSide || screen.height() > kMaxSide) return out;
    const qint64 count = qint64(layout->delays.size());
    const qint64 pixels = qint64(screen.width()) * screen.height() * count;
    // A cut never holds more pixels than the picture: larger, the frames as they are.
    const bool cut = !crop.isEmpty() && !size.isEmpty();
    // Clearing `size` turns the cut off: `cut` stays true, but each use below also asks for a
    // valid `size`.
    if (cut && qint64(crop.width()) * crop.height() > qint64(screen.width()) * screen.height()) size = QSize();
    const bool scaled = size.isValid() && !size.isEmpty() && size.width() <= screen.width() && size.height() <= screen.height();
    const QSize held = cut && size.isValid() ? crop : scaled ? size : screen;
    const qint64 heldBytes = 4 * qint64(held.width()) * held.height() * count;
    // At 500x500, 100 frames hold 100,000,000 bytes, over the 33,554,432 allowed, so one is
    // decoded; at 200x200 they hold 16,000,000 and all are.
    const std::size_t most =
        tooLong || count > kMaxFrames || pixels > kMaxPixels || heldBytes > kMaxHeldBytes ? 1 : std::size_t(count);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    OutsidePicture picture(&buffer);
    QImageReader& reader = picture.reader();
    while (out.images.size() < most) {
        QImage frame = reader.read();
        if (frame.isNull()) break;
        // The count so far is this frame's index; `most` is at most the number of delays, so it
        // stays in range.
        const std::optional<int> delay = layout->delays[out.images.size()];
        frame = frame.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // Cut to what a filled view shows of them, or scaled down only: larger
        // than the picture, the frames stay as they are.
        if (cut && size.isValid())
            frame = loopFrameCut(frame, size, crop);
        else if (size.isValid() && !size.isEmpty() && frame.size() != size && size.width() <= frame.width() &&
            size.height() <= frame.height())
            frame = frame.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        out.images.push_back(std::move(frame));
        // Hundredths to milliseconds: 12 gives 120, 2 gives 20 raised to 40, none gives 100.
        // Players index images and delays alike, so each image gets one.
        out.delays.push_back(delay ? std::max(kLeastDelay, *delay * 10) : kDefaultDelay);
    }
    return out;
}

}  // namespace wendle
