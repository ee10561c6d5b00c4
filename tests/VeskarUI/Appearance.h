#pragma once
// A light and a dark appearance to turn a shown view between, and the colour
// a tinted symbol was drawn in.
#include <QColor>
#include <QImage>
#include <QPalette>
#include <QPixmap>

namespace Appearance {

inline QPalette scheme(bool dark) {
    QPalette p(dark ? QColor(40, 40, 40) : QColor(236, 236, 236));
    p.setColor(QPalette::WindowText, dark ? Qt::white : Qt::black);
    p.setColor(QPalette::Base, dark ? QColor(30, 30, 30) : Qt::white);
    p.setColor(QPalette::Highlight, dark ? QColor(100, 180, 255) : QColor(0, 64, 160));
    return p;
}

// The colour a symbol is drawn in: that of its most opaque pixel.
inline QColor symbolInk(const QPixmap& symbol) {
    const QImage image = symbol.toImage().convertToFormat(QImage::Format_ARGB32);
    QColor most(Qt::transparent);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const QColor c = image.pixelColor(x, y); c.alpha() > most.alpha()) most = c;
    return most;
}

}  // namespace Appearance
