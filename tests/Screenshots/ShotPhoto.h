#pragma once
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPointF>
#include <QSize>
#include <QSizeF>

// A JPEG that reads as a photo: a sky falling from `top` to `bottom` with a dark
// shape of `bottom` at `centre`, `radii` wide and high.
inline QByteArray shotPhotoJpeg(QSize size, QColor top, QColor bottom, QPointF centre, QSizeF radii, int darker) {
    QImage photo(size, QImage::Format_RGB32);
    QPainter p(&photo);
    QLinearGradient fall(0, 0, 0, size.height());
    fall.setColorAt(0, top);
    fall.setColorAt(1, bottom);
    p.fillRect(photo.rect(), fall);
    p.setBrush(bottom.darker(darker));
    p.setPen(Qt::NoPen);
    p.drawEllipse(centre, radii.width(), radii.height());
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "JPG", 88);
    return bytes;
}
