// A project backed up to a backup drive through the backup runner (plan,
// folders, the copy on the runner's thread with every progress report passing
// its gate and landing on the model's thread, then the copies catalogued),
// against VerifiedCopy::run alone with the same plan, in the same run. Goal:
// the runner's whole job takes at most 1.05 times the engine's copy. Each side
// runs several times in turns whose order alternates; the best run of each side
// is compared (the medians printed beside). Before each run the copies are
// removed and the backup drive read again. Release build; needs root.
#include "BestTime.h"
#include "ModelBenchCatalog.h"
#include "ModelBenchVolumes.h"
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Copy/BackupFolders.h"
#include "VeskarCore/Copy/BackupPlan.h"
#include "VeskarCore/Copy/VerifiedCopy.h"
#include "VeskarCore/Drives/DriveScanner.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarModel/AppModel.h"
#include "VeskarModel/Backups/BackupRunner.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

// Both sides copy four files of 96 MiB, 384 MiB a run, five times each.
constexpr int kFiles = 4;
constexpr qint64 kFileBytes = 96LL * 1024 * 1024;
constexpr int kTurns = 5;
// The path is relative to the working drive. The engine's plan and the runner's job are both given
// this same folder, so they have the same files to copy.
const QString project = "2025/Client work/Acme/31.05.25 Wedding";

using Clock = std::chrono::steady_clock;
using ModelBench::Volume;

// Polls done() while running this thread's event loop, because work that lands on this thread
// cannot arrive while it is blocked. Returns false once ms have passed, ten minutes by default.
// The 1 ms sleep keeps the wait from taking a whole processor core away from the copy being timed.
bool waitFor(const std::function<bool()>& done, int ms = 600000) {
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return true;
}

double seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir dir;
    const QString roots = ModelBench::privateHome(dir);
    QCoreApplication app(argc, argv);

    // 4 x 96 + 256 gives 640 MiB for each volume, which leaves 256 MiB beyond the files
    // themselves.
    const int mib = static_cast<int>(kFiles * kFileBytes / (1024 * 1024)) + 256;
    Volume work(dir.path(), roots + "/FAKE-WORK", mib);
    Volume vault(dir.path(), roots + "/FAKE-VAULT", mib);
    if (!work.mounted || !vault.mounted) {
        std::fprintf(stderr, "the volumes could not be made (root is needed)\n");
        return 1;
    }
    for (int i = 1; i <= kFiles; ++i) {
        const QString path = work.point + QStringLiteral("/%1/Footage/A%2.MOV").arg(project).arg(i);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) return 1;
        QByteArray block(1 << 20, Qt::Uninitialized);
        // Seeding with the file's number gives each file different contents, and the same ones
        // whenever the bench is started.
        QRandomGenerator gen(i);
        // The block is refilled before each write, so no file repeats one block. kFileBytes is a
        // whole number of 1 MiB blocks, so 96 passes end exactly on the size.
        for (qint64 done = 0; done < kFileBytes; done += block.size()) {
            gen.fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
            f.write(block);
        }
        // Closing first flushes the buffered data; a write after the time was set would move it to
        // now again. ReadWrite reopens the file without truncating it.
        f.close();
        f.open(QIODevice::ReadWrite);
        f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600), QFileDevice::FileModificationTime);
    }
    QDir().mkpath(vault.point + "/Backups");
    const QString catalogPath = dir.filePath("catalog.sqlite");
    const QString workId = ReadOnlyFile::volumeInfo(work.point).uuid;
    const QString vaultId = ReadOnlyFile::volumeInfo(vault.point).uuid;
    {
        // This catalog lives only in the inner block, so it is closed before the model opens the
        // same database file.
        Catalog c(catalogPath);
        ModelBench::catalogue(c, work.point, DriveRole::working, true);
        ModelBench::catalogue(c, vault.point, DriveRole::backup, true);
        BackupTo::setOn(vaultId, true, c);
        BackupTo::setPlace(vaultId, BackupTo::Place::inside("Backups"), c);
        BackupTo::setKeepsAwake(false, c);
    }
    AppModel::Setup setup;
    setup.catalogPath = catalogPath;
    // Declared after the application, the volumes and the temporary folder, so the model is
    // destroyed before them.
    auto model = std::make_unique<AppModel>(std::move(setup));
    AppModel& m = *model;
    // The model's start-up work has to end first, or it would run alongside the first timed copy.
    const QFuture<void> started = m.idle();
    waitFor([&] { return started.isFinished(); });

    // Takes the copies away and reads the backup drive again.
    auto fresh = [&] {
        QDir(vault.point + "/Backups/Acme").removeRecursively();
        ::sync();
        // Both sides plan from the model's catalog, so it has to follow the removal before the
        // next plan is made.
        ModelBench::catalogue(m.catalog(), vault.point, DriveRole::backup, true);
    };
    // Only VerifiedCopy::run is inside the clock here; the plan and the folders are made before
    // t0. The runner's time covers its whole job, so the ratio charges it for everything it does
    // around the copy.
    auto engine = [&]() -> double {
        DriveScanner scanner(m.catalog());
        const BackupTo::Plan plan = BackupTo::plan(workId, vaultId, BackupTo::files(project, workId, m.catalog()),
                                                   m.catalog(), false, std::nullopt, &scanner, Date::now(), {});
        BackupFolders::make(plan, m.catalog(), true, true);
        const auto t0 = Clock::now();
        const VerifiedCopy::Report report = VerifiedCopy::run(plan.copy, true, true, m.catalog(), WorkContext());
        const double took = seconds(t0);
        // A complete report is not enough: all four files must have been copied, or a plan with
        // less to do would pass as a fast run. -1 marks a failed run.
        return report.complete() && report.copied().size() == size_t(kFiles) ? took : -1;
    };
    auto runner = [&]() -> double {
        BackupRunner& r = m.backupRunner();
        const auto t0 = Clock::now();
        r.start(BackupJob{.id = QUuid::createUuid(), .working = workId, .backup = vaultId, .folders = {project},
                          .label = "Wedding"},
                false);
        // The job counts as finished only when no job is listed and the backup drive is no longer
        // running one.
        const bool done = waitFor([&] { return r.jobs().empty() && !r.isRunning(vaultId); });
        const double took = seconds(t0);
        // A result left on the runner makes the run count as failed, as does a time-out.
        return done && !r.result() ? took : -1;
    };

    std::vector<double> engines, runners;
    for (int turn = 0; turn < kTurns; ++turn) {
        for (int side = 0; side < 2; ++side) {
            fresh();
            // In turn 0 side 0 is the engine; in turn 1 side 0 gives true == false, so the runner
            // goes first. Each turn still runs both sides once.
            const bool engineNow = (side == 0) == (turn % 2 == 0);
            const double took = engineNow ? engine() : runner();
            if (took < 0) {
                std::fprintf(stderr, "the %s backup did not go through\n", engineNow ? "engine's" : "runner's");
                return 1;
            }
            (engineNow ? engines : runners).push_back(took);
        }
        std::printf("  turn %d: engine %.2f s, runner %.2f s\n", turn + 1, engines.back(), runners.back());
    }
    // Every turn adds one time to each list or ends the program, so neither list is empty here.
    const double bestEngine = *std::min_element(engines.begin(), engines.end());
    const double bestRunner = *std::min_element(runners.begin(), runners.end());
    std::printf("backing up %d files of %lld MiB: engine best %.2f s (median %.2f), runner best %.2f s (median %.2f)\n",
                kFiles, kFileBytes >> 20, bestEngine, median(engines), bestRunner, median(runners));
    // With bests of 2.00 s and 2.08 s this prints 1.040. The goal is only printed: a higher ratio
    // still exits with 0.
    std::printf("ratio runner/engine: %.3f (goal <= 1.05)\n", bestRunner / bestEngine);
    return 0;
}
