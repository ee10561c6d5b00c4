/*
 * Picks a note's three text colours from the planning palette, in their dark or light variant.
 */
#include "WendleUI/RichText/RichInk.h"

#include "WendleCore/Board/Palette.h"
#include "WendleUI/Colours/PlanningPalette.h"

namespace wendle {

RichInk RichInk::forAppearance(bool dark) {
    const auto pick = [dark](const AppearanceColour& colour) { return dark ? colour.dark : colour.light; };
    return RichInk{pick(Planning::ink()), pick(Planning::inkSoft()), pick(Planning::inkFaint())};
}

RichInk RichInk::forCard(const std::optional<QString>& fill, bool darkLook) {
    // A fill the palette finds decides by its own darkness; `darkLook` counts only without one.
    if (Palette::fill(fill)) return forAppearance(Palette::isDarkFill(fill));
    return forAppearance(darkLook);
}

}  // namespace wendle
