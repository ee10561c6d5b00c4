#include "WendleUI/ToolBar/BarRule.h"

#include "WendleUI/Colours/PlanningPalette.h"

#include <QPainter>

namespace wendle {

BarRule::BarRule(double width, QWidget* parent) : QWidget(parent), width_(width) {
    setObjectName(QStringLiteral("separator"));
    setFixedSize(64, 5);
}

void BarRule::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Half a point: on a screen of one pixel a point, a pixel row at half strength.
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRectF((width() - width_) / 2, 2, width_, 0.5), Planning::edge().in(this));
}

}  // namespace wendle
