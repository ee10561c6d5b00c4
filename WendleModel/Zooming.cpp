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

bool WendleModel::isOnBoard() const { return screen().kind == Screen::Kind::board; }

}  // namespace wendle
