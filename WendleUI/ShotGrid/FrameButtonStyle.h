#pragma once
#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

namespace wendle {

// The small dark buttons laid over shot pictures: a white bold label centred
// in a 24 by 22 rounded rectangle of black at 55 %, 75 % while pressed. The
// whole rectangle takes clicks.
namespace FrameButtonStyle {

inline constexpr double kWidth = 24;
inline constexpr double kHeight = 22;
inline constexpr double kRadius = 5;

// The button's fill, resting or pressed.
QColor fill(bool pressed);
void paint(QPainter& painter, const QRectF& rect, const QString& label, bool pressed);
// White words centred on a dark rounded rectangle, the look every label over a
// shot picture shares (the buttons, "Change", the number badge).
void paintDarkLabel(QPainter& painter, const QRectF& rect, const QString& words, const QFont& font, QColor fill);

}  // namespace FrameButtonStyle
}  // namespace wendle
