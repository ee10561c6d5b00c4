#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>

// Picture files for the picture tests: encoded images and EXIF orientations.
namespace PictureFiles {

QByteArray encoded(const QImage& image, const char* format);
// A picture of one colour.
QImage flat(int w, int h, QRgb colour = qRgb(40, 120, 200));
// The JPEG of the image written to `path` with the EXIF orientation (exiftool);
// gives the bytes written.
QByteArray withOrientation(const QImage& image, const QString& path, int orientation);

}  // namespace PictureFiles
