#pragma once
#include "Common/Date.h"
#include "WendleCore/Layout/Geometry.h"
#include "WendleModel/Pictures/PictureSharpness.h"

#include <QObject>
#include <functional>

namespace wendle {

// The camera of the board canvas: the zoom (screen points per board point) and
// the board point at the middle of the visible canvas. Views that follow the
// canvas observe this object, so views that follow only the model are not
// redrawn when the user pans or zooms. Lives on the model's thread.
//
// Every write announces itself (zoomChanged, cameraChanged, fitChanged), equal or not; only
// a real change stamps `zoomedAt` (zoom alone) and tells `pictures`, the
// tracker that decides when pictures need a sharper copy, and the follower.
class Viewport final : public QObject {
    Q_OBJECT

public:
    using Follower = std::function<void(double zoom, Point camera)>;

    static constexpr double kZoomMin = 0.15;
    static constexpr double kZoomMax = 2.0;
    // No zoom counts as recent before the first real change.
    static constexpr Date kDistantPast = Date::fromReference(-63'113'904'000.0);

    // `now` tells the time for `zoomedAt`; `after` times the pictures' quiet moment.
    Viewport(std::function<Date()> now, PictureSharpness::After after, QObject* parent = nullptr);

    double zoom() const { return zoom_; }
    void setZoom(double value);
    Point camera() const { return camera_; }
    void setCamera(Point value);
    // Zoom times 1.2 rounded to hundredths, at most 2; divided likewise, at least 0.15.
    void zoomIn();
    void zoomOut();
    // "Show Whole Board": the zoom becomes fitZoom, then the camera boardMiddle.
    void zoomToFit();
    // The zoom that shows the whole board, and the board's middle, written by
    // the board screen whenever it measures its canvas; said by fitChanged.
    double fitZoom() const { return fitZoom_; }
    void setFitZoom(double value);
    Point boardMiddle() const { return boardMiddle_; }
    void setBoardMiddle(Point value) { boardMiddle_ = value; }
    // Where the mouse last was over the board's background, in board points;
    // set by the canvas, said to nobody.
    Point pointer() const { return pointer_; }
    void setPointer(Point value) { pointer_ = value; }
    // When `zoom` last really changed.
    Date zoomedAt() const { return zoomedAt_; }
    // Told the zoom and camera after every real change of either, after `pictures`.
    void setFollower(Follower follower);
    PictureSharpness& pictures() { return pictures_; }
    const PictureSharpness& pictures() const { return pictures_; }

signals:
    void zoomChanged();
    void cameraChanged();
    void fitChanged();

private:
    void tellFollower();

    std::function<Date()> now_;
    PictureSharpness pictures_;
    Follower follower_;
    double zoom_ = 0.6;
    Point camera_{900, 700};
    double fitZoom_ = 0.55;
    Point boardMiddle_{900, 700};
    Point pointer_{900, 700};
    Date zoomedAt_ = kDistantPast;
};

}  // namespace wendle
