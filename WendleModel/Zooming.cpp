#include "WendleModel/WendleModel.h"

#include <algorithm>
#include <cmath>

// The canvas camera's commands. The camera itself lives in its own object, so
// a pan announces nothing to views that follow only the model.
namespace wendle {

namespace {

// Hundredths, halves away from zero.
double hundredths(double v) { return std::round(v * 100) / 100; }

}  // namespace

Viewport& WendleModel::viewport() const {
    onModelThread();
    return *viewport_;
}

double WendleModel::zoom() const { return viewport().zoom(); }
void WendleModel::setZoom(double value) { viewport().setZoom(value); }
Point WendleModel::camera() const { return viewport().camera(); }
void WendleModel::setCamera(Point value) { viewport().setCamera(value); }

void WendleModel::zoomIn() { setZoom(std::min(hundredths(zoom() * 1.2), kZoomMax)); }

void WendleModel::zoomOut() { setZoom(std::max(hundredths(zoom() / 1.2), kZoomMin)); }

void WendleModel::zoomToFit() {
    setZoom(fitZoom());
    setCamera(boardMiddle());
}

void WendleModel::setFitZoom(double value) {
    onModelThread();
    publish(fitZoom_, value, Field::fitZoom);
}

void WendleModel::setBoardMiddle(Point value) {
    onModelThread();
    boardMiddle_ = value;
}

void WendleModel::setPointer(Point value) {
    onModelThread();
    pointer_ = value;
}

bool WendleModel::isOnBoard() const { return screen().kind == Screen::Kind::board; }

}  // namespace wendle
