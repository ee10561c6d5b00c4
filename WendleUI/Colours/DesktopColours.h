#pragma once
#include "WendleModel/Colours/ColourHooks.h"

namespace wendle {

// The model's colour hooks on this desktop: the shared colour panel and the
// screen sampler. Whether a sampler is there at all is for the menus to ask
// (ScreenSampler::available), which hide its item without one.
ColourHooks desktopColourHooks();

}  // namespace wendle
