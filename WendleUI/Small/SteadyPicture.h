#pragma once
#include <QImage>
#include <QRectF>
#include <functional>

class QPainter;

namespace wendle {

// A part of an item's drawing kept as one picture at the screen's scale, so a
// pan copies it instead of laying out its texts again at every frame. It is
// used once a scale has been drawn twice running (not while the zoom moves)
// and only on a raster at an upright, even scale; on paper or a turned
// painter the item draws the part itself. The owner forgets it when what the
// part shows changes.
class SteadyPicture {
public:
    // Draws `part` (the item's points) with the painter as given.
    using Draw = std::function<void(QPainter& p, const QRectF& part)>;

    // Draws `part` from the picture, made by `draw` when there is none. False,
    // drawing nothing, where no picture is used: the owner draws the part itself.
    bool paint(QPainter& p, const QRectF& part, const Draw& draw);
    void forget() { picture_ = QImage(); }
    bool kept() const { return !picture_.isNull(); }

private:
    QImage make(const QSize& size, const QPainter& like, const Draw& draw) const;

    double scale_ = 0;      // the scale the picture was made at
    double lastScale_ = 0;  // the scale last drawn at
    QRectF part_;
    QImage picture_;
};

}  // namespace wendle
