#include "WendleModel/Studio/LogoMaking.h"

#include "Common/SafeFiles.h"
#include "WendleModel/Pictures/HelperPictures.h"
#include "WendleModel/Pictures/PictureReading.h"
#include "WendleModel/WendleLog.h"
#include "WendleMedia/OutsidePicture.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <functional>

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

namespace {

// The media reader's answer: no longer than the longest side of any logo
// (pixelSize), see-through where the picture is, and never a lossy JPEG.
constexpr HelperPictures::Options kReading{.side = 1600, .alpha = true, .upright = true, .lossless = true};

using PixelReader = std::function<std::optional<PictureLine::Answer>(const QString& path, int fd)>;

std::optional<Logo> made(const QString& file, const PixelReader& readPixels) {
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
    // The same limit as every other picture read of the pool: the limit is the process's own.
    QImageReader::setAllocationLimit(PictureReading::kAllocationLimitMB);
    // A drawing is taken as its own shapes only, never with files it names.
    OutsidePicture outside(&device, OutsidePicture::Drawings::ownShapesOnly);
    // Pixels are decoded by the media reader; only its answer (upright, a PNG
    // so that nothing is lost before the logo is drawn) is read here.
    std::optional<OutsidePicture> answered;
    QSize whole;  // the picture's own size, when the reader told it
    if (outside.readable() && outside.reader().format() != "svg") {
        const std::optional<PictureLine::Answer> answer = readPixels(file, opened.fd.get());
        if (!answer) {
            qCWarning(lcModel) << "the media reader gave no picture for a logo file";
            return std::nullopt;
        }
        answered.emplace(answer->bytes);
        whole = answer->whole;
    }
    QImageReader& reader = answered ? answered->reader() : outside.reader();
    reader.setAutoTransform(true);
    QSize source = reader.size();
    if (reader.transformation() & QImageIOHandler::TransformationRotate90) source.transpose();
    if (!source.isValid() || source.width() <= 0 || source.height() <= 0) {
        qCWarning(lcModel) << "a logo file has no picture size:" << reader.errorString();
        return std::nullopt;
    }
    // The shape is the picture's own, not that of the copy brought down to
    // the reader's side (3000 x 1000 is 1200 x 400, never 1201).
    const QSize shape = whole.isEmpty() ? source : whole;
    const QSize target = pixelSize(double(shape.width()) / shape.height());
    reader.setScaledSize(reader.transformation() & QImageIOHandler::TransformationRotate90 ? target.transposed() : target);
    const QImage read = reader.read();
    if (read.isNull()) {
        qCWarning(lcModel) << "a logo file could not be read:" << reader.errorString();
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

}  // namespace

std::optional<Logo> make(const QString& file) {
    return made(file, [](const QString& path, int fd) { return HelperPictures::read(path, fd, kReading); });
}

std::optional<Logo> make(const QString& file, HelperPool& readers) {
    return made(file, [&readers](const QString& path, int fd) { return HelperPictures::read(readers, path, fd, kReading); });
}

}  // namespace wendle::LogoMaking
