// The verified copy against the disk's own limit and a plain copy of the same
// data. Two data sets, each run separately: 8 files of 256 MiB, and 2,000 files
// of 1 MiB. The verified copy fingerprints every byte, makes each file durable,
// reads it back from the device and names it; it can be no faster than writing
// the bytes and reading them back, so the limit is `dd` writing the same number
// of bytes with oflag=direct and reading them back with iflag=direct on the
// drive volume. `cp -r` followed by `sync` is printed beside it for reference.
// Before each timed run the card's pages are dropped (its files, the card
// image and the card's block device), so every run reads the card from the disk.
//
// The source and the copies live on two ext4 volumes made for the run, the way
// a card and a drive are separate volumes: loop devices over images in the
// system's temporary folder, or in $VESKAR_BENCH_DIR (about 7 GiB of free
// space), with direct I/O on, so that a read "from the device" reaches the disk
// under the image and not the image's pages in memory. The report says how
// each copy was read back and whether the loop devices really run direct.
// This needs root; without it, set $VESKAR_BENCH_DRIVE to the top folder of a
// mounted volume to copy within it (the report then says the volume is not one
// of the run's own).
#include "VeskarCore/Copy/CopyVolumes.h"
#include "VeskarCore/Copy/Private/Engine.h"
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

// Drops the cached pages of one file or device; false when it could not be opened.
bool dropPages(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    ::fdatasync(fd);
    const bool dropped = ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED) == 0;
    ::close(fd);
    return dropped;
}

// Places whose pages are dropped before each timed run besides the card's own files.
QStringList cardBacking;

