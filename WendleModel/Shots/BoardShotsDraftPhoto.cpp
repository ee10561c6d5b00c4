#include "Common/SafeFiles.h"
#include "WendleModel/Pictures/HelperPictures.h"
#include "WendleModel/Pictures/PhotoIntake.h"
#include "WendleModel/Pictures/PictureReading.h"
#include "WendleModel/Shots/BoardShots.h"
#include "WendleMedia/OutsidePicture.h"

#include <QFile>
#include <QImageReader>
#include <QtConcurrent>
#include <fcntl.h>
#include <functional>

namespace wendle {

namespace {

// The reader asked of the file open as `fd` under its name.
using Reading = std::function<std::optional<PictureLine::Answer>(const QString&, int fd, HelperPictures::Options)>;

QFuture<QImage> thumbnail(const QString& photo, QSize box, Reading read) {
    return QtConcurrent::run(&PictureReading::pool(), [photo, box, read = std::move(read)]() -> QImage {
        // A FIFO or a device dropped under a picture's name is never opened for
        // reading, so the pool's thread is never held by it.
        const SafeFiles::Opened opened =
            SafeFiles::openForReading(AT_FDCWD, QFile::encodeName(photo).constData(), {.links = SafeFiles::Links::follow});
        if (opened.error || box.isEmpty()) return {};
        QFile file;
        if (!file.open(opened.fd.get(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) return {};
        // What no reader may take (by its bytes alone) is refused before the reader is asked.
        if (!OutsidePicture(&file).readable()) return {};
        // The user's file is decoded by the media reader, as the shot's photo
        // will be, only while its name leads to the file checked here; only
        // its answer, upright already, is decoded here.
        const std::optional<PictureLine::Answer> answer = read(photo, opened.fd.get(), {PhotoIntake::kLongestSide, false});
        if (!answer || answer->size.isEmpty()) return {};
        OutsidePicture picture(answer->bytes);
        QImageReader& reader = picture.reader();
        reader.setAllocationLimit(PictureReading::kAllocationLimitMB);
        reader.setAutoTransform(false);
        // Decoded just large enough to fill the box.
        reader.setScaledSize(answer->size.scaled(box, Qt::KeepAspectRatioByExpanding).boundedTo(answer->size).expandedTo({1, 1}));
        return reader.read();
    });
}

}  // namespace

QFuture<QImage> BoardShots::draftPhotoThumbnail(const QString& photo, QSize box) {
    return thumbnail(photo, box, [](const QString& path, int fd, HelperPictures::Options options) {
        return HelperPictures::read(path, fd, options);
    });
}

QFuture<QImage> BoardShots::draftPhotoThumbnail(const QString& photo, QSize box, HelperPool& readers) {
    return thumbnail(photo, box, [&readers](const QString& path, int fd, HelperPictures::Options options) {
        return HelperPictures::read(readers, path, fd, options);
    });
}

}  // namespace wendle
