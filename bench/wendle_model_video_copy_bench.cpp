// A board's video copied into the planning store through the planning model,
// and a web copy of a photo, each against a plain loop in the same run:
// - a 2 GiB file copied by videos().copyVideosIn (its own thread at the lowest
//   processor and disk priority, 8 MiB chunks, synced, landing on the GUI
//   thread) against a plain loop of 8 MiB reads and writes of the same file
//   into the same folder, synced; goal: at least 0.8 times the loop's speed;
// - the longest stall of the GUI thread during the model's copy, probed by a
//   1 ms timer on it; goal: at most 16 ms;
// - WebCopy::picture of a 24 MP JPEG (2048 long, 0.82) against a plain scaled
//   QImageReader read and QImageWriter write of the same; goal: at most 1.2 times.
// Release build; prints the figures, the ratios and whether each goal is met.
// Options: --gib N (default 2), --runs N (default 3, the best run counts).
#include "BestTime.h"
#include "CameraJpeg.h"
#include "ModelBenchRunning.h"
#include "StallProbe.h"
#include "WendleCore/Store/Storage.h"
#include "WendleMedia/WebCopy.h"
#include "WendleModel/WendleModel.h"

#include <QBuffer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <unistd.h>
#include <vector>

using namespace wendle;

namespace {

using ModelBenchRunning::option;
using ModelBenchRunning::secondsSince;
using ModelBenchRunning::waitFor;

using Clock = std::chrono::steady_clock;

// A file of `bytes` that does not compress or share pages: real data to read and write.
bool writeMovieLike(const QString& path, std::int64_t bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    std::vector<quint32> chunk(std::size_t(8) << 18);  // 8 MiB
    QRandomGenerator random(11);
    for (std::int64_t done = 0; done < bytes; done += std::int64_t(chunk.size() * 4)) {
        random.fillRange(chunk.data(), static_cast<qsizetype>(chunk.size()));
        const qint64 n = std::min<std::int64_t>(bytes - done, std::int64_t(chunk.size() * 4));
        if (f.write(reinterpret_cast<const char*>(chunk.data()), n) != n) return false;
    }
    return f.flush() && ::fsync(f.handle()) == 0;
}

// The plain loop: 8 MiB reads and writes, then a sync, as a copy should end.
bool plainCopy(const QString& from, const QString& to) {
    const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
    const int out = ::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool ok = in >= 0 && out >= 0;
    std::vector<char> buffer(std::size_t(8) << 20);
    while (ok) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        ok = ::write(out, buffer.data(), static_cast<std::size_t>(n)) == n;
    }
    ok = ok && ::fsync(out) == 0;
    if (in >= 0) ::close(in);
    if (out >= 0) ::close(out);
    return ok;
}

const char* verdict(bool met) { return met ? "met" : "NOT met"; }

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const int gib = option(argc, argv, "--gib", 2);
    const int runs = option(argc, argv, "--runs", 3);
    const std::int64_t size = std::int64_t(gib) << 30;

    QTemporaryDir dir;
    const QString folder = dir.filePath("veskar wendle");
    QDir().mkpath(folder);
    const QString movie = dir.filePath("take.mov");
    std::printf("writing a movie of %d GiB...\n", gib);
    if (!writeMovieLike(movie, size)) return 1;

    Board board(QUuid::createUuid(), QStringLiteral("Videos"), QStringLiteral("Client"), LayoutKind::blank, Date::now());
    board.setHeroVideos({HeroVideo{movie, QStringLiteral("take.mov"), 60, 16.0 / 9, std::nullopt}});
    Storage(folder, dir.path()).saveBoards({board});
    auto store = std::make_shared<Storage>(folder, dir.path());
    WendleModel::Setup setup;
    setup.clock = {[] { return Date::now(); }, [](double, std::function<void()>) {}};
    WendleModel model(store, std::move(setup));

    double plain = 1e300, copied = 1e300, stall = 0;
    for (int run = 0; run < runs; ++run) {
        const QString target = store->videosFolder() + "/plain.mov";
        QDir().mkpath(store->videosFolder());
        const auto t0 = Clock::now();
        if (!plainCopy(movie, target)) return 1;
        plain = std::min(plain, secondsSince(t0));
        QFile::remove(target);

        // The model: its copy of the board's video, the GUI thread probed meanwhile.
        model.updateQuietly(board.id, [](Board& b) {
            std::vector<HeroVideo> heroes = b.heroVideos();
            if (heroes.front().copy) QFile::remove(*heroes.front().copy);
            heroes.front().copy.reset();
            b.setHeroVideos(std::move(heroes));
        });
        StallProbe probe;
        probe.start();
        waitFor([] { return false; }, 200);  // the probe settles
        const auto t1 = Clock::now();
        model.videos().copyVideosIn(std::nullopt);
        if (!waitFor([&] { return model.videos().videosBeingCopied().empty(); })) return 1;
        copied = std::min(copied, secondsSince(t1));
        stall = std::max(stall, probe.stop() * 1e3);
        if (!model.board(board.id)->heroVideos().front().copy) {
            std::printf("the model made no copy\n");
            return 1;
        }
    }
    const double speed = plain / copied;
    std::printf("video copy of %d GiB: plain loop %.2f s, copyVideosIn %.2f s: %.2f times the loop's speed "
                "(goal >= 0.8: %s)\n",
                gib, plain, copied, speed, verdict(speed >= 0.8));
    std::printf("GUI thread's longest stall meanwhile: %.1f ms (goal <= 16: %s)\n", stall, verdict(stall <= 16));

    // A web copy of a 24 MP photo against the plain read and write.
    const QByteArray photo = cameraJpeg(6000, 4000);
    const double plainPicture = best(runs, [&] {
        QBuffer in;
        in.setData(photo);
        in.open(QIODevice::ReadOnly);
        QImageReader reader(&in);
        reader.setAutoTransform(true);
        reader.setScaledSize(reader.size().scaled(WebCopy::longestSide, WebCopy::longestSide, Qt::KeepAspectRatio));
        const QImage picture = reader.read();
        QByteArray bytes;
        QBuffer out(&bytes);
        out.open(QIODevice::WriteOnly);
        QImageWriter writer(&out, "jpeg");
        writer.setQuality(82);
        writer.write(picture);
    });
    QByteArray web;
    const double webPicture = best(runs, [&] { web = WebCopy::picture(photo); });
    if (web.isEmpty()) return 1;
    const double ratio = webPicture / plainPicture;
    std::printf("web copy of a 24 MP photo: plain %.0f ms, WebCopy::picture %.0f ms: %.2f times (goal <= 1.2: %s)\n",
                plainPicture * 1e3, webPicture * 1e3, ratio, verdict(ratio <= 1.2));
    return 0;
}
