// Reading the facts of a card of 2,000 real-sized photos and 50 clips through
// the isolated media readers (the helper processes), against the same reads in
// this process, in the same run and with the same number of scan threads.
// Also prints what one crashing file costs: the crash and the start of the
// reader that replaces it.
#include "VeskarCore/Media/MediaReaderPool.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Media/ReadOnlyFileMedia.h"
#include "VeskarMediaReader/MediaProbe.h"

#include "MediaFixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

#include <csignal>
#include <unistd.h>


namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPhotos = 2000;
constexpr int kClips = 50;
constexpr int kThreads = 6;  // the scan's parallel reads
constexpr int64_t kPhotoSize = 24'000'000;  // a 24-megapixel camera's raw or fine JPEG
constexpr int kClipFrames = 250;            // ten seconds at 25 frames per second
constexpr int kFrameBytes = 48'000;

const QString kFixtures = QStringLiteral(VESKAR_SOURCE_DIR "/tests/fixtures/camera/");
// (Not the CRW: its directory sits at the end of the file, so it cannot be padded.)
const char* const kSources[] = {"Canon.jpg", "Nikon.jpg",    "Sony.jpg",  "Panasonic.jpg", "FujiFilm.jpg",
                                "GoPro.jpg", "CanonRaw.cr2", "Nikon.nef", "DNG.dng"};

// The one reader process this program started last (a child of ours).
pid_t childReader() {
    pid_t found = -1;
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        bool number = false;
        const pid_t pid = entry.toInt(&number);
        if (!number) continue;
        QFile stat("/proc/" + entry + "/stat");
        if (!stat.open(QIODevice::ReadOnly)) continue;
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[1].toInt() == ::getpid() && text.contains("(veskar-media-re")) found = pid;
    }
    return found;
}

double seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// A photo of the real size: a real camera file's bytes, then a hole up to the size.
bool writePhoto(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.resize(kPhotoSize);
}

struct Card {
    QTemporaryDir dir;
    std::vector<QString> photos;
    std::vector<QString> clips;
};

// Reads every file once on kThreads threads; the number of files that gave facts.
int readAll(const Card& card, const std::function<bool(const QString&)>& photo,
            const std::function<bool(const QString&)>& clip) {
    std::atomic<size_t> next{0};
    std::atomic<int> read{0};
    const size_t total = card.photos.size() + card.clips.size();
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (size_t i; (i = next++) < total;) {
                const bool got = i < card.photos.size() ? photo(card.photos[i]) : clip(card.clips[i - card.photos.size()]);
                if (got) ++read;
            }
        });
    }
    for (auto& t : threads) t.join();
    return read;
}

}  // namespace

