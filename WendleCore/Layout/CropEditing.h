#pragma once
#include "WendleCore/Board/MediaItem.h"
#include "WendleCore/Layout/CropBox.h"

#include <QPointF>
#include <QSizeF>
#include <optional>
#include <vector>

namespace wendle {

// The working state of one crop-and-turn session: quarter turns, the mirror,
// the crop box on the turned and mirrored picture and the aspect it is held
// to. Nothing leaves it until edits() is taken on confirm. `pixels` is the
// size of the upright picture as loaded (none until it is, or when it cannot
// be read); the turned preview's size follows from it.
class CropEditing {
public:
    explicit CropEditing(bool shotFrame) : shotFrame_(shotFrame) {}

    // Takes the stored edits and the loaded picture's size; a shot frame then
    // picks the choice matching its stored crop, or starts at its start ratio.
    void load(const std::optional<PictureEdits>& stored, std::optional<QSizeF> pixels);

    const std::vector<CropBox::Choice>& choices() const;
    std::size_t chosenIndex() const { return CropBox::chosenIndex(choices(), ratio_); }

    void setRatio(std::optional<double> ratio);
    void turn(int by);
    void flip() { flipped_ = !flipped_; }
    void reset();
    void moveBox(QPointF translation, QSizeF shown);
    void dragCorner(int corner, QPointF translation, QSizeF shown);
    void endDrag() { start_.reset(); }

    // The edits to store: the whole-picture box of a board picture as no crop.
    PictureEdits edits() const;

    int turns() const { return turns_; }
    bool flipped() const { return flipped_; }
    const Rect& crop() const { return crop_; }
    std::optional<double> ratio() const { return ratio_; }
    bool isShotFrame() const { return shotFrame_; }
    // The turned picture's pixel size, none without a picture.
    std::optional<QSizeF> previewPixels() const;

private:
    bool shotFrame_;
    int turns_ = 0;
    bool flipped_ = false;
    Rect crop_ = CropBox::whole();
    std::optional<double> ratio_;
    std::optional<Rect> start_;
    std::optional<QSizeF> pixels_;
};

}  // namespace wendle
