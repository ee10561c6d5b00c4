#include "WendleUI/Small/SteadyPicture.h"

#include <QPaintEngine>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>

namespace wendle {

namespace {
// Larger than this (zoomed far in) the part is drawn as it is.
constexpr int kLargestSteadyPicture = 8192;
}  // namespace

double SteadyPicture::screenScale(const QPainter& p) {
    const QTransform& to = p.deviceTransform();
    const bool upright = to.type() <= QTransform::TxScale && to.m11() == to.m22() && to.m11() > 0 &&
                         p.paintEngine() && p.paintEngine()->type() == QPaintEngine::Raster;
    return upright ? to.m11() : 0;
}

bool SteadyPicture::paint(QPainter& p, const QRectF& part, const Draw& draw, const Keeping& keeping) {
    const QTransform& to = p.deviceTransform();
    const double scale = screenScale(p);
    const bool steady = scale > 0 && (scale == lastScale_ || keeping.rested);
    lastScale_ = scale;
    // A picture of another scale is no use any more (the zoom moved).
    if (scale != scale_) picture_ = QImage();
    if (!steady || part.isEmpty()) return false;
    const QSize size(int(std::ceil(part.width() * scale)), int(std::ceil(part.height() * scale)));
    if (size.width() > kLargestSteadyPicture || size.height() > kLargestSteadyPicture) return false;
    if (scale != scale_ || part != part_) {
        picture_ = QImage();
        scale_ = scale;
        part_ = part;
    }
    if (picture_.isNull() || picture_.hasAlphaChannel() == bool(keeping.fill)) picture_ = make(size, p, draw, keeping);
    // At a whole device pixel, so the picture is copied as it is.
    const QPointF device = to.map(part.topLeft());
    const QPointF shift(std::round(device.x()) - device.x(), std::round(device.y()) - device.y());
    p.drawImage(part.topLeft() + shift / scale, picture_);
    drawnAt_ = QRect(QPoint(int(std::round(device.x())), int(std::round(device.y()))), size);
    return true;
}

void SteadyPicture::giveTo(std::vector<QImage>& spares, qsizetype limit) {
    if (picture_.isNull()) return;
    qsizetype held = 0;
    for (const QImage& spare : spares) held += spare.sizeInBytes();
    if (held + picture_.sizeInBytes() <= limit) spares.push_back(std::move(picture_));
    picture_ = QImage();
}

QImage SteadyPicture::make(const QSize& size, const QPainter& like, const Draw& draw, const Keeping& keeping) const {
    const std::optional<QColor>& fill = keeping.fill;
    const QImage::Format format = fill ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied;
    QImage image;
    if (keeping.spares) {
        std::vector<QImage>& spares = *keeping.spares;
        const auto spare = std::find_if(spares.begin(), spares.end(), [&](const QImage& s) {
            return s.size() == size && s.format() == format && s.isDetached();
        });
        if (spare != spares.end()) {
            image = std::move(*spare);
            spares.erase(spare);
        }
    }
    if (image.isNull()) image = QImage(size, format);
    image.setDevicePixelRatio(1);
    image.fill(fill ? *fill : QColor(Qt::transparent));
    {
        QPainter q(&image);
        q.setRenderHints(like.renderHints());
        q.scale(scale_, scale_);
        q.translate(-part_.topLeft());
        q.setClipRect(part_);
        draw(q, part_);
    }
    image.setDevicePixelRatio(scale_);
    return image;
}

}  // namespace wendle
