#pragma once
#include <QColor>
#include <QPixmap>
#include <QString>

namespace wendle {

// The symbols the Shots tab paints in every row and tile, drawn once for
// each colour, size and scale and then taken from the pixmap cache.
namespace ShotSymbols {

QPixmap tinted(const QString& symbol, const QColor& colour, int px, qreal scale);

}  // namespace ShotSymbols
}  // namespace wendle
