// Fingerprinting a 1 GiB file against the reference tool, xxh128sum, on the
// same file in the same run. Both read the file warm from the page cache
// (each measurement is preceded by reading the whole file once), so the ratio
// shows the cost of our reader and hashing loop, not the disk's speed. The two
// take turns, and each side's best run counts, so a busy machine disturbs the
// ratio less. The report gives both throughputs and the ratio; the goal is at
// least 1.0.
#include "VeskarCore/Files/Fingerprint.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int64_t kSize = int64_t(1) << 30;
using Clock = std::chrono::steady_clock;

void makeFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return;
    std::vector<uint64_t> block((8 << 20) / sizeof(uint64_t));
    uint64_t x = 0x9E3779B97F4A7C15ull;
    for (int64_t done = 0; done < kSize; done += int64_t(block.size() * sizeof(uint64_t))) {
        for (uint64_t& v : block) {
            x ^= x << 13; x ^= x >> 7; x ^= x << 17;
            v = x;
        }
        f.write(reinterpret_cast<const char*>(block.data()), qint64(block.size() * sizeof(uint64_t)));
    }
}

// Reads the whole file once so the measurement after it finds it cached.
void warm(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0) return;
    std::vector<char> buffer(8 << 20);
    while (::read(fd, buffer.data(), buffer.size()) > 0) {
    }
    ::close(fd);
}

double seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void BM_FingerprintAgainstXxh128sum(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath("one-gib.bin");
    makeFile(path);
    double ours = 1e9, reference = 1e9;
    QString ourText, referenceText;
    for (auto _ : state) {
        warm(path);
        auto start = Clock::now();
        QProcess tool;
        tool.start("xxh128sum", {path});
        tool.waitForFinished(-1);
        reference = std::min(reference, seconds(start));
        referenceText = QString::fromLatin1(tool.readAllStandardOutput()).section(' ', 0, 0);

        warm(path);
        start = Clock::now();
        ourText = Fingerprint::ofFile(path, kSize);
        const double took = seconds(start);
        ours = std::min(ours, took);
        state.SetIterationTime(took);
    }
    if (ourText != referenceText) {
        state.SkipWithError("the fingerprint differs from xxh128sum's");
        return;
    }
    const double ourRate = 1 / ours, referenceRate = 1 / reference;  // GiB per second
    state.counters["ours_GiB/s"] = ourRate;
    state.counters["xxh128sum_GiB/s"] = referenceRate;
    state.counters["ratio"] = ourRate / referenceRate;
    std::printf("\nFingerprint of 1 GiB: %.2f GiB/s; xxh128sum (baseline): %.2f GiB/s; ratio %.2f (goal >= 1.00)\n",
                ourRate, referenceRate, ourRate / referenceRate);
}

}  // namespace

BENCHMARK(BM_FingerprintAgainstXxh128sum)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
