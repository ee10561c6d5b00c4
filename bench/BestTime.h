#pragma once
#include <algorithm>
#include <chrono>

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
