#pragma once
#include "WendleUI/Colours/PlanningPalette.h"

namespace wendle::ToolColours {

// The add bar's and presets panel's lit items: accent ink on pale blue.
inline const AppearanceColour& accent() {
    static const AppearanceColour colour = appearanceColour(QColor(0x0B, 0x5C, 0xCC), QColor(0x9C, 0xCC, 0xFF));
    return colour;
}
inline const AppearanceColour& paleBlue() {
    static const AppearanceColour colour = appearanceColour(QColor(0xE8, 0xF1, 0xFE), QColor(0x16, 0x30, 0x4F));
    return colour;
}

}  // namespace wendle::ToolColours
