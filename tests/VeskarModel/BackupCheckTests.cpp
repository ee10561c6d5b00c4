#include "Harness.h"

#include "VeskarCore/Catalog/CatalogThreadGuard.h"
#include "VeskarCore/Drives/ComputerFolders.h"
#include "VeskarModel/Cards/CardGroupFacts.h"

#include <QSemaphore>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtConcurrent>
#include <memory>
#include <sys/stat.h>
#include <utility>

namespace {

class BackupCheck : public ModelFixture {
protected:
    // A catalog with one working and one backup drive (neither plugged in).
    void SetUp() override {
        Catalog c(space.catalogPath());
        catalogueDrive(c, "WORK", "FAKE Work", DriveRole::working);
        catalogueDrive(c, "BACK", "FAKE Back", DriveRole::backup);
    }
    bool checkEnded(AppModel& m) {
        return runUntil([&] { return !m.backupCheck().running() && !m.backupCheck().again(); });
    }
    int announced(AppModel::Field field) const { return int(std::count(fields.begin(), fields.end(), field)); }
    void listen(AppModel& m) {
        QObject::connect(&m, &AppModel::changed, [this](AppModel::Field f) { fields.push_back(f); });
    }
    std::vector<AppModel::Field> fields;

    // Takes every thread of the pool with work that waits until let go (at the latest when it goes).
    struct PoolHold {
        explicit PoolHold(QThreadPool& pool) : gate(std::make_shared<QSemaphore>()), n(pool.maxThreadCount()) {
            for (int i = 0; i < n; ++i) (void)QtConcurrent::run(&pool, [gate = gate] { gate->acquire(); });
        }
        ~PoolHold() { letGo(); }
        PoolHold(const PoolHold&) = delete;
        PoolHold& operator=(const PoolHold&) = delete;
        void letGo() { gate->release(std::exchange(n, 0)); }
        std::shared_ptr<QSemaphore> gate;
        int n;
    };
};

// Start-up asks for the check; asks while it runs collapse into one more check.
TEST_F(BackupCheck, RequestsWhileACheckRunsCollapseIntoOne) {
    AppModel& m = start();
    ASSERT_TRUE(m.backupCheck().running());
    // Every thread of the checks' pool is taken by work queued behind the
    // first check, so the check it starts when it ends cannot end before the
    // test has seen it (a quick check could otherwise start and end between
    // two looks).
    PoolHold held(m.pool(AppModel::Pool::utility));
    m.backupCheck().request();
    m.backupCheck().request();
    m.backupCheck().request();
    EXPECT_TRUE(m.backupCheck().again());
    // The first check ends and starts exactly one more; none follows that.
    ASSERT_TRUE(runUntil([&] { return !m.backupCheck().again(); }));
    EXPECT_TRUE(m.backupCheck().running());
    held.letGo();
    ASSERT_TRUE(checkEnded(m));
    ASSERT_TRUE(drained());
    EXPECT_FALSE(m.backupCheck().running());
    ASSERT_TRUE((check2Of(m, "WORK") != nullptr));
    EXPECT_TRUE((marksOf(m, "WORK") != nullptr));
}

// A result that differs only in when it was made is not published again; a
// drive that is no longer a working drive drops out of the results and marks.
TEST_F(BackupCheck, OnlyRealChangesArePublishedAndFormerWorkingDrivesDropOut) {
    AppModel& m = start();
    ASSERT_TRUE(checkEnded(m));
    listen(m);
    const Date firstCheckedAt = (*check2Of(m, "WORK")).checkedAt;

    // The next check is made at a later moment.
    ASSERT_TRUE(runUntil([&] { return Date::now().sinceReference > firstCheckedAt.sinceReference; }));
    m.backupCheck().request();
    ASSERT_TRUE(checkEnded(m));
    EXPECT_EQ(announced(AppModel::Field::check2), 0);
    EXPECT_EQ((*check2Of(m, "WORK")).checkedAt, firstCheckedAt);

    m.catalog().setRole("WORK", DriveRole::card);
    ASSERT_TRUE(finished(m.refreshOffThread()));
    m.backupCheck().request();
    ASSERT_TRUE(checkEnded(m));
    EXPECT_EQ(announced(AppModel::Field::check2), 1);
    EXPECT_TRUE(StandInDrives::check2(m).held().isEmpty());
    EXPECT_TRUE(StandInDrives::backupMarks(m).held().isEmpty());
}

// Without backup drives nothing runs and the results are cleared at once.
TEST_F(BackupCheck, NoBackupDrivesClearsTheResults) {
    AppModel& m = start();
    ASSERT_TRUE(checkEnded(m));
    m.catalog().setRole("BACK", DriveRole::ignore);
    ASSERT_TRUE(finished(m.refreshOffThread()));
    m.backupCheck().request();
    EXPECT_FALSE(m.backupCheck().running());
    EXPECT_TRUE(StandInDrives::check2(m).held().isEmpty());
    EXPECT_TRUE(StandInDrives::backupMarks(m).held().isEmpty());
}

// A check that read the catalog while a backup drive was still one lands after
// the last backup drive went and its results were cleared: it publishes
// nothing, so no working drive shows as backed up with no backup drive at all.
TEST_F(BackupCheck, ACheckMadeBeforeTheBackupDrivesWentPublishesNothing) {
    AppModel& m = start();
    ASSERT_TRUE(m.backupCheck().running());
    // The check has read and is done off this thread; its landing waits for this thread's events.
    QThreadPool& pool = m.pool(AppModel::Pool::utility);
    ASSERT_TRUE(pollUntil([&] { return pool.waitForDone(0); }));
    m.catalog().setRole("BACK", DriveRole::ignore);
    std::vector<DriveRecord> now = m.driveList().all();
    for (DriveRecord& d : now) {
        if (d.uuid == "BACK") d.role = DriveRole::ignore;
    }
    m.standInDrives(std::move(now));
    m.backupCheck().request();
    ASSERT_TRUE(checkEnded(m));
    ASSERT_TRUE(drained());
    EXPECT_EQ(check2Of(m, "WORK"), nullptr);
    EXPECT_EQ(marksOf(m, "WORK"), nullptr);
}

// Whether a checked card's copies are only on this computer is worked out
// again off the GUI thread (whether the card is on a backup drive is read from
// the catalog), and told once for all the cards it changed. A check that lands
// meanwhile is not overwritten: it is worked once more and keeps its own files;
// one not copied yet stays as it came.
TEST_F(BackupCheck, OnlyOnThisComputerIsWorkedOutOffTheGuiThread) {
    AppModel& m = start();
    ASSERT_TRUE(checkEnded(m));
    for (DriveRecord& d : StandInDrives::records(m)) {
        if (d.uuid == "WORK") d.fileSystem = ComputerFolders::fileSystem;
    }
    const auto copied = [](const QString& card, const QStringList& paths, Status status = Status::green) {
        Check1Result r;
        r.cardUUID = card;
        r.target = "FAKE Work";
        r.targetUUID = "WORK";
        r.computerNames = {"FAKE Work"};
        r.targetPluggedIn = true;
        for (const QString& path : paths) {
            Check1Result::File f;
            f.path = path;
            f.size = 10;
            f.status = status;
            r.files.push_back(f);
        }
        return r;
    };
    const Check1Result notCopied = copied("C3", {"DCIM/C.MOV"}, Status::red);
    setCheck(m, "C1", copied("C1", {"DCIM/A.MOV"}));
    setCheck(m, "C2", copied("C2", {"DCIM/B.MOV"}));
    setCheck(m, "C3", notCopied);
    listen(m);
    const int64_t before = CatalogThreadGuard::forbiddenUses();
    {
        const CatalogThreadGuard::Forbid noCatalog;
        m.refreshOnlyOnComputer();
        EXPECT_FALSE(m.cards().values(&CardSession::check1).at("C1").onlyOnComputer) << "nothing lands in the caller's turn";
        ASSERT_TRUE(finished(m.idle()));
    }
    EXPECT_EQ(CatalogThreadGuard::forbiddenUses(), before) << "the catalog was read on the GUI thread";
    EXPECT_TRUE(m.cards().values(&CardSession::check1).at("C1").onlyOnComputer);
    EXPECT_TRUE(m.cards().values(&CardSession::check1).at("C2").onlyOnComputer);
    EXPECT_EQ(m.cards().values(&CardSession::check1).at("C3"), notCopied);
    EXPECT_EQ(announced(AppModel::Field::check1), 1) << "told once for both cards";

    // Both cards checked again while the first work is under way.
    m.refreshOnlyOnComputer();
    const Check1Result replaced = copied("C1", {"DCIM/A.MOV", "DCIM/A2.MOV"});
    const Check1Result checking = copied("C2", {"DCIM/B.MOV"}, Status::red);
    setCheck(m, "C1", replaced);
    setCheck(m, "C2", checking);
    ASSERT_TRUE(finished(m.idle()));
    const Check1Result now = m.cards().values(&CardSession::check1).at("C1");
    EXPECT_EQ(now.files.size(), 2u) << "the check worked before landed over the new one";
    EXPECT_TRUE(now.onlyOnComputer) << "the new check is worked too";
    EXPECT_EQ(m.cards().values(&CardSession::check1).at("C2"), checking);
}

// A check asked for once the drives are read again, while one runs: the check
// after it waits for the drives of now, held here by a refresh that cannot
// read, and so takes in a working drive catalogued meanwhile.
TEST_F(BackupCheck, ACheckAskedAfterARefreshWaitsForTheDrivesOfNow) {
    AppModel& m = start();
    ASSERT_TRUE(checkEnded(m));
    // Every thread the refresh reads on is taken: it cannot read until let go.
    PoolHold held(m.pool(AppModel::Pool::userInitiated));

    catalogueDrive(m.catalog(), "WORK2", "FAKE Work 2", DriveRole::working);
    const Date before = m.backupCheck().lastEnded();
    m.backupCheck().request();
    ASSERT_TRUE(m.backupCheck().running());
    m.backupCheck().requestAfterRefresh();
    EXPECT_TRUE(m.backupCheck().again());
    // The running check lands; nothing checks with the drives of before.
    ASSERT_TRUE(runUntil([&] { return m.backupCheck().lastEnded() != before; }));
    ASSERT_TRUE(drained());
    EXPECT_EQ(check2Of(m, "WORK2"), nullptr);
    EXPECT_TRUE(m.backupCheck().running()) << "the wait for the refresh stands as the check running";
    EXPECT_TRUE(m.backupCheck().again());

    held.letGo();
    ASSERT_TRUE(finished(m.idle()));
    ASSERT_TRUE(checkEnded(m));
    EXPECT_NE(check2Of(m, "WORK2"), nullptr) << "the working drive catalogued before the refresh is checked";
    EXPECT_NE(check2Of(m, "WORK"), nullptr);
}

// Progress asks for a check only when none runs and the last ended more than
// max(30 s, ten times its duration) ago, by the model's clock; a clock set
// back (the last check ended "later" than now) holds none back until it
// catches up again.
TEST_F(BackupCheck, TheThrottleFollowsTheClock) {
    Date now = Date::fromReference(100000);
    AppModel& m = start([&] { return now; });
    ASSERT_TRUE(checkEnded(m));
    const struct {
        double took, after;
        bool runs;
    } cases[] = {{0, 29, false}, {0, 31, true}, {5, 49, false}, {5, 51, true}, {0, -86400, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "took " << c.took << " s, asked " << c.after << " s later");
        m.backupCheck().standInLastRun(now, c.took);
        now = Date::fromReference(now.sinceReference + c.after);
        m.backupCheck().requestIfDue();
        EXPECT_EQ(m.backupCheck().running().has_value(), c.runs);
        ASSERT_TRUE(checkEnded(m));
    }
    // While a check runs, progress asks for nothing more.
    m.backupCheck().request();
    now = Date::fromReference(now.sinceReference + 1000);
    m.backupCheck().requestIfDue();
    EXPECT_FALSE(m.backupCheck().again());
    ASSERT_TRUE(checkEnded(m));
    EXPECT_EQ(m.backupCheck().lastEnded(), now);
}

// A clock set forward a day while a check ran does not make that check seem
// to have taken a day: the next progress report a minute later still asks
// for one, where it waited ten days.
TEST_F(BackupCheck, AClockSetForwardDuringACheckDoesNotStopTheNextOnes) {
    Date now = Date::fromReference(100000);
    AppModel& m = start([&] { return now; });
    ASSERT_TRUE(checkEnded(m));
    {
        PoolHold held(m.pool(AppModel::Pool::utility));
        m.backupCheck().request();
        ASSERT_TRUE(m.backupCheck().running());
        now = now.addingSeconds(86400);
    }
    ASSERT_TRUE(checkEnded(m));
    ASSERT_EQ(m.backupCheck().lastEnded(), now);
    now = now.addingSeconds(61);
    m.backupCheck().requestIfDue();
    EXPECT_TRUE(m.backupCheck().running());
    ASSERT_TRUE(checkEnded(m));
}

// A card copied only into a folder on this computer is safe to format once a
// copy is seen on a backup drive too: one on a drive that is not plugged in is
// the catalog's memory of it, never seen now, and the card stays only on this
// computer. A copy seen on a plugged-in drive counts; one changed there does not.
TEST(CardOnlyOnThisComputer, OnlyACopySeenOnABackupDriveMakesTheCardSafe) {
    QTemporaryDir space;
    ASSERT_TRUE(space.isValid());
    const QString backupMount = space.path() + "/BACK";
    ASSERT_TRUE(QDir().mkpath(backupMount + "/Clips"));
    QFile copy(backupMount + "/Clips/A001.MOV");
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    ASSERT_EQ(copy.write("0123456789"), 10);
    copy.close();
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(copy.fileName()).constData(), &st), 0);
    const int64_t mtimeNs = int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;

    const struct {
        bool pluggedIn;
        int64_t catalogued;  // the copy's modification time as catalogued
        bool onlyOnComputer;
    } cases[] = {
        {false, mtimeNs, true},
        {true, mtimeNs, false},
        {true, mtimeNs + 1'000'000'000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "plugged in " << c.pluggedIn << ", catalogued " << c.catalogued);
        Catalog catalog(space.path() + "/catalog-" + QString::number(&c - cases) + ".sqlite");
        DriveRecord here = catalogueDrive(catalog, "HERE", "FAKE Here", DriveRole::working);
        here.fileSystem = ComputerFolders::fileSystem;
        catalogueDrive(catalog, "CARD", "FAKE Card", DriveRole::card);
        catalogueDrive(catalog, "BACK", "FAKE Back", DriveRole::backup);
        for (const QString& drive : {QStringLiteral("CARD"), QStringLiteral("HERE"), QStringLiteral("BACK")}) {
            FileRecord f;
            f.drive = drive;
            f.path = drive == "CARD" ? "DCIM/A001.MOV" : "Clips/A001.MOV";
            f.size = 10;
            f.mtimeNs = drive == "BACK" ? c.catalogued : mtimeNs;
            f.counts = true;
            f.hash = QStringLiteral("h1");
            catalog.upsertFile(f);
        }

        CardGroupFacts facts;
        facts.working = {here};
        facts.backups = {"BACK"};
        if (c.pluggedIn) facts.backupMounts["BACK"] = backupMount;
        Check1Result result;
        result.cardUUID = "CARD";
        result.target = "FAKE Here";
        result.targetUUID = "HERE";
        result.targetPluggedIn = true;
        Check1Result::File file;
        file.path = "DCIM/A001.MOV";
        file.size = 10;
        file.status = Status::green;
        result.files.push_back(file);

        facts.fillComputerFolders(result, catalog);
        EXPECT_EQ(result.onlyOnComputer, c.onlyOnComputer);
        EXPECT_EQ(result.safeToFormat(), !c.onlyOnComputer);
    }
}

}  // namespace
