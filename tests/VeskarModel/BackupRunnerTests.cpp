#include "Harness.h"
#include "BackupRunnerProbe.h"

#include "VeskarCore/Copy/BackupTo.h"
#include "VeskarCore/Copy/Private/Seam.h"
#include "VeskarCore/Files/Fingerprint.h"
#include "VeskarModel/Backups/BackupGate.h"
#include "VeskarModel/Backups/BackupRunner.h"
#include "VeskarModel/ChecksOff.h"
#include "VeskarModel/Messages.h"
#include "Support/ChangeInPlace.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSemaphore>
#include <QtConcurrent>
#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <map>
#include <set>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

// The backup runner over real volumes: a working drive with two projects, one
// or two backup drives (private ext4 volumes), the model's real catalog.

namespace {

const QString runnerWedding = "2025/Client work/Acme/31.05.25 Wedding";
const QString runnerLaunch = "2025/Client work/Acme/01.06.25 Launch";
// Where the wedding's files land inside the backup drive's "Backups" folder.
const QString weddingThere = "Backups/Acme/31.05.25 Wedding";
const QString launchThere = "Backups/Acme/01.06.25 Launch";

// A file of `size` bytes from the seed, modified an hour ago (so it counts as settled).
void writeFile(const QString& path, int64_t size, char seed) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QByteArray bytes(size, seed);
    for (qsizetype i = 0; i < size; i += 4096) bytes[i] = static_cast<char>((i / 4096 + seed) % 251);
    f.write(bytes);
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600), QFileDevice::FileModificationTime);
}

QByteArray digest(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return h.result();
}

// Every file under the folder, relative to it, sorted; hidden ones included.
QStringList runnerFilesUnder(const QString& folder) {
    QStringList out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) out << QDir(folder).relativeFilePath(it.next());
    out.sort();
    return out;
}

// Cuts the ext4 volume mounted there off, as a cable pulled without ejecting
// does: from now on every read and write of it fails (what was made durable
// stays, and so does its journal); its mount stays in the table.
bool cutOff(const QString& mount) {
    constexpr unsigned long shutDown = _IOR('X', 125, uint32_t);
    const int fd = ::open(QFile::encodeName(mount).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    uint32_t flags = 1;  // the journal is written; bytes not yet synced are lost
    const bool done = ::ioctl(fd, shutDown, &flags) == 0;
    ::close(fd);
    return done;
}

// The copy's seam pulls the backup drive out as item `item` is about to
// start, each file before it named: cut off, and (`mountGoes`) its mount taken
// away at once, as the system does once it notices. The test tells the model
// of the unmount.
struct PulledAtItem : VerifiedCopy::Seam::Faults {
    PulledAtItem(QString mount, int item, bool mountGoes) : mount(std::move(mount)), item(item), mountGoes(mountGoes) {}
    bool finishEachBeforeNext() const override { return true; }
    void at(VerifiedCopy::Seam::Step& step) override {
        if (step.point != VerifiedCopy::Seam::Point::beforeItem || step.item != item || pulled) return;
        const bool cut = cutOff(mount);
        gone = cut && (!mountGoes || ::umount2(QFile::encodeName(mount).constData(), MNT_DETACH) == 0);
        pulled = true;
    }
    const QString mount;
    const int item;
    const bool mountGoes;
    std::atomic<bool> pulled = false, gone = false;
};

// Takes every thread of the pool until it goes: work queued there waits.
class PoolTaken {
public:
    explicit PoolTaken(QThreadPool& pool) : threads_(pool.maxThreadCount()) {
        for (int i = 0; i < threads_; ++i) (void)QtConcurrent::run(&pool, [gate = gate_] { gate->acquire(); });
    }
    ~PoolTaken() { gate_->release(threads_); }
    PoolTaken(const PoolTaken&) = delete;
    PoolTaken& operator=(const PoolTaken&) = delete;

private:
    std::shared_ptr<QSemaphore> gate_ = std::make_shared<QSemaphore>();
    int threads_;
};

class BackupRunning : public ModelFixture {
protected:
    void SetUp() override {
        work = std::make_unique<MountedVolume>(space.volumeRoot(), "FAKE-WORK", QString(), 32);
        vault = std::make_unique<MountedVolume>(space.volumeRoot(), "FAKE-VAULT", QString(), 160);
        if (!work->volume->ok()) GTEST_SKIP() << work->volume->skipReason().toStdString();
        if (!vault->volume->ok()) GTEST_SKIP() << vault->volume->skipReason().toStdString();
        for (int i = 1; i <= 4; ++i) {
            writeFile(work->mountPoint() + "/" + clip(i), 300000 + i, 'a' + i);
            clipPrints[i] = Fingerprint::ofFile(work->mountPoint() + "/" + clip(i), 300000 + i);
        }
        writeFile(work->mountPoint() + "/" + runnerLaunch + "/B001.MOV", 200000, 'z');
        ASSERT_TRUE(QDir().mkpath(vault->mountPoint() + "/Backups"));
        Catalog c(space.catalogPath());
        workId = catalogueVolume(c, work->mountPoint(), DriveRole::working).uuid;
        vaultId = catalogueBackup(c, vault->mountPoint());
    }

    static QString catalogueBackup(Catalog& c, const QString& mount) {
        const QString id = catalogueVolume(c, mount, DriveRole::backup).uuid;
        BackupTo::setOn(id, true, c);
        BackupTo::setPlace(id, BackupTo::Place::inside("Backups"), c);
        return id;
    }

    // The wedding's clip A00<i>.MOV on the working drive.
    static QString clip(int i) { return QStringLiteral("%1/Footage/A00%2.MOV").arg(runnerWedding).arg(i); }

    BackupJob weddingJob(const QString& backup) const {
        return BackupJob{.id = QUuid::createUuid(), .working = workId, .backup = backup, .folders = {runnerWedding},
                         .label = "31.05.25 Wedding"};
    }

    BackupJob launchJob(const QString& backup) const {
        return BackupJob{.id = QUuid::createUuid(), .working = workId, .backup = backup, .folders = {runnerLaunch},
                         .label = "01.06.25 Launch"};
    }

    static std::optional<QString> saved(AppModel& m) { return m.catalog().setting(BackupRunner::jobsKey); }

    static std::vector<QUuid> ids(const std::vector<BackupJob>& jobs) {
        std::vector<QUuid> out;
        for (const BackupJob& j : jobs) out.push_back(j.id);
        return out;
    }

    // A second backup drive, set up like the first; its uuid.
    QString addSecondVault() {
        vault2 = std::make_unique<MountedVolume>(space.volumeRoot(), "FAKE-VAULT2", QString(), 160);
        if (!vault2->volume->ok()) return {};
        if (!QDir().mkpath(vault2->mountPoint() + "/Backups")) return {};
        Catalog c(space.catalogPath());
        return catalogueBackup(c, vault2->mountPoint());
    }

    // The launch's one file is on the backup drive, byte for byte.
    void expectLaunchBackedUp(const QString& mount) {
        EXPECT_EQ(runnerFilesUnder(mount + "/" + launchThere), QStringList{"B001.MOV"});
        EXPECT_EQ(digest(mount + "/" + launchThere + "/B001.MOV"), digest(work->mountPoint() + "/" + runnerLaunch + "/B001.MOV"));
    }

    // What the runner's drives showed while the test ran: each drive's job
    // labels in the order they came up, the most drive tasks at once, and
    // whether two drives' copies moved bytes at the same time.
    struct Seen {
        std::map<QString, QStringList> labels;
        size_t mostTasks = 0;
        bool sideBySide = false;
    } seen;
    void watch(BackupRunner& r) {
        QObject::connect(&r, &BackupRunner::changed, &r, [this, &r](BackupRunner::Field f) {
            seen.mostTasks = std::max(seen.mostTasks, BackupRunnerProbe::running(r).size());
            if (f != BackupRunner::Field::progress) return;
            int moving = 0;
            for (const auto& [drive, p] : r.progress()) {
                QStringList& labels = seen.labels[drive];
                if (labels.isEmpty() || labels.last() != p.label) labels << p.label;
                if (p.bytesDone > 0 && p.bytesDone < p.bytesTotal) ++moving;
            }
            if (moving >= 2) seen.sideBySide = true;
        });
    }

    // The wedding's four files are on the backup drive, byte for byte, and nothing else is in its folder.
    void expectWeddingBackedUp(const QString& mount) {
        QStringList expected;
        for (int i = 1; i <= 4; ++i) expected << QStringLiteral("Footage/A00%1.MOV").arg(i);
        EXPECT_EQ(runnerFilesUnder(mount + "/" + weddingThere), expected) << "no temporary or half-named file";
        for (const QString& f : expected) {
            EXPECT_EQ(digest(mount + "/" + weddingThere + "/" + f), digest(work->mountPoint() + "/" + runnerWedding + "/" + f))
                << f.toStdString();
        }
    }

    // Runs until the drive's backup shows a waiting text (or bytes flow, for none).
    bool waitingReads(AppModel& m, const QString& backup, const std::optional<QString>& text) {
        return runUntil([&] {
            const auto& p = m.backupRunner().progress();
            const auto e = p.find(backup);
            if (e == p.end()) return false;
            if (text) return e->second.waiting == text;
            return !e->second.waiting && e->second.files > 0;
        });
    }

    // The copy has looked at the gate twice more and been held each time, and
    // what it posted before has landed.
    static bool heldAgain(BackupRunner& r, int64_t BackupGate::Held::*why) {
        const BackupGate& gate = BackupRunnerProbe::gate(r);
        const int64_t before = gate.held().*why;
        return runUntil([&] { return gate.held().*why >= before + 2; }) && drained();
    }

    // The card check of a card of four clips, A001…A004, checked against the
    // working drive: those listed as `earlier` are on it already, in the
    // wedding's footage folder (from an earlier copy), the others not yet.
    Check1Result cardCheck(const QString& card, const std::set<int>& earlier) const {
        Check1Result check;
        check.card = card;
        check.cardUUID = card;
        check.target = "FAKE-WORK";
        check.targetUUID = workId;
        check.targetPluggedIn = true;
        for (int i = 1; i <= 4; ++i) {
            Check1Result::File file{.path = QStringLiteral("DCIM/A00%1.MOV").arg(i), .size = 300000 + i};
            if (earlier.contains(i)) {
                file.status = Status::green;
                file.matches = {clip(i)};
                file.hash = clipPrints.at(i);
            }
            check.files.push_back(file);
        }
        return check;
    }

    // The card's copy into the wedding's footage folder ended, with a result
    // for each of the clips it was to copy (by number), each copied one with
    // the fingerprint read from the card; its card is ticked.
    void cardCopyEnds(BackupRunner& r, const QString& card, const Check1Result& check,
                      const std::map<int, VerifiedCopy::Result>& results) {
        VerifiedCopy::Plan plan;
        plan.source = VerifiedCopy::CardSource{{.name = card, .uuid = card, .mount = "/nowhere/" + card}};
        plan.target = {.name = "FAKE-WORK", .uuid = workId, .mount = work->mountPoint()};
        VerifiedCopy::Report report;
        for (const auto& [i, result] : results) {
            const QString name = QStringLiteral("A00%1.MOV").arg(i);
            VerifiedCopy::Item item{.source = "DCIM/" + name, .name = name, .folder = runnerWedding + "/Footage"};
            if (result.kind == VerifiedCopy::Result::Case::copied) item.hash = clipPrints.at(i);
            report.outcomes.push_back({.item = item, .result = result});
        }
        r.setCardTick(card, true);
        r.cardCopied(card, check, plan, report);
    }

    std::unique_ptr<MountedVolume> work, vault, vault2;
    QString workId, vaultId;
    // The fingerprints of the wedding's clips as written, by number: the card's own bytes.
    std::map<int, QString> clipPrints;
};

}  // namespace

