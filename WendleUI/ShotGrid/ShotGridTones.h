#pragma once
#include "WendleUI/Colours/PlanningPalette.h"

namespace wendle {

// A planning colour in the board's own appearance (not the widget's palette).
inline QColor shotGridTone(const AppearanceColour& colour, bool dark) { return dark ? colour.dark : colour.light; }
// The system blue of picks, edges and the add buttons.
inline QColor shotGridBlue() { return QColor(0x0A, 0x84, 0xFF); }

}  // namespace wendle
