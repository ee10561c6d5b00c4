#include "PictureFiles.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace PictureFiles {

QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    return bytes;
}

QImage flat(int w, int h, QRgb colour) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QByteArray withOrientation(const QImage& image, const QString& path, int orientation) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(encoded(image, "jpg"));
    f.close();
    EXPECT_FALSE(QStandardPaths::findExecutable(QStringLiteral("exiftool")).isEmpty());
    QProcess exif;
    exif.start(QStringLiteral("exiftool"),
               {"-q", "-n", QStringLiteral("-Orientation=%1").arg(orientation), "-overwrite_original", path});
    EXPECT_TRUE(exif.waitForFinished(30000));
    EXPECT_EQ(exif.exitCode(), 0) << exif.readAllStandardError().toStdString();
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

}  // namespace PictureFiles