// Drops the cached pages of every file in the folder and of what holds the
// card, so the next read comes from the disk.
void dropCache(const QString& dir) {
    ::sync();
    for (const QString& name : QDir(dir).entryList(QDir::Files)) dropPages(dir + "/" + name);
    for (const QString& path : cardBacking) dropPages(path);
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

// How the copies of one run were read back, by way.
struct ReadBackCount {
    int fromDevice = 0, afterDropping = 0, maybeFromMemory = 0;
};

double verifiedCopy(const QString& source, const QString& target, int64_t& peakAddedKiB, ReadBackCount& ways) {
    QDir().mkpath(target);
    VerifiedCopy::Plan plan;
    plan.source = VerifiedCopy::FolderSource{"Bench", source};
    plan.target.name = "Bench drive";
    plan.target.mount = mountOf(target);
    const auto volume = VerifiedCopy::Volumes::at(plan.target.mount);
    if (!volume) throw std::runtime_error("no volume facts for " + plan.target.mount.toStdString());
    plan.target.uuid = volume->uuid;
    const QString folder = target.mid(plan.target.mount == "/" ? 1 : plan.target.mount.size() + 1);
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
    rules.source = [](const VerifiedCopy::Plan&) { return std::optional<VerifiedCopy::CopyError>(); };
    rules.target = [](const VerifiedCopy::Plan&) { return true; };
    rules.destination = [](const VerifiedCopy::Plan&, const QString&) { return true; };
    VerifiedCopy::Tuning tuning;
    tuning.skipSpaceCheck = true;
    dropCache(source);
    const int64_t before = currentKiB();
    resetPeak();
    const auto start = Clock::now();
    const VerifiedCopy::Report r = VerifiedCopy::runWith(plan, true, false, rules, [](const VerifiedCopy::Progress&) { return true; }, tuning);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    peakAddedKiB = peakKiB() - before;
    if (!r.complete() || r.copied().size() != plan.items.size())
        throw std::runtime_error("verified copy failed: " + r.stopped.value_or("?").toStdString());
    for (const VerifiedCopy::Outcome& o : r.copied()) {
        switch (o.readBack.value_or(VerifiedCopy::ReadBackWay::maybeFromMemory)) {
        case VerifiedCopy::ReadBackWay::fromDevice: ++ways.fromDevice; break;
        case VerifiedCopy::ReadBackWay::afterDropping: ++ways.afterDropping; break;
        case VerifiedCopy::ReadBackWay::maybeFromMemory: ++ways.maybeFromMemory; break;
        }
    }
    return seconds;
}

// Seconds to read every file of the folder once, from the disk, the way the
// copy reads the card: what the card alone allows.
double cardRead(const QString& source) {
    dropCache(source);
    ReadOnlyFile::AlignedBuffer buffer(static_cast<size_t>(8 * MiB));
    const auto start = Clock::now();
    for (const QString& name : QDir(source).entryList(QDir::Files, QDir::Name)) {
        const int fd = ::open(QFile::encodeName(source + "/" + name).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) throw std::runtime_error("cannot read the bench data");
        while (::read(fd, buffer.data(), buffer.size()) > 0) {
        }
        ::close(fd);
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double plainCopy(const QString& source, const QString& target) {
    dropCache(source);
    const auto start = Clock::now();
    if (QProcess::execute("cp", {"-r", source, target}) != 0) throw std::runtime_error("cp failed");
    ::sync();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

bool run(const QString& program, const QStringList& args) { return QProcess::execute(program, args) == 0; }

QString output(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

// The limit of a verified copy of `bytes` on the volume: seconds to write them
// with direct I/O (and make them durable), and to read them back with direct I/O.
struct Limit {
    double write = 0, read = 0;
    double total() const { return write + read; }
};

Limit ddLimit(const QString& top, int64_t bytes) {
    const QString file = top + "/bench-dd";
    const QString count = QString::number(bytes / (4 * MiB));
    Limit limit;
    auto start = Clock::now();
    if (!run("dd", {"if=/dev/zero", "of=" + file, "bs=4M", "count=" + count, "oflag=direct", "conv=fdatasync",
                    "status=none"}))
        throw std::runtime_error("dd could not write the limit's file");
    limit.write = std::chrono::duration<double>(Clock::now() - start).count();
    dropPages(file);
    start = Clock::now();
    if (!run("dd", {"if=" + file, "of=/dev/null", "bs=4M", "iflag=direct", "status=none"}))
        throw std::runtime_error("dd could not read the limit's file back");
    limit.read = std::chrono::duration<double>(Clock::now() - start).count();
    QFile::remove(file);
    ::sync();
    return limit;
}

// An ext4 volume on a loop device over an image, with direct I/O on, mounted
// for the life of the object.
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
        device = output("losetup", {"--find", "--show", "--direct-io=on", image});
        if (device.isEmpty()) return;
        if (!run("mkfs.ext4", {"-q", "-F", "-E", "lazy_itable_init=0,lazy_journal_init=0", device})) return;
        mounted = run("mount", {device, point});
    }
    ~LoopVolume() {
        if (mounted) run("umount", {point});
        if (!device.isEmpty()) run("losetup", {"-d", device});
        QDir().rmdir(point);
        QFile::remove(image);
    }
    // Whether the loop device really reads and writes its image with direct I/O.
    bool direct() const {
        QFile dio("/sys/block/" + device.section('/', -1) + "/loop/dio");
        return dio.open(QIODevice::ReadOnly) && dio.readAll().trimmed() == "1";
    }
};

void compare(benchmark::State& state, int count, int64_t size) {
    QTemporaryDir work(benchParent() + "/veskar-copy-bench-XXXXXX");
    if (!work.isValid()) throw std::runtime_error("cannot make the bench folder");
    std::unique_ptr<LoopVolume> cardVolume, driveVolume;
    QString cardTop, driveTop;
    QString volumes;
    if (const QByteArray given = qgetenv("VESKAR_BENCH_DRIVE"); !given.isEmpty()) {
        cardTop = driveTop = QString::fromLocal8Bit(given);
        volumes = "one volume given by VESKAR_BENCH_DRIVE, not the run's own: its read-backs may not reach the disk";
    } else {
        cardVolume = std::make_unique<LoopVolume>(work.path(), "card", 3 * 1024 * MiB);
        driveVolume = std::make_unique<LoopVolume>(work.path(), "drive", 5 * 1024 * MiB);
        if (!cardVolume->mounted || !driveVolume->mounted)
            throw std::runtime_error("mounting the bench volumes failed (needs root; or set VESKAR_BENCH_DRIVE)");
        cardTop = cardVolume->point;
        driveTop = driveVolume->point;
        cardBacking = {cardVolume->image, cardVolume->device};
        const bool direct = cardVolume->direct() && driveVolume->direct();
        volumes = direct ? "loop devices with direct I/O on: reads from the device reach the disk under the images"
                         : "loop devices WITHOUT direct I/O (refused here): reads from the device may come from the "
                           "images' pages in memory";
    }
    const QString source = cardTop + "/bench-source";
    makeFiles(source, count, size);
    double ours = 0, plain = 0, card = 0;
    Limit limit;
    int64_t peak = 0;
    ReadBackCount ways;
    for (auto _ : state) {
        const QString a = driveTop + "/bench-verified", b = driveTop + "/bench-plain";
        QDir(a).removeRecursively();
        QDir(b).removeRecursively();
        ::sync();
        const Limit l = ddLimit(driveTop, static_cast<int64_t>(count) * size);
        card += cardRead(source);
        const double t = verifiedCopy(source, a, peak, ways);
        QDir(a).removeRecursively();
        ::sync();
        const double p = plainCopy(source, b);
        QDir(b).removeRecursively();
        ::sync();
        ours += t;
        plain += p;
        limit.write += l.write;
        limit.read += l.read;
        state.SetIterationTime(t);
    }
    QDir(source).removeRecursively();
    cardBacking.clear();
    const double n = static_cast<double>(state.iterations());
    state.counters["verified_s"] = ours / n;
    state.counters["limit_s"] = limit.total() / n;
    state.counters["cp_sync_s"] = plain / n;
    state.counters["ratio_to_limit"] = ours / limit.total();
    state.counters["peak_added_MiB"] = static_cast<double>(peak) / 1024.0;
    const double mib = static_cast<double>(count) * static_cast<double>(size) / static_cast<double>(MiB);
    const double goal = size >= 64 * MiB ? 1.1 : 1.3;
    std::printf("\nverified copy of %d x %lld MiB (%.0f MiB), mean of %.0f run(s)\n"
                "  volumes:   %s\n"
                "  verified:  %7.2f s (%4.0f MiB/s)\n"
                "  limit:     %7.2f s = dd direct write %.2f s (%.0f MiB/s) + dd direct read %.2f s (%.0f MiB/s)\n"
                "             ratio verified/limit %.2f (goal <= %.1f)\n"
                "  card read alone: %.2f s (%.0f MiB/s)\n"
                "  cp -r + sync: %.2f s (%.0f MiB/s), ratio verified/cp %.2f\n"
                "  read back: %d from the device, %d after dropping their pages, %d maybe from memory\n"
                "  peak memory added %.1f MiB\n",
                count, static_cast<long long>(size / MiB), mib, n, qPrintable(volumes), ours / n, mib * n / ours,
                limit.total() / n, limit.write / n, mib * n / limit.write, limit.read / n, mib * n / limit.read,
                ours / limit.total(), goal, card / n, mib * n / card, plain / n, mib * n / plain, ours / plain, ways.fromDevice,
                ways.afterDropping, ways.maybeFromMemory, static_cast<double>(peak) / 1024.0);
}

void BM_VerifiedCopyLargeFiles(benchmark::State& state) { compare(state, 8, 256 * MiB); }
void BM_VerifiedCopySmallFiles(benchmark::State& state) { compare(state, 2000, 1 * MiB); }

}  // namespace

BENCHMARK(BM_VerifiedCopyLargeFiles)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_VerifiedCopySmallFiles)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
