#include "WendleMedia/ColourSample.h"

#include <QColorSpace>

#include <algorithm>

namespace wendle::ColourSample {

std::vector<ColourPick::Colour> samples(const QImage& picture) {
    if (picture.isNull()) return {};
    // Premultiplied while it is scaled, so that see-through pixels lend no
    // colour to the ones beside them.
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
            // What does not show is no colour of the picture; what shows
            // faintly is its colour all the same.
            const double alpha = px[3];
            if (alpha == 0) continue;
            out.push_back({std::min(px[0] / alpha, 1.0), std::min(px[1] / alpha, 1.0), std::min(px[2] / alpha, 1.0)});
        }
    }
    return out;
}

}  // namespace wendle::ColourSample
