#include "WendleUI/ShotGrid/FrameButtonStyle.h"

#include "WendleUI/Small/PlanningLabel.h"

#include <QPainter>
#include <QPainterPath>

namespace wendle::FrameButtonStyle {

namespace {

QFont frameButtonFont() { return planningFont(10.5, QFont::Bold); }

}  // namespace

QColor fill(bool pressed) { return QColor(0, 0, 0, pressed ? 191 : 140); }

void paint(QPainter& p, const QRectF& rect, const QString& label, bool pressed) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(rect, kRadius, kRadius);
    p.fillPath(shape, fill(pressed));
    p.setPen(Qt::white);
    p.setFont(frameButtonFont());
    p.drawText(rect, Qt::AlignCenter, label);
    p.restore();
}

}  // namespace wendle::FrameButtonStyle
