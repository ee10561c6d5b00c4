#pragma once
#include "Support/EncodedPictures.h"

#include <QByteArray>
#include <QImage>
#include <QString>

// Picture files for the picture tests: encoded images and EXIF orientations.
namespace PictureFiles {

using EncodedPictures::encoded;
using EncodedPictures::flat;
// The JPEG of the image written to `path` with the EXIF orientation (exiftool);
// gives the bytes written.
QByteArray withOrientation(const QImage& image, const QString& path, int orientation);

}  // namespace PictureFiles
