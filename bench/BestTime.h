#pragma once
#include <algorithm>
#include <chrono>
#include <vector>

// The benchmarks' timing helpers.

// The shortest of `runs` runs of `f`, in seconds: the run least disturbed by
// the rest of the machine.
template <class F>
double best(int runs, F&& f) {
    using Clock = std::chrono::steady_clock;
    double out = 1e300;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = Clock::now();
        f();
        out = std::min(out, std::chrono::duration<double>(Clock::now() - t0).count());
    }
    return out;
}

// The middle of `v` (the mean of the two middle values for an even count).
inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The value 95 in 100 of `v` are at or under.
inline double p95(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, v.size() * 95 / 100)];
}
