#include "WendleMedia/ColourSample.h"

#include <QColorSpace>

namespace wendle::ColourSample {

std::vector<ColourPick::Colour> samples(const QImage& picture) {
    if (picture.isNull()) return {};
    // Premultiplied, so a see-through pixel reads as black.
    QImage whole = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The colours as sRGB gives them, whatever profile the picture carries;
    // one without a profile is taken as sRGB already.
    const QColorSpace srgb(QColorSpace::SRgb);
    if (whole.colorSpace().isValid() && whole.colorSpace() != srgb) whole.convertToColorSpace(srgb);
    const QImage square = whole.scaled(kSide, kSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    std::vector<ColourPick::Colour> out;
    out.reserve(std::size_t(kSide) * kSide);
    for (int y = 0; y < square.height(); ++y) {
        const uchar* row = square.constScanLine(y);
        for (int x = 0; x < square.width(); ++x) {
            const uchar* px = row + 4 * x;
            out.push_back({px[0] / 255.0, px[1] / 255.0, px[2] / 255.0});
        }
    }
    return out;
}

}  // namespace wendle::ColourSample