// The saved form of the queue: what reads as a queue and what leaves it empty.
TEST(BackupQueueText, ReadsWholeQueuesAndNothingElse) {
    const BackupJob withCard{.id = QUuid("{0a1b2c3d-0000-4000-8000-00000000abcd}"), .working = "W", .backup = "B",
                             .folders = {"2025/A"}, .paths = {"2025/B/x.mov"}, .label = "CARD 1", .card = "C1",
                             .keepBoth = true, .aboveOK = false, .wholeCard = false,
                             .fingerprints = std::map<QString, QString>{{"2025/B/x.mov", "00ff"}}};
    BackupJob plain = withCard;
    plain.card.reset();
    plain.wholeCard.reset();
    plain.fingerprints.reset();

    const std::optional<QString> text = BackupJob::saveText({withCard, plain});
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->contains("\"id\":\"0A1B2C3D-0000-4000-8000-00000000ABCD\"")) << text->toStdString();
    EXPECT_EQ(text->count("\"card\""), 1) << "the key is left out when there is no card";
    EXPECT_EQ(text->count("\"wholeCard\":false"), 1) << text->toStdString();
    EXPECT_EQ(text->count("\"fingerprints\":{\"2025/B/x.mov\":\"00ff\"}"), 1) << text->toStdString();
    EXPECT_EQ(text->count("\"fingerprints\""), 1) << "the key is left out when none are known";
    EXPECT_EQ(BackupJob::fromSaved(text), (std::vector<BackupJob>{withCard, plain}));
    EXPECT_FALSE(BackupJob::saveText({})) << "an empty queue removes the setting";

    const struct {
        const char* what;
        std::optional<QString> text;
        size_t jobs;
    } cases[] = {
        {"no setting", std::nullopt, 0},
        {"an empty array", "[]", 0},
        {"not JSON", "backup me", 0},
        {"an object, not an array", "{}", 0},
        {"a job without backup",
         R"([{"id":"0A1B2C3D-0000-4000-8000-00000000ABCD","working":"W","folders":[],"paths":[],"label":"x","keepBoth":false,"aboveOK":false}])",
         0},
        {"a job with an id that is no uuid",
         R"([{"id":"seven","working":"W","backup":"B","folders":[],"paths":[],"label":"x","keepBoth":false,"aboveOK":false}])",
         0},
        {"a job without card, with an unknown key",
         R"([{"id":"0a1b2c3d-0000-4000-8000-00000000abcd","working":"W","backup":"B","folders":[],"paths":[],"label":"x","keepBoth":false,"aboveOK":true,"colour":"red"}])",
         1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BackupJob::fromSaved(c.text).size(), c.jobs) << c.what;
    }
}

// A job queued with the user watching opens the window and writes the setting;
// the copy held by a pause is stopped when the model goes: no half-named file,
// the job stays saved. The next model plans it afresh and finishes it; the
// last job's end removes the setting and the copies are catalogued.
TEST_F(BackupRunning, TheQueueOutlivesTheModelAndFinishesAfterARestart) {
    {
        AppModel& m = start();
        int shown = 0;
        m.hooks().windows.showBackupProgress = [&] { ++shown; };
        ASSERT_TRUE(finished(m.idle()));
        BackupRunner& r = m.backupRunner();
        r.togglePause();
        const BackupJob job = weddingJob(vaultId);
        r.start(job, true);
        EXPECT_TRUE(r.window().shown);
        EXPECT_EQ(shown, 1);
        EXPECT_TRUE(r.isRunning(vaultId)) << "running from the pump on, before any progress";
        const std::optional<QString> text = saved(m);
        ASSERT_TRUE(text);
        EXPECT_TRUE(text->contains(job.id.toString(QUuid::WithoutBraces).toUpper()));
        ASSERT_TRUE(waitingReads(m, vaultId, BackupRunner::pausedText));
        EXPECT_EQ(r.rows().size(), 1u);
        release();
    }
    EXPECT_EQ(runnerFilesUnder(vault->mountPoint() + "/" + weddingThere), QStringList{})
        << "the copy held before its first file left nothing behind";

    AppModel& m = start();
    BackupRunner& r = m.backupRunner();
    ASSERT_EQ(r.jobs().size(), 1u);
    ASSERT_TRUE(runUntil([&] { return r.jobs().empty() && !r.isRunning(vaultId); }, 30000));
    EXPECT_FALSE(saved(m));
    EXPECT_FALSE(r.result());
    expectWeddingBackedUp(vault->mountPoint());
    int64_t catalogued = 0;
    for (const FileRecord& f : m.catalog().files(vaultId)) catalogued += f.path.startsWith(weddingThere) ? 1 : 0;
    EXPECT_EQ(catalogued, 4);
}

