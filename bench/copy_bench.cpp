// The verified copy against the drive's own limit and a plain copy of the same
// data. Two data sets: 8 files of 256 MiB, and 2,000 files of 1 MiB. The
// verified copy fingerprints every byte, makes each file durable, reads it back
// from the device and names it; it can be no faster than writing the bytes and
// reading them back, so the limit is `dd` writing the same number of bytes with
// oflag=direct and reading them back with iflag=direct on the drive volume.
// `cp -r` followed by `sync` is printed beside it for reference.
//
// Each data set is copied in two setups, each run several times (the median
// and the spread are printed; the machine may be shared):
// - the card on its own device: the card is an ext4 volume on a loop device
//   over an image in memory (/dev/shm), so reading it costs what a fast card
//   reader costs and nothing on the drive's disk. The limit is the drive's own.
// - both on one disk: card and drive are loop volumes over images on the same
//   disk, so the card's reading competes with the drive's writes and
//   read-backs. Beside the plain limit it prints the serial sum: the card read
//   alone + the drive's direct write + its direct read.
// Before each timed step the card's pages are dropped (its files, its image
// and its block device), so every run reads the card from its device.
// The data sets run one after the other in one process, large files first, as
// one program copies a card of videos and then a card of photos: what the
// first copy leaves in the process (its buffers) meets the next.
//
// The drive is an ext4 volume on a loop device over an image in the system's
// temporary folder, or in $VESKAR_BENCH_DIR (about 8 GiB of free space), with
// direct I/O on, so that a read "from the device" reaches the disk under the
// image and not the image's pages in memory. The report says how each copy was
// read back and whether the loop devices really run direct. Needs root.
//
// Options: --rounds N (default 3; fewer only for a look), --large-only, --small-only, --own-only,
// --one-disk-only, --timeline (after the rounds, one more verified copy whose
// steps are timed through the copy's seam and printed file by file, and batch
// by batch where files are finished in batches), --piece MiB
// (each round also copies with durable pieces of this size in place of the
// copy's default, right after the default copy, and prints both),
// --without-read-ahead (each round also copies with no small files read ahead
// of their copy, right after the default copy, and prints both),
// --without-temp-files-ahead (the same, with no temporary files made ahead of
// their copy), --read-ahead-threads N (the same, with N threads reading ahead).
#include "BestTime.h"
#include "LoopVolume.h"
#include "Timeline.h"
#include "VeskarCore/Copy/CopyVolumes.h"
#include "VeskarCore/Copy/Private/Engine.h"
#include "VeskarCore/Copy/Private/Seam.h"
#include "VeskarCore/Files/ReadOnlyFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <optional>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using CopyBench::Clock;
using CopyBench::dropPages;
using CopyBench::LoopVolume;
using CopyBench::run;
using CopyBench::since;
using CopyBench::Timeline;

constexpr int64_t MiB = 1 << 20;

QString benchParent() {
    const QByteArray env = qgetenv("VESKAR_BENCH_DIR");
    return env.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(env);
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

int64_t statusKiB(const char* field) {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field)) return line.mid(static_cast<qsizetype>(qstrlen(field))).trimmed().split(' ').first().toLongLong();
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

VerifiedCopy::Plan planFor(const QString& source, const QString& mount, const QString& folder) {
    VerifiedCopy::Plan plan;
    plan.source = VerifiedCopy::FolderSource{"Bench", source};
    plan.target.name = "Bench drive";
    plan.target.mount = mount;
    const auto volume = VerifiedCopy::Volumes::at(mount);
    if (!volume) throw std::runtime_error("no volume facts for " + mount.toStdString());
    plan.target.uuid = volume->uuid;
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
    return plan;
}


// Seconds of one verified copy of the folder into `folder` on the drive; the
// peak memory it added and how its copies were read back.
std::optional<int64_t> otherPiece;  // --piece
bool otherWithoutReadAhead = false;  // --without-read-ahead
bool otherWithoutTempsAhead = false;  // --without-temp-files-ahead
std::optional<int> otherReaders;      // --read-ahead-threads N
bool otherCopy() { return otherPiece || otherWithoutReadAhead || otherWithoutTempsAhead || otherReaders; }

QString otherName() {
    QStringList ways;
    if (otherPiece) ways << QString("with %1 MiB pieces").arg(*otherPiece / MiB);
    if (otherWithoutReadAhead) ways << "without read-ahead";
    if (otherWithoutTempsAhead) ways << "without temporary files made ahead";
    if (otherReaders) ways << QString("with %1 read-ahead thread(s)").arg(*otherReaders);
    return ways.join(", ");
}

