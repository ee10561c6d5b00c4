/*
 * Draws the dark rounded labels laid over shot pictures; paint() only picks the font and fill and
 * leaves the drawing to paintDarkLabel().
 */
#include "WendleUI/ShotGrid/FrameButtonStyle.h"

#include "WendleUI/Small/PlanningLabel.h"

#include <QPainter>
#include <QPainterPath>

namespace wendle::FrameButtonStyle {

namespace {

QFont frameButtonFont() { return planningFont(10.5, QFont::Bold); }

}  // namespace

// Alpha out of 255: 140 is about 55 % and 191 about 75 %.
QColor fill(bool pressed) { return QColor(0, 0, 0, pressed ? 191 : 140); }

void paint(QPainter& p, const QRectF& rect, const QString& label, bool pressed) {
    paintDarkLabel(p, rect, label, frameButtonFont(), fill(pressed));
}

void paintDarkLabel(QPainter& p, const QRectF& rect, const QString& words, const QFont& font, QColor fill) {
    // Callers get their pen, font and render hints back unchanged.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(rect, kRadius, kRadius);
    p.fillPath(shape, fill);
    p.setPen(Qt::white);
    p.setFont(font);
    p.drawText(rect, Qt::AlignCenter, words);
    p.restore();
}

}  // namespace wendle::FrameButtonStyle