// Quitting in the middle of a backup that keeps both versions of a changed
// file: after the restart the files copied before the quit count as backed
// up, so none of them is copied a second time under a dated name.
TEST_F(BackupRunning, AfterAQuitMidBackupTheFilesCopiedBeforeAreNotCopiedAgain) {
    backupPace = 0.3;
    {
        AppModel& m = start();
        ASSERT_TRUE(finished(m.idle()));
        BackupRunner& r = m.backupRunner();
        BackupJob job = weddingJob(vaultId);
        job.keepBoth = true;
        r.start(job, false);
        ASSERT_TRUE(waitingReads(m, vaultId, std::nullopt));
        ASSERT_TRUE(runUntil([&] { return r.progress().at(vaultId).file >= 3; }, 20000));
        release();
    }
    ASSERT_GE(runnerFilesUnder(vault->mountPoint() + "/" + weddingThere).size(), 2) << "two files were copied before the quit";

    backupPace = 0;
    AppModel& m = start();
    BackupRunner& r = m.backupRunner();
    ASSERT_EQ(r.jobs().size(), 1u);
    ASSERT_TRUE(runUntil([&] { return r.jobs().empty() && !r.isRunning(vaultId); }, 30000));
    EXPECT_FALSE(r.result()) << r.result().value_or(QStringList()).join(" | ").toStdString();
    expectWeddingBackedUp(vault->mountPoint());
}

// A backup drive pulled without ejecting in the middle of a backup, and put
// back: the job waits for it, unreported, and is planned again while the
// drive's read waits its turn, so the catalog does not know the files copied
// before the pull. They count as backed up by their bytes: none is copied a
// second time under a dated name (a backup that keeps both), and a card's
// follow-on backup counts the card as backed up.
TEST_F(BackupRunning, ABackupDrivePulledMidBackupGetsNoSecondCopiesWhenPutBack) {
    const QString point = vault->mountPoint();
    BackupJob keepingBoth = weddingJob(vaultId);
    keepingBoth.keepBoth = true;
    BackupJob card{.id = QUuid::createUuid(), .working = workId, .backup = vaultId, .label = "FAKE-CARD",
                   .card = "CARD-1", .wholeCard = true, .fingerprints = std::map<QString, QString>{}};
    for (int i = 1; i <= 4; ++i) {
        card.paths.push_back(clip(i));
        card.fingerprints->emplace(clip(i), clipPrints.at(i));
    }
    for (const BackupJob& job : {keepingBoth, card}) {
        SCOPED_TRACE(job.label.toStdString());
        AppModel& m = start();
        QStringList notes;
        m.hooks().notifications.notify = [&](const QString& title, const QString&, const QString&) { notes << title; };
        ASSERT_TRUE(finished(m.idle()));
        BackupRunner& r = m.backupRunner();
        {
            PulledAtItem pull(point, 2, true);
            const VerifiedCopy::Seam::Install installed(pull);
            r.start(job, false);
            ASSERT_TRUE(runUntil([&] { return pull.pulled && !r.isRunning(vaultId); }, 30000));
            ASSERT_TRUE(pull.gone);
        }
        emit events().unmounted(point);
        ASSERT_TRUE(runUntil([&] { return !m.plugged(vaultId); }));
        EXPECT_EQ(r.jobs().size(), 1u) << "the job waits for its drive";
        EXPECT_FALSE(r.result()) << r.result().value_or(QStringList()).join(" | ").toStdString();

        {
            const PoolTaken reads(m.pool(AppModel::Pool::utility));
            ASSERT_TRUE(vault->volume->remount());
            ASSERT_EQ(runnerFilesUnder(point + "/" + weddingThere), (QStringList{"Footage/A001.MOV", "Footage/A002.MOV"}))
                << "two files were copied before the pull";
            emit events().mounted(point);
            ASSERT_TRUE(runUntil([&] { return r.jobs().empty() && !r.isRunning(vaultId); }, 30000));
        }
        EXPECT_FALSE(r.result()) << r.result().value_or(QStringList()).join(" | ").toStdString();
        expectWeddingBackedUp(point);
        if (job.card) {
            EXPECT_EQ(r.cardDone().contains("CARD-1") ? r.cardDone().at("CARD-1") : std::vector<QString>{},
                      std::vector<QString>{"FAKE-VAULT"});
            EXPECT_EQ(notes, QStringList{"FAKE-CARD is backed up"});
        }
        release();
        ASSERT_TRUE(QDir(point + "/Backups/Acme").removeRecursively());
        Catalog c(space.catalogPath());
        catalogueVolume(c, point, DriveRole::backup);
    }
}

// A backup drive pulled without ejecting, its mount still in the table when
// the copy ends (the system has not taken it away yet): the copy found the
// drive gone, so the job waits for it, and the stop is told, since a drive
// still mounted may be failing. Put back under another mount point, the job
// is planned there afresh and finishes whole.
TEST_F(BackupRunning, ABackupDrivePulledBeforeItsMountWentKeepsItsJobForItsReturn) {
    const QString point = vault->mountPoint();
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    BackupRunner& r = m.backupRunner();
    {
        PulledAtItem pull(point, 2, false);
        const VerifiedCopy::Seam::Install installed(pull);
        r.start(weddingJob(vaultId), false);
        ASSERT_TRUE(runUntil([&] { return pull.pulled && !r.isRunning(vaultId); }, 30000));
        ASSERT_TRUE(pull.gone);
    }
    ASSERT_TRUE(mountedAt(m, vaultId)) << "the model has not seen the drive go";
    EXPECT_EQ(r.jobs().size(), 1u) << "the job waits for its drive";
    // Still mounted, the drive may as well be failing: the stop is told.
    ASSERT_TRUE(r.result());
    EXPECT_TRUE(r.result()->at(0).startsWith("The backup stopped")) << r.result()->join(" | ").toStdString();
    r.setResult(std::nullopt);

    ASSERT_TRUE(vault->volume->unmount());
    emit events().unmounted(point);
    ASSERT_TRUE(runUntil([&] { return !m.plugged(vaultId); }));
    const QString elsewhere = space.volumeRoot() + "/FAKE-VAULT 1";
    ASSERT_TRUE(vault->volume->remount(elsewhere));
    emit events().mounted(elsewhere);
    ASSERT_TRUE(runUntil([&] { return r.jobs().empty() && !r.isRunning(vaultId); }, 30000));
    EXPECT_FALSE(r.result()) << r.result().value_or(QStringList()).join(" | ").toStdString();
    expectWeddingBackedUp(elsewhere);
}

