#pragma once
#include <QColor>
#include <QPixmap>
#include <QString>

// The symbols of the sort window (the kinds of downloads, the tick box, the
// project mark, the Bin), drawn in one colour; any other name is the kit's.
namespace SortSymbols {
QPixmap draw(const QString& symbol, const QColor& colour, int px, qreal scale = 1.0);
}
