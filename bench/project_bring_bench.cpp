// A project brought here from the other computer through the planning model:
// one video of 512 MiB of random bytes, moved first by a model of the other
// computer to the tests' loopback HTTPS stand-in of the share service (which
// runs in a child process of its own, so the pieces it keeps do not count
// here), then brought into a second store. In the same run, the same pieces
// downloaded plainly, four at a time, neither checked nor opened nor written,
// and the same number of bytes written plainly to the same disk and synced:
// - the bringing's time against the plain download (goal: at most 1.5 times),
//   and against the slower of the download and the plain write (no goal: the
//   bringing must put every byte on the disk before it is done);
// - the processor time of the bringing and of the plain download (this
//   process's, not the stand-in's), which other load on the machine
//   lengthens less than the times, and the page faults each took (memory
//   taken anew from the system for the pieces shows here);
// - the peak memory of the bringing above the memory before it (goal: at
//   most five pieces, four fetches under way and one being written, with
//   room for one more for the program's own buffers: 48 MiB).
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
#include <QSettings>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

using namespace wendle;

namespace {

using ModelBenchRunning::secondsSince;

constexpr qint64 kBringBenchFile = 512LL * 1024 * 1024;
const QString kBringBenchKey = QStringLiteral("bench key");

// The file written in pieces of random bytes; gives the names its sealed pieces go under.
std::vector<QString> writeRandomPieces(const QString& path, const HandoffLock& lock) {
    std::vector<QString> names;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return names;
    QByteArray chunk(static_cast<qsizetype>(Handoff::pieceSize), Qt::Uninitialized);
    for (qint64 written = 0; written < kBringBenchFile; written += chunk.size()) {
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(chunk.data()), chunk.size() / 4);
        if (f.write(chunk) != chunk.size()) return {};
        names.push_back(HandoffLock::hash(lock.seal(chunk)));
    }
    // On the disk before anything is measured, so that no step below waits
    // for the disk to take these bytes.
    if (!f.flush() || ::fsync(f.handle()) != 0) return {};
    return names;
}

// This process's processor time, all its threads, in seconds.
double bringBenchCpu() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// This process's page faults so far, all its threads.
long bringBenchFaults() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt + u.ru_majflt;
}

// The same number of bytes written to `path` in pieces as the store writes a
// received file (each piece sent on to the disk as it is written), then
// synced; false when the disk refused them.
bool plainWrite(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    QByteArray chunk(static_cast<qsizetype>(Handoff::pieceSize), Qt::Uninitialized);
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(chunk.data()), chunk.size() / 4);
    bool whole = true;
    for (qint64 written = 0; whole && written < kBringBenchFile; written += chunk.size()) {
        chunk[0] = char(written >> 23);  // no two pieces alike
        whole = ::write(fd, chunk.constData(), std::size_t(chunk.size())) == chunk.size();
        ::sync_file_range(fd, written, chunk.size(), SYNC_FILE_RANGE_WRITE);
    }
    whole = whole && ::fsync(fd) == 0;
    return ::close(fd) == 0 && whole;
}

// The pieces fetched as a plain program would: four at a time, nothing kept.
bool plainDownload(const ShareServer& server, const std::vector<QString>& names) {
    QThreadPool lanes;
    lanes.setMaxThreadCount(Handoff::lanes);
    std::atomic<bool> whole{true};
    for (const QString& name : names)
        (void)QtConcurrent::run(&lanes, [&server, &whole, name] {
            try {
                if (server.request("GET", QStringLiteral("api/handoffs/parts/") + name).isEmpty()) whole = false;
            } catch (...) {
                whole = false;
            }
        });
    lanes.waitForDone();
    return whole;
}

