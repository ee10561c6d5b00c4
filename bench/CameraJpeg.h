#pragma once
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QRandomGenerator>

// A photo-like picture: soft gradients under fine noise, so the JPEG is as
// large and as slow to decode as a camera's.
inline QByteArray cameraJpeg(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int n = static_cast<int>(random.bounded(24));
            line[x] = qRgb((x * 200 / width + n) & 0xFF, (y * 180 / height + n) & 0xFF, ((x + y) * 90 / (width + height) + 60 + n) & 0xFF);
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(92);
    writer.write(picture);
    return bytes;
}