// A backup drive pulled without ejecting before its job starts, its mount
// still in the table: the making of the plan's folders (an ext4 drive cut
// off) or the plan's drive checks (an exFAT drive whose FUSE program died)
// meet a drive that does not answer. The job could not start, which is told
// (the drive may as well be failing), and it waits for the drive's return:
// put back, the job is planned afresh and finishes whole.
TEST_F(BackupRunning, AJobWhoseBackupDriveWasPulledBeforeItStartedWaitsForItsReturn) {
    MountedVolume fuse(space.volumeRoot(), "FAKE-VAULTX", QString(), 160, TestVolumes::Volume::Type::exfat);
    REQUIRE_VOLUME(fuse);
    ASSERT_TRUE(QDir().mkpath(fuse.mountPoint() + "/Backups"));
    QString fuseId;
    {
        Catalog c(space.catalogPath());
        fuseId = catalogueBackup(c, fuse.mountPoint());
    }
    const struct {
        const char* what;
        MountedVolume* drive;
        QString id;
    } cases[] = {{"its folders refused", vault.get(), vaultId}, {"its drive checks failed", &fuse, fuseId}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString point = c.drive->mountPoint();
        const QString name = QFileInfo(point).fileName();
        AppModel& m = start();
        ASSERT_TRUE(finished(m.idle()));
        BackupRunner& r = m.backupRunner();
        if (c.drive == &fuse) {
            ASSERT_EQ(::kill(fuse.volume->fuseDaemon(), SIGKILL), 0);
            ASSERT_TRUE(runUntil([&] {
                struct statvfs st {};
                return ::statvfs(QFile::encodeName(point).constData(), &st) != 0 && errno == ENOTCONN;
            })) << "the mount still answers";
        } else {
            ASSERT_TRUE(cutOff(point));
        }
        r.start(weddingJob(c.id), false);
        ASSERT_TRUE(runUntil([&] { return r.result().has_value() && !r.isRunning(c.id); }, 30000));
        ASSERT_TRUE(mountedAt(m, c.id)) << "the model has not seen the drive go";
        EXPECT_EQ(r.result()->at(0), "Backing 31.05.25 Wedding to " + name + " didn't start.")
            << r.result()->join(" | ").toStdString();
        EXPECT_EQ(r.jobs().size(), 1u) << "the job waits for its drive";
        r.setResult(std::nullopt);

        ASSERT_TRUE(c.drive->volume->unmount());
        emit events().unmounted(point);
        ASSERT_TRUE(runUntil([&] { return !mountedAt(m, c.id); }));
        const QString elsewhere = space.volumeRoot() + "/" + name + " 1";
        ASSERT_TRUE(c.drive->volume->remount(elsewhere));
        emit events().mounted(elsewhere);
        ASSERT_TRUE(runUntil([&] { return r.jobs().empty() && !r.isRunning(c.id); }, 30000));
        // A FUSE drive's copies are told as maybe checked from memory; nothing else is told.
        if (r.result()) {
            EXPECT_TRUE(r.result()->at(0).startsWith("Backed up and checked: 4 files"))
                << r.result()->join(" | ").toStdString();
        }
        expectWeddingBackedUp(elsewhere);
        release();
    }
}

// Card work holds a running backup at its next report, with its waiting text;
// a pause wins over it; when both end the copy goes on and finishes whole.
TEST_F(BackupRunning, ABackupGivesWayToCardWorkAndResumes) {
    backupPace = 0.3;
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    BackupRunner& r = m.backupRunner();
    r.start(weddingJob(vaultId), false);
    EXPECT_FALSE(r.window().shown) << "a backup that was not started by hand opens no window";
    ASSERT_TRUE(waitingReads(m, vaultId, std::nullopt));

    m.gateKeeper().standInCardWork(true);
    ASSERT_TRUE(waitingReads(m, vaultId, BackupRunner::waitingForCard));
    EXPECT_EQ(r.rows().at(0).second.amount, "Waiting for the card");
    const int64_t held = r.progress().at(vaultId).bytesDone;
    ASSERT_TRUE(heldAgain(r, &BackupGate::Held::cardWork));
    EXPECT_EQ(r.progress().at(vaultId).bytesDone, held) << "no byte moves while the card is worked on";

    r.togglePause();
    ASSERT_TRUE(waitingReads(m, vaultId, BackupRunner::pausedText)) << "a pause wins over card work";
    m.gateKeeper().standInCardWork(false);
    ASSERT_TRUE(runUntil([&] { return !BackupRunnerProbe::gate(r).cardBusy(); })) << "the runner saw the card work end";
    ASSERT_TRUE(heldAgain(r, &BackupGate::Held::paused));
    EXPECT_EQ(r.progress().at(vaultId).waiting, BackupRunner::pausedText);
    r.togglePause();
    ASSERT_TRUE(runUntil([&] { return r.jobs().empty() && !r.isRunning(vaultId); }, 30000));
    EXPECT_FALSE(r.result());
    expectWeddingBackedUp(vault->mountPoint());
}

// A stop while the copy is held drops the job; nothing half-copied keeps a
// name, and the window closes once nothing runs or waits.
TEST_F(BackupRunning, AStopWhileHeldDropsTheJobAndLeavesNoHalfFile) {
    backupPace = 0.3;
    AppModel& m = start();
    int closed = 0;
    m.hooks().windows.closeBackupProgress = [&] { ++closed; };
    ASSERT_TRUE(finished(m.idle()));
    BackupRunner& r = m.backupRunner();
    r.start(weddingJob(vaultId), true);
    ASSERT_TRUE(waitingReads(m, vaultId, std::nullopt));
    ASSERT_TRUE(runUntil([&] { return r.progress().at(vaultId).file >= 2; }, 20000));
    r.togglePause();
    ASSERT_TRUE(waitingReads(m, vaultId, BackupRunner::pausedText));

    r.stop(vaultId, false);
    EXPECT_TRUE(r.jobs().empty());
    EXPECT_FALSE(saved(m));
    ASSERT_TRUE(runUntil([&] { return !r.isRunning(vaultId); }));
    EXPECT_TRUE(r.progress().empty());
    EXPECT_FALSE(r.result()) << "a stop by hand is not reported";
    EXPECT_FALSE(r.window().shown);
    EXPECT_GE(closed, 1);
    const QStringList left = runnerFilesUnder(vault->mountPoint() + "/" + weddingThere);
    EXPECT_FALSE(left.isEmpty()) << "the stop came after the first file";
    for (const QString& f : left) {
        EXPECT_FALSE(QFileInfo(f).fileName().startsWith('.')) << f.toStdString();
        EXPECT_EQ(digest(vault->mountPoint() + "/" + weddingThere + "/" + f),
                  digest(work->mountPoint() + "/" + runnerWedding + "/" + f))
            << f.toStdString();
    }
}

// Ejecting either drive in the middle of a backup stops the backup first, so
// the drive is unmounted; the job stays, unreported. With the drive back, the
// job is planned afresh and finishes whole.
TEST_F(BackupRunning, EjectingEitherDriveMidBackupUnmountsItAndKeepsTheJob) {
    backupPace = 0.3;
    for (const bool backupDrive : {true, false}) {
        SCOPED_TRACE(backupDrive ? "the backup drive" : "the working drive");
        AppModel& m = start();
        ASSERT_TRUE(finished(m.idle()));
        BackupRunner& r = m.backupRunner();
        r.start(weddingJob(vaultId), false);
        ASSERT_TRUE(waitingReads(m, vaultId, std::nullopt));
        ASSERT_TRUE(runUntil([&] { return r.progress().at(vaultId).file >= 2; }, 20000));

        MountedVolume& ejected = backupDrive ? *vault : *work;
        const QString id = backupDrive ? vaultId : workId;
        ASSERT_TRUE(m.plugged(id));
        ASSERT_TRUE(finished(m.plugged(id)->eject(), 20000));
        EXPECT_FALSE(m.messages().sentence()) << m.messages().sentence().value_or("").toStdString();
        EXPECT_FALSE(mountedAt(m, id));
        EXPECT_FALSE(r.isRunning(vaultId));
        EXPECT_EQ(r.jobs().size(), 1u);
        EXPECT_FALSE(r.result());

        backupPace = 0;
        ASSERT_TRUE(ejected.volume->remount());
        ASSERT_TRUE(finished(m.refreshOffThread()));
        ASSERT_TRUE(runUntil([&] { return r.jobs().empty() && !r.isRunning(vaultId); }, 30000));
        EXPECT_FALSE(r.result()) << r.result().value_or(QStringList()).join(" | ").toStdString();
        expectWeddingBackedUp(vault->mountPoint());
        release();
        ASSERT_TRUE(QDir(vault->mountPoint() + "/Backups/Acme").removeRecursively());
        {
            Catalog c(space.catalogPath());
            catalogueVolume(c, vault->mountPoint(), DriveRole::backup);
        }
        backupPace = 0.3;
    }
}

