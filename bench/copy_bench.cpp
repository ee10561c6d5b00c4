// The verified copy against a plain copy of the same data: `cp -r` followed by
// `sync`. Two data sets, each run separately: 8 files of 256 MiB, and 2,000
// files of 1 MiB. The verified copy fingerprints every byte, makes each file
// durable, reads it back from the device and renames it into place; the plain
// copy does none of that. Before each timed copy the source files' cached
// pages are dropped, so both read them from the disk. The report gives both
// times, the ratio and the peak memory the verified copy added.
//
// The source and the copies live on two ext4 volumes made for the run (loop
// images in the system's temporary folder, or in $VESKAR_BENCH_DIR; about
// 7 GiB of free space), the way a card and a drive are separate volumes. This
// needs root; without it, set $VESKAR_BENCH_DRIVE to the top folder of a
// mounted volume to copy within it.
#include "VeskarCore/Copy/CopyVolumes.h"
#include "VeskarCore/Copy/VerifiedCopy.h"
#include "VeskarCore/Files/ReadOnlyFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <random>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int64_t MiB = 1 << 20;

QString benchParent() {
    const QByteArray env = qgetenv("VESKAR_BENCH_DIR");
    return env.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(env);
}

// The top folder of the file system that holds the path.
QString mountOf(const QString& path) {
    QString p = QDir(path).absolutePath();
    struct stat st {};
    ::stat(QFile::encodeName(p).constData(), &st);
    while (p != "/") {
        const QString up = QFileInfo(p).path();
        struct stat ust {};
        if (::stat(QFile::encodeName(up).constData(), &ust) != 0 || ust.st_dev != st.st_dev) break;
        p = up;
    }
    return p;
}

