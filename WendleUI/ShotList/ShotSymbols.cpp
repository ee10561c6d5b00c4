/*
 * Keys each pixmap by everything that changes its look, so drawing happens only on a cache miss.
 */
#include "WendleUI/ShotList/ShotSymbols.h"

#include "VeskarUI/Kit/Look.h"

#include <QPixmapCache>

namespace wendle::ShotSymbols {

QPixmap tinted(const QString& symbol, const QColor& colour, int px, qreal scale) {
    // HexArgb keeps colours that differ only in alpha apart.
    const QString key = QStringLiteral("shot-symbol:%1:%2:%3:%4").arg(symbol, colour.name(QColor::HexArgb)).arg(px).arg(scale);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap)) return pixmap;
    pixmap = Look::tinted(symbol, colour, px, scale);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

}  // namespace wendle::ShotSymbols
