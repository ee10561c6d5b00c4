// A project moved to the other computer through the planning model: one video
// of 512 MiB of random bytes, every piece missing, sent to the tests' loopback
// HTTPS stand-in of the share service, which runs in a child process of its
// own so that the pieces it keeps do not count here. In the same run, the
// file read twice plainly (the send reads it twice too):
// - the send's time against the two plain reads (goal: at most 2.5 times);
// - the peak memory of the send above the memory before it (goal: at most
//   48 MiB: four sealed pieces in flight and one being read).
// Release build; prints the times, the memory and whether the goals hold.
#include "ModelBenchRunning.h"
#include "Platform/LargeBlocks.h"
#include "ShareBenchSteps.h"
#include "StandInProcess.h"

#include "WendleCore/Handoff/Handoff.h"
#include "WendleCore/Store/Storage.h"
#include "WendleModel/Handoff/BoardHandoff.h"
#include "WendleModel/WendleModel.h"
#include "WendleSync/HandoffLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

using namespace wendle;

namespace {

using ModelBenchRunning::secondsSince;

constexpr qint64 kSendBenchFile = 512LL * 1024 * 1024;

bool writeRandomFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    QByteArray chunk(static_cast<qsizetype>(Handoff::pieceSize), Qt::Uninitialized);
    for (qint64 written = 0; written < kSendBenchFile; written += chunk.size()) {
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(chunk.data()), chunk.size() / 4);
        if (f.write(chunk) != chunk.size()) return false;
    }
    return true;
}

// Reads the whole file in pieces of the send's size, as a plain program would.
qint64 plainRead(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0) return -1;
    QByteArray buffer(static_cast<qsizetype>(Handoff::pieceSize), Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), static_cast<size_t>(buffer.size()));
        if (n <= 0) break;
        total += n;
    }
    ::close(fd);
    return total;
}

}  // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> served = StandInProcess::serveWhenAsked(argc, argv)) return *served;
    Platform::giveLargeBlocksBack();  // as the program does first thing
    QCoreApplication app(argc, argv);
    QProcess server;
    const std::optional<QUrl> started = StandInProcess::start(server);
    if (!started) return 1;
    const QUrl base = *started;

    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/veskar wendle");
    QDir().mkdir(root);
    const QString video = dir.path() + QStringLiteral("/long.mov");
    std::printf("writing 512 MiB of random bytes...\n");
    if (!writeRandomFile(video)) {
        std::printf("the file could not be written\n");
        return 1;
    }

    auto store = std::make_shared<Storage>(root, dir.path());
    Board board(QUuid::createUuid(), QStringLiteral("Moving"), QStringLiteral("Client"), LayoutKind::production, Date::now());
    FreeCard card(QUuid::createUuid(), FreeKind::video, 0, 0, 420);
    card.video = HeroVideo{video, QStringLiteral("long"), 60, 16.0 / 9, std::nullopt};
    board.free.push_back(std::move(card));
    store->saveBoards({board});

    WendleModel::Setup setup;
    setup.shareServer = [base] {
        ShareServer::Network network;
        network.authorities = shareStandIn::authority();
        network.mayReach = [](const QUrl&) { return true; };
        return ShareServer(base, true, network);
    };
    setup.handoffLock = []() -> std::optional<HandoffLock> { return HandoffLock(QStringLiteral("bench key")); };
    WendleModel model(store, std::move(setup));

    // The file is in the page cache for both: the plain reads first, once to warm it.
    plainRead(video);
    const auto r0 = std::chrono::steady_clock::now();
    const bool readWhole = plainRead(video) == kSendBenchFile && plainRead(video) == kSendBenchFile;
    const double plain = secondsSince(r0);
    if (!readWhole) {
        std::printf("the file could not be read back\n");
        return 1;
    }

    const qint64 before = StandInProcess::memoryLine("VmRSS:");
    StandInProcess::resetPeak();
    const auto s0 = std::chrono::steady_clock::now();
    // When the pieces are named and the uploads begin.
    double described = 0;
    QObject::connect(&model.handoff(), &BoardHandoff::changed, &model.handoff(), [&](BoardHandoff::Field f) {
        const auto entry = model.handoff().handoffProgress().find(board.id);
        if (f == BoardHandoff::Field::handoffProgress && entry != model.handoff().handoffProgress().end() &&
            entry->second.total > 0 && described == 0)
            described = secondsSince(s0);
    });
    const Tasks::Task sending = model.handoff().sendToOtherMac(board.id);
    ShareBenchSteps::runUntilEnded(sending);
    const double send = secondsSince(s0);
    const qint64 growth = StandInProcess::memoryLine("VmHWM:") - before;
    StandInProcess::stop(server);
    if (!sending.isFinished() || model.problem() || !model.isAway(board.id)) {
        std::printf("the send failed: %s\n", qPrintable(model.problem().value_or(QStringLiteral("it did not end"))));
        return 1;
    }

    const double ratio = send / plain;
    constexpr qint64 memoryGoal = 48LL * 1024 * 1024;
    std::printf("project send of 512 MiB: %.2f s, two plain reads %.2f s, ratio %.2f (goal <= 2.5: %s)\n", send, plain,
                ratio, ratio <= 2.5 ? "met" : "MISSED");
    std::printf("naming the pieces took %.2f s, uploading them %.2f s\n", described, send - described);
    std::printf("peak memory above the start: %.1f MiB (goal <= 48 MiB: %s)\n", growth / 1048576.0,
                growth <= memoryGoal ? "met" : "MISSED");
    return 0;
}
