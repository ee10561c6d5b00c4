#pragma once
#include <QPixmap>
#include <QString>
#include <optional>

namespace wendle {

// The 12 × 12 point colour dot of colour menus: a circle in the colour (white
// when the text is not a colour) with a faint dark ring, or without a colour an
// empty ring struck through in red. Drawn in full colour, never tinted by menus.
QPixmap swatchDot(const std::optional<QString>& hex, qreal devicePixelRatio = 2.0);

}  // namespace wendle