WendleModel::Setup bringBenchSetup(const QUrl& base) {
    WendleModel::Setup setup;
    setup.shareServer = [base] {
        ShareServer::Network network;
        network.authorities = shareStandIn::authority();
        network.mayReach = [](const QUrl&) { return true; };
        return ShareServer(base, true, network);
    };
    setup.handoffLock = []() -> std::optional<HandoffLock> { return HandoffLock(kBringBenchKey); };
    return setup;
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

    // The computers' ids live in the settings: these are the benchmark's own.
    QTemporaryDir dir;
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, dir.path() + QStringLiteral("/settings"));
    const QString video = dir.path() + QStringLiteral("/long.mov");
    std::printf("writing 512 MiB of random bytes...\n");
    const std::vector<QString> names = writeRandomPieces(video, HandoffLock(kBringBenchKey));
    if (names.empty()) {
        std::printf("the file could not be written\n");
        return 1;
    }

    Board board(QUuid::createUuid(), QStringLiteral("Moving"), QStringLiteral("Client"), LayoutKind::production, Date::now());
    {
        std::printf("moving it from the other computer...\n");
        QSettings().setValue(QStringLiteral("wendleMacID"), QStringLiteral("fedcba9876543210fedcba9876543210"));
        const QString root = dir.path() + QStringLiteral("/there/veskar wendle");
        QDir().mkpath(root);
        auto store = std::make_shared<Storage>(root, dir.path() + QStringLiteral("/there"));
        FreeCard card(QUuid::createUuid(), FreeKind::video, 0, 0, 420);
        card.video = HeroVideo{video, QStringLiteral("long"), 60, 16.0 / 9, std::nullopt};
        board.free.push_back(std::move(card));
        store->saveBoards({board});
        WendleModel there(store, bringBenchSetup(base));
        const bool moved = ShareBenchSteps::runUntilEnded(there.handoff().sendToOtherMac(board.id));
        if (!moved || there.problem() || !there.isAway(board.id)) {
            std::printf("the move failed: %s\n", qPrintable(there.problem().value_or(QStringLiteral("it did not end"))));
            return 1;
        }
    }

    QSettings().setValue(QStringLiteral("wendleMacID"), QStringLiteral("0123456789abcdef0123456789abcdef"));
    const QString root = dir.path() + QStringLiteral("/here/veskar wendle");
    QDir().mkpath(root);
    auto store = std::make_shared<Storage>(root, dir.path() + QStringLiteral("/here"));
    WendleModel model(store, bringBenchSetup(base));

    const ShareServer plainServer = bringBenchSetup(base).shareServer();
    const double pc0 = bringBenchCpu();
    const long pf0 = bringBenchFaults();
    const auto p0 = std::chrono::steady_clock::now();
    if (!plainDownload(plainServer, names)) {
        std::printf("the pieces could not be downloaded\n");
        return 1;
    }
    const double plain = secondsSince(p0);
    const double plainCpu = bringBenchCpu() - pc0;
    const long plainFaults = bringBenchFaults() - pf0;
    const QString plainFile = dir.path() + QStringLiteral("/here/plain write");
    const auto w0 = std::chrono::steady_clock::now();
    if (!plainWrite(plainFile)) {
        std::printf("the plain write failed\n");
        return 1;
    }
    const double plainWritten = secondsSince(w0);

    const qint64 before = StandInProcess::memoryLine("VmRSS:");
    StandInProcess::resetPeak();
    const double bc0 = bringBenchCpu();
    const long bf0 = bringBenchFaults();
    const auto b0 = std::chrono::steady_clock::now();
    const bool ended = ShareBenchSteps::runUntilEnded(model.handoff().bringHere(board.id));
    const double brought = secondsSince(b0);
    const double broughtCpu = bringBenchCpu() - bc0;
    const long broughtFaults = bringBenchFaults() - bf0;
    QFile::remove(plainFile);
    const qint64 growth = StandInProcess::memoryLine("VmHWM:") - before;
    StandInProcess::stop(server);
    if (!ended || model.problem() || !model.boardHandle(board.id)) {
        std::printf("the bringing failed: %s\n", qPrintable(model.problem().value_or(QStringLiteral("it did not end"))));
        return 1;
    }

    const double ratio = brought / plain;
    const double pieces = double(growth) / double(Handoff::pieceSize);
    constexpr qint64 memoryGoal = 48LL * 1024 * 1024;
    std::printf("bringing a project of 512 MiB here: %.2f s, the plain download of its pieces %.2f s, ratio %.2f "
                "(goal <= 1.5: %s)\n",
                brought, plain, ratio, ratio <= 1.5 ? "met" : "MISSED");
    std::printf("the same bytes written plainly to this disk and synced: %.2f s; the bringing against the slower "
                "of the download and the write: ratio %.2f\n",
                plainWritten, brought / std::max(plain, plainWritten));
    std::printf("processor time of this process: bringing %.2f s, the plain download %.2f s, ratio %.2f\n", broughtCpu,
                plainCpu, broughtCpu / plainCpu);
    std::printf("page faults of this process: bringing %ld, the plain download %ld\n", broughtFaults, plainFaults);
    std::printf("peak memory above the start: %.1f MiB, %.1f pieces "
                "(goal <= 48 MiB, five pieces and room for one: %s)\n",
                growth / 1048576.0, pieces, growth <= memoryGoal ? "met" : "MISSED");
    return 0;
}
