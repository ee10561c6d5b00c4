/*
 * Holds one crop session's state and leaves the box arithmetic to CropBox. load() fills it, the
 * setters and drag calls change it, and edits() turns it into what is stored. The box always
 * refers to the turned picture, so a turn starts it afresh. Each drag must be closed with
 * endDrag().
 */
#include "WendleCore/Layout/CropEditing.h"

namespace wendle {

void CropEditing::load(const std::optional<PictureEdits>& stored, std::optional<QSizeF> pixels) {
    // An empty size is treated as no picture, so later aspect calculations don't divide by it.
    pixels_ = pixels && !pixels->isEmpty() ? pixels : std::nullopt;
    const bool storedCrop = stored && PictureEdits::soundCrop(stored->crop);
    if (stored) {
        turns_ = stored->quarterTurns();
        flipped_ = stored->flipped;
        crop_ = CropBox::fromStored(stored->crop);
    }
    if (!shotFrame_) return;
    const auto preview = previewPixels();
    if (storedCrop && preview) {
        // Set directly, because setRatio() would replace the stored box with a centred one.
        ratio_ = CropBox::matchedFrameChoice(*preview, crop_);
        return;
    }
    setRatio(CropBox::startRatio(preview));
}

const std::vector<CropBox::Choice>& CropEditing::choices() const {
    return shotFrame_ ? CropBox::frameChoices() : CropBox::pictureChoices();
}

std::optional<QSizeF> CropEditing::previewPixels() const {
    if (!pixels_) return std::nullopt;
    // An odd number of quarter turns swaps the sides: 1600 x 900 becomes 900 x 1600.
    return turns_ % 2 ? pixels_->transposed() : *pixels_;
}

void CropEditing::setRatio(std::optional<double> ratio) {
    // The ratio is kept even when there is no picture to fit a box on; the box then stays as it
    // is.
    ratio_ = ratio;
    const auto preview = previewPixels();
    if (!ratio || !preview) return;
    crop_ = CropBox::centred(*preview, *ratio);
}

void CropEditing::turn(int by) {
    turns_ = CropBox::turned(turns_, by);
    crop_ = CropBox::whole();
    if (ratio_) setRatio(ratio_);
}

void CropEditing::reset() {
    turns_ = 0;
    flipped_ = false;
    crop_ = CropBox::whole();
    ratio_.reset();
    if (shotFrame_) setRatio(CropBox::startRatio(previewPixels()));
}

void CropEditing::moveBox(QPointF translation, QSizeF shown) {
    // Translations count from the start of the drag, so each step begins at this remembered box;
    // adding them to the current one would count earlier movement again.
    if (!start_) start_ = crop_;
    crop_ = CropBox::moved(*start_, translation, shown);
}

void CropEditing::dragCorner(int corner, QPointF translation, QSizeF shown) {
    if (!start_) start_ = crop_;
    const QSizeF pixels = previewPixels().value_or(QSizeF(0, 0));
    crop_ = CropBox::cornerDragged(corner, *start_, translation, shown, pixels, ratio_);
}

PictureEdits CropEditing::edits() const {
    std::optional<std::vector<double>> crop;
    // A shot frame stores its box even when it covers the whole picture.
    if (shotFrame_ || !CropBox::isWhole(crop_)) crop = std::vector<double>{crop_.x, crop_.y, crop_.width, crop_.height};
    return PictureEdits(turns_, flipped_, crop);
}

}  // namespace wendle