// A backup drive without room for the files and the spare: the start-failure
// lines, and the job leaves the queue.
TEST_F(BackupRunning, ABackupDriveWithoutRoomSaysWhyItDidNotStart) {
    MountedVolume small(space.volumeRoot(), "FAKE-SMALL", QString(), 24);
    REQUIRE_VOLUME(small);
    ASSERT_TRUE(QDir().mkpath(small.mountPoint() + "/Backups"));
    QString smallId;
    {
        Catalog c(space.catalogPath());
        smallId = catalogueBackup(c, small.mountPoint());
    }
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    BackupRunner& r = m.backupRunner();
    r.start(weddingJob(smallId), false);
    ASSERT_TRUE(runUntil([&] { return r.jobs().empty() && !r.isRunning(smallId); }));
    ASSERT_TRUE(r.result());
    ASSERT_GE(r.result()->size(), 2);
    EXPECT_EQ(r.result()->at(0), "Backing 31.05.25 Wedding to FAKE-SMALL didn't start.");
    EXPECT_TRUE(r.result()->at(1).startsWith("Not enough space on FAKE-SMALL")) << r.result()->at(1).toStdString();

    // A second failure waits behind the first one until it is dismissed.
    r.start(weddingJob(smallId), false);
    ASSERT_TRUE(runUntil([&] { return r.jobs().empty() && !r.isRunning(smallId); }));
    const QStringList first = *r.result();
    r.setResult(std::nullopt);
    ASSERT_TRUE(r.result());
    EXPECT_EQ(*r.result(), first);
    r.setResult(std::nullopt);
    EXPECT_FALSE(r.result());
}

// A card's follow-on backup counts the card as backed up only once every one
// of its files is on the backup drive: files written moments ago are waited
// for until they have settled, and a file whose name is taken there by other
// bytes keeps the card from reading as backed up.
TEST_F(BackupRunning, ACardReadsBackedUpOnlyWithEveryFileOnTheBackupDrive) {
    std::vector<QString> paths;
    std::map<QString, QString> prints;
    for (int i = 1; i <= 4; ++i) {
        paths.push_back(clip(i));
        prints[clip(i)] = clipPrints.at(i);
    }
    const auto cardJob = [&] {
        return BackupJob{.id = QUuid::createUuid(), .working = workId, .backup = vaultId, .paths = paths,
                         .label = "FAKE-CARD", .card = "CARD-1", .wholeCard = true, .fingerprints = prints};
    };
    {
        // The last file copied from the card just now, as a card copy leaves it.
        QFile fresh(work->mountPoint() + "/" + paths.back());
        ASSERT_TRUE(fresh.open(QIODevice::ReadWrite));
        fresh.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
        fresh.close();
        Catalog c(space.catalogPath());
        catalogueVolume(c, work->mountPoint(), DriveRole::working);
    }
    AppModel& m = start();
    QStringList notes;
    m.hooks().notifications.notify = [&](const QString& title, const QString&, const QString&) { notes << title; };
    ASSERT_TRUE(finished(m.idle()));
    BackupRunner& r = m.backupRunner();
    r.start(cardJob(), false);
    ASSERT_TRUE(runUntil([&] { return r.jobs().empty() && !r.isRunning(vaultId); }, 30000));
    expectWeddingBackedUp(vault->mountPoint());
    EXPECT_EQ(r.cardDone().at("CARD-1"), std::vector<QString>{"FAKE-VAULT"});
    EXPECT_EQ(notes, QStringList{"FAKE-CARD is backed up"});

    // Another card whose first file's name is taken on the backup drive by other bytes.
    release();
    writeFile(vault->mountPoint() + "/" + weddingThere + "/Footage/A001.MOV", 300001, 'q');
    {
        Catalog c(space.catalogPath());
        catalogueVolume(c, vault->mountPoint(), DriveRole::backup);
    }
    AppModel& again = start();
    notes.clear();
    again.hooks().notifications.notify = [&](const QString& title, const QString&, const QString&) { notes << title; };
    ASSERT_TRUE(finished(again.idle()));
    BackupRunner& r2 = again.backupRunner();
    r2.start(cardJob(), false);
    ASSERT_TRUE(runUntil([&] { return r2.jobs().empty() && !r2.isRunning(vaultId); }, 30000));
    EXPECT_FALSE(r2.cardDone().contains("CARD-1")) << "one of its files is not on the backup drive";
    EXPECT_TRUE(notes.isEmpty()) << notes.join(", ").toStdString();
    EXPECT_FALSE(r2.cardState("CARD-1"));
}

// A backup drive that neither bypasses memory nor lets the copies' pages go:
// the backup completes, and says which copies its memory may have answered for.
TEST_F(BackupRunning, CopiesMaybeCheckedFromMemoryAreTold) {
    struct KeptInMemory : VerifiedCopy::Seam::Faults {
        int fail(VerifiedCopy::Seam::Call call, int) override {
            using C = VerifiedCopy::Seam::Call;
            return call == C::directOpen ? EINVAL : call == C::dropPages ? EIO : 0;
        }
        bool finishEachBeforeNext() const override { return false; }
    } faults;
    const VerifiedCopy::Seam::Install installed(faults);
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    BackupRunner& r = m.backupRunner();
    r.start(launchJob(vaultId), false);
    ASSERT_TRUE(runUntil([&] { return r.jobs().empty() && !r.isRunning(vaultId); }, 30000));
    expectLaunchBackedUp(vault->mountPoint());
    ASSERT_TRUE(r.result());
    EXPECT_TRUE(r.result()->contains("Maybe checked from memory rather than read back from FAKE-VAULT (1): B001.MOV."))
        << r.result()->join("\n").toStdString();
}

// A card's file that the working drive's catalog has no row for (cataloguing
// its copy failed) is not judged by the backup's plan; the card does not read
// as backed up for the files that were.
TEST_F(BackupRunning, ACardFileTheCatalogDoesNotKnowKeepsTheCardFromReadingBackedUp) {
    std::vector<QString> paths;
    for (int i = 1; i <= 5; ++i) paths.push_back(clip(i));
    writeFile(work->mountPoint() + "/" + paths.back(), 300005, 'f');
    std::map<QString, QString> prints;
    for (int i = 1; i <= 4; ++i) prints[clip(i)] = clipPrints.at(i);
    prints[paths.back()] = Fingerprint::ofFile(work->mountPoint() + "/" + paths.back(), 300005);
    AppModel& m = start();
    QStringList notes;
    m.hooks().notifications.notify = [&](const QString& title, const QString&, const QString&) { notes << title; };
    ASSERT_TRUE(finished(m.idle()));
    // As when cataloguing the card's copies failed: the copy stands, its row is missing.
    m.catalog().deleteFile(workId, paths.back());
    ASSERT_FALSE(m.catalog().file(workId, paths.back()));
    BackupRunner& r = m.backupRunner();
    r.start(BackupJob{.id = QUuid::createUuid(), .working = workId, .backup = vaultId, .paths = paths,
                      .label = "FAKE-CARD", .card = "CARD-1", .wholeCard = true, .fingerprints = prints},
            false);
    ASSERT_TRUE(runUntil([&] { return r.jobs().empty() && !r.isRunning(vaultId); }, 30000));
    expectWeddingBackedUp(vault->mountPoint());
    EXPECT_FALSE(r.cardDone().contains("CARD-1")) << "A005.MOV is not on the backup drive";
    EXPECT_TRUE(notes.isEmpty()) << notes.join(", ").toStdString();
    EXPECT_FALSE(r.cardState("CARD-1"));
}

