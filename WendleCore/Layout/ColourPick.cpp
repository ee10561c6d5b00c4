/*
 * Picks a picture's main colours by k-means: seeds taken at even steps through the samples, then
 * rounds that assign each sample to its nearest centre and move each centre to its samples' mean.
 * Clusters are then ranked by size, and a colour close to one already kept is dropped. Nothing is
 * random, so equal input gives equal output.
 */
#include "WendleCore/Layout/ColourPick.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace wendle::ColourPick {

namespace {

double distance2(const Colour& a, const Colour& b) {
    const double dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return dr * dr + dg * dg + db * db;
}

// The three channel differences are added up: 0.03 + 0.03 + 0.01 = 0.07 is near, 0.05 + 0.04 + 0 =
// 0.09 is not.
bool near(const Colour& a, const Colour& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 0.08;
}

}  // namespace

std::vector<Colour> dominant(const std::vector<Colour>& samples, std::int64_t count, std::int64_t rounds) {
    const auto n = static_cast<std::int64_t>(samples.size());
    const std::int64_t k = count;
    if (n == 0 || k <= 0) return {};

    std::vector<Colour> centres(k);
    // With 100 samples and 5 centres the offset is 10 and the seeds are samples 10, 30, 50, 70 and
    // 90. With more centres than samples, some samples seed several centres.
    const std::int64_t offset = k > n ? 0 : n / (2 * k);
    for (std::int64_t i = 0; i < k; ++i) {
        // i × n / k without overflow for any count: i < k, so the quotient is below n.
        const auto step = static_cast<std::int64_t>((static_cast<__int128>(i) * n) / k);
        centres[i] = samples[std::min(offset + step, n - 1)];
    }

    std::vector<std::int64_t> cluster(n, 0);
    std::vector<Colour> sums(k);
    std::vector<std::int64_t> sizes(k);
    for (std::int64_t round = 0; round < rounds; ++round) {
        for (std::int64_t s = 0; s < n; ++s) {
            std::int64_t best = 0;
            double bestDistance = distance2(samples[s], centres[0]);
            for (std::int64_t c = 1; c < k; ++c) {
                const double d = distance2(samples[s], centres[c]);
                // Strictly less: on a tie the lower index wins, so of two equal seeds the later
                // one gets no samples.
                if (d < bestDistance) {
                    bestDistance = d;
                    best = c;
                }
            }
            cluster[s] = best;
        }
        std::fill(sums.begin(), sums.end(), Colour{});
        std::fill(sizes.begin(), sizes.end(), 0);
        for (std::int64_t s = 0; s < n; ++s) {
            Colour& sum = sums[cluster[s]];
            sum.r += samples[s].r;
            sum.g += samples[s].g;
            sum.b += samples[s].b;
            ++sizes[cluster[s]];
        }
        for (std::int64_t c = 0; c < k; ++c) {
            // An empty cluster keeps its centre, which also avoids dividing by zero.
            if (sizes[c] == 0) continue;
            const double m = static_cast<double>(sizes[c]);
            centres[c] = Colour{sums[c].r / m, sums[c].g / m, sums[c].b / m};
        }
    }

    // Sizes come from the last assignment. With no rounds every sample is still in cluster 0, so
    // the first seed is the only result.
    std::vector<std::int64_t> counts(k, 0);
    for (std::int64_t c : cluster) ++counts[c];
    std::vector<std::int64_t> order(k);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::int64_t a, std::int64_t b) { return counts[a] > counts[b]; });

    std::vector<Colour> result;
    for (std::int64_t c : order) {
        if (counts[c] == 0) continue;
        // The larger cluster's colour stays, as it comes first; the dropped one's count is not
        // added to it.
        if (std::any_of(result.begin(), result.end(), [&](const Colour& kept) { return near(kept, centres[c]); }))
            continue;
        result.push_back(centres[c]);
    }
    return result;
}

}  // namespace wendle::ColourPick
