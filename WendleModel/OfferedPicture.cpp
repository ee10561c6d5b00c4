#include "WendleModel/OfferedPicture.h"

#include <QBuffer>
#include <QImage>
#include <QMimeData>

namespace wendle {

std::optional<QByteArray> offeredPicture(const QMimeData& data) {
    for (const char* type : {"image/png", "image/jpeg"})
        if (data.hasFormat(QString::fromLatin1(type))) return data.data(QString::fromLatin1(type));
    if (!data.hasImage()) return std::nullopt;
    const QImage image = qvariant_cast<QImage>(data.imageData());
    if (image.isNull()) return std::nullopt;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) return std::nullopt;
    return png;
}

}  // namespace wendle