double verifiedCopy(const LoopVolume& card, const QString& source, const LoopVolume& drive, const QString& folder,
                    int64_t& peakAddedKiB, ReadBackCount& ways, Timeline* timeline = nullptr,
                    std::optional<int64_t> piece = std::nullopt, bool readAhead = true, bool tempsAhead = true,
                    std::optional<int> readers = std::nullopt) {
    QDir().mkpath(drive.point + "/" + folder);
    const VerifiedCopy::Plan plan = planFor(source, drive.point, folder);
    VerifiedCopy::Rules rules;
    rules.source = [](const VerifiedCopy::Plan&) { return std::optional<VerifiedCopy::CopyError>(); };
    rules.target = [](const VerifiedCopy::Plan&) { return true; };
    rules.destination = [](const VerifiedCopy::Plan&, const QString&) { return true; };
    VerifiedCopy::Tuning tuning;
    tuning.skipSpaceCheck = true;
    tuning.piece = piece;
    if (!readAhead) tuning.readAheadFiles = 0;
    tuning.tempFilesAhead = tempsAhead;
    if (readers) tuning.readAheadThreads = *readers;
    card.dropCache(source);
    const int64_t before = statusKiB("VmRSS:");
    resetPeak();
    std::optional<VerifiedCopy::Seam::Install> timed;
    if (timeline) timed.emplace(*timeline);
    const auto start = Clock::now();
    const VerifiedCopy::Report r = VerifiedCopy::runWith(
        plan, true, false, rules,
        [timeline](const VerifiedCopy::Progress& p) { return timeline ? timeline->progress(p) : true; }, tuning);
    const double seconds = since(start);
    peakAddedKiB = statusKiB("VmHWM:") - before;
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

// Seconds to read every file of the folder once from the card's device, the
// way the copy reads the card: what the card alone allows.
double cardRead(const LoopVolume& card, const QString& source) {
    card.dropCache(source);
    ReadOnlyFile::AlignedBuffer buffer(static_cast<size_t>(8 * MiB));
    const auto start = Clock::now();
    for (const QString& name : QDir(source).entryList(QDir::Files, QDir::Name)) {
        const int fd = ::open(QFile::encodeName(source + "/" + name).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) throw std::runtime_error("cannot read the bench data");
        while (::read(fd, buffer.data(), buffer.size()) > 0) {
        }
        ::close(fd);
    }
    return since(start);
}

double plainCopy(const LoopVolume& card, const QString& source, const QString& target) {
    card.dropCache(source);
    const auto start = Clock::now();
    if (!run("cp", {"-r", source, target})) throw std::runtime_error("cp failed");
    ::sync();
    return since(start);
}

// The limit of a verified copy of `bytes` on the volume: seconds to write them
// with direct I/O (and make them durable), and to read them back with direct I/O.
struct Limit {
    double write = 0, read = 0;
};

Limit ddLimit(const QString& top, int64_t bytes) {
    const QString file = top + "/bench-dd";
    const QString count = QString::number(bytes / (4 * MiB));
    Limit limit;
    auto start = Clock::now();
    if (!run("dd", {"if=/dev/zero", "of=" + file, "bs=4M", "count=" + count, "oflag=direct", "conv=fdatasync",
                    "status=none"}))
        throw std::runtime_error("dd could not write the limit's file");
    limit.write = since(start);
    dropPages(file);
    start = Clock::now();
    if (!run("dd", {"if=" + file, "of=/dev/null", "bs=4M", "iflag=direct", "status=none"}))
        throw std::runtime_error("dd could not read the limit's file back");
    limit.read = since(start);
    QFile::remove(file);
    ::sync();
    return limit;
}

// One round's figures, in seconds.
struct Round {
    double verified = 0, write = 0, read = 0, card = 0, plain = 0;
    double other = 0;  // verified the other way (--piece, --without-read-ahead)
    int64_t otherPeakKiB = 0;
    int64_t peakKiB = 0;
    double limit() const { return write + read; }
    double serial() const { return card + write + read; }
};

// "median (lowest–highest)" of one figure over the rounds.
template <class F>
QString spread(const std::vector<Round>& rounds, F figure, const char* format = "%.2f") {
    std::vector<double> v;
    for (const Round& r : rounds) v.push_back(figure(r));
    const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
    return QString::asprintf(format, median(v)) + " (" + QString::asprintf(format, *lo) + "–" +
           QString::asprintf(format, *hi) + ")";
}

struct DataSet {
    const char* name;
    int count;
    int64_t size;
    double goal;           // verified / the drive's limit, card on its own device
    double memoryGoalMiB;  // peak memory added
};

// Runs the data set with the card in memory or on the drive's disk; throws when it cannot run.
void measure(const DataSet& set, bool cardOwnDevice, int rounds, bool timed) {
    const char* setup = cardOwnDevice ? "card on its own device" : "both on one disk";
    std::printf("\nverified copy of %s, %s: %d rounds\n", set.name, setup, rounds);
    std::fflush(stdout);
    QTemporaryDir work(benchParent() + "/veskar-copy-bench-XXXXXX");
    QTemporaryDir memory("/dev/shm/veskar-copy-bench-XXXXXX");
    if (!work.isValid() || !memory.isValid()) throw std::runtime_error("cannot make the bench folders");
    const int64_t bytes = static_cast<int64_t>(set.count) * set.size;
    const LoopVolume card(cardOwnDevice ? memory.path() : work.path(), work.path(), "card", bytes + bytes / 4 + 256 * MiB);
    const LoopVolume drive(work.path(), work.path(), "drive", 2 * bytes + bytes / 2 + 512 * MiB);
    if (!card.mounted || !drive.mounted) throw std::runtime_error("mounting the bench volumes failed (needs root)");
    const QString source = card.point + "/bench-source";
    makeFiles(source, set.count, set.size);

    std::vector<Round> all;
    ReadBackCount ways;
    for (int k = 0; k < rounds; ++k) {
        Round r;
        const Limit l = ddLimit(drive.point, bytes);
        r.write = l.write;
        r.read = l.read;
        r.card = cardRead(card, source);
        auto usual = [&] {
            r.verified = verifiedCopy(card, source, drive, "bench-verified", r.peakKiB, ways);
            QDir(drive.point + "/bench-verified").removeRecursively();
            ::sync();
        };
        auto other = [&] {
            ReadBackCount unused;
            r.other = verifiedCopy(card, source, drive, "bench-other", r.otherPeakKiB, unused, nullptr, otherPiece,
                                   !otherWithoutReadAhead, !otherWithoutTempsAhead, otherReaders);
            QDir(drive.point + "/bench-other").removeRecursively();
            ::sync();
            std::printf("  round %d: verified %s %.2f s (ratio %.2f), peak added %.1f MiB\n", k + 1, qPrintable(otherName()),
                        r.other, r.other / r.limit(), static_cast<double>(r.otherPeakKiB) / 1024);
        };
        // The two ways take turns going first, so neither always meets the disk the other left.
        if (otherCopy() && k % 2 == 1) other();
        usual();
        if (otherCopy() && k % 2 == 0) other();
        r.plain = plainCopy(card, source, drive.point + "/bench-plain");
        QDir(drive.point + "/bench-plain").removeRecursively();
        ::sync();
        std::printf("  round %d: verified %.2f s, limit %.2f s (ratio %.2f), card read %.2f s, cp -r + sync %.2f s, "
                    "peak added %.1f MiB\n",
                    k + 1, r.verified, r.limit(), r.verified / r.limit(), r.card, r.plain, static_cast<double>(r.peakKiB) / 1024);
        std::fflush(stdout);
        all.push_back(r);
    }
    const double mib = static_cast<double>(bytes) / MiB;
    auto rate = [&](double s) { return mib / s; };
    std::vector<double> ratios, serialRatios, peaks;
    for (const Round& r : all) {
        ratios.push_back(r.verified / r.limit());
        serialRatios.push_back(r.verified / r.serial());
        peaks.push_back(static_cast<double>(r.peakKiB) / 1024);
    }
    const double ratio = median(ratios), serialRatio = median(serialRatios);
    const double peak = *std::max_element(peaks.begin(), peaks.end());
    std::printf("  volumes: card %s (%s), drive on the disk (%s)\n", cardOwnDevice ? "in memory" : "on the drive's disk",
                card.direct() ? "direct I/O" : "buffered", drive.direct() ? "direct I/O" : "WITHOUT direct I/O: read-backs may come from memory");
    std::printf("  median (lowest–highest) of %d rounds:\n", rounds);
    std::printf("  verified:        %s s (%.0f MiB/s)\n", qPrintable(spread(all, [](const Round& r) { return r.verified; })),
                rate(median([&] {
                    std::vector<double> v;
                    for (const Round& r : all) v.push_back(r.verified);
                    return v;
                }())));
    std::printf("  limit:           %s s = dd direct write %s s + dd direct read %s s\n",
                qPrintable(spread(all, [](const Round& r) { return r.limit(); })),
                qPrintable(spread(all, [](const Round& r) { return r.write; })),
                qPrintable(spread(all, [](const Round& r) { return r.read; })));
    std::printf("  card read alone: %s s\n", qPrintable(spread(all, [](const Round& r) { return r.card; })));
    std::printf("  cp -r + sync:    %s s\n", qPrintable(spread(all, [](const Round& r) { return r.plain; })));
    std::printf("  ratio verified/limit:       %s\n", qPrintable(spread(all, [](const Round& r) { return r.verified / r.limit(); })));
    if (otherCopy()) {
        std::printf("  %s: %s s, ratio verified/limit %s, peak added %s MiB\n", qPrintable(otherName()),
                    qPrintable(spread(all, [](const Round& r) { return r.other; })),
                    qPrintable(spread(all, [](const Round& r) { return r.other / r.limit(); })),
                    qPrintable(spread(all, [](const Round& r) { return r.otherPeakKiB / 1024.0; }, "%.1f")));
        if (!cardOwnDevice)
            std::printf("  %s: ratio verified/serial sum %s\n", qPrintable(otherName()),
                        qPrintable(spread(all, [](const Round& r) { return r.other / r.serial(); })));
    }
    if (!cardOwnDevice)
        std::printf("  serial sum (card read + drive write + drive read): %s s, ratio verified/serial sum %s\n",
                    qPrintable(spread(all, [](const Round& r) { return r.serial(); })),
                    qPrintable(spread(all, [](const Round& r) { return r.verified / r.serial(); })));
    std::printf("  ratio verified/cp -r + sync: %s\n", qPrintable(spread(all, [](const Round& r) { return r.verified / r.plain; })));
    std::printf("  read back: %d from the device, %d after dropping their pages, %d maybe from memory\n", ways.fromDevice,
                ways.afterDropping, ways.maybeFromMemory);
    std::printf("  peak memory added: %s MiB\n", qPrintable(spread(all, [](const Round& r) { return r.peakKiB / 1024.0; }, "%.1f")));
    // The line scripts/bench gathers.
    if (cardOwnDevice)
        std::printf("copy %s, card on its own device: verified/limit ratio %.2f (goal <= %.2f), spread %.2f–%.2f; "
                    "peak memory added %.0f MiB (goal <= %.0f)%s\n",
                    set.name, ratio, set.goal, *std::min_element(ratios.begin(), ratios.end()),
                    *std::max_element(ratios.begin(), ratios.end()), peak, set.memoryGoalMiB,
                    ratio <= set.goal && peak <= set.memoryGoalMiB ? "" : "  ABOVE GOAL");
    else
        std::printf("copy %s, both on one disk: verified/serial sum ratio %.2f (goal <= 1.05), spread %.2f–%.2f; "
                    "verified/limit %.2f%s\n",
                    set.name, serialRatio, *std::min_element(serialRatios.begin(), serialRatios.end()),
                    *std::max_element(serialRatios.begin(), serialRatios.end()), ratio,
                    serialRatio <= 1.05 ? "" : "  ABOVE GOAL");
    std::fflush(stdout);
    if (timed) {
        Timeline timeline;
        int64_t peakKiB = 0;
        ReadBackCount unused;
        const double t = verifiedCopy(card, source, drive, "bench-timed", peakKiB, unused, &timeline);
        std::printf("  one more verified copy, its steps timed: %.2f s\n", t);
        timeline.print();
        std::vector<int64_t> sizes(static_cast<size_t>(set.count), set.size);
        timeline.printBatches(sizes);
        timeline.printCopyingThread(sizes);
        QDir(drive.point + "/bench-timed").removeRecursively();
        ::sync();
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    int rounds = 3;
    if (const auto at = args.indexOf("--rounds"); at >= 0 && at + 1 < args.size()) rounds = std::max(1, args[at + 1].toInt());
    if (const auto at = args.indexOf("--piece"); at >= 0 && at + 1 < args.size()) {
        otherPiece = std::max<int64_t>(1, args[at + 1].toLongLong()) * MiB;
        std::printf("each round also copies with durable pieces of %lld MiB\n", static_cast<long long>(*otherPiece / MiB));
    }
    otherWithoutReadAhead = args.contains("--without-read-ahead");
    if (otherWithoutReadAhead) std::printf("each round also copies with no small files read ahead\n");
    otherWithoutTempsAhead = args.contains("--without-temp-files-ahead");
    if (otherWithoutTempsAhead) std::printf("each round also copies with no temporary files made ahead\n");
    if (const auto at = args.indexOf("--read-ahead-threads"); at >= 0 && at + 1 < args.size()) {
        otherReaders = std::max(1, args[at + 1].toInt());
        std::printf("each round also copies with %d read-ahead thread(s)\n", *otherReaders);
    }
    if (rounds < 3) std::printf("%d round(s): for a look only, the goals are judged on the median of at least 3\n", rounds);
    const DataSet large{"8 x 256 MiB", 8, 256 * MiB, 1.10, 128};
    const DataSet small{"2,000 x 1 MiB", 2000, 1 * MiB, 1.30, 32};
    std::vector<const DataSet*> sets;
    if (!args.contains("--small-only")) sets.push_back(&large);
    if (!args.contains("--large-only")) sets.push_back(&small);
    std::vector<bool> setups;
    if (!args.contains("--one-disk-only")) setups.push_back(true);
    if (!args.contains("--own-only")) setups.push_back(false);
    try {
        for (const DataSet* set : sets)
            for (const bool own : setups) measure(*set, own, rounds, args.contains("--timeline"));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "copy bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
