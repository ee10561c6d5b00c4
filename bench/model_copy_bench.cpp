// A card copied to a working drive through the app model (plan, turn, the
// copy on its own thread, progress landing on the model's thread, then the
// copies catalogued and the card checked again), against VerifiedCopy::run
// alone with the same plan on the same card, in the same run. Goal: the user's
// wait for "Safe to format" through the model is at most 1.05 times the
// engine's copy. Prints both times and the time until the engine's report has
// landed on the model's thread, the ratios and the progress updates the model
// applied per second.
//
// The machine is shared and a copy's time varies from run to run, so each side
// runs several times, in turns whose order alternates (the first copy onto a
// fresh volume pays for things the next ones do not), and the best run of each
// side is compared (the medians are printed beside). Before each run the
// copies are removed and the card's pages dropped, so every run reads the card
// from its device. The volumes are ext4 images on loop devices with direct
// I/O where the kernel allows it, so the images' pages are not kept in memory
// either. Release build; needs root
// (it makes, mounts and takes down the images in a private folder).
#include "BestTime.h"
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Checks/DestinationKeys.h"
#include "VeskarCore/Copy/VerifiedCopy.h"
#include "VeskarCore/Drives/DriveScanner.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarCore/Status/CardVerdict.h"
#include "VeskarModel/AppModel.h"
#include "VeskarModel/Cards/CardSessions.h"
#include "VeskarModel/Drives/RoleKeeping.h"
#include "ModelBenchCatalog.h"
#include "ModelBenchVolumes.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kClips = 4;
constexpr qint64 kClipBytes = 128LL * 1024 * 1024;
constexpr int kTurns = 5;

using Clock = std::chrono::steady_clock;

using ModelBench::Volume;

