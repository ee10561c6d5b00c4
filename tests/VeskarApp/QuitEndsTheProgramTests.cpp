// A quit that is under way ends the program's event loop, as veskar's entry
// wires it, whatever window shows at that moment; and the program's end after
// it, whatever a backup waits for.
#include "ShellFixture.h"

#include "VeskarCore/Copy/BackupTo.h"
#include "VeskarCore/Copy/Private/Seam.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarModel/Backups/BackupRunner.h"
#include "VeskarModel/ModelSettings.h"

#include <QApplication>
#include <QDirIterator>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>

namespace {

// A visible message of the main window that the user has not answered yet.
QMessageBox* messageShowing() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("messageAlert") && w->isVisible()) return qobject_cast<QMessageBox*>(w);
    }
    return nullptr;
}

}  // namespace

// A message shown in the main window (it closes only by its "OK") does not
// keep the program running once it quits: neither the Quit item nor the
// desktop's SIGTERM, with no copy running or after one stopped.
TEST_F(Shell, AQuitEndsTheProgramWhileAMessageShows) {
    struct Case {
        const char* what;
        bool copying;
        bool ask;
    };
    for (const Case c : {Case{"the Quit item", false, true}, Case{"SIGTERM", false, false},
                         Case{"SIGTERM during a copy", true, false}}) {
        SCOPED_TRACE(c.what);
        introDone(true);
        AppDelegate& d = launch();
        QObject::connect(&d, &AppDelegate::quitNow, qApp, &AppDelegate::endEventLoop, Qt::QueuedConnection);
        AppModel& m = d.model();
        d.showCardsWindow();
        m.messages().put(ModelMessage::notice("FAKE Other can't be a working drive."));
        ASSERT_TRUE(runUntil([] { return messageShowing() != nullptr; }));
        if (c.copying) m.openCard("FAKE-C1").setCopying({});

        QTimer::singleShot(0, &d, [&d, &m, c] {
            if (c.ask) d.action("quit")->trigger();
            else d.requestQuit(false);
            if (c.copying) dropCardValue(m, "FAKE-C1", &CardSession::dropCopying);  // the copy stopped
        });
        // Bounds a quit that never ends the loop; the test fails then.
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        limit.start(60000);
        EXPECT_EQ(QApplication::exec(), 0) << "the program went on running";
        EXPECT_EQ(quits, 1);
        delegate.reset();
        quits = 0;
    }
}

namespace {

// A read that waits, as on a drive that stopped answering, until let go, or a
// minute at most (then it says so): a test that fails ends.
struct HeldRead {
    void wait() {
        std::unique_lock lock(mutex);
        held = true;
        if (!wake.wait_for(lock, std::chrono::seconds(60), [&] { return released; })) released = timedOut = true;
    }
    void letGo() {
        const std::lock_guard lock(mutex);
        released = true;
        wake.notify_all();
    }
    bool stillHeld() {
        const std::lock_guard lock(mutex);
        return held && !released;
    }
    std::atomic<bool> held = false;
    std::mutex mutex;
    std::condition_variable wake;
    bool released = false;
    bool timedOut = false;
};

// Every read of a copy's source is held.
struct ReadThatDoesNotReturn : VerifiedCopy::Seam::Faults, HeldRead {
    ~ReadThatDoesNotReturn() override { letGo(); }
    int fail(VerifiedCopy::Seam::Call call, int) override {
        if (call == VerifiedCopy::Seam::Call::readSource) wait();
        return 0;
    }
};

// The files under the folder whose names are their own (no hidden temporary name).
QStringList namedFilesUnder(const QString& folder) {
    QStringList out;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) out << QDir(folder).relativeFilePath(it.next());
    return out;
}

const QString wedding = "2025/Client work/Acme/31.05.25 Wedding";

// What the backup had left when the process ended.
struct AtTheEnd {
    bool readHeld = false;
    QStringList named;
    bool catalogued = true;
    std::optional<QString> jobs;  // the backup queue as stored
};

}  // namespace

