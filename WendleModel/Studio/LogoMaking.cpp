#include "WendleModel/Studio/LogoMaking.h"

#include "Common/SafeFiles.h"
#include "WendleModel/Pictures/HelperPictures.h"
#include "WendleModel/Pictures/PictureReading.h"
#include "WendleModel/WendleLog.h"
#include "WendleMedia/OutsidePicture.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>

namespace wendle::LogoMaking {

namespace {
constexpr int kVisibleAlpha = 9;
}  // namespace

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
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

std::optional<Logo> make(const QString& file) { return make(file, HelperPictures::readers()); }

std::optional<Logo> make(const QString& file, HelperPool& readers) {
    // A regular file only (a link to one is followed): a FIFO or a device in
    // its place is refused before anything waits on it.
    SafeFiles::Opened opened =
        SafeFiles::openForReading(AT_FDCWD, QFile::encodeName(file).constData(), {.links = SafeFiles::Links::follow});
    if (!opened.fd.ok()) {
        qCWarning(lcModel) << "a logo file could not be opened:" << std::strerror(opened.error);
        return std::nullopt;
    }
    QFile device;
    if (!device.open(opened.fd.get(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
        qCWarning(lcModel) << "a logo file could not be opened:" << device.errorString();
        return std::nullopt;
    }
    // A drawing is taken as its own shapes only, never with files it names;
    // what no reader may take is refused here before the reader is asked.
    if (!OutsidePicture(&device, OutsidePicture::Drawings::ownShapesOnly).readable()) {
        qCWarning(lcModel) << "a logo file is no picture that can be read";
        return std::nullopt;
    }
    // Decoded by the media reader: once for its size, then drawn at the logo's own size.
    const HelperPictures::Options asked{.side = 1, .alpha = true, .drawings = true};
    const std::optional<PictureLine::Answer> measured = HelperPictures::read(readers, file, asked);
    if (!measured) {
        qCWarning(lcModel) << "a logo file could not be read";
        return std::nullopt;
    }
    const QSize target = pixelSize(double(measured->from.width()) / measured->from.height());
    HelperPictures::Options atTarget = asked;
    atTarget.exact = target;
    const std::optional<PictureLine::Answer> drawn = HelperPictures::read(readers, file, atTarget);
    if (!drawn) {
        qCWarning(lcModel) << "a logo file could not be read";
        return std::nullopt;
    }
    OutsidePicture back(drawn->bytes);
    back.reader().setAllocationLimit(PictureReading::kAllocationLimitMB);
    const QImage read = back.reader().read();
    if (read.isNull()) {
        qCWarning(lcModel) << "the media reader's picture of a logo could not be read:" << back.reader().errorString();
        return std::nullopt;
    }
    // Copied, not blended, into a bitmap of exactly the target size.
    QImage bitmap(target, QImage::Format_RGBA8888);
    bitmap.fill(Qt::transparent);
    QPainter painter(&bitmap);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(bitmap.rect(), read);
    painter.end();
    const QRect visible = visibleRect(bitmap);
    if (visible.isEmpty()) return std::nullopt;
    if (visible != bitmap.rect()) bitmap = bitmap.copy(visible);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!QImageWriter(&buffer, "png").write(bitmap)) return std::nullopt;
    return Logo{png, bitmap.size()};
}

}  // namespace wendle::LogoMaking