// Drops what memory holds of the card: its files and its device.
void dropCard(const Volume& card) {
    ::sync();
    QStringList paths{card.device};
    QDirIterator it(card.point, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) paths << it.next();
    for (const QString& path : paths) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

bool waitFor(const std::function<bool()>& done, int ms = 600000) {
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return true;
}

bool idle(AppModel& m) {
    const QFuture<void> f = m.idle();
    return waitFor([&] { return f.isFinished(); });
}

double seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// Processor time used by the whole process so far (every thread, user and system).
double cpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    auto sec = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return sec(usage.ru_utime) + sec(usage.ru_stime);
}

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir dir;
    const QString roots = ModelBench::privateHome(dir);
    QCoreApplication app(argc, argv);

    const int cardMiB = static_cast<int>(kClips * kClipBytes / (1024 * 1024)) + 64;
    Volume card(dir.path(), roots + "/FAKE-CARD", cardMiB);
    Volume work(dir.path(), roots + "/FAKE-WORK", 2 * cardMiB + 256);
    if (!card.mounted || !work.mounted) {
        std::fprintf(stderr, "the volumes could not be made (root is needed)\n");
        return 1;
    }
    std::printf("writing a card of %d clips of %lld MiB...\n", kClips, kClipBytes >> 20);
    for (int i = 1; i <= kClips; ++i) {
        const QString path = card.point + QStringLiteral("/DCIM/100TEST/CLIP%1.MOV").arg(i);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) return 1;
        QByteArray block(1 << 20, Qt::Uninitialized);
        QRandomGenerator gen(i);
        for (qint64 done = 0; done < kClipBytes; done += block.size()) {
            gen.fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
            f.write(block);
        }
    }
    ::sync();

    const QString catalogPath = dir.filePath("catalog.sqlite");
    QString cardId, workId, dest;
    {
        Catalog c(catalogPath);
        const ModelBench::CardOntoWork drives = ModelBench::catalogueCardOntoWork(c, card.point, work.point);
        cardId = drives.cardId;
        workId = drives.workId;
        dest = drives.dest;
        c.setSetting(RoleKeeping::cardAnswerKey(cardId), "1");
    }

    AppModel::Setup setup;
    setup.catalogPath = catalogPath;
    auto model = std::make_unique<AppModel>(std::move(setup));
    AppModel& m = *model;
    if (!idle(m) || !m.cards().has(cardId, &CardSession::check1)) {
        std::fprintf(stderr, "the model did not check the card\n");
        return 1;
    }
    for (const Check1Result::Group& g : m.cards().value(cardId, &CardSession::check1)->groups)
        m.catalog().setSetting(DestinationKeys::destinationKey(DestinationKeys::destination, cardId, workId, g), dest);

    // Takes every copy away again and waits until the model has read the
    // drive and the card again and plans the whole card once more.
    const QString folder = work.point + u'/' + dest;
    auto fresh = [&]() -> bool {
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        ::sync();
        DriveSession* plugged = m.plugged(cardId);
        if (!plugged) return false;
        plugged->checkAgain();
        if (!idle(m)) return false;
        const VerifiedCopy::Plan* plan = m.cards().value(cardId, &CardSession::copyPlan);
        if (!plan || plan->items.size() != size_t(kClips)) return false;
        dropCard(card);
        return true;
    };

    int updates = 0;
    QObject::connect(&m, &AppModel::changed, [&](AppModel::Field f) {
        if (f == AppModel::Field::copying) ++updates;
    });

    // Processor time of each run: unlike the clock, barely touched by the rest
    // of the machine, so it shows whether the model adds work of its own.
    std::vector<double> engineCpu, modelCpu;

    // The engine alone, with the model's plan.
    auto engineCopy = [&]() -> double {
        const VerifiedCopy::Plan plan = *m.cards().value(cardId, &CardSession::copyPlan);
        const double cpu0 = cpuSeconds();
        const auto t0 = Clock::now();
        const VerifiedCopy::Report alone =
            VerifiedCopy::run(plan, true, false, m.catalog(), WorkContext());
        const double took = seconds(t0);
        engineCpu.push_back(cpuSeconds() - cpu0);
        return alone.complete() ? took : -1;
    };
    // Through the model: from the user's copy until the engine's report has
    // landed, and until the card's verdict is safe.
    double landedIn = 0, copyUpdates = 0, copySeconds = 0;
    auto modelCopy = [&]() -> double {
        updates = 0;
        const double cpu0 = cpuSeconds();
        const auto t0 = Clock::now();
        m.card(cardId)->copy(false);
        // The copy is accepted once its room check has landed off the GUI
        // thread: its report has landed when it is no longer copying after that.
        bool started = false, landed = false;
        const bool safe = waitFor([&] {
            if (!started && m.cards().any(&CardSession::copying)) started = true;
            if (started && !landed && !m.cards().any(&CardSession::copying)) {
                landed = true;
                landedIn = seconds(t0);
            }
            return landed && m.cards().has(cardId, &CardSession::check1) &&
                   CardVerdicts::of(*m.cards().value(cardId, &CardSession::check1)) == CardVerdict::safe;
        });
        const double took = seconds(t0);
        modelCpu.push_back(cpuSeconds() - cpu0);
        copyUpdates += updates;
        copySeconds += landedIn;
        if (!safe || m.copyOutcomes().result()) return -1;
        return idle(m) ? took : -1;
    };

    std::vector<double> engines, safes, landings;
    for (int turn = 0; turn < kTurns; ++turn) {
        double engine = 0, safe = 0;
        for (int side = 0; side < 2; ++side) {
            if (!fresh()) {
                std::fprintf(stderr, "the model made no plan for the whole card\n");
                return 1;
            }
            const bool engineNow = (side == 0) == (turn % 2 == 0);
            if (engineNow) {
                engine = engineCopy();
                if (engine < 0) {
                    std::fprintf(stderr, "the engine's copy did not go through\n");
                    return 1;
                }
            } else {
                safe = modelCopy();
                if (safe < 0) {
                    std::fprintf(stderr, "the model's copy did not reach \"Safe to format\"\n");
                    return 1;
                }
            }
        }
        std::printf("  turn %d (%s first): engine %.2f s; model: report landed %.2f s, \"Safe to format\" %.2f s\n",
                    turn + 1, turn % 2 == 0 ? "engine" : "model", engine, landedIn, safe);
        engines.push_back(engine);
        safes.push_back(safe);
        landings.push_back(landedIn);
    }
    model.reset();

    const double bestEngine = *std::min_element(engines.begin(), engines.end());
    const double bestSafe = *std::min_element(safes.begin(), safes.end());
    const double bestLanded = *std::min_element(landings.begin(), landings.end());
    const double ratio = bestSafe / bestEngine;
    std::printf("card copy, %d x %lld MiB (%s), %d turns:\n"
                "  best:   VerifiedCopy::run alone %.2f s; through the model report landed %.2f s (ratio %.3f), "
                "\"Safe to format\" %.2f s (ratio %.3f, goal <= 1.05)%s\n"
                "  median: VerifiedCopy::run alone %.2f s; through the model \"Safe to format\" %.2f s (ratio %.3f)\n"
                "  processor time, median: VerifiedCopy::run alone %.2f s, through the model %.2f s\n"
                "  %.1f progress updates applied per second\n",
                kClips, kClipBytes >> 20,
                card.direct() && work.direct() ? "loop devices with direct I/O" : "loop devices WITHOUT direct I/O",
                kTurns, bestEngine, bestLanded, bestLanded / bestEngine, bestSafe, ratio,
                ratio <= 1.05 ? "" : "  ABOVE GOAL", median(engines), median(safes), median(safes) / median(engines),
                median(engineCpu), median(modelCpu), copySeconds > 0 ? copyUpdates / copySeconds : 0.0);
    return 0;
}