void makeFiles(const QString& dir, int count, int64_t size) {
    QDir().mkpath(dir);
    std::mt19937_64 gen(42);
    QByteArray block(static_cast<int>(std::min<int64_t>(size, 8 * MiB)), Qt::Uninitialized);
    for (int i = 0; i < count; ++i) {
        QFile f(QString("%1/F%2.MOV").arg(dir).arg(i, 5, 10, QChar('0')));
        if (!f.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write the bench data");
        for (int64_t left = size; left > 0;) {
            auto* words = reinterpret_cast<uint64_t*>(block.data());
            for (qsizetype w = 0; w < block.size() / 8; ++w) words[w] = gen();
            const int64_t n = std::min<int64_t>(left, block.size());
            f.write(block.constData(), n);
            left -= n;
        }
    }
    ::sync();
}

// Drops the cached pages of every file in the folder, so the next read comes from the disk.
void dropCache(const QString& dir) {
    ::sync();
    for (const QString& name : QDir(dir).entryList(QDir::Files)) {
        const int fd = ::open(QFile::encodeName(dir + "/" + name).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

int64_t peakKiB() {
    QFile status("/proc/self/status");
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLongLong();
    return 0;
}

int64_t currentKiB() {
    QFile status("/proc/self/status");
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLongLong();
    return 0;
}

void resetPeak() {
    QFile f("/proc/self/clear_refs");
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

double verifiedCopy(const QString& source, const QString& target, int64_t& peakAddedKiB) {
    QDir().mkpath(target);
    VerifiedCopy::Plan plan;
    plan.card = "Bench";
    plan.cardMount = source;
    plan.working = "Bench drive";
    plan.workingMount = mountOf(target);
    const auto volume = VerifiedCopy::Volumes::at(plan.workingMount);
    if (!volume) throw std::runtime_error("no volume facts for " + plan.workingMount.toStdString());
    plan.workingUUID = volume->uuid;
    const QString folder = target.mid(plan.workingMount == "/" ? 1 : plan.workingMount.size() + 1);
    for (const QString& name : QDir(source).entryList(QDir::Files, QDir::Name)) {
        const auto facts = ReadOnlyFile::info(source + "/" + name);
        VerifiedCopy::Item item;
        item.source = name;
        item.name = name;
        item.size = facts->size;
        item.mtimeNs = facts->mtimeNs;
        item.folder = folder;
        plan.items.push_back(item);
        plan.bytes += item.size;
    }
    VerifiedCopy::Rules rules;
    rules.source = [](const VerifiedCopy::Plan&) { return std::optional<QString>(); };
    rules.target = [](const VerifiedCopy::Plan&) { return true; };
    rules.destination = [](const VerifiedCopy::Plan&, const QString&) { return true; };
    VerifiedCopy::Faults faults;
    faults.skipSpaceCheck = true;
    dropCache(source);
    const int64_t before = currentKiB();
    resetPeak();
    const auto start = Clock::now();
    const VerifiedCopy::Report r = VerifiedCopy::runWith(plan, true, false, rules, [](const VerifiedCopy::Progress&) { return true; }, faults);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    peakAddedKiB = peakKiB() - before;
    if (!r.complete() || r.copied().size() != plan.items.size())
        throw std::runtime_error("verified copy failed: " + r.stopped.value_or("?").toStdString());
    return seconds;
}

double plainCopy(const QString& source, const QString& target) {
    dropCache(source);
    const auto start = Clock::now();
    if (QProcess::execute("cp", {"-r", source, target}) != 0) throw std::runtime_error("cp failed");
    ::sync();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

bool run(const QString& program, const QStringList& args) { return QProcess::execute(program, args) == 0; }

// An ext4 volume on a loop image, mounted for the life of the object.
struct LoopVolume {
    QString image, point, device;
    bool mounted = false;
    LoopVolume(const QString& folder, const QString& name, int64_t bytes) {
        image = folder + "/" + name + ".img";
        point = folder + "/" + name;
        QDir().mkpath(point);
        QFile f(image);
        if (!f.open(QIODevice::WriteOnly) || !f.resize(bytes)) return;
        f.close();
        if (!run("mkfs.ext4", {"-q", "-F", "-E", "lazy_itable_init=0,lazy_journal_init=0", image})) return;
        mounted = run("mount", {"-o", "loop", image, point});
    }
    ~LoopVolume() {
        if (mounted) run("umount", {point});
        QDir().rmdir(point);
        QFile::remove(image);
    }
};

void compare(benchmark::State& state, int count, int64_t size) {
    QTemporaryDir work(benchParent() + "/veskar-copy-bench-XXXXXX");
    if (!work.isValid()) throw std::runtime_error("cannot make the bench folder");
    std::unique_ptr<LoopVolume> cardVolume, driveVolume;
    QString cardTop, driveTop;
    if (const QByteArray given = qgetenv("VESKAR_BENCH_DRIVE"); !given.isEmpty()) {
        cardTop = driveTop = QString::fromLocal8Bit(given);
    } else {
        cardVolume = std::make_unique<LoopVolume>(work.path(), "card", 3 * 1024 * MiB);
        driveVolume = std::make_unique<LoopVolume>(work.path(), "drive", 5 * 1024 * MiB);
        if (!cardVolume->mounted || !driveVolume->mounted)
            throw std::runtime_error("mounting the bench volumes failed (needs root; or set VESKAR_BENCH_DRIVE)");
        cardTop = cardVolume->point;
        driveTop = driveVolume->point;
    }
    const QString source = cardTop + "/bench-source";
    makeFiles(source, count, size);
    double ours = 0, plain = 0;
    int64_t peak = 0;
    for (auto _ : state) {
        const QString a = driveTop + "/bench-verified", b = driveTop + "/bench-plain";
        QDir(a).removeRecursively();
        QDir(b).removeRecursively();
        ::sync();
        const double t = verifiedCopy(source, a, peak);
        QDir(a).removeRecursively();
        ::sync();
        const double p = plainCopy(source, b);
        QDir(b).removeRecursively();
        ::sync();
        ours += t;
        plain += p;
        state.SetIterationTime(t);
    }
    QDir(source).removeRecursively();
    const double n = static_cast<double>(state.iterations());
    state.counters["verified_s"] = ours / n;
    state.counters["cp_sync_s"] = plain / n;
    state.counters["ratio"] = ours / plain;
    state.counters["peak_added_MiB"] = static_cast<double>(peak) / 1024.0;
    const double mib = static_cast<double>(count) * static_cast<double>(size) / static_cast<double>(MiB);
    std::printf("\nverified copy of %d x %lld MiB (%.0f MiB): %.2f s (%.0f MiB/s); cp -r + sync: %.2f s (%.0f MiB/s); "
                "ratio %.2f (goal <= 1.3); peak memory added %.1f MiB (goal: 96 MiB ring + a little)\n",
                count, static_cast<long long>(size / MiB), mib, ours / n, mib * n / ours, plain / n, mib * n / plain,
                ours / plain, static_cast<double>(peak) / 1024.0);
}

void BM_VerifiedCopyLargeFiles(benchmark::State& state) { compare(state, 8, 256 * MiB); }
void BM_VerifiedCopySmallFiles(benchmark::State& state) { compare(state, 2000, 1 * MiB); }

}  // namespace

BENCHMARK(BM_VerifiedCopyLargeFiles)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_VerifiedCopySmallFiles)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
