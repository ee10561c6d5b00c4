/*
 * Saves an image as a JPEG, has exiftool set its orientation tag in place, and reads the result
 * back.
 */
#include "PictureFiles.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace PictureFiles {

QByteArray withOrientation(const QImage& image, const QString& path, int orientation) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(encoded(image, "jpg"));
    // Flushes the bytes to disk before the separate exiftool process reads them.
    f.close();
    EXPECT_FALSE(QStandardPaths::findExecutable(QStringLiteral("exiftool")).isEmpty());
    QProcess exif;
    // With -n the orientation is taken as a raw number, such as 6.
    exif.start(QStringLiteral("exiftool"),
               {"-q", "-n", QStringLiteral("-Orientation=%1").arg(orientation), "-overwrite_original", path});
    EXPECT_TRUE(exif.waitForFinished(30000));
    EXPECT_EQ(exif.exitCode(), 0) << exif.readAllStandardError().toStdString();
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

}  // namespace PictureFiles
