/*
 * Measures small grey pictures and cuts a stretch of time into scenes by how their brightness
 * changes. splitScenes takes sample times and histograms as parallel lists, such as sampleTimes
 * and lumaHistogram give, and compares neighbours through cutStrength. greySize, turned and
 * laplacianSharpness each deal with a single picture. The functions work on their arguments alone
 * and keep no state between calls.
 */
#include "VeskarMediaReader/FrameMath.h"

#include <algorithm>
#include <cmath>

namespace FrameMath {

Size greySize(int pictureWidth, int pictureHeight, int width) {
    const int w = std::max(1, std::min(pictureWidth, width));
    // The product is worked out in double, then truncated: 1920 × 1080 at width 64 gives 36 rows.
    // A picture of 1000 × 1 would come to 0 rows, hence the lower bound of 1.
    const int h = std::max(1, static_cast<int>(static_cast<double>(pictureHeight) * w / std::max(pictureWidth, 1)));
    return {w, h};
}

Grey turned(const Grey& grey, int turn) {
    // The remainder keeps its sign in C++, so 360 is added before the second one: -90 becomes 270.
    turn = ((turn % 360) + 360) % 360;
    if (turn == 0) return grey;
    Grey out;
    const bool sideways = turn == 90 || turn == 270;
    out.width = sideways ? grey.height : grey.width;
    out.height = sideways ? grey.width : grey.height;
    out.bytes.resize(grey.bytes.size());
    for (int y = 0; y < grey.height; ++y) {
        for (int x = 0; x < grey.width; ++x) {
            int nx = x, ny = y;
            // At 90 the top left pixel goes to the top right corner: in a picture 4 wide and 3
            // high, (0, 0) lands at (2, 0) of one 3 wide and 4 high.
            if (turn == 90) nx = grey.height - 1 - y, ny = x;
            else if (turn == 180) nx = grey.width - 1 - x, ny = grey.height - 1 - y;
            else if (turn == 270) nx = y, ny = grey.width - 1 - x;
            out.bytes[static_cast<std::size_t>(ny) * out.width + nx] = grey.bytes[static_cast<std::size_t>(y) * grey.width + x];
        }
    }
    return out;
}

Histogram lumaHistogram(const Grey& grey) {
    Histogram bins{};
    for (const uint8_t v : grey.bytes) bins[v / 8] += 1;
    const double total = std::max<double>(static_cast<double>(grey.width) * grey.height, 1);
    for (double& b : bins) b /= total;
    return bins;
}

double laplacianSharpness(const Grey& grey) {
    const int w = grey.width, h = grey.height;
    if (w < 3 || h < 3) return 0;
    const auto at = [&](int x, int y) { return static_cast<double>(grey.bytes[static_cast<std::size_t>(y) * w + x]); };
    std::vector<double> values;
    values.reserve(static_cast<std::size_t>(w - 2) * (h - 2));
    double sum = 0;
    for (int y = 1; y < h - 1; ++y) {
        for (int x = 1; x < w - 1; ++x) {
            const double l = at(x - 1, y) + at(x + 1, y) + at(x, y - 1) + at(x, y + 1) - 4 * at(x, y);
            values.push_back(l);
            sum += l;
        }
    }
    const double n = static_cast<double>(values.size());
    const double mean = sum / n;
    double squares = 0;
    for (const double l : values) squares += (l - mean) * (l - mean);
    return squares / n;
}

double cutStrength(const Histogram& a, const Histogram& b) {
    double sum = 0;
    for (std::size_t k = 0; k < a.size(); ++k) sum += std::abs(a[k] - b[k]);
    return 0.5 * sum;
}

std::vector<Range> splitScenes(const std::vector<double>& times, const std::vector<Histogram>& histograms, int count,
                               double end, double threshold) {
    struct Candidate {
        double time;
        double strength;
    };
    std::vector<Candidate> candidates;
    const std::size_t n = std::min(times.size(), histograms.size());
    for (std::size_t i = 1; i < n; ++i) {
        const double strength = cutStrength(histograms[i], histograms[i - 1]);
        if (strength > threshold) candidates.push_back({(times[i] + times[i - 1]) * 0.5, strength});
    }
    // Strongest first, so that a weaker jump within half a second of a cut already taken loses to
    // it in the loop below; equal ones stay in time order.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.strength > b.strength; });
    std::vector<double> cuts;
    for (const Candidate& c : candidates) {
        if (static_cast<int>(cuts.size()) >= count - 1) break;
        const bool apart = std::all_of(cuts.begin(), cuts.end(), [&](double cut) { return std::abs(cut - c.time) >= 0.5; });
        if (apart && c.time > 0.25 && c.time < end - 0.25) cuts.push_back(c.time);
    }
    std::sort(cuts.begin(), cuts.end());
    std::vector<double> bounds{0.0};
    bounds.insert(bounds.end(), cuts.begin(), cuts.end());
    bounds.push_back(end);
    // With no cuts, an `end` of 8 and a `count` of 3, the bounds go from 0, 8 to 0, 4, 8 and then
    // 0, 2, 4, 8: of equally long stretches the first is halved.
    while (static_cast<int>(bounds.size()) - 1 < count) {
        std::size_t longest = 0;
        for (std::size_t i = 1; i + 1 < bounds.size(); ++i)
            if (bounds[i + 1] - bounds[i] > bounds[longest + 1] - bounds[longest]) longest = i;
        const double length = bounds[longest + 1] - bounds[longest];
        // Halving thus makes no piece shorter than half a second, and fewer than `count` scenes
        // may come back.
        if (length < 1.0) break;
        bounds.insert(bounds.begin() + static_cast<std::ptrdiff_t>(longest) + 1, bounds[longest] + length * 0.5);
    }
    std::vector<Range> ranges;
    for (std::size_t i = 0; i + 1 < bounds.size(); ++i) ranges.emplace_back(bounds[i], bounds[i + 1]);
    return ranges;
}

std::vector<double> sampleTimes(double start, double end) {
    std::vector<double> times;
    if (!(end > start)) return times;
    // Up to 30 s the step is 0.125; a window of 60 s gives 0.25, with samples 0.125, 0.375 and so
    // on after its start.
    const double step = std::max(0.125, (end - start) / 240);
    for (double t = start + step / 2; t < end; t += step) times.push_back(t);
    return times;
}

}  // namespace FrameMath
