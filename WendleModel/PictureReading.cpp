/*
 * Gives picture reads a thread pool of their own and decodes a stored picture straight to the size
 * a copy asks for.
 */
#include "WendleModel/PictureReading.h"

#include "WendleMedia/PictureLook.h"

#include <QImageReader>
#include <algorithm>

namespace wendle::PictureReading {

QThreadPool& pool() {
    // Never deleted, because QThreadPool's destructor would wait for reads still running at
    // program exit.
    static QThreadPool* pictures = [] {
        auto* p = new QThreadPool;
        p->setObjectName(QStringLiteral("wendle-pictures"));
        p->setMaxThreadCount(std::max(2, QThread::idealThreadCount()));
        return p;
    }();
    return *pictures;
}

QImage readScaledCopy(const PictureCopy& copy, const QString& path) {
    QImageReader reader(path);
    reader.setAllocationLimit(kAllocationLimitMB);
    reader.setAutoTransform(!copy.edits);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) return {};
    if (std::max(size.width(), size.height()) > copy.step) {
        QSize scaled = size.scaled(copy.step, copy.step, Qt::KeepAspectRatio);
        // A 5000 by 2 picture at a step of 500 would round to a height of 0; this keeps 1.
        reader.setScaledSize(scaled.expandedTo({1, 1}));
    }
    const QImage image = reader.read();
    if (image.isNull()) return {};
    return PictureLook::apply(image, copy.edits);
}

}  // namespace wendle::PictureReading