// A card's copy that failed for one file still queues the backup of the files
// it copied, and that backup ends complete; but the card is neither counted
// nor said to be backed up: the failed file has a checked copy on neither
// drive. A job saved before the copy's wholeness was kept, or before the
// card's fingerprints were, is not taken as whole. The card copied whole
// reads backed up, as always.
TEST_F(BackupRunning, ACardWhoseCopyFailedForAFileDoesNotReadBackedUp) {
    AppModel& m = start();
    QStringList notes;
    m.hooks().notifications.notify = [&](const QString& title, const QString& body, const QString&) {
        notes << title + " / " + body;
    };
    ASSERT_TRUE(finished(m.idle()));
    BackupRunner& r = m.backupRunner();
    const auto cardCopy = [&](const QString& card, bool lastFailed) {
        std::map<int, VerifiedCopy::Result> results;
        for (int i = 1; i <= 4; ++i) {
            results[i] = i == 4 && lastFailed ? VerifiedCopy::Result::failed("A004.MOV could not be read.")
                                              : VerifiedCopy::Result::copied();
        }
        cardCopyEnds(r, card, cardCheck(card, {}), results);
    };
    const auto backedUp = [&] { return runUntil([&] { return r.jobs().empty() && !r.isRunning(vaultId); }, 30000); };

    cardCopy("CARD-1", true);
    ASSERT_EQ(r.jobs().size(), 1u);
    EXPECT_EQ(r.jobs()[0].paths.size(), 3u);
    ASSERT_TRUE(backedUp());
    EXPECT_EQ(runnerFilesUnder(vault->mountPoint() + "/" + weddingThere + "/Footage"),
              (QStringList{"A001.MOV", "A002.MOV", "A003.MOV"}));
    EXPECT_FALSE(r.result()) << "the backup itself is complete";
    EXPECT_FALSE(r.cardDone().contains("CARD-1"));
    EXPECT_FALSE(r.cardState("CARD-1"));

    // Card jobs from queues saved before: nothing known of the copy, or
    // nothing of the card's bytes.
    r.start(BackupJob{.id = QUuid::createUuid(), .working = workId, .backup = vaultId,
                      .paths = {runnerWedding + "/Footage/A004.MOV"}, .label = "CARD-0", .card = "CARD-0"},
            false);
    ASSERT_TRUE(backedUp());
    EXPECT_FALSE(r.cardDone().contains("CARD-0"));
    r.start(BackupJob{.id = QUuid::createUuid(), .working = workId, .backup = vaultId, .paths = {clip(4)},
                      .label = "CARD-00", .card = "CARD-00", .wholeCard = true},
            false);
    ASSERT_TRUE(backedUp());
    EXPECT_FALSE(r.cardDone().contains("CARD-00"));
    EXPECT_TRUE(notes.isEmpty()) << notes.join("\n").toStdString();

    cardCopy("CARD-2", false);
    ASSERT_EQ(r.jobs().size(), 1u);
    EXPECT_EQ(r.jobs()[0].wholeCard, std::optional<bool>(true));
    ASSERT_TRUE(backedUp());
    EXPECT_EQ(r.cardDone().at("CARD-2"), std::vector<QString>{"FAKE-VAULT"});
    EXPECT_EQ(notes, QStringList{"CARD-2 is backed up / Every file on it has a checked copy on FAKE-WORK and on FAKE-VAULT."});
}

// A card copied in two goes, its backup ticked only for the second: the
// follow-on backup carries the clips the first go put on the working drive as
// well as those just copied, and only once all four are on the backup drive,
// checked, is the card counted and told backed up.
TEST_F(BackupRunning, ACardCopiedInTwoGoesReadsBackedUpOnlyWithItsEarlierFilesBackedUpToo) {
    AppModel& m = start();
    QStringList notes;
    QStringList thereWhenTold;
    m.hooks().notifications.notify = [&](const QString& title, const QString& body, const QString&) {
        notes << title + " / " + body;
        thereWhenTold = runnerFilesUnder(vault->mountPoint() + "/" + weddingThere + "/Footage");
    };
    ASSERT_TRUE(finished(m.idle()));
    BackupRunner& r = m.backupRunner();
    cardCopyEnds(r, "CARD-1", cardCheck("CARD-1", {1, 2}),
                 {{3, VerifiedCopy::Result::copied()}, {4, VerifiedCopy::Result::copied()}});
    ASSERT_EQ(r.jobs().size(), 1u);
    std::vector<QString> paths = r.jobs()[0].paths;
    std::sort(paths.begin(), paths.end());
    std::vector<QString> all;
    for (int i = 1; i <= 4; ++i) all.push_back(QStringLiteral("%1/Footage/A00%2.MOV").arg(runnerWedding).arg(i));
    EXPECT_EQ(paths, all);
    EXPECT_EQ(r.jobs()[0].wholeCard, std::optional<bool>(true));

    ASSERT_TRUE(runUntil([&] { return r.jobs().empty() && !r.isRunning(vaultId); }, 30000));
    EXPECT_FALSE(r.result()) << r.result().value_or(QStringList()).join(" | ").toStdString();
    expectWeddingBackedUp(vault->mountPoint());
    for (const QString& path : all) {
        const std::optional<FileRecord> copy = m.catalog().file(vaultId, weddingThere + path.mid(runnerWedding.size()));
        const std::optional<FileRecord> original = m.catalog().file(workId, path);
        ASSERT_TRUE(copy && original) << path.toStdString();
        EXPECT_TRUE(copy->hash && !copy->hash->isEmpty()) << "checked and catalogued: " << path.toStdString();
        EXPECT_EQ(copy->hash, original->hash) << path.toStdString();
    }
    EXPECT_EQ(r.cardDone().at("CARD-1"), std::vector<QString>{"FAKE-VAULT"});
    EXPECT_EQ(notes, QStringList{"CARD-1 is backed up / Every file on it has a checked copy on FAKE-WORK and on FAKE-VAULT."});
    EXPECT_EQ(thereWhenTold, (QStringList{"A001.MOV", "A002.MOV", "A003.MOV", "A004.MOV"}))
        << "told only once the earlier clips were there";
}

// The second go of a card copied in two goes ends complete, but a clip of the
// card is not, or cannot be, put on the backup drive: the rest is backed up,
// and the card is neither counted nor told backed up.
TEST_F(BackupRunning, ACardCopiedInTwoGoesWithAClipNotOnTheBackupDriveDoesNotReadBackedUp) {
    enum class Trouble { none, goneFromWorking, takenOnBackup };
    const struct {
        const char* what;
        std::set<int> earlier;  // the clips the first go copied
        void (*checkFound)(Check1Result&);
        Trouble trouble;
        bool whole;  // the job is taken as covering every clip of the card
    } cases[] = {
        {"the first clip is only on another drive", {1, 2},
         [](Check1Result& check) {
             Check1Result::File& first = check.files.front();
             first.matches.clear();
             first.elsewhere = {"FAKE-OTHER"};
             Check1Notes::set(first, Check1Result::NoteKind::onOtherDrive, "FAKE-OTHER");
         },
         Trouble::none, false},
        {"the check took the earlier clips' copies from memory", {1, 2},
         [](Check1Result& check) {
             check.targetPluggedIn = false;
             check.fromMemory = Date::now();
         },
         Trouble::none, false},
        {"the first go's copies are there, but the copies left the first clip out", {2}, [](Check1Result&) {},
         Trouble::none, false},
        {"the first clip's copy left the working drive since the check", {1, 2}, [](Check1Result&) {},
         Trouble::goneFromWorking, true},
        {"the first clip's name is taken on the backup drive by other bytes", {1, 2}, [](Check1Result&) {},
         Trouble::takenOnBackup, true},
    };
    const QString first = runnerWedding + "/Footage/A001.MOV";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.trouble == Trouble::takenOnBackup) {
            writeFile(vault->mountPoint() + "/" + weddingThere + "/Footage/A001.MOV", 300001, 'q');
            Catalog catalog(space.catalogPath());
            catalogueVolume(catalog, vault->mountPoint(), DriveRole::backup);
        }
        AppModel& m = start();
        QStringList notes;
        m.hooks().notifications.notify = [&](const QString& title, const QString&, const QString&) { notes << title; };
        ASSERT_TRUE(finished(m.idle()));
        if (c.trouble == Trouble::goneFromWorking) {
            // As the drive's read after the copy leaves it.
            ASSERT_TRUE(QFile::remove(work->mountPoint() + "/" + first));
            m.catalog().deleteFile(workId, first);
        }
        BackupRunner& r = m.backupRunner();
        Check1Result check = cardCheck("CARD-1", c.earlier);
        c.checkFound(check);
        cardCopyEnds(r, "CARD-1", check, {{3, VerifiedCopy::Result::copied()}, {4, VerifiedCopy::Result::copied()}});
        ASSERT_EQ(r.jobs().size(), 1u);
        EXPECT_EQ(r.jobs()[0].wholeCard, std::optional<bool>(c.whole));

        ASSERT_TRUE(runUntil([&] { return r.jobs().empty() && !r.isRunning(vaultId); }, 30000));
        const QStringList there = runnerFilesUnder(vault->mountPoint() + "/" + weddingThere + "/Footage");
        EXPECT_TRUE(there.contains("A003.MOV") && there.contains("A004.MOV")) << there.join(", ").toStdString();
        EXPECT_FALSE(r.cardDone().contains("CARD-1"));
        EXPECT_FALSE(r.cardState("CARD-1"));
        EXPECT_TRUE(notes.isEmpty()) << notes.join(", ").toStdString();

        release();
        ASSERT_TRUE(QDir(vault->mountPoint() + "/Backups/Acme").removeRecursively());
        if (!QFileInfo::exists(work->mountPoint() + "/" + first)) writeFile(work->mountPoint() + "/" + first, 300001, 'b');
        Catalog catalog(space.catalogPath());
        catalogueVolume(catalog, work->mountPoint(), DriveRole::working);
        catalogueVolume(catalog, vault->mountPoint(), DriveRole::backup);
    }
}

