#include "WendleUI/Pictures/LoopFrames.h"

#include "Common/Tasks.h"
#include "WendleModel/Pictures/PictureReading.h"
#include "WendleUI/Pictures/GifLayout.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QtConcurrent>
#include <algorithm>

namespace wendle {

namespace {

struct LoopRead {
    LoopFrameSet set;
    qint64 size = -1;
    qint64 changed = -1;
};

std::pair<qint64, qint64> loopFileState(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return {-1, -1};
    return {info.size(), info.lastModified().toMSecsSinceEpoch()};
}

LoopRead readLoopFile(const QString& path, QSize size) {
    LoopRead read;
    std::tie(read.size, read.changed) = loopFileState(path);
    QFile file(path);
    if (read.size < 0 || !QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) return read;
    // One byte past the cap says the file is larger: then its first frame alone.
    read.set = LoopFrames::decode(file.read(LoopFrames::kMaxBytes + 1), size);
    return read;
}

}  // namespace

LoopFrames& LoopFrames::shared() {
    static LoopFrames* frames = new LoopFrames;
    return *frames;
}

LoopFrames::LoopFrames(QObject* parent) : QObject(parent) {
    cache_.setMaxCost(kCacheLimit);
}

QString LoopFrames::keyOf(const QString& path, QSize size) {
    return path + QStringLiteral("|@") + QString::number(size.width()) + u'x' + QString::number(size.height());
}

LoopFrames::Set LoopFrames::frames(const QString& path, QSize size) {
    const QString key = keyOf(path, size);
    if (const Kept* kept = cache_.object(key)) return kept->set;
    if (decoding_.count(key) || checking_.count(path)) return nullptr;
    const auto unread = unread_.find(path);
    if (unread == unread_.end()) {
        start(path, size, key);
        return nullptr;
    }
    // Read again only once the file is not what it was.
    checking_.insert(path);
    const Unread was = unread->second;
    Tasks::whenFinished<std::pair<qint64, qint64>>(
        this, QtConcurrent::run(&PictureReading::pool(), [path] { return loopFileState(path); }),
        [this, path, size, was](const QFuture<std::pair<qint64, qint64>>& state) {
            checking_.erase(path);
            if (state.resultCount() == 0) return;
            const auto [bytes, changed] = state.result();
            if (bytes == was.size && changed == was.changed) return;
            unread_.erase(path);
            start(path, size, keyOf(path, size));
        });
    return nullptr;
}

void LoopFrames::start(const QString& path, QSize size, const QString& key) {
    decoding_.insert(key);
    ++reads_;
    Tasks::whenFinished<LoopRead>(
        this, QtConcurrent::run(&PictureReading::pool(), [path, size] { return readLoopFile(path, size); }),
        [this, path, key](const QFuture<LoopRead>& done) {
            decoding_.erase(key);
            LoopRead read = done.resultCount() ? done.result() : LoopRead{};
            if (read.set.images.empty()) {
                unread_[path] = Unread{read.size, read.changed};
            } else {
                const qint64 cost = read.set.cost();
                cache_.insert(key, new Kept{std::make_shared<const LoopFrameSet>(std::move(read.set))},
                              std::min<qint64>(cost, kCacheLimit));
            }
            emit landed(path);
        });
}

LoopFrameSet LoopFrames::decode(const QByteArray& whole, QSize size) {
    LoopFrameSet out;
    const bool tooLong = whole.size() > kMaxBytes;
    QByteArray bytes = tooLong ? whole.left(kMaxBytes) : whole;
    // The blocks first: the screen and the frames counted before any pixel is decoded.
    const std::optional<GifLayout> layout = GifLayout::read(bytes);
    if (!layout || layout->delays.empty()) return out;
    const QSize screen = layout->screen;
    if (screen.isEmpty() || screen.width() > kMaxSide || screen.height() > kMaxSide) return out;
    const qint64 count = qint64(layout->delays.size());
    const qint64 pixels = qint64(screen.width()) * screen.height() * count;
    const std::size_t most = tooLong || count > kMaxFrames || pixels > kMaxPixels ? 1 : std::size_t(count);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    reader.setDecideFormatFromContent(false);
    while (out.images.size() < most) {
        QImage frame = reader.read();
        if (frame.isNull()) break;
        const std::optional<int> delay = layout->delays[out.images.size()];
        frame = frame.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // Scaled down only: larger than the picture, the frames stay as they are.
        if (size.isValid() && !size.isEmpty() && frame.size() != size && size.width() <= frame.width() &&
            size.height() <= frame.height())
            frame = frame.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        out.images.push_back(std::move(frame));
        out.delays.push_back(delay ? std::max(kLeastDelay, *delay * 10) : kDefaultDelay);
    }
    return out;
}

}  // namespace wendle
