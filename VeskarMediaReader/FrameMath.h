#pragma once
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

// The arithmetic of a movie's frame search, on plain numbers and small grey
// pictures: brightness histograms, the split into scenes where the histograms
// jump, and how sharp a picture is. Pure functions; the media reader feeds
// them the frames it decodes.
namespace FrameMath {

// One 8-bit grey value per pixel, rows of `width` bytes one after another.
struct Grey {
    std::vector<uint8_t> bytes;
    int width = 0;
    int height = 0;
};

struct Size {
    int width = 1;
    int height = 1;
};
// The grey copy of a picture that large drawn at most `width` wide: never
// wider than the picture, the height in proportion (truncated), both at least 1.
Size greySize(int pictureWidth, int pictureHeight, int width);

// The picture turned clockwise by 0, 90, 180 or 270 degrees.
Grey turned(const Grey& grey, int turn);

// The grey copies the search measures are this wide at most.
inline constexpr int kHistogramWidth = 64;
inline constexpr int kSharpnessWidth = 160;

using Histogram = std::array<double, 32>;
// Bin k holds the share of pixels whose value lies in 8k … 8k + 7.
Histogram lumaHistogram(const Grey& grey);

// How sharp the picture is: the variance of its Laplacian over the inner
// pixels; 0 for a picture under 3 pixels either way, or a flat one.
double laplacianSharpness(const Grey& grey);

// How strongly two histograms differ, 0 (alike) to 1 (no bin in common).
double cutStrength(const Histogram& a, const Histogram& b);

using Range = std::pair<double, double>;
// At most `count` scenes of the window 0 … `end`: cuts where neighbouring
// samples differ by more than `threshold` (the strongest first, half a second
// apart at least, not within a quarter second of either end), then the
// longest stretches halved while they are a second or longer.
std::vector<Range> splitScenes(const std::vector<double>& times, const std::vector<Histogram>& histograms, int count,
                               double end, double threshold);

// The moments a search samples in the window start … end: every eighth of a
// second, or 240 evenly spaced over a longer window, each in the middle of its step.
std::vector<double> sampleTimes(double start, double end);

}  // namespace FrameMath
