#pragma once
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRectF>
#include <functional>
#include <optional>
#include <vector>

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

    // How a part is kept.
    struct Keeping {
        // The part is wholly covered in this opaque colour under its drawing:
        // the picture is opaque too, copied rather than blended.
        std::optional<QColor> fill;
        // The owner knows the zoom rests: a picture is made at the first
        // drawing at a scale.
        bool rested = false;
        // Pictures let go by the owner's kind (see `giveTo`): one of the size
        // wanted is drawn over instead of a new one, whose memory the system
        // would first have to hand out page by page.
        std::vector<QImage>* spares = nullptr;
    };

    // Draws `part` from the picture, made by `draw` when there is none. False,
    // drawing nothing, where no picture is used: the owner draws the part itself.
    bool paint(QPainter& p, const QRectF& part, const Draw& draw) { return paint(p, part, draw, Keeping()); }
    bool paint(QPainter& p, const QRectF& part, const Draw& draw, const Keeping& keeping);
    // The device pixels a point of an upright, even painter on a screen's
    // raster; 0 for paper or a turned painter, where no picture is used.
    static double screenScale(const QPainter& p);
    void forget() { picture_ = QImage(); }
    // A picture made elsewhere (`drawn`) of `part` at `scale` becomes the kept one.
    void adopt(QImage picture, const QRectF& part, double scale);
    // The scale the kept picture is of.
    double scale() const { return scale_; }

    // Larger than this on a side (zoomed far in) the part is drawn as it is.
    static constexpr int kLargest = 8192;
    // The device pixels of `part` at `scale`.
    static QSize pixelSize(const QRectF& part, double scale);
    // A spare of that size and kind taken out of `spares`; null when none is there.
    static QImage takeSpare(std::vector<QImage>& spares, const QSize& size, const std::optional<QColor>& fill);
    // `part` drawn at `scale` into a picture (over `into` when it is of the
    // size and kind), filled first with `fill` (opaque) or clear. Any thread.
    static QImage drawn(QImage into, const QRectF& part, double scale, QPainter::RenderHints hints,
                        const std::optional<QColor>& fill, const Draw& draw);
    // Forgets the picture, adding it to `spares` while they hold less than
    // `limit` bytes.
    void giveTo(std::vector<QImage>& spares, qsizetype limit);
    bool kept() const { return !picture_.isNull(); }
    // The device pixels the last drawing from the picture covered.
    QRect drawnAt() const { return drawnAt_; }

private:
    QImage make(const QPainter& like, const Draw& draw, const Keeping& keeping) const;

    double scale_ = 0;      // the scale the picture was made at
    double lastScale_ = 0;  // the scale last drawn at
    QRectF part_;
    QImage picture_;
    QRect drawnAt_;
};

}  // namespace wendle
