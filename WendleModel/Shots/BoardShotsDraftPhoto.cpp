#include "Common/SafeFiles.h"
#include "WendleModel/Pictures/PictureReading.h"
#include "WendleModel/Shots/BoardShots.h"
#include "WendleMedia/OutsidePicture.h"

#include <QFile>
#include <QImageReader>
#include <QtConcurrent>
#include <fcntl.h>

namespace wendle {

QFuture<QImage> BoardShots::draftPhotoThumbnail(const QString& photo, QSize box) {
    return QtConcurrent::run(&PictureReading::pool(), [photo, box]() -> QImage {
        // A FIFO or a device dropped under a picture's name is never opened for
        // reading, so the pool's thread is never held by it.
        const SafeFiles::Opened opened =
            SafeFiles::openForReading(AT_FDCWD, QFile::encodeName(photo).constData(), {.links = SafeFiles::Links::follow});
        if (opened.error || box.isEmpty()) return {};
        QFile file;
        if (!file.open(opened.fd.get(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) return {};
        OutsidePicture picture(&file);
        QImageReader& reader = picture.reader();
        reader.setAllocationLimit(PictureReading::kAllocationLimitMB);
        reader.setAutoTransform(true);
        QSize size = reader.size();
        if (!size.isValid() || size.isEmpty()) return {};
        if (reader.transformation() & QImageIOHandler::TransformationRotate90) size.transpose();
        // Decoded just large enough to fill the box, turned upright afterwards.
        QSize scaled = size.scaled(box, Qt::KeepAspectRatioByExpanding).boundedTo(size).expandedTo({1, 1});
        if (reader.transformation() & QImageIOHandler::TransformationRotate90) scaled.transpose();
        reader.setScaledSize(scaled);
        return reader.read();
    });
}

}  // namespace wendle