// A backup of one settled clip from a working drive to a backup drive, whose
// copy is held in its read of the clip, as on a drive that stopped answering;
// the process's end is noted, not made.
class HeldBackup : public Shell {
protected:
    void SetUp() override {
        Shell::SetUp();
        work.emplace(space.volumeRoot(), "FAKE-WORK", QString(), 32);
        REQUIRE_VOLUME(*work);
        vault.emplace(space.volumeRoot(), "FAKE-VAULT", QString(), 160);
        REQUIRE_VOLUME(*vault);
        const QString clip = work->mountPoint() + "/" + wedding + "/Footage/A001.MOV";
        ASSERT_TRUE(QDir().mkpath(QFileInfo(clip).path()));
        QFile f(clip);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(QByteArray(300000, 'a')), 300000);
        // Written an hour ago: settled, so the backup takes it.
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600), QFileDevice::FileModificationTime));
        ASSERT_TRUE(QDir().mkpath(vault->mountPoint() + "/Backups"));
        Catalog c(space.catalogPath());
        workId = catalogueVolume(c, work->mountPoint(), DriveRole::working).uuid;
        vaultId = catalogueVolume(c, vault->mountPoint(), DriveRole::backup).uuid;
        BackupTo::setOn(vaultId, true, c);
        BackupTo::setPlace(vaultId, BackupTo::Place::inside("Backups"), c);
        introDone(true);
        installed.emplace(stuck);
    }
    void TearDown() override {
        // Whatever failed, the read goes on and the delegate goes before the seam does.
        stuck.letGo();
        delegate.reset();
        installed.reset();
        Shell::TearDown();
    }

    // Launched with that time limit for a quit, and the backup started and
    // held in its read.
    void launchWithTheBackupHeld(double quitLimitSeconds) {
        AppDelegate::Options o = options();
        o.quitLimitSeconds = quitLimitSeconds;
        o.endNow = [this] {
            ++endedNow;
            end.readHeld = stuck.stillHeld();
            end.named = namedFilesUnder(vault->mountPoint() + "/Backups");
            Catalog stored(space.catalogPath());
            end.catalogued = !stored.files(vaultId).empty();
            end.jobs = ModelSettings::read(stored, BackupRunner::jobsKey);
            stuck.letGo();  // the process would end here; the test's goes on
        };
        AppModel& m = launch(std::move(o)).model();
        ASSERT_TRUE(finished(m.idle(), 30000));
        m.backupRunner().start(BackupJob{.id = job, .working = workId, .backup = vaultId, .folders = {wedding},
                                         .label = "31.05.25 Wedding"},
                               false);
        ASSERT_TRUE(runUntil([&] { return stuck.held.load(); }, 30000)) << "the backup's copy never read";
    }

    // The end came while the read was held, and nothing of the backup counts:
    // no file has its name on the backup drive, the catalog knows no copy
    // there, and the job is stored for the next start.
    void expectNothingOfTheBackupCounts() const {
        EXPECT_TRUE(end.readHeld) << "the end came only once the read returned";
        EXPECT_FALSE(stuck.timedOut);
        EXPECT_EQ(end.named, QStringList{});
        EXPECT_FALSE(end.catalogued) << "a copy on the backup drive was catalogued";
        const std::vector<BackupJob> queued = BackupJob::fromSaved(end.jobs);
        ASSERT_EQ(queued.size(), 1u) << "the job is not stored for the next start";
        EXPECT_EQ(queued.front().id, job);
    }

    std::optional<MountedVolume> work, vault;
    QString workId, vaultId;
    ReadThatDoesNotReturn stuck;
    std::optional<VerifiedCopy::Seam::Install> installed;
    const QUuid job = QUuid::createUuid();
    AtTheEnd end;
};

// SIGTERM (or the Quit item: no copy runs, so no one is asked) while a
// backup's copy waits in a read of the working drive that never returns: once
// the event loop has ended, the model's end waits for the backup's thread only
// for the quit's time limit, as for a copy, and the process then ends without
// it, nothing of the backup counting.
TEST_F(HeldBackup, ABackupHeldInAReadDoesNotHoldTheProgramsEnd) {
    ASSERT_NO_FATAL_FAILURE(launchWithTheBackupHeld(0.5));
    delegate->requestQuit(false);
    EXPECT_EQ(quits, 1) << "no copy runs: the event loop ends at once";
    delegate.reset();  // what the program's entry does once its event loop has ended
    ASSERT_EQ(endedNow, 1) << "the end waited for the backup's thread";
    expectNothingOfTheBackupCounts();
}

