#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// Turns a running copy's progress reports into a steady estimate of the
// seconds left: the average rate over the last 30 seconds, refreshed at most
// every 2 seconds, and only once the samples span 5 seconds.
struct CopyClock {
    using Time = std::chrono::steady_clock::time_point;

    static constexpr double window = 30;
    static constexpr double minimumSpan = 5;
    static constexpr double refreshEvery = 2;

    std::vector<std::pair<Time, int64_t>> samples;  // oldest first
    std::optional<Time> shownAt;
    std::optional<double> secondsLeft;

    CopyClock() = default;
    // A clock that holds a given estimate until its first report.
    static CopyClock preview(double seconds) {
        CopyClock c;
        c.secondsLeft = seconds;
        return c;
    }

    void note(int64_t done, int64_t total, Time at);

private:
    std::optional<double> estimate(int64_t total) const;
};
