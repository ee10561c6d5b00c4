#pragma once
// The backup runner over real volumes: a working drive with two projects, one
// or two backup drives (private ext4 volumes), the model's real catalog.

#include "Harness.h"
#include "BackupRunnerProbe.h"
#include "CopyGate.h"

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
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

class BackupRunning : public ModelFixture {
protected:
    static inline const QString runnerWedding = "2025/Client work/Acme/31.05.25 Wedding";
    static inline const QString runnerLaunch = "2025/Client work/Acme/01.06.25 Launch";
    // Where the wedding's files land inside the backup drive's "Backups" folder.
    static inline const QString weddingThere = "Backups/Acme/31.05.25 Wedding";
    static inline const QString launchThere = "Backups/Acme/01.06.25 Launch";

    // A file of `size` bytes from the seed, modified an hour ago (so it counts as settled).
    static void writeFile(const QString& path, int64_t size, char seed) {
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

    static QByteArray digest(const QString& path) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return {};
        QCryptographicHash h(QCryptographicHash::Sha256);
        h.addData(&f);
        return h.result();
    }

    // Every file under the folder, relative to it, sorted; hidden ones included.
    static QStringList runnerFilesUnder(const QString& folder) {
        QStringList out;
        QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) out << QDir(folder).relativeFilePath(it.next());
        out.sort();
        return out;
    }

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

    // Starts the model and backs the card CARD-1 up whole (wholeCardJob) until
    // the runner is done; the titles of the notifications told go to `titles`.
    BackupRunner& backUpWholeCard(QStringList& titles) {
        AppModel& m = start();
        m.hooks().notifications.notify = [&titles](const QString& title, const QString&, const QString&) {
            titles << title;
        };
        EXPECT_TRUE(finished(m.idle()));
        BackupRunner& r = m.backupRunner();
        r.start(wholeCardJob(), false);
        [&] { ASSERT_TRUE(runUntil([&] { return r.jobs().empty() && !r.isRunning(vaultId); }, 30000)); }();
        return r;
    }

    BackupJob weddingJob(const QString& backup) const {
        return BackupJob{.id = QUuid::createUuid(), .working = workId, .backup = backup, .folders = {runnerWedding},
                         .label = "31.05.25 Wedding"};
    }

    // The follow-on backup of the card CARD-1 copied whole: its four clips, with the card's fingerprints.
    BackupJob wholeCardJob() const {
        std::vector<QString> paths;
        std::map<QString, QString> prints;
        for (int i = 1; i <= 4; ++i) {
            paths.push_back(clip(i));
            prints[clip(i)] = clipPrints.at(i);
        }
        return BackupJob{.id = QUuid::createUuid(), .working = workId, .backup = vaultId, .paths = paths,
                         .label = "FAKE-CARD", .card = "CARD-1", .wholeCard = true, .fingerprints = prints};
    }

    BackupJob launchJob(const QString& backup) const {
        return BackupJob{.id = QUuid::createUuid(), .working = workId, .backup = backup, .folders = {runnerLaunch},
                         .label = "01.06.25 Launch"};
    }

    // A model started while its saved queue of `jobs` could not be read (the
    // catalog's settings table away), that table back once it has started.
    // Starts the model and runs the job to its end with the faults in its
    // copy's way; `notes` gets the titles notified meanwhile.
    BackupRunner& backUpWith(VerifiedCopy::Seam::Faults& faults, const BackupJob& job, QStringList& notes) {
        AppModel& m = start();
        m.hooks().notifications.notify = [&notes](const QString& title, const QString&, const QString&) { notes << title; };
        EXPECT_TRUE(finished(m.idle()));
        BackupRunner& r = m.backupRunner();
        const VerifiedCopy::Seam::Install installed(faults);
        r.start(job, false);
        EXPECT_TRUE(runUntil([&] { return r.jobs().empty() && !r.isRunning(job.backup); }, 30000));
        return r;
    }

    AppModel& startWithSavedQueueUnread(const std::vector<BackupJob>& jobs) {
        AppModel& m = startWithSettingsAway(jobs);
        settingsBack();
        return m;
    }
    // The same, with the settings table left away until settingsBack().
    AppModel& startWithSettingsAway(const std::vector<BackupJob>& jobs) {
        {
            Catalog c(space.catalogPath());
            c.setSetting(BackupRunner::jobsKey, BackupJob::saveText(jobs));
        }
        execOnCatalog(space.catalogPath(), "ALTER TABLE settings RENAME TO settings_away;");
        AppModel& m = start();
        EXPECT_TRUE(finished(m.idle()));
        EXPECT_TRUE(m.backupRunner().jobs().empty()) << "the saved queue was read";
        return m;
    }
    void settingsBack() { execOnCatalog(space.catalogPath(), "ALTER TABLE settings_away RENAME TO settings;"); }

    // The queue as stored, once the setting writes asked for so far have run.
    static std::optional<QString> saved(AppModel& m) {
        EXPECT_TRUE(finished(m.writeSettingsLater([](Catalog&) {}))) << "the setting writes never ran";
        return m.catalog().setting(BackupRunner::jobsKey);
    }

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

    // The backup's first plan waits, once made and before its folders, until
    // the hold opens `goOn` or goes. Shared with the backup's thread, which
    // may outlive a failed step here.
    struct PlanHold {
        const std::shared_ptr<Latch> planned = std::make_shared<Latch>(), goOn = std::make_shared<Latch>();
        ~PlanHold() { goOn->open(); }
    };
    // Holds the first plan made from here on; later ones go on at once.
    std::unique_ptr<PlanHold> holdFirstPlan() {
        auto hold = std::make_unique<PlanHold>();
        backupPlanned = [planned = hold->planned, goOn = hold->goOn](const QString&) {
            if (planned->isOpen()) return;
            planned->open();
            goOn->wait(60000);
        };
        return hold;
    }

    // The model started, with a backup of the wedding started by hand and
    // held by `hold` once planned; none when it never got there.
    AppModel* startHeldAtPlan(const PlanHold& hold) {
        AppModel& m = start();
        if (!finished(m.idle())) return nullptr;
        m.backupRunner().start(weddingJob(vaultId), true);
        return runUntil([&] { return hold.planned->isOpen(); }, 30000) ? &m : nullptr;
    }

    // A backup started by hand is held once planned; `meanwhile` runs, the
    // user stops it, and it goes on: nothing is made on the backup drive, the
    // job is gone, and nothing is told.
    void expectAStopWhileGettingReadyLeavesNothing(const std::function<void(AppModel&)>& meanwhile) {
        const std::unique_ptr<PlanHold> hold = holdFirstPlan();
        AppModel* m = startHeldAtPlan(*hold);
        ASSERT_TRUE(m) << "the backup was never planned";
        BackupRunner& r = m->backupRunner();
        ASSERT_NO_FATAL_FAILURE(meanwhile(*m));
        r.stop(vaultId, false);
        hold->goOn->open();
        ASSERT_TRUE(runUntil([&] { return !r.isRunning(vaultId); }, 30000));
        EXPECT_TRUE(r.jobs().empty());
        EXPECT_FALSE(r.result()) << r.result().value_or(QStringList()).join(" | ").toStdString();
        EXPECT_FALSE(QFileInfo::exists(vault->mountPoint() + "/Backups/Acme")) << "folders were made after the stop";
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

    // Each of the four clips copied from the card.
    static std::map<int, VerifiedCopy::Result> everyClipCopied() {
        std::map<int, VerifiedCopy::Result> out;
        for (int i = 1; i <= 4; ++i) out.emplace(i, VerifiedCopy::Result::copied());
        return out;
    }

    // The card's copy into the wedding's footage folder ended, with a result
    // for each of the clips it was to copy (by number), each copied one with
    // the fingerprint read from the card; its card is ticked as `ticked` says
    // (none: as the "back up after each card" setting says).
    void cardCopyEnds(BackupRunner& r, const QString& card, const Check1Result& check,
                      const std::map<int, VerifiedCopy::Result>& results, std::optional<bool> ticked = true) {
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
        // None: the card's tick is left as the setting makes it.
        if (ticked) r.setCardTick(card, *ticked);
        r.cardCopied(card, check, plan, report);
    }

    std::unique_ptr<MountedVolume> work, vault, vault2;
    QString workId, vaultId;
    // The fingerprints of the wedding's clips as written, by number: the card's own bytes.
    std::map<int, QString> clipPrints;

    // Holds the backups started from here on as they reach their `file`th
    // file, however quickly the machine copies, until gate->letGo().
    void holdBackupsAt(int file) {
        gate = std::make_unique<CopyGate>();
        backupHold = gate->at(file);
    }
    std::unique_ptr<CopyGate> gate;
};