// A card's copy that stops only late in the quit's time limit (its drive did
// not answer for a while) and a backup held in a read share that one limit:
// the backup is waited for only for what is left of it, not for a limit of
// its own after the copy's, and the process then ends without it.
TEST_F(HeldBackup, ACopyStoppingLateAndAHeldBackupShareTheQuitsLimit) {
    // Longer than the held read lasts: a wait of a limit of its own for the
    // backup would see the read return, and the process not end there.
    ASSERT_NO_FATAL_FAILURE(launchWithTheBackupHeld(120));
    AppDelegate& d = *delegate;
    AppModel& m = d.model();
    m.openCard("FAKE-C1").setCopying({});
    const Date start = clock;
    d.requestQuit(false);
    ASSERT_TRUE(runUntil([&] { return d.quitLooks() >= 1; }));
    EXPECT_EQ(quits, 0) << "the copy still runs";
    // The copy ends half a second before the limit, by the model's clock.
    clock = Date::fromUnix(start.unixSeconds() + 119.5);
    dropCardValue(m, "FAKE-C1", &CardSession::dropCopying);
    ASSERT_TRUE(runUntil([&] { return quits == 1; }));
    EXPECT_EQ(endedNow, 0);
    delegate.reset();
    ASSERT_EQ(endedNow, 1) << "the backup was given a limit of its own after the copy's";
    expectNothingOfTheBackupCounts();
}

// SIGTERM (or the Quit item: no copy runs, so no one is asked) while a card
// plugged in is read at the start, its listing held as on a card that stopped
// answering: once the event loop has ended, the model's end waits for the
// read only for the quit's time limit, and the process then ends without it,
// none of the card's files catalogued.
TEST_F(Shell, ACardsReadHeldInAListingDoesNotHoldTheProgramsEnd) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    REQUIRE_VOLUME(card);
    const QString top = card.mountPoint();
    ASSERT_TRUE(QDir().mkpath(top + "/DCIM/100TEST"));
    QFile clip(top + "/DCIM/100TEST/CLIP1.MOV");
    ASSERT_TRUE(clip.open(QIODevice::WriteOnly));
    ASSERT_EQ(clip.write(QByteArray(1000, 'c')), 1000);
    clip.close();
    introDone(true);
    const auto stuck = std::make_shared<HeldRead>();
    ReadOnlyFile::setListingHook([stuck, top](const QString& folder) {
        if (folder == top || folder.startsWith(top + u'/')) stuck->wait();
    });
    // Whatever failed, the read goes on and the delegate goes before the hook does.
    const auto over = qScopeGuard([&] {
        stuck->letGo();
        delegate.reset();
        ReadOnlyFile::setListingHook({});
    });
    AppDelegate::Options o = options();
    o.quitLimitSeconds = 0.5;
    bool readHeld = false;
    bool catalogued = true;
    o.endNow = [&] {
        ++endedNow;
        readHeld = stuck->stillHeld();
        catalogued = !Catalog(space.catalogPath()).files(card.uuid).empty();
        stuck->letGo();  // the process would end here; the test's goes on
    };
    launch(std::move(o));
    ASSERT_TRUE(runUntil([&] { return stuck->held.load(); }, 30000)) << "the card was never read";

    delegate->requestQuit(false);
    EXPECT_EQ(quits, 1) << "no copy runs: the event loop ends at once";
    delegate.reset();  // what the program's entry does once its event loop has ended
    ASSERT_EQ(endedNow, 1) << "the end waited for the card's read";
    EXPECT_TRUE(readHeld) << "the end came only once the read returned";
    EXPECT_FALSE(stuck->timedOut);
    EXPECT_FALSE(catalogued) << "files of a read cut short were catalogued";
}
