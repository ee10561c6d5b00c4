/*
 * Reads the board's JPEG files from the program's resources and decodes them into the images that
 * shared() hands out. A file that cannot be opened gives empty bytes, which fail to decode, so a
 * missing picture costs one white tile and a warning, not the whole board.
 */
#include "VeskarApp/Wendle/SamplePictures.h"

#include <QFile>
#include <QString>

namespace {

// Indexed by Picture, so the names must follow the order of the enum.
const char* const samplePictureFiles[SamplePictures::count] = {
    "athlete-blue.jpg", "athlete-profile-bw.jpg", "sachet-stirrer.jpg",
    "glassware.jpg",    "athlete-bowed-bw.jpg",   "hero-still.jpg",
};

std::array<QByteArray, SamplePictures::count> ownSampleBytes() {
    std::array<QByteArray, SamplePictures::count> bytes;
    for (int i = 0; i < SamplePictures::count; ++i) bytes[i] = SamplePictures::ownBytes(SamplePictures::Picture(i));
    return bytes;
}

}  // namespace

QByteArray SamplePictures::ownBytes(Picture picture) {
    QFile file(QStringLiteral(":/sample-board/") + QString::fromLatin1(samplePictureFiles[picture]));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("Sample board: the picture %s is missing from the program", samplePictureFiles[picture]);
        return {};
    }
    return file.readAll();
}

const SamplePictures& SamplePictures::shared() {
    // Built on the first call; C++ guarantees this happens once even if threads call together.
    static const SamplePictures pictures(ownSampleBytes());
    return pictures;
}

SamplePictures::SamplePictures(const std::array<QByteArray, count>& bytes) {
    for (int i = 0; i < count; ++i) {
        // A picture that does not decode stays empty: the board draws white there.
        if (!images_[i].loadFromData(bytes[i], "JPEG")) images_[i] = QImage();
    }
}
