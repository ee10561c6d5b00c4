#include "WendleModel/OfferedPicture.h"

#include <QBuffer>
#include <QImage>
#include <QMimeData>

namespace wendle {

std::optional<QByteArray> offeredPicture(const QMimeData& data) {
    // The bytes as offered, of the kinds taken in: the intake looks at their
    // header only and has the media reader decode them.
    for (const char* type : {"image/png", "image/jpeg", "image/gif", "image/bmp"})
        if (data.hasFormat(QString::fromLatin1(type))) return data.data(QString::fromLatin1(type));
    // The platform's data of another program would decode here, on the GUI
    // thread, whatever other picture bytes it offers, with any reader Qt has
    // (a drawing naming files of this computer, a format package's reader):
    // only a QMimeData of this program's own holds a picture decoded already.
    if (data.metaObject() != &QMimeData::staticMetaObject || !data.hasImage()) return std::nullopt;
    const QImage image = qvariant_cast<QImage>(data.imageData());
    if (image.isNull()) return std::nullopt;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) return std::nullopt;
    return png;
}

}  // namespace wendle
