/*
 * Renders a picture with its edits, either on a decoded image or from encoded bytes to a JPEG. The
 * bytes go through OutsidePicture, are shrunk while being read, and only then turned, mirrored and
 * cropped, so a cropped result can be smaller than the size asked for.
 */
#include "WendleMedia/PictureLook.h"

#include "WendleMedia/JpegData.h"
#include "WendleMedia/OutsidePicture.h"

#include <QBuffer>
#include <QImageReader>
#include <QRect>
#include <QTransform>
#include <algorithm>
#include <cmath>

namespace wendle::PictureLook {

namespace {

int nearest(double v) { return static_cast<int>(std::lround(v)); }

QImage turnAndFlip(const QImage& picture, int turns, bool flipped) {
    QImage out = turns ? picture.transformed(QTransform().rotate(90.0 * turns)) : picture;
    if (flipped) out = out.mirrored(true, false);
    return out;
}

}  // namespace

QImage apply(const QImage& picture, const std::optional<PictureEdits>& edits) {
    if (!edits || picture.isNull()) return picture;
    QImage out = picture;
    if (edits->quarterTurns() != 0 || edits->flipped) {
        QImage turned = turnAndFlip(picture, edits->quarterTurns(), edits->flipped);
        if (!turned.isNull()) out = std::move(turned);
    }
    if (!edits->crop || edits->crop->size() != 4) return out;
    const std::vector<double>& c = *edits->crop;
    const double W = out.width(), H = out.height();
    // One turn makes 4000x3000 into 3000x4000, and a crop of 0.1, 0.25, 0.5, 0.5 is then 1500x2000
    // pixels at 300, 1000.
    const QRect wanted(nearest(c[0] * W), nearest(c[1] * H), std::max(nearest(c[2] * W), 1), std::max(nearest(c[3] * H), 1));
    const QRect cut = wanted & out.rect();
    // A crop wholly outside the picture is ignored.
    if (cut.isEmpty()) return out;
    QImage cropped = out.copy(cut);
    return cropped.isNull() ? out : cropped;
}

QByteArray jpeg(const QByteArray& bytes, const std::optional<PictureEdits>& edits, int longest) {
    if (bytes.isEmpty() || longest <= 0) return {};
    OutsidePicture source(bytes);
    QImageReader& reader = source.reader();
    reader.setAutoTransform(true);
    const QSize coded = reader.size();
    if (!coded.isValid() || coded.isEmpty()) return {};
    // Very thin pictures would round to nothing: 10000x2 at 1000 scales to 1000x0, raised to
    // 1000x1.
    if (std::max(coded.width(), coded.height()) > longest)
        reader.setScaledSize(coded.scaled(longest, longest, Qt::KeepAspectRatio).expandedTo({1, 1}));
    const QImage picture = reader.read();
    if (picture.isNull()) return {};
    return jpegData(apply(picture, edits), kJpegQuality);
}

}  // namespace wendle::PictureLook
