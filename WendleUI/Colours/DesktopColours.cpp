/*
 * Fills the model's colour hooks with lambdas that pass each request on, moved rather than copied,
 * to the shared panel or the sampler.
 */
#include "WendleUI/Colours/DesktopColours.h"

#include "WendleUI/Colours/ColourPanel.h"
#include "WendleUI/Colours/ScreenSampler.h"

namespace wendle {

ColourHooks desktopColourHooks() {
    ColourHooks hooks;
    hooks.openPanel = [](ColourRequest request) { ColourPanel::shared().open(std::move(request)); };
    hooks.sampleScreen = [](std::function<void(std::optional<QString>)> done) { ScreenSampler::pick(std::move(done)); };
    return hooks;
}

}  // namespace wendle
