#include "WendleModel/WendleModel.h"

// The canvas camera as the features reach it. The camera and its commands live
// in their own object, so a pan announces nothing to views that follow only the model.
namespace wendle {

Viewport& WendleModel::viewport() const {
    onModelThread();
    return *viewport_;
}

double WendleModel::zoom() const { return viewport().zoom(); }
void WendleModel::setZoom(double value) { viewport().setZoom(value); }
Point WendleModel::camera() const { return viewport().camera(); }
void WendleModel::setCamera(Point value) { viewport().setCamera(value); }

std::optional<Rect> WendleModel::inSight() const {
    const QSizeF screen = viewport().pictures().screen();
    const double zoom = viewport().zoom();
    if (screen.isEmpty() || !(zoom > 0)) return std::nullopt;
    const Point middle = camera();
    const double w = screen.width() / zoom, h = screen.height() / zoom;
    return Rect(middle.x - w / 2, middle.y - h / 2, w, h);
}

bool WendleModel::isOnBoard() const { return screen().kind == Screen::Kind::board; }

}  // namespace wendle