// A card's copy on the working drive written over with other bytes of the
// same size, its times put back, before the card's backup runs (by a user's
// tool, a sync program, a restore): the backup copies nothing of it and says
// why, and the card does not read backed up, whether the drive's catalog still
// has the row the card's copy left (until the model reads the drive as it
// starts), has read the file again (a row without a fingerprint) or has
// fingerprinted the new bytes, for a clip copied now as for one an earlier
// copy left. New bytes a backup of the working drive put on the backup drive
// since are no copy of the card's clip either. The untouched card reads
// backed up.
TEST_F(BackupRunning, ACardWhoseCopyWasWrittenOverOnTheWorkingDriveDoesNotReadBackedUp) {
    enum class Row { asCopied, readAgain, fingerprinted, backedUpSince };
    const struct {
        const char* what;
        int over;  // the clip written over; 0 for none
        Row row;
    } cases[] = {
        {"untouched", 0, Row::asCopied},
        {"a clip copied now, its row as the copy left it", 3, Row::asCopied},
        {"a clip copied now, the drive read again", 3, Row::readAgain},
        {"a clip copied now, its new bytes fingerprinted", 4, Row::fingerprinted},
        {"a clip an earlier copy left, the drive read again", 1, Row::readAgain},
        {"a clip copied now, its new bytes on the backup drive already", 4, Row::backedUpSince},
    };
    const QString footage = weddingThere + "/Footage";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = QStringLiteral("A00%1.MOV").arg(c.over);
        const QString over = work->mountPoint() + "/" + clip(c.over);
        {
            Catalog catalog(space.catalogPath());
            // As the card's copies catalogued them.
            for (int i = 1; i <= 4; ++i) catalog.setHash(workId, clip(i), clipPrints.at(i), Date::now());
            if (c.over) {
                ASSERT_TRUE(changeInPlace(over));
                if (c.row != Row::asCopied) catalogueVolume(catalog, work->mountPoint(), DriveRole::working);
                const QString newPrint = Fingerprint::ofFile(over, std::nullopt);
                if (c.row >= Row::fingerprinted) catalog.setHash(workId, clip(c.over), newPrint, Date::now());
                if (c.row == Row::backedUpSince) {
                    ASSERT_TRUE(QDir().mkpath(vault->mountPoint() + "/" + footage));
                    ASSERT_TRUE(QFile::copy(over, vault->mountPoint() + "/" + footage + "/" + name));
                    catalogueVolume(catalog, vault->mountPoint(), DriveRole::backup);
                    catalog.setHash(vaultId, footage + "/" + name, newPrint, Date::now());
                }
                const std::optional<FileRecord> row = catalog.file(workId, clip(c.over));
                ASSERT_TRUE(row);
                EXPECT_EQ(row->hash == clipPrints.at(c.over), c.row == Row::asCopied);
            }
        }
        AppModel& m = start();
        QStringList notes;
        m.hooks().notifications.notify = [&](const QString& title, const QString&, const QString&) { notes << title; };
        ASSERT_TRUE(finished(m.idle()));
        BackupRunner& r = m.backupRunner();
        cardCopyEnds(r, "CARD-1", cardCheck("CARD-1", {1, 2}),
                     {{3, VerifiedCopy::Result::copied()}, {4, VerifiedCopy::Result::copied()}});
        ASSERT_EQ(r.jobs().size(), 1u);
        EXPECT_EQ(r.jobs()[0].wholeCard, std::optional<bool>(true));
        ASSERT_TRUE(runUntil([&] { return r.jobs().empty() && !r.isRunning(vaultId); }, 30000));

        if (!c.over) {
            EXPECT_FALSE(r.result()) << r.result().value_or(QStringList()).join(" | ").toStdString();
            expectWeddingBackedUp(vault->mountPoint());
            EXPECT_EQ(r.cardDone().at("CARD-1"), std::vector<QString>{"FAKE-VAULT"});
            EXPECT_EQ(notes, QStringList{"CARD-1 is backed up"});
        } else if (c.row == Row::backedUpSince) {
            EXPECT_FALSE(r.cardDone().contains("CARD-1"));
            EXPECT_TRUE(notes.isEmpty()) << notes.join(", ").toStdString();
            EXPECT_EQ(runnerFilesUnder(vault->mountPoint() + "/" + footage),
                      (QStringList{"A001.MOV", "A002.MOV", "A003.MOV", "A004.MOV"}));
            EXPECT_EQ(digest(vault->mountPoint() + "/" + footage + "/" + name), digest(over))
                << "the other bytes there were left as they were";
        } else {
            EXPECT_FALSE(r.cardDone().contains("CARD-1"));
            EXPECT_FALSE(r.cardState("CARD-1"));
            EXPECT_TRUE(notes.isEmpty()) << notes.join(", ").toStdString();
            const QStringList told = r.result().value_or(QStringList());
            EXPECT_TRUE(told.contains("Not backed up (1): " + name + QStringLiteral(" \u2014 ") + clip(c.over) +
                                      " read differently from when it was checked."))
                << told.join(" | ").toStdString();
            QStringList rest{"A001.MOV", "A002.MOV", "A003.MOV", "A004.MOV"};
            rest.removeAll(name);
            EXPECT_EQ(runnerFilesUnder(vault->mountPoint() + "/" + footage), rest)
                << "nothing of the other bytes is on the backup drive";
            for (const QString& there : rest) {
                EXPECT_EQ(digest(vault->mountPoint() + "/" + footage + "/" + there),
                          digest(work->mountPoint() + "/" + runnerWedding + "/Footage/" + there));
            }
        }

        release();
        ASSERT_TRUE(QDir(vault->mountPoint() + "/Backups/Acme").removeRecursively());
        if (c.over) writeFile(over, 300000 + c.over, static_cast<char>('a' + c.over));  // the card's bytes again
        Catalog catalog(space.catalogPath());
        catalogueVolume(catalog, work->mountPoint(), DriveRole::working);
        catalogueVolume(catalog, vault->mountPoint(), DriveRole::backup);
    }
}