int main() {
    const QString helper = QStringLiteral(VESKAR_BINARY_DIR "/VeskarApp/veskar-media-reader");
    if (!QFile::exists(helper)) {
        std::fprintf(stderr, "media reader bench: %s is missing (build the veskar-media-reader target)\n",
                     qPrintable(helper));
        return 1;
    }
    Card card;
    std::printf("media reader bench: making a card of %d photos of %.0f MB and %d clips…\n", kPhotos, kPhotoSize / 1e6,
                kClips);
    std::vector<QByteArray> sources;
    for (const char* name : kSources) {
        QFile f(kFixtures + name);
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "media reader bench: cannot read %s\n", qPrintable(f.fileName()));
            return 1;
        }
        sources.push_back(f.readAll());
    }
    QDir().mkpath(card.dir.filePath("DCIM/100BENCH"));
    for (int i = 0; i < kPhotos; ++i) {
        const QString ext = QString(kSources[i % std::size(kSources)]).section('.', -1).toUpper();
        const QString path = card.dir.filePath(QString("DCIM/100BENCH/IMG_%1.%2").arg(i, 4, 10, QChar('0')).arg(ext));
        if (!writePhoto(path, sources[i % sources.size()])) return 1;
        card.photos.push_back(path);
    }
    for (int i = 0; i < kClips; ++i) {
        const QString path = card.dir.filePath(QString("DCIM/100BENCH/MVI_%1.MP4").arg(i, 4, 10, QChar('0')));
        if (!MediaFixtures::writeMovie(path, 3840, 2160, kClipFrames,
                                       {{"creation_time", "2024-05-01T08:20:30.000000Z"}, {"model", "ILCE-7M4"}},
                                       kFrameBytes)) {
            return 1;
        }
        card.clips.push_back(path);
    }
    const int expected = kPhotos + kClips;

    auto inProcess = [&] {
        const auto start = Clock::now();
        const int read = readAll(
            card, [](const QString& p) { return MediaProbe::picture(p).has_value(); },
            [](const QString& p) { return MediaProbe::movie(p, MediaReading::timeLimitSeconds).has_value(); });
        return std::pair{seconds(start), read};
    };
    auto isolated = [&](MediaReaderPool& pool) {
        const auto start = Clock::now();
        const int read = readAll(
            card, [&](const QString& p) { return ReadOnlyFile::imageInfo(p, pool).has_value(); },
            [&](const QString& p) { return ReadOnlyFile::videoInfo(p, pool).has_value(); });
        return std::pair{seconds(start), read};
    };

    MediaProbe::setUp();
    inProcess();  // warm the page cache for both sides alike
    // The first scan after veskar starts also starts the readers, once.
    double firstScan = 0;
    {
        MediaReaderPool fresh(helper);
        firstScan = isolated(fresh).first;
    }
    // Later scans find the readers running: the pool lives as long as veskar.
    MediaReaderPool pool(helper);
    isolated(pool);
    double best[2] = {1e9, 1e9};
    for (int round = 0; round < 3; ++round) {
        const auto [a, readA] = inProcess();
        const auto [b, readB] = isolated(pool);
        if (readA != expected || readB != expected) {
            std::fprintf(stderr, "media reader bench: facts of %d and %d files, expected %d\n", readA, readB, expected);
            return 1;
        }
        best[0] = std::min(best[0], a);
        best[1] = std::min(best[1], b);
        std::printf("  round %d: in process %.3f s, isolated %.3f s\n", round + 1, a, b);
    }
    const double ratio = best[1] / best[0];
    std::printf("media reader: %d photos + %d clips, %d threads: in process %.3f s, isolated %.3f s, ratio %.2f "
                "(goal within 1.20) %s\n",
                kPhotos, kClips, kThreads, best[0], best[1], ratio, ratio <= 1.2 ? "ok" : "OVER");
    std::printf("media reader: the first scan after start, which also starts %d readers: %.3f s (ratio %.2f)\n",
                std::min(kThreads, MediaReaderPool::mostHelpers), firstScan, firstScan / best[0]);

    // One crashing file. A file that spins the picture library (boxes nested
    // far too deep) is sent to the only reader, which is then made to fault
    // the way a crashing library does (SIGSEGV): the cost is noticing the
    // crash, reaping the reader, and the next file's start of a new one.
    {
        const QString stalling = card.dir.filePath("DCIM/100BENCH/IMG_DEEP.HEIC");
        QByteArray deep = QByteArray::fromHex("00000010667479706865696300000000");  // ftyp heic
        constexpr quint32 kDepth = 200'000;
        for (quint32 level = 0; level < kDepth; ++level) {
            const quint32 size = 8 * (kDepth - level);
            const char header[8] = {char(size >> 24), char(size >> 16), char(size >> 8), char(size), 'i', 'p', 'r', 'p'};
            deep.append(header, 8);
        }
        QFile f(stalling);
        if (!f.open(QIODevice::WriteOnly) || f.write(deep) != deep.size()) return 1;
        f.close();

        MediaReaderPool pool(helper, MediaReading::timeLimitSeconds, 1);
        const QString good = card.photos.front();
        ReadOnlyFile::imageInfo(good, pool);  // the one reader is running
        auto start = Clock::now();
        for (int i = 0; i < 50; ++i) ReadOnlyFile::imageInfo(good, pool);
        const double normal = seconds(start) / 50;
        const pid_t reader = childReader();
        if (reader <= 0) {
            std::fprintf(stderr, "media reader bench: cannot find the reader process\n");
            return 1;
        }
        std::thread crasher([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            start = Clock::now();
            ::kill(reader, SIGSEGV);
        });
        const bool gave = ReadOnlyFile::imageInfo(stalling, pool).has_value();
        crasher.join();
        const double noticed = seconds(start);
        start = Clock::now();
        const bool next = ReadOnlyFile::imageInfo(good, pool).has_value();
        const double restarted = seconds(start);
        std::printf("media reader: a reader crashing on a file: the crash is noticed in %.4f s and the next file, on "
                    "a new reader, takes %.4f s (a file normally takes %.4f s); crashed file gave %s, next file %s\n",
                    noticed, restarted, normal, gave ? "facts" : "none", next ? "facts" : "none");
    }
    return ratio <= 1.2 ? 0 : 1;
}
