/*
 * Caches a drawing as an image in device pixels and copies it on later paints. `paint` decides
 * whether a picture may be used, makes one through `make` and `drawn` if needed, and places it on
 * the pixel grid. Pictures that are let go can pass through a shared list of spares, from which
 * `takeSpare` reuses matching memory. The cache compares part and scale but not content, so the
 * owner has to call `forget` when the content changes.
 */
#include "WendleUI/Small/SteadyPicture.h"

#include <QPaintEngine>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>

namespace wendle {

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
    // Recorded even when nothing is drawn below, so the next paint at this scale counts as steady:
    // scales 1, 1.5, 1.5 give a picture at the third paint, or at once when `rested` is set.
    lastScale_ = scale;
    // A picture of another scale is no use any more (the zoom moved).
    if (scale != scale_) picture_ = QImage();
    if (!steady || part.isEmpty()) return false;
    const QSize size = pixelSize(part, scale);
    if (size.width() > kLargest || size.height() > kLargest) return false;
    if (scale != scale_ || part != part_) {
        picture_ = QImage();
        scale_ = scale;
        part_ = part;
    }
    // An opaque picture has no alpha channel, so equal values mean the wrong kind is kept. Another
    // fill colour alone is not noticed here; the owner must forget the picture.
    if (picture_.isNull() || picture_.hasAlphaChannel() == bool(keeping.fill)) picture_ = make(p, draw, keeping);
    // At a whole device pixel, so the picture is copied as it is.
    const QPointF device = to.map(part.topLeft());
    // Example: a left edge at device 10.4 with scale 2 gives a shift of -0.4 pixels, or -0.2
    // points, and lands on pixel 10.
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

// A later `paint` uses this picture if part and scale match exactly and the kind suits its fill.
void SteadyPicture::adopt(QImage picture, const QRectF& part, double scale) {
    picture_ = std::move(picture);
    part_ = part;
    scale_ = scale;
}

QSize SteadyPicture::pixelSize(const QRectF& part, double scale) {
    // Rounded up so a partly covered last pixel has room: 100.2 points at 1.5 make 151 pixels.
    return QSize(int(std::ceil(part.width() * scale)), int(std::ceil(part.height() * scale)));
}

QImage SteadyPicture::takeSpare(std::vector<QImage>& spares, const QSize& size, const std::optional<QColor>& fill) {
    const QImage::Format format = fill ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied;
    const auto spare = std::find_if(spares.begin(), spares.end(), [&](const QImage& s) {
        // Pixels still shared with another QImage would be copied on the first write, which
        // defeats the reuse.
        return s.size() == size && s.format() == format && s.isDetached();
    });
    if (spare == spares.end()) return {};
    QImage taken = std::move(*spare);
    spares.erase(spare);
    return taken;
}

QImage SteadyPicture::drawn(QImage image, const QRectF& part, double scale, QPainter::RenderHints hints,
                            const std::optional<QColor>& fill, const Draw& draw) {
    const QImage::Format format = fill ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied;
    const QSize size = pixelSize(part, scale);
    if (image.size() != size || image.format() != format) image = QImage(size, format);
    // A spare comes with its old ratio, which the painter would apply on top of the `scale` call
    // below.
    image.setDevicePixelRatio(1);
    // Also wipes what a reused image still shows.
    image.fill(fill ? *fill : QColor(Qt::transparent));
    {
        QPainter q(&image);
        q.setRenderHints(hints);
        q.scale(scale, scale);
        q.translate(-part.topLeft());
        q.setClipRect(part);
        draw(q, part);
    }
    // Set after drawing, so `drawImage` at a point shows the picture at its size in points.
    image.setDevicePixelRatio(scale);
    return image;
}

QImage SteadyPicture::make(const QPainter& like, const Draw& draw, const Keeping& keeping) const {
    QImage spare = keeping.spares ? takeSpare(*keeping.spares, pixelSize(part_, scale_), keeping.fill) : QImage();
    return drawn(std::move(spare), part_, scale_, like.renderHints(), keeping.fill, draw);
}

}  // namespace wendle
