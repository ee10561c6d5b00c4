#pragma once
// A light and a dark desktop's colours, to switch a shown view between, and
// the colour a symbol is drawn in.
#include <QColor>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QPixmap>

// The window colours of a light and a dark desktop, to switch a shown view between.
inline QPalette lightAppearance() { return QPalette(QColor(236, 236, 236)); }
inline QPalette darkAppearance() {
    QPalette p(QColor(40, 40, 40));
    p.setColor(QPalette::WindowText, Qt::white);
    return p;
}

// The colour of a symbol's most opaque pixel.
inline QColor symbolInk(const QPixmap& symbol) {
    const QImage image = symbol.toImage().convertToFormat(QImage::Format_ARGB32);
    QColor most(Qt::transparent);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const QColor c = image.pixelColor(x, y); c.alpha() > most.alpha()) most = c;
    return most;
}
inline QColor symbolInk(const QLabel* label) { return symbolInk(label->pixmap()); }

namespace Appearance {

// Light or dark with base and highlight colours of their own, for views
// drawn on the base colour or in the highlight blue.
inline QPalette scheme(bool dark) {
    QPalette p(dark ? QColor(40, 40, 40) : QColor(236, 236, 236));
    p.setColor(QPalette::WindowText, dark ? Qt::white : Qt::black);
    p.setColor(QPalette::Base, dark ? QColor(30, 30, 30) : Qt::white);
    p.setColor(QPalette::Highlight, dark ? QColor(100, 180, 255) : QColor(0, 64, 160));
    return p;
}

using ::symbolInk;

}  // namespace Appearance
