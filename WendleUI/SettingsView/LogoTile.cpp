/*
 * Paints the studio logo's tile from the model's settings and its picture cache. Painting takes
 * what the cache has at that moment and shows the photo symbol when it has nothing. The two
 * connections repaint the tile when the settings change or a picture arrives.
 */
#include "WendleUI/SettingsView/LogoTile.h"

#include "VeskarUI/Kit/Look.h"
#include "WendleUI/Colours/PlanningPalette.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace wendle {

LogoTile::LogoTile(WendleModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setFixedSize(76, 34);
    connect(&model_, &WendleModel::changed, this, [this](WendleModel::Field field) {
        if (field == WendleModel::Field::settings) update();
    });
    // The logo is read off the GUI thread the first time it is drawn.
    connect(&model_.pictures(), &BoardPictures::changed, this, [this] {
        if (model_.settings().logo) update();
    });
}

QSizeF LogoTile::pictureSize(double aspect) {
    // NaN is tested by name, since it compares false with 0.05 and would slip through.
    const double r = std::isnan(aspect) || aspect < 0.05 ? 0.05 : aspect;
    // Height 20 unless that makes it wider than 64: an aspect of 2 gives 40 × 20, an aspect of 4
    // gives 64 × 16.
    const double w = std::min(20 * r, 64.0);
    return {w, w / r};
}

void LogoTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Half a pixel in on each side, so the edge, 1 wide, falls wholly inside the tile.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(r, 6, 6);
    p.fillPath(shape, Planning::well().in(this));
    const std::optional<MediaItem>& logo = model_.settings().logo;
    const QImage picture = logo ? model_.pictures().cachedImage(logo->file, logo->edits) : QImage();
    if (!picture.isNull()) {
        QRectF frame(QPointF(), pictureSize(logo->aspect));
        frame.moveCenter(r.center());
        p.drawImage(frame, picture);
    } else {
        const QPixmap symbol = Look::tinted(QStringLiteral("photo"), Planning::inkFaint().in(this), 16, devicePixelRatioF());
        p.drawPixmap(QPointF(r.center().x() - 8, r.center().y() - 8), symbol);
    }
    QPen edge(Planning::edge().in(this), 1);
    if (!logo) edge.setDashPattern({4, 3});
    p.setPen(edge);
    p.drawPath(shape);
}

}  // namespace wendle
