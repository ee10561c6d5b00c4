#pragma once
#include "WendleCore/Layout/ColourPick.h"

#include <QImage>
#include <vector>

namespace wendle {

// The colour samples of a picture for ColourPick: the picture stretched to a
// square of kSide × kSide pixels (its aspect not kept), one sample a pixel in
// row order, in sRGB whatever colour space the picture is in. Only what shows
// is sampled: a wholly see-through pixel gives none, a partly see-through one
// its colour as if it were solid; so a picture that shows nothing gives no
// samples. Keeps no state; any thread.
namespace ColourSample {

inline constexpr int kSide = 48;

std::vector<ColourPick::Colour> samples(const QImage& picture);

}  // namespace ColourSample
}  // namespace wendle
