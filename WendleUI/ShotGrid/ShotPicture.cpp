/*
 * Centres a frame's picture in its place and draws it there, the fit and the black ground both
 * chosen by whether the media's edits hold a crop.
 */
#include "WendleUI/ShotGrid/ShotPicture.h"

#include <QPainter>

namespace wendle::ShotPicture {

namespace {

bool shotFrameCropped(const MediaItem& media) { return media.edits && media.edits->crop.has_value(); }

}  // namespace

QRectF placed(const QRectF& area, QSizeF imageSize, const MediaItem& media) {
    if (imageSize.isEmpty() || area.isEmpty()) return area;
    // A 400×300 picture in a 160×90 area becomes 120×90 when cropped, else 160×120, overflowing 15
    // above and below.
    const QSizeF scaled =
        imageSize.scaled(area.size(), shotFrameCropped(media) ? Qt::KeepAspectRatio : Qt::KeepAspectRatioByExpanding);
    return QRectF(area.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled);
}

void paint(QPainter& p, const QRectF& area, const QImage& image, const MediaItem& media) {
    p.save();
    // Cuts off that overflow while keeping whatever clip the caller had set.
    p.setClipRect(area, Qt::IntersectClip);
    if (shotFrameCropped(media)) p.fillRect(area, Qt::black);
    if (!image.isNull()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(placed(area, image.size(), media), image);
    }
    p.restore();
}

}  // namespace wendle::ShotPicture