// Two backup drives at once: a task for each, side by side, and each works
// through its own jobs one after another, in queue order.
TEST_F(BackupRunning, EachBackupDriveRunsItsOwnJobsInQueueOrder) {
    const QString vault2Id = addSecondVault();
    REQUIRE_VOLUME(*vault2);
    ASSERT_FALSE(vault2Id.isEmpty());
    backupPace = 0.1;
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    BackupRunner& r = m.backupRunner();
    watch(r);
    r.start(weddingJob(vaultId), false);
    r.start(weddingJob(vault2Id), false);
    r.start(launchJob(vaultId), false);
    EXPECT_EQ(BackupRunnerProbe::running(r).size(), 2u) << "one task per drive, whatever its number of jobs";

    ASSERT_TRUE(runUntil([&] { return r.jobs().empty() && !r.backingUp(); }, 60000));
    EXPECT_FALSE(r.result()) << r.result().value_or(QStringList()).join(" | ").toStdString();
    EXPECT_EQ(seen.labels[vaultId], (QStringList{"31.05.25 Wedding", "01.06.25 Launch"}));
    EXPECT_EQ(seen.labels[vault2Id], QStringList{"31.05.25 Wedding"});
    EXPECT_EQ(seen.mostTasks, 2u);
    EXPECT_TRUE(seen.sideBySide) << "the two drives' copies ran at the same time";
    expectWeddingBackedUp(vault->mountPoint());
    expectLaunchBackedUp(vault->mountPoint());
    expectWeddingBackedUp(vault2->mountPoint());
    EXPECT_FALSE(QFileInfo::exists(vault2->mountPoint() + "/" + launchThere));
}

// Jobs that cannot start now are passed over: one whose working drive is not
// plugged in, one for a backup drive that is not plugged in (no task starts
// for it) and one waiting for its folders; the later job whose drives are
// both there runs. The passed-over jobs keep their places, and the one
// waiting for folders runs once they may be made.
TEST_F(BackupRunning, JobsThatCannotStartNowArePassedOver) {
    const QString awayWork = "FAKE-AWAY-WORK", awayVault = "FAKE-AWAY-VAULT";
    {
        Catalog c(space.catalogPath());
        catalogueDrive(c, awayWork, "FAKE-AWAY", DriveRole::working);
        catalogueDrive(c, awayVault, "FAKE-OFFSITE", DriveRole::backup);
    }
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    BackupRunner& r = m.backupRunner();
    watch(r);
    BackupJob fromAway = weddingJob(vaultId);
    fromAway.working = awayWork;
    fromAway.label = "From away";
    const BackupJob toAway = weddingJob(awayVault);
    const BackupJob waitsForFolders = launchJob(vaultId);
    BackupRunnerProbe::needsFolders(r)[waitsForFolders.id] = {"Backups/Acme"};
    const BackupJob ready = weddingJob(vaultId);
    for (const BackupJob& job : {fromAway, toAway, waitsForFolders, ready}) r.start(job, false);
    EXPECT_EQ(BackupRunnerProbe::running(r).size(), 1u);
    EXPECT_TRUE(BackupRunnerProbe::running(r).contains(vaultId));

    ASSERT_TRUE(runUntil([&] { return !r.backingUp(); }, 30000));
    EXPECT_EQ(seen.labels, (std::map<QString, QStringList>{{vaultId, {"31.05.25 Wedding"}}}));
    expectWeddingBackedUp(vault->mountPoint());
    EXPECT_FALSE(QFileInfo::exists(vault->mountPoint() + "/" + launchThere));
    EXPECT_EQ(ids(r.jobs()), (std::vector<QUuid>{fromAway.id, toAway.id, waitsForFolders.id}));

    r.makeFolders(waitsForFolders.id);
    ASSERT_TRUE(runUntil([&] { return r.jobs().size() == 2 && !r.backingUp(); }, 30000));
    expectLaunchBackedUp(vault->mountPoint());
    EXPECT_EQ(ids(r.jobs()), (std::vector<QUuid>{fromAway.id, toAway.id}));
    EXPECT_FALSE(r.result()) << r.result().value_or(QStringList()).join(" | ").toStdString();
}

// A job queued for a drive while its task runs is taken by that same task
// after its current job: the task does not end in between.
TEST_F(BackupRunning, AJobQueuedWhileItsDriveRunsIsTakenByTheRunningTask) {
    backupPace = 0.1;
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    BackupRunner& r = m.backupRunner();
    watch(r);
    r.start(weddingJob(vaultId), false);
    ASSERT_TRUE(BackupRunnerProbe::running(r).contains(vaultId));
    const Tasks::Promise task = BackupRunnerProbe::running(r).at(vaultId).done;
    ASSERT_TRUE(waitingReads(m, vaultId, std::nullopt));
    r.start(launchJob(vaultId), false);

    ASSERT_TRUE(runUntil([&] {
        const auto p = r.progress().find(vaultId);
        return p != r.progress().end() && p->second.label == "01.06.25 Launch";
    }, 30000));
    ASSERT_TRUE(BackupRunnerProbe::running(r).contains(vaultId));
    EXPECT_EQ(BackupRunnerProbe::running(r).at(vaultId).done, task) << "the same task as for the first job";
    EXPECT_FALSE(task->future().isFinished());
    ASSERT_TRUE(runUntil([&] { return r.jobs().empty() && !r.backingUp(); }, 30000));
    EXPECT_TRUE(task->future().isFinished());
    EXPECT_EQ(seen.labels[vaultId], (QStringList{"31.05.25 Wedding", "01.06.25 Launch"}));
    expectWeddingBackedUp(vault->mountPoint());
    expectLaunchBackedUp(vault->mountPoint());
}

// While checks are switched off nothing is queued and nothing starts, though
// both drives are plugged in: not the queue saved before, not a new job.
// Switched on, the saved queue runs. A copy already running when checks go
// off goes on to its end; then its drive's task ends and the drive's next job
// waits, still queued, until checks are on again.
TEST_F(BackupRunning, NothingRunsWhileChecksAreOff) {
    canSleep = true;
    const BackupJob wed = weddingJob(vaultId), next = launchJob(vaultId);
    {
        Catalog c(space.catalogPath());
        c.setSetting(BackupRunner::jobsKey, BackupJob::saveText({wed, next}));
        c.setSetting(QString::fromLatin1(ChecksOff::setting), QString("on"));
    }
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    BackupRunner& r = m.backupRunner();
    ASSERT_TRUE(m.asleep());
    ASSERT_TRUE(mountedAt(m, workId) && mountedAt(m, vaultId)) << "the jobs could run but for the mode";
    r.start(weddingJob(vaultId), true);
    EXPECT_EQ(ids(r.jobs()), (std::vector<QUuid>{wed.id, next.id})) << "nothing is queued";
    EXPECT_FALSE(r.window().shown);
    r.pump();
    ASSERT_TRUE(drained());  // a run starts on a later turn of this thread
    EXPECT_FALSE(r.backingUp());
    EXPECT_EQ(runnerFilesUnder(vault->mountPoint() + "/Backups"), QStringList{});

    // On again: the first job starts, and a pause holds it mid-copy.
    r.togglePause();
    m.checksOff().setChecks(true);
    ASSERT_TRUE(waitingReads(m, vaultId, BackupRunner::pausedText));
    // Off while it copies (switching checks off is refused while a backup
    // runs, so the recorder says they are off).
    record->asleep = true;
    ASSERT_TRUE(m.asleep());
    r.togglePause();
    ASSERT_TRUE(runUntil([&] { return !r.backingUp(); }, 30000));
    expectWeddingBackedUp(vault->mountPoint());
    EXPECT_EQ(ids(r.jobs()), std::vector<QUuid>{next.id});
    ASSERT_TRUE(drained());
    EXPECT_FALSE(r.backingUp());
    EXPECT_FALSE(QFileInfo::exists(vault->mountPoint() + "/" + launchThere));

    record->asleep = false;
    r.pump();
    ASSERT_TRUE(runUntil([&] { return r.jobs().empty() && !r.backingUp(); }, 30000));
    expectLaunchBackedUp(vault->mountPoint());
}
