#pragma once
#include "WendleCore/Board/MediaItem.h"

#include <QWidget>
#include <optional>

namespace wendle {

class AnimatedPicture;
class Covers;
class WendleModel;

// The viewer's picture, as large as its area allows, fitted and centred in a
// frame of the picture's own shape. Drawn from the model's scaled copy for the
// frame's size in device pixels (made on the picture pool), a kept copy of
// another size meanwhile, and the sunken fill before any; a loop plays in
// the frame, its frames decoded at the frame's size. A click on the picture is
// its own; beside it, it is the backdrop's.
class ViewerPicture final : public QWidget {
    Q_OBJECT
public:
    ViewerPicture(WendleModel& model, QWidget* parent = nullptr);
    void setItem(const std::optional<MediaItem>& item);
    const std::optional<MediaItem>& item() const { return item_; }
    // The frame the picture is drawn in, in the view's coordinates.
    QRect pictureRect() const;
    // What the last drawing showed: the picture (or a copy of it), else the fill.
    bool showedPicture() const { return showedPicture_; }
    // What plays a loop; hidden for any other picture.
    AnimatedPicture* loop() const { return loop_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent*) override;

private:
    WendleModel& model_;
    Covers* copies_;
    AnimatedPicture* loop_;
    QString loopPath_;  // the file loop_ plays
    std::optional<MediaItem> item_;
    bool showedPicture_ = false;
};

}  // namespace wendle
