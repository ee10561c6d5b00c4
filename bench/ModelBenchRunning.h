#pragma once
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>

// What the planning model's benchmarks share to run the model's work: seconds
// since a start, waiting on the event loop for what a run expects, and the
// programs' numeric options.
namespace ModelBenchRunning {

using Clock = std::chrono::steady_clock;

inline double secondsSince(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// Runs the event loop until `done` answers true; false when `ms` passed first.
inline bool waitFor(const std::function<bool()>& done, int ms = 1'800'000) {
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (done()) loop.quit();
    });
    check.start(2);
    QTimer::singleShot(ms, &loop, [&] { loop.exit(1); });
    return done() || loop.exec() == 0;
}

// The number after `name` on the command line (at least 1), else `fallback`.
inline int option(int argc, char** argv, const char* name, int fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return std::max(1, std::atoi(argv[i + 1]));
    return fallback;
}

}  // namespace ModelBenchRunning
