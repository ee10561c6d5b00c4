/*
 * Keeps recent progress samples and derives the time left from the rate between the oldest and the
 * newest.
 */
#include "VeskarCore/Copy/CopyClock.h"

namespace {
double seconds(CopyClock::Time later, CopyClock::Time earlier) {
    return std::chrono::duration<double>(later - earlier).count();
}
}  // namespace

void CopyClock::note(int64_t done, int64_t total, Time at) {
    // Fewer bytes than last time means a new count has begun; samples from the old one would give
    // a negative rate.
    if (!samples.empty() && done < samples.back().second) {
        shownAt.reset();
        secondsLeft.reset();
        samples.clear();
    }
    samples.emplace_back(at, done);
    while (samples.size() > 2 && seconds(at, samples[1].first) >= window) samples.erase(samples.begin());

    if (done < total) {
        // The sample above is already stored; only the shown figure waits.
        if (secondsLeft && shownAt && seconds(at, *shownAt) < refreshEvery) return;
        secondsLeft = estimate(total);
    } else {
        secondsLeft.reset();
    }
    shownAt = at;
}

std::optional<double> CopyClock::estimate(int64_t total) const {
    const auto& [oldAt, oldBytes] = samples.front();
    const auto& [newAt, newBytes] = samples.back();
    const double span = seconds(newAt, oldAt);
    const int64_t moved = newBytes - oldBytes;
    if (span < minimumSpan || moved < 1) return std::nullopt;
    // 100 MB moved in 10 seconds with 50 MB left gives 5 seconds.
    return static_cast<double>(total - newBytes) / (static_cast<double>(moved) / span);
}
