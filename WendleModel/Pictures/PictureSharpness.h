#pragma once
#include "WendleCore/Layout/Geometry.h"

#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <cstdint>
#include <functional>
#include <optional>

namespace wendle {

// Decides how sharp the board canvas's pictures are drawn: the canvas zoom
// turned into one of four levels, and a reach, the board area three screens
// wide and high around the camera, outside which pictures are drawn no sharper
// than a quarter. Both are published only once zoom and camera have been quiet
// for a moment, so a pinch, scroll or pan never starts a burst of copies; a pan
// by less than a twelfth of the reach moves nothing. Model thread only.
class PictureSharpness final : public QObject {
    Q_OBJECT

public:
    // Calls `wake` after `seconds` on the model's thread.
    using After = std::function<void(double seconds, std::function<void()> wake)>;

    static constexpr double kQuiet = 0.3;
    // The sharpest a picture outside the reach is drawn for.
    static constexpr double kFarZoom = 0.25;

    explicit PictureSharpness(After after, QObject* parent = nullptr);

    // The level pictures are drawn for: 0.25, 0.5, 1 or 2.
    double zoom() const { return zoom_; }
    // The board area, in board points, within which pictures are drawn at
    // `zoom`; none: every picture counts as within it.
    const std::optional<QRectF>& reach() const { return reach_; }
    // The canvas's size on screen in points, written as it is laid out; not
    // published, and used from the next zoom or camera change on.
    QSizeF screen() const { return screen_; }
    void setScreen(QSizeF size) { screen_ = size; }

    // Told the zoom and camera after every real change of either.
    void follow(double zoom, Point camera);
    // The zoom a picture whose frame (board points) is `spot` is drawn for;
    // none: a picture whose place is not known, within reach.
    double zoomFor(const std::optional<QRectF>& spot) const;
    // The level of a canvas zoom.
    static double level(double zoom);
    // Whether a publication is waiting for the quiet moment.
    bool pending() const { return pending_; }

signals:
    // The level or the reach was published.
    void changed();

private:
    bool reachMoved(const std::optional<QRectF>& next) const;
    void settle(double level, const std::optional<QRectF>& reach, bool moved);

    After after_;
    double zoom_ = 1;
    std::optional<QRectF> reach_;
    QSizeF screen_;
    // Each follow() makes the earlier waiting publication stale.
    std::uint64_t generation_ = 0;
    bool pending_ = false;
};

}  // namespace wendle
