#include "WendleModel/Pictures/PhotoIntake.h"

#include "Common/SafeFiles.h"
#include "WendleModel/FileKinds.h"
#include "WendleModel/Pictures/HelperPictures.h"
#include "WendleModel/Pictures/PictureReading.h"
#include "WendleModel/Pictures/RawPreviews.h"
#include "WendleModel/WendleLog.h"
#include "WendleModel/WendleWords.h"
#include "WendleMedia/OutsidePicture.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPromise>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <atomic>
#include <fcntl.h>
#include <mutex>

namespace wendle::PhotoIntake {

namespace {

// The picture as the board keeps it: no longer than kLongestSide, as a JPEG.
std::optional<Photo> keptPhoto(QImage image) {
    if (std::max(image.width(), image.height()) > kLongestSide)
        image = image.scaled(kLongestSide, kLongestSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(kQuality);
    if (!writer.write(image)) return std::nullopt;
    return Photo{image.size(), std::move(jpeg)};
}

std::optional<Photo> storedPhoto(std::optional<PictureLine::Answer> picture) {
    if (!picture || picture->png) return std::nullopt;
    return Photo{picture->size, std::move(picture->bytes)};
}

std::mutex& holdLock() {
    static std::mutex lock;
    return lock;
}

Hold& heldBy() {
    static Hold hold;
    return hold;
}

void holdInput(const Input& input) {
    Hold hold;
    {
        const std::lock_guard<std::mutex> locked(holdLock());
        hold = heldBy();
    }
    if (hold) hold(input);
}

}  // namespace

void setHold(Hold hold) {
    const std::lock_guard<std::mutex> locked(holdLock());
    heldBy() = std::move(hold);
}

QString chooserPatterns() { return FileKinds::chooserPatterns(FileKinds::photoExtensions()); }

std::optional<Photo> photoJPEG(const Input& input) {
    holdInput(input);
    const HelperPictures::Options options{kLongestSide, false};
    if (!input.path.isEmpty()) {
        // Only a regular file (links followed) is read: a FIFO or a device
        // under a photo's name would hold the pool's thread for ever.
        SafeFiles::Opened opened =
            SafeFiles::openForReading(AT_FDCWD, QFile::encodeName(input.path).constData(), {.links = SafeFiles::Links::follow});
        if (opened.error) return std::nullopt;
        if (RawPreviews::isRaw(input.path)) {
            // A camera raw: its preview, or the raw decoded whole, read by the media reader.
            std::optional<QImage> picture = RawPreviews::read(input.path, opened.fd.get(), kLongestSide);
            if (!picture) return std::nullopt;
            return keptPhoto(std::move(*picture));
        }
        QFile file;
        if (!file.open(opened.fd.get(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) return std::nullopt;
        // What no reader here may take (by its bytes alone) is refused before the reader is asked.
        if (!OutsidePicture(&file).readable()) return std::nullopt;
        return storedPhoto(HelperPictures::read(input.path, opened.fd.get(), options));
    }
    if (!OutsidePicture(input.data).readable()) return std::nullopt;
    return storedPhoto(HelperPictures::read(input.data, options));
}

namespace {

Taken takeIn(const Input& input, const std::shared_ptr<Storage>& storage) {
    const auto photo = photoJPEG(input);
    if (!photo || !storage) return {};
    try {
        const QString name = storage->saveMedia(photo->jpeg, QStringLiteral("jpg"));
        const double aspect = double(photo->size.width()) / std::max(photo->size.height(), 1);
        return {MediaItem(QUuid::createUuid(), name, aspect, std::nullopt, false), std::nullopt};
    } catch (const std::exception& e) {
        qCWarning(lcModel) << "storing a photo taken in failed:" << e.what();
        return {std::nullopt, WendleWords::reason(e)};
    }
}

}  // namespace

QFuture<Taken> importPhotos(std::vector<Input> inputs, std::shared_ptr<Storage> storage) {
    // The photos go through the two media readers of outside pictures, so two
    // lanes of the pool take them in turn: one lane per input would hold every
    // thread of the pool waiting for a reader, and the pictures on screen
    // would wait behind the whole drop. A pool of two keeps one thread for them.
    QThreadPool& pool = PictureReading::pool();
    const std::size_t lanes =
        std::min<std::size_t>(inputs.size(), std::size_t(std::clamp(pool.maxThreadCount() - 1, 1, 2)));
    struct Run {
        std::vector<Input> inputs;
        std::shared_ptr<Storage> storage;
        QPromise<Taken> taken;
        std::atomic<std::size_t> next = 0;
        std::atomic<std::size_t> lanesLeft = 0;
    };
    const auto run = std::make_shared<Run>();
    run->inputs = std::move(inputs);
    run->storage = std::move(storage);
    run->lanesLeft = lanes;
    run->taken.start();
    QFuture<Taken> future = run->taken.future();
    if (lanes == 0) run->taken.finish();
    for (std::size_t lane = 0; lane < lanes; ++lane)
        pool.start([run] {
            for (std::size_t i = run->next++; i < run->inputs.size(); i = run->next++)
                run->taken.addResult(takeIn(run->inputs[i], run->storage), int(i));
            if (--run->lanesLeft == 0) run->taken.finish();
        });
    return future;
}

Landed landed(const QFuture<Taken>& taken) {
    Landed out;
    for (const Taken& t : taken.results()) {
        if (t.item) out.items.push_back(*t.item);
        if (t.storeFailure && !out.storeFailure) out.storeFailure = t.storeFailure;
    }
    return out;
}

std::optional<QString> problem(const Landed& landed) {
    if (landed.items.empty()) return WendleWords::photosNotTaken(landed.storeFailure);
    if (landed.storeFailure) return WendleWords::couldNotSave(*landed.storeFailure);
    return std::nullopt;
}

std::optional<QByteArray> readDocument(const QString& path) {
    // Only a regular file (a link followed): a FIFO named "x.pdf" never holds a pool thread.
    const QByteArray name = QFile::encodeName(path);
    SafeFiles::Opened opened = SafeFiles::openForReading(AT_FDCWD, name.constData(), {SafeFiles::Links::follow});
    if (!opened.fd.ok()) return std::nullopt;
    QFile file;
    if (!file.open(opened.fd.get(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle) || file.size() > kDocumentLimit)
        return std::nullopt;
    QByteArray bytes = file.read(kDocumentLimit + 1);
    if (bytes.size() > kDocumentLimit || file.error() != QFileDevice::NoError) return std::nullopt;
    return bytes;
}

QFuture<std::vector<DocumentKept>> storeDocuments(QStringList paths, std::shared_ptr<Storage> storage) {
    return QtConcurrent::run(&PictureReading::pool(), [paths = std::move(paths), storage = std::move(storage)] {
        std::vector<DocumentKept> kept;
        for (const QString& path : paths) {
            const auto bytes = readDocument(path);
            DocumentKept one;
            if (bytes && storage) {
                try {
                    one.name = storage->saveMedia(*bytes, QFileInfo(path).suffix());
                } catch (const std::exception& e) {
                    qCWarning(lcModel) << "storing the document" << path << "failed:" << e.what();
                    one.storeFailure = WendleWords::reason(e);
                }
            }
            kept.push_back(std::move(one));
        }
        return kept;
    });
}

}  // namespace wendle::PhotoIntake
