#pragma once
#include <QByteArray>
#include <QImage>
#include <array>

// The six pictures of the sample board (a coffee launch with an athlete),
// decoded once: the program's own set the first time a sample board needs it,
// kept for the rest of the run. Bytes that do not decode leave an empty image,
// which the board draws as a white tile.
class SamplePictures {
public:
    enum Picture { athleteBlue, athleteProfile, sachet, glassware, athleteBowed, hero, count };
    // The program's pictures, from its resources (JPEG at the board's pixel sizes).
    static const SamplePictures& shared();
    // Pictures from these bytes, in the order of `Picture`.
    explicit SamplePictures(const std::array<QByteArray, count>& bytes);
    // The picture, or an empty image when its bytes were not a picture.
    const QImage& image(Picture picture) const { return images_[picture]; }
    // The bytes of the program's own picture.
    static QByteArray ownBytes(Picture picture);

private:
    std::array<QImage, count> images_;
};
