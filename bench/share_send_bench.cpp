// A shared board sent through the planning model to the tests' loopback HTTPS
// stand-in of the share service (run in a child process of its own, so what it
// keeps and records of the uploads does not count here): 200 photos and four
// one-minute videos (web copies made by the media reader; every web copy kept
// in the share cache and read from there when it is uploaded), then the same
// board again with everything on the service already, in one run:
// - the peak memory of both sends above the memory before them (goal: at most
//   4 times the largest file plus 64 MB: web video copies are streamed, not held);
// - the second send's time against the first's (goal: at most 0.1: one
//   question to the service, no upload, no scaling: the web copies come from
//   the cache and the share-cache folder).
// Release build; prints the times, the memory and whether the goals hold.
#include "ShareBenchSteps.h"
#include "StandInProcess.h"

#include "WendleCore/Store/Storage.h"
#include "WendleModel/Sharing/BoardSharing.h"
#include "WendleModel/WendleModel.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>

using namespace wendle;

namespace {

QString movie(const QString& folder, int n) {
    const QString path = folder + QStringLiteral("/clip%1.mp4").arg(n);
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), {"-v", "error", "-y", "-f", "lavfi", "-i",
                                            QStringLiteral("testsrc2=size=1920x1080:rate=25:duration=60"), "-c:v",
                                            "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p", path});
    ffmpeg.waitForFinished(-1);
    return path;
}

qint64 largestFileIn(const QString& folder) {
    qint64 most = 0;
    QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) most = std::max(most, QFileInfo(files.next()).size());
    return most;
}

}  // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> served = StandInProcess::serveWhenAsked(argc, argv)) return *served;
    QCoreApplication app(argc, argv);
    QProcess server;
    const std::optional<QUrl> started = StandInProcess::start(server);
    if (!started) return 1;
    const QUrl base = *started;
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/veskar wendle");
    QDir().mkdir(root);
    auto store = std::make_shared<Storage>(root, dir.path());

    std::printf("making 200 photos and four one-minute movies...\n");
    Board board(QUuid::createUuid(), QStringLiteral("Shared"), QStringLiteral("Client"), LayoutKind::production, Date::now());
    for (int i = 0; i < 200; ++i) {
        FreeCard card(QUuid::createUuid(), FreeKind::image, (i % 20) * 220.0, (i / 20) * 160.0, 200);
        card.media = MediaItem(QUuid::createUuid(), store->saveMedia(ShareBenchSteps::photo(i, 3000, 2000), QStringLiteral("jpg")),
                               1.5, std::nullopt, false);
        board.free.push_back(std::move(card));
    }
    for (int i = 0; i < 4; ++i) {
        FreeCard card(QUuid::createUuid(), FreeKind::video, i * 440.0, 2000, 420);
        card.video = HeroVideo{movie(dir.path(), i), QStringLiteral("clip"), 60, 16.0 / 9, std::nullopt};
        board.free.push_back(std::move(card));
    }
    // Published before: this send makes the videos' web copies too.
    board.share = ShareState(ShareOptions(true, true, false, std::nullopt));
    board.share->link = ShareLink(QUuid::createUuid(), ShareToken::make(), Date::now());
    board.share->published = Date::now();
    store->saveBoards({board});

    WendleModel::Setup setup;
    setup.shareServer = [base] {
        ShareServer::Network network;
        network.authorities = shareStandIn::authority();
        network.mayReach = [](const QUrl&) { return true; };
        return ShareServer(base, true, network);
    };
    WendleModel model(store, std::move(setup));

    const qint64 before = StandInProcess::memoryLine("VmRSS:");
    StandInProcess::resetPeak();
    using Clock = std::chrono::steady_clock;
    const auto t0 = Clock::now();
    if (!ShareBenchSteps::ended(model.sharing().shareNow(board.id, {}, false))) return 1;
    const double first = std::chrono::duration<double>(Clock::now() - t0).count();
    const auto t1 = Clock::now();
    if (!ShareBenchSteps::ended(model.sharing().shareNow(board.id, {}, false))) return 1;
    const double second = std::chrono::duration<double>(Clock::now() - t1).count();
    const qint64 peak = StandInProcess::memoryLine("VmHWM:") - before;
    StandInProcess::stop(server);

    const qint64 largest = std::max(largestFileIn(dir.path()), largestFileIn(root));
    const qint64 memoryGoal = 4 * largest + 64'000'000;
    const double ratio = second / first;
    std::printf("share send of 200 photos and 4 one-minute videos: first %.2f s, second %.3f s, ratio %.3f (goal <= 0.1: %s)\n",
                first, second, ratio, ratio <= 0.1 ? "met" : "MISSED");
    std::printf("peak memory above the start: %.1f MB, largest file %.1f MB, goal %.1f MB: %s\n", peak / 1e6,
                largest / 1e6, memoryGoal / 1e6, peak <= memoryGoal ? "met" : "MISSED");
    return 0;
}
