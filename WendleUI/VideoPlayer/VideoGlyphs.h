#pragma once
#include <QPainter>
#include <QRectF>

namespace wendle {

// The symbols of a video's controls, drawn in white centred in a box.
namespace VideoGlyphs {
// A triangle pointing right, `side` points high.
void play(QPainter& p, QPointF centre, double side);
// Two upright bars, `side` points high.
void pause(QPainter& p, QPointF centre, double side);
// A speaker, crossed out while muted, with waves while sounding.
void speaker(QPainter& p, QPointF centre, double side, bool muted);
}  // namespace VideoGlyphs

}  // namespace wendle
