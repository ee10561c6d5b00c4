// Scanning and fingerprinting a drive of 10,000 files of mixed sizes, against
// `find … | xargs xxh128sum` over the same tree in the same run, once cold
// (each side starts with the tree's pages dropped from the cache, so both read
// the device) and once warm (each side starts with the whole tree read once).
// One reader, as on a drive that is not solid state; the goal is at most 1.5 x
// the baseline either way. Needs root for the loop-mounted ext4 volume it makes
// and removes again.
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Drives/DriveScanner.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <random>

#include <fcntl.h>
#include <unistd.h>

namespace {

bool run(const QString& program, const QStringList& args, QByteArray* out = nullptr) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(-1)) return false;
    if (out) *out = p.readAllStandardOutput();
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A loop-mounted ext4 volume holding the benchmark tree.
struct BenchVolume {
    QTemporaryDir work;
    QString image = work.filePath("drive.img");
    QString mountPoint = work.filePath("BENCH_DRIVE");
    QString device;
    QStringList files;
    int64_t bytes = 0;
    QString problem;

    BenchVolume() {
        QDir().mkpath(mountPoint);
        if (!run("truncate", {"-s", "2G", image}) || !run("mkfs.ext4", {"-q", "-F", "-L", "BENCH_DRIVE", image})) {
            problem = "cannot make the volume image";
            return;
        }
        QByteArray out;
        if (!run("losetup", {"--find", "--show", image}, &out)) {
            problem = "cannot attach a loop device (run as root)";
            return;
        }
        device = QString::fromUtf8(out).trimmed();
        if (!run("mount", {device, mountPoint})) {
            problem = "cannot mount the volume";
            return;
        }
        fill();
    }
    ~BenchVolume() {
        if (!device.isEmpty()) {
            run("umount", {mountPoint});
            run("losetup", {"-d", device});
        }
    }

    // 10,000 files: mostly small, some medium, a few large, in nested folders.
    void fill() {
        std::mt19937_64 random(42);
        std::vector<char> buffer(8 << 20);
        for (auto& c : buffer) c = char(random());
        for (int i = 0; i < 10'000; ++i) {
            int64_t size;
            if (i % 200 == 0) size = 2'000'000 + int64_t(random() % 6'000'000);   // 50 large
            else if (i % 10 == 0) size = 64'000 + int64_t(random() % 900'000);    // 950 medium
            else size = 1 + int64_t(random() % 32'000);                            // 9,000 small
            const QString rel = QString("Day %1/Card %2/File_%3.bin").arg(i / 1000).arg((i / 100) % 10).arg(i);
            const QString path = mountPoint + "/" + rel;
            QDir().mkpath(path.left(path.lastIndexOf('/')));
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly)) continue;
            // A different starting point per file, so that no two files are the same.
            const int64_t offset = (int64_t(i) * 97) % 4096;
            const int64_t chunk = int64_t(buffer.size()) - 4096;
            for (int64_t left = size; left > 0;) {
                const int64_t n = std::min(left, chunk);
                f.write(buffer.data() + offset, n);
                left -= n;
            }
            files << path;
            bytes += size;
        }
        ::sync();
    }

    void dropCache() const {
        for (const QString& path : files) {
            const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) continue;
            ::fdatasync(fd);
            ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
            ::close(fd);
        }
    }
};

double seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Reads every file of the tree once, so that the next side finds it cached.
void warm(const BenchVolume& volume) {
    run("bash", {"-c", "find \"$0\" -type f -print0 | xargs -0 cat > /dev/null", volume.mountPoint});
}

void ScanAndFingerprintDrive(benchmark::State& state) {
    BenchVolume volume;
    if (!volume.problem.isEmpty()) {
        state.SkipWithError(volume.problem.toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        for (const bool cold : {true, false}) {
            const auto prepare = [&] { cold ? volume.dropCache() : warm(volume); };
            prepare();
            auto start = std::chrono::steady_clock::now();
            QByteArray sums;
            run("bash", {"-c", "find \"$0\" -type f -print0 | xargs -0 xxh128sum", volume.mountPoint}, &sums);
            const double baseline = seconds(std::chrono::steady_clock::now() - start);

            prepare();
            QTemporaryDir catalogDir;
            Catalog catalog(catalogDir.filePath("catalog.sqlite"));
            DriveScanner scanner(catalog);
            start = std::chrono::steady_clock::now();
            DriveScanner::Options options;
            options.role = DriveRole::working;
            options.fingerprintCard = false;
            const auto report = scanner.scan(volume.mountPoint, options);
            const double scanned = seconds(std::chrono::steady_clock::now() - start);
            const bool done = scanner.fingerprintRemaining(
                report.drive.uuid, volume.mountPoint, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                DriveScanner::readersAtOnce(MediumType::hdd));
            const double veskar = seconds(std::chrono::steady_clock::now() - start);
            // Every fingerprint agrees with the tool's.
            int differ = 0;
            for (const FileRecord& f : catalog.files(report.drive.uuid)) {
                const QByteArray line = f.hash.value_or(QString()).toLatin1() + "  " +
                                        QFile::encodeName(volume.mountPoint + u'/' + f.path) + "\n";
                if (!sums.contains(line)) ++differ;
            }

            const std::string side = cold ? "cold_" : "warm_";
            if (cold) state.SetIterationTime(veskar);
            state.counters["files"] = report.added;
            state.counters["MB"] = double(volume.bytes) / 1e6;
            state.counters[side + "veskar_s"] = veskar;
            state.counters[side + "baseline_s"] = baseline;
            state.counters[side + "ratio"] = veskar / baseline;
            std::printf("\n%s: scan + fingerprint of %d files (%.0f MB): %.2f s (scan %.2f s); find | xargs "
                        "xxh128sum (baseline): %.2f s; ratio %.2f (goal <= 1.50)%s%s\n",
                        cold ? "cold" : "warm", report.added, double(volume.bytes) / 1e6, veskar, scanned, baseline,
                        veskar / baseline, done ? "" : " (not all fingerprinted!)",
                        differ ? " (fingerprints differ from the tool's!)" : "");
        }
    }
}

BENCHMARK(ScanAndFingerprintDrive)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
