/*
 * Turns a picture file into a logo: a PNG of bounded size, trimmed to its visible part. make reads
 * the size first, has pixelSize choose the target, decodes at that scale and crops to what
 * visibleRect finds. The result is empty when the file cannot be read, shows nothing visible or
 * cannot be written as PNG.
 */
#include "WendleModel/LogoMaking.h"

#include "WendleModel/WendleLog.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace wendle::LogoMaking {

namespace {
// Megabytes a decoded picture may take: a picture this large is refused unread.
constexpr int kAllocationLimit = 128;
// Alpha runs from 0 to 255: 8 still counts as empty, 9 as visible.
constexpr int kVisibleAlpha = 9;
}  // namespace

// The height is 400 unless that makes the width exceed 1600: aspect 2 gives 800 x 400, aspect 8
// gives 1600 x 200. The floor of 1 keeps an extreme aspect from rounding to an empty side.
QSize pixelSize(double aspect) {
    const auto round = [](double v) { return std::max(1, int(std::lround(v))); };
    if (400 * aspect > 1600) return {1600, round(1600 / aspect)};
    return {round(400 * aspect), 400};
}

QRect visibleRect(const QImage& image) {
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    int left = rgba.width(), right = -1, top = rgba.height(), bottom = -1;
    for (int y = 0; y < rgba.height(); ++y) {
        const uchar* row = rgba.constScanLine(y);
        for (int x = 0; x < rgba.width(); ++x) {
            if (row[4 * x + 3] < kVisibleAlpha) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return {};
    // Both corners lie inside the rectangle, so a single visible pixel gives 1 x 1.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

std::optional<Logo> make(const QString& file) {
    // The limit holds for the whole process, so it is put back at the end; a return in between
    // would leave it changed.
    const int oldLimit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(kAllocationLimit);
    QImageReader reader(file);
    reader.setAutoTransform(true);
    QSize source = reader.size();
    if (reader.transformation() & QImageIOHandler::TransformationRotate90) source.transpose();
    std::optional<Logo> out;
    if (source.isValid() && source.width() > 0 && source.height() > 0) {
        const QSize target = pixelSize(double(source.width()) / source.height());
        // The scaled size applies before the turn: a 4000 x 1000 file turned by 90 degrees has the
        // target 100 x 400 and is read at 400 x 100.
        reader.setScaledSize(reader.transformation() & QImageIOHandler::TransformationRotate90 ? target.transposed() : target);
        QImage read = reader.read();
        if (read.isNull()) {
            qCWarning(lcModel) << "a logo file could not be read:" << reader.errorString();
        } else {
            // Copied, not blended, into a bitmap of exactly the target size.
            QImage bitmap(target, QImage::Format_RGBA8888);
            bitmap.fill(Qt::transparent);
            QPainter painter(&bitmap);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(bitmap.rect(), read);
            painter.end();
            const QRect visible = visibleRect(bitmap);
            if (!visible.isEmpty()) {
                if (visible != bitmap.rect()) bitmap = bitmap.copy(visible);
                QByteArray png;
                QBuffer buffer(&png);
                buffer.open(QIODevice::WriteOnly);
                if (QImageWriter(&buffer, "png").write(bitmap)) out = Logo{png, bitmap.size()};
            }
        }
    } else {
        qCWarning(lcModel) << "a logo file has no picture size:" << reader.errorString();
    }
    QImageReader::setAllocationLimit(oldLimit);
    return out;
}

}  // namespace wendle::LogoMaking
