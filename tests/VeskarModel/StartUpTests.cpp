#include "Harness.h"

#include "Support/LogCatcher.h"

#include "VeskarCore/Catalog/AppStorage.h"
#include "VeskarCore/Catalog/CatalogThreadGuard.h"
#include "VeskarModel/Backups/BackupRunner.h"
#include "VeskarModel/Drives/VolumeRoots.h"
#include "VeskarModel/FileManager.h"
#include "VeskarModel/Messages.h"
#include "VeskarModel/StartUpRead.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSemaphore>
#include <QThread>
#include <sqlite3.h>
#include <atomic>
#include <mutex>
#include <thread>

namespace {

class StartUp : public ModelFixture {
protected:
    // A catalog that opens (its first rows read well) but whose drives cannot
    // all be read: the page holding the last of many drives is damaged.
    void damagePastTheFirstRows(const QString& path) {
        {
            Catalog c(path);
            for (int i = 0; i < 200; ++i)
                catalogueDrive(c, QString("D-%1").arg(i, 3, 10, QChar('0')),
                               QString("FAKE-DRIVE-%1-%2").arg(i).arg(QString(60, 'x')), DriveRole::backup);
            catalogueDrive(c, "D-LAST", "FAKE-LAST-OF-MANY", DriveRole::backup);
        }
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const QByteArray bytes = f.readAll();
        const int pageSize = (static_cast<uchar>(bytes[16]) << 8) | static_cast<uchar>(bytes[17]);
        const qsizetype at = bytes.indexOf("FAKE-LAST-OF-MANY");
        ASSERT_GT(at, pageSize) << "the last drive is not on a page of its own";
        ASSERT_TRUE(f.seek(at / pageSize * pageSize));
        f.write(QByteArray(8, '\x5a'));  // the page's header
    }

    // What start-up reads, read on a thread of its own for a model of this thread.
    static std::shared_ptr<StartUpRead> readElsewhere(const QString& catalogPath) {
        auto read = std::make_shared<StartUpRead>();
        QThread* const here = QThread::currentThread();
        std::thread([&] { *read = StartUpRead::read(catalogPath, here); }).join();
        return read;
    }
};

// An empty value takes the entry out of the property list.
struct ScopeCase {
    QString driveScope;  // VeskarDriveScope
    QString testMode;    // VeskarTestMode
    DriveScope scope;
};

// The property-list values choose the scope; the scope chooses the catalog used
// when none is given and the home the folders on this computer are measured from.
TEST_F(StartUp, ScopeCatalogAndHomeFollowThePropertyList) {
    const ScopeCase cases[] = {
        {"", "", DriveScope::fake},
        {"all", "", DriveScope::all},
        {"allowlist", "true", DriveScope::allowlist},
        {"All", "false", DriveScope::allowlist},
        {" all", "", DriveScope::fake},
        {"fake", "false", DriveScope::fake},
        {"", "maybe", DriveScope::fake},
    };
    const QString userHome = ComputerFolders::home();
    for (const ScopeCase& c : cases) {
        SCOPED_TRACE(("'" + c.driveScope + "' / '" + c.testMode + "'").toStdString());
        EnvironmentValue scope("VeskarDriveScope", c.driveScope);
        EnvironmentValue test("VeskarTestMode", c.testMode);
        ComputerFolders::setHome(userHome);
        AppModel::Setup setup;  // no catalog path: the scope's own
        setup.parts = std::make_unique<Recorder>(record);
        setup.events = std::make_unique<FakeVolumeEvents>();
        AppModel& m = start(std::move(setup));

        EXPECT_EQ(m.scope(), c.scope);
        EXPECT_EQ(m.testMode(), c.scope == DriveScope::fake);
        const QString expectedCatalog =
            c.scope == DriveScope::fake ? AppStorage::testCatalogPath() : AppStorage::defaultCatalogPath();
        EXPECT_TRUE(QFile::exists(expectedCatalog)) << expectedCatalog.toStdString();
        EXPECT_EQ(ComputerFolders::home(), c.scope == DriveScope::all ? userHome : AppStorage::testHome());
        release();
        QFile::remove(AppStorage::testCatalogPath());
        QFile::remove(AppStorage::defaultCatalogPath());
    }
}

// Volumes mounted before start-up arrive as already mounted; one mounted while the
// model runs arrives fresh through the mount table, and its unmount clears up.
TEST_F(StartUp, VolumesBeforeStartAreAlreadyMountedLaterOnesFresh) {
    MountedVolume before(space.volumeRoot(), "FAKE-BEFORE");
    REQUIRE_VOLUME(before);
    AppModel::Setup setup;
    setup.catalogPath = space.catalogPath();
    setup.parts = std::make_unique<Recorder>(record);  // no events: the system's own
    start(std::move(setup));
    AppModel& m = model();
    ASSERT_TRUE(finished(m.idle()));  // the volumes are looked at off the GUI thread
    // A new drive either way: asked about; only the later one is a fresh mount.
    ASSERT_TRUE(m.roleQuestions().asked());
    EXPECT_EQ(m.roleQuestions().asked()->mount, before.mountPoint());
    EXPECT_FALSE(StandInDrives::freshMounts(m).contains(before.uuid));

    auto later = std::make_unique<MountedVolume>(space.volumeRoot(), "FAKE-LATER");
    REQUIRE_VOLUME(*later);
    const QString point = later->mountPoint();
    ASSERT_TRUE(runUntil([&] { return m.roleQuestions().waiting().size() == 1; }));
    EXPECT_EQ(m.roleQuestions().waiting().front().mount, point);
    EXPECT_TRUE(StandInDrives::freshMounts(m).contains(later->uuid));

    QString id;
    {
        Catalog c(space.catalogPath());
        id = catalogueVolume(c, point, DriveRole::card).uuid;
    }
    ASSERT_TRUE(finished(model().refreshOffThread()));
    ASSERT_TRUE(mountedAt(model(), id));
    later.reset();
    EXPECT_TRUE(runUntil([&] { return !mountedAt(model(), id); }));
    EXPECT_FALSE(StandInDrives::freshMounts(m).contains(id)) << "the card's check is forgotten";
}

// The volume roots are listed off the model's thread, after the volume
// notices are listened to: a volume there at start-up is met, and so is one
// mounted while the listing is held; meeting every volume again (checks back
// on) lists them off it too.
TEST_F(StartUp, TheVolumeRootsAreListedOffTheModelsThread) {
    MountedVolume before(space.volumeRoot(), "FAKE-BEFORE");
    REQUIRE_VOLUME(before);
    // Where each listing ran; the first one off the model's thread is held until let go.
    struct Listings {
        std::mutex lock;
        std::vector<QThread*> on;
        QSemaphore entered, go;
        std::atomic<bool> hold = true;
    };
    const auto seen = std::make_shared<Listings>();
    QThread* const modelThread = QThread::currentThread();
    VolumeRoots::setOnListing([seen, modelThread] {
        {
            const std::lock_guard locked(seen->lock);
            seen->on.push_back(QThread::currentThread());
        }
        if (QThread::currentThread() == modelThread || !seen->hold.exchange(false)) return;
        seen->entered.release();
        seen->go.acquire();
    });
    const auto listings = [seen] {
        const std::lock_guard locked(seen->lock);
        return seen->on;
    };
    struct LetGo {
        std::shared_ptr<Listings> seen;
        ~LetGo() {
            VolumeRoots::setOnListing({});
            seen->go.release();
        }
    } letGo{seen};

    AppModel::Setup setup;
    setup.catalogPath = space.catalogPath();
    setup.parts = std::make_unique<Recorder>(record);  // no events: the system's own
    AppModel& m = start(std::move(setup));
    ASSERT_TRUE(runUntil([&] { return !listings().empty(); }));
    ASSERT_EQ(listings().size(), 1u);
    ASSERT_NE(listings().front(), modelThread) << "the volume roots were listed on the model's thread";
    ASSERT_TRUE(seen->entered.tryAcquire(1, 60000));
    MountedVolume later(space.volumeRoot(), "FAKE-LATER");
    seen->go.release();
    REQUIRE_VOLUME(later);
    // Met in the listing and told as mounted: asked about once, the notice's look landing last.
    ASSERT_TRUE(runUntil([&] { return StandInDrives::freshMounts(m).contains(later.uuid); }));
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_FALSE(StandInDrives::freshMounts(m).contains(before.uuid));
    ASSERT_TRUE(m.roleQuestions().asked());
    EXPECT_EQ(m.roleQuestions().asked()->mount, before.mountPoint());
    ASSERT_EQ(m.roleQuestions().waiting().size(), 1u);
    EXPECT_EQ(m.roleQuestions().waiting().front().mount, later.mountPoint());

    m.roleQuestions().answered(before.uuid);
    m.roleQuestions().answered(later.uuid);
    ASSERT_FALSE(m.roleQuestions().asked());
    m.rescanVolumes();
    ASSERT_TRUE(finished(m.idle()));
    ASSERT_EQ(listings().size(), 2u);
    EXPECT_NE(listings().back(), modelThread) << "the volume roots were listed again on the model's thread";
    ASSERT_TRUE(m.roleQuestions().asked());
    EXPECT_EQ(m.roleQuestions().asked()->mount, before.mountPoint());
    ASSERT_EQ(m.roleQuestions().waiting().size(), 1u);
    EXPECT_EQ(m.roleQuestions().waiting().front().mount, later.mountPoint());
}

// The state read before the model is made, on another thread, is what the
// model starts with: making the model reads nothing of the catalog on its own
// thread, and the catalog's changes are told on the model's thread.
TEST_F(StartUp, TheModelStartsWithWhatWasReadElsewhereAndReadsNoCatalogItself) {
    BackupJob job;
    job.id = QUuid::createUuid();
    job.working = "W-1";
    job.backup = "B-1";
    job.paths = {"Clients/one.mov"};
    job.label = "one.mov";
    {
        Catalog c(space.catalogPath());
        catalogueDrive(c, "W-1", "FAKE-WORK", DriveRole::working);
        catalogueDrive(c, "B-1", "FAKE-BACKUP", DriveRole::backup);
        c.setSetting("backups.checks", QString("on"));
        c.setSetting("sidebar.folded", QString("recent"));
        c.setSetting("copy.target", QString("W-1"));
        c.setSetting("intro.done", QString("yes"));
        c.setSetting(BackupRunner::jobsKey, BackupJob::saveText({job}));
    }
    AppModel::Setup setup;
    setup.catalogPath = space.catalogPath();
    setup.readAhead = readElsewhere(space.catalogPath());
    ASSERT_TRUE(setup.readAhead->catalog);
    setup.parts = std::make_unique<Recorder>(record);
    setup.events = std::make_unique<FakeVolumeEvents>();
    const int64_t before = CatalogThreadGuard::forbiddenUses();
    AppModel* made = nullptr;
    {
        const CatalogThreadGuard::Forbid onThisThread;
        made = &start(std::move(setup));
    }
    EXPECT_EQ(CatalogThreadGuard::forbiddenUses(), before) << "the model read the catalog on its thread as it started";
    AppModel& m = *made;
    EXPECT_TRUE(m.drive(QString("W-1")));
    EXPECT_TRUE(m.drive(QString("B-1")));
    EXPECT_TRUE(m.sidebar().showBackups());
    EXPECT_EQ(m.sidebar().foldedSections(), QSet<QString>{"recent"});
    EXPECT_EQ(m.copyTargets().choice(), std::optional<QString>("W-1"));
    EXPECT_TRUE(m.introDone());
    ASSERT_EQ(m.backupRunner().jobs().size(), 1u);
    EXPECT_EQ(m.backupRunner().jobs().front().id, job.id);

    EXPECT_EQ(m.catalog().watch().thread(), QThread::currentThread());
    QStringList told;
    QObject::connect(&m, &AppModel::catalogChanged, &m, [&](const QString& drive, CatalogChanges) {
        EXPECT_EQ(QThread::currentThread(), m.thread());
        told << drive;
    });
    Catalog& catalog = m.catalog();
    std::thread([&] { catalogueDrive(catalog, "W-2", "FAKE-MORE", DriveRole::working); }).join();
    EXPECT_TRUE(runUntil([&] { return told.contains("W-2"); }));
    ASSERT_TRUE(finished(m.idle()));
}

// The folders on this computer that start-up cannot read are logged once with
// the failure's kind; what is stored stays, and nothing is saved over it.
TEST_F(StartUp, FoldersOnThisComputerThatDoNotReadAreLoggedByKindAndKept) {
    const struct {
        const char* kind;
        const char* stored;
        bool tableAside;
    } cases[] = {{"stored record", "not json", false}, {"catalog", R"([])", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        {
            Catalog catalog(space.catalogPath());
            catalog.setSetting("macFolders", QString(c.stored));
            if (c.tableAside) catalog.exec("ALTER TABLE settings RENAME TO settings_aside");
        }
        LogCatcher log;
        const std::shared_ptr<StartUpRead> read = readElsewhere(space.catalogPath());
        ASSERT_TRUE(read->catalog);
        EXPECT_EQ(log.count("veskar.model", QtWarningMsg,
                            QString("passed over a failure (%1) while reading the folders on this computer Veskar "
                                    "works from")
                                .arg(c.kind)),
                  1);
        EXPECT_FALSE(ComputerFolders::listRead());
        EXPECT_ANY_THROW(ComputerFolders::save({}, *read->catalog));
        if (c.tableAside) read->catalog->exec("ALTER TABLE settings_aside RENAME TO settings");
        EXPECT_EQ(read->catalog->setting("macFolders"), QString(c.stored)) << "kept as stored";
        read->catalog->setSetting("macFolders", std::nullopt);
        EXPECT_EQ(ComputerFolders::load(*read->catalog), nullptr);
    }
}

// A working or backup drive mounted after start-up read the drives and mounts
// and before the model listens to the volume notices is met only by the
// listing of the volume roots. Its work starts with it among the mounts, as
// for one plugged in before start-up: it never counts as unplugged while it
// is read (the drives' chain is held, so the working drive's read waits), and
// a working drive is watched once read.
TEST_F(StartUp, ADriveMountedBeforeTheModelListensIsAmongTheMountsAsItsWorkStarts) {
    for (const DriveRole role : {DriveRole::working, DriveRole::backup}) {
        SCOPED_TRACE(role == DriveRole::working ? "a working drive" : "a backup drive");
        MountedVolume drive(space.volumeRoot(), role == DriveRole::working ? "FAKE-WORK" : "FAKE-VAULT");
        REQUIRE_VOLUME(drive);
        QString id;
        {
            Catalog c(space.catalogPath());
            id = catalogueVolume(c, drive.mountPoint(), role).uuid;
        }
        ASSERT_TRUE(drive.volume->unmount());
        AppModel::Setup setup;
        setup.catalogPath = space.catalogPath();
        setup.readAhead = readElsewhere(space.catalogPath());
        ASSERT_TRUE(setup.readAhead->catalog);
        ASSERT_FALSE(setup.readAhead->drives.mounts.contains(id));
        setup.parts = std::make_unique<Recorder>(record);
        setup.events = std::make_unique<FakeVolumeEvents>();
        bool mounted = false;
        setup.beforeListening = [&] { mounted = drive.volume->remount(); };
        AppModel& m = start(std::move(setup));
        ASSERT_TRUE(mounted);
        HeldJob chain;
        m.addToChain([&chain] { return Tasks::Task(chain.future()); });
        // Its work has started once it shows busy (waiting its turn, or reading).
        ASSERT_TRUE(runUntil([&] { return m.plugged(id) && m.plugged(id)->busy(); }));
        const QString* at = mountedAt(m, id);
        EXPECT_TRUE(at && *at == drive.mountPoint()) << "its work started while it counts as unplugged";
        chain.release();
        ASSERT_TRUE(finished(m.idle()));

        ASSERT_TRUE(mountedAt(m, id));
        EXPECT_EQ(*mountedAt(m, id), drive.mountPoint());
        if (role == DriveRole::working) {
            ASSERT_TRUE(m.plugged(id));
            EXPECT_TRUE(m.plugged(id)->watched()) << "the drive's changes go unseen";
        }
        EXPECT_FALSE(m.roleQuestions().asked());
        release();
    }
}

// A catalog that cannot be opened ends the process with status 1 and the alert's
// texts on the standard error, before anything else of the model runs.
TEST_F(StartUp, AnUnopenableCatalogExitsWithTheTexts) {
    const QString newer = space.path() + "/newer.sqlite";
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(newer.toUtf8().constData(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "PRAGMA user_version = 99; CREATE TABLE t(x);", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    const QString folder = space.path() + "/a-folder";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString unreadable = space.path() + "/unreadable.sqlite";
    damagePastTheFirstRows(unreadable);
    const auto bytesOf = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray unreadableBefore = bytesOf(unreadable);

    const AppModel::CatalogAlert texts = AppModel::catalogAlertTexts();
    EXPECT_EQ(texts.quit, "Quit");
    EXPECT_EQ(texts.show, "Show in File Manager");
    EXPECT_TRUE(texts.informative.contains(AppStorage::typedDirectory())) << texts.informative.toStdString();
    // Each death test runs the test again in a process of its own, which makes a space
    // of its own and ends without destructors: its space is made inside this one's.
    const QString ownTemp = space.path() + "/death-tests";
    ASSERT_TRUE(QDir().mkpath(ownTemp));
    EnvironmentValue temp("TMPDIR", ownTemp);
    // The reason is logged before the alert's texts.
    const std::pair<QString, std::string> cases[] = {
        {newer, "made by a newer version of Veskar \\(schema 99, this one knows 5\\)"},
        {folder, "can't open catalogue at "},
        // Opens, but its first reads fail: not started as if it were empty.
        {unreadable, "database disk image is malformed"},
    };
    // Read as the model starts, or before, on another thread: told the same either way.
    for (const bool readAhead : {false, true})
    for (const auto& [path, reason] : cases) {
        SCOPED_TRACE(path.toStdString() + (readAhead ? " read ahead" : ""));
        EXPECT_EXIT(
            {
                AppModel::Setup setup;
                setup.catalogPath = path;
                if (readAhead) setup.readAhead = readElsewhere(path);
                setup.parts = std::make_unique<Recorder>(record);
                setup.events = std::make_unique<FakeVolumeEvents>();
                AppModel m(std::move(setup));
            },
            ::testing::ExitedWithCode(1),
            "told the user of a failure \\(catalog\\) while opening the catalog - catalogue: " + reason +
                "(.|\n)*couldn't open what it remembers about your drives\nNothing on your cards");
    }
    EXPECT_EQ(bytesOf(unreadable), unreadableBefore) << "the unreadable catalog was written to";
    // The newer catalog is left as it was.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(newer.toUtf8().constData(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 99);
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// A catalog damaged as a disk that lost written pages leaves it: the program
// starts on a fresh catalog, keeps the damaged file beside it and says so once.
TEST_F(StartUp, ADamagedCatalogIsKeptAsideAndTheProgramStartsAfresh) {
    {
        Catalog c(space.catalogPath());
        catalogueDrive(c, "W-1", "FAKE-WORK", DriveRole::working);
        c.setSetting("backups.checks", QString("on"));
    }
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(space.catalogPath().toUtf8().constData(), &db), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name='drives'", -1, &st, nullptr);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        const qint64 page = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        sqlite3_close(db);
        QFile f(space.catalogPath());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek((page - 1) * 4096));
        f.write(QByteArray(512, '\x5a'));
    }
    const QString folder = QFileInfo(space.catalogPath()).path();
    const auto damagedFiles = [&] { return QDir(folder).entryList({"*-damaged-*"}, QDir::Files); };
    {
        AppModel& m = start();
        ASSERT_TRUE(finished(m.idle()));
        ASSERT_EQ(damagedFiles().size(), 1);
        ASSERT_TRUE(m.messages().sentence());
        EXPECT_TRUE(m.messages().sentence()->startsWith("What Veskar remembered about your drives was damaged")) << m.messages().sentence()->toStdString();
        EXPECT_TRUE(m.messages().sentence()->contains(damagedFiles().front())) << m.messages().sentence()->toStdString();
        EXPECT_FALSE(m.drive("W-1")) << "nothing is taken from the damaged memory";
        EXPECT_TRUE(m.catalog().drives().empty());
        release();
    }
    AppModel& again = start();
    ASSERT_TRUE(finished(again.idle()));
    EXPECT_FALSE(again.messages().sentence()) << "said once";
    EXPECT_EQ(damagedFiles().size(), 1);
}

// With the alert shown by the program, choosing its second button reveals the
// application-support folder in the file manager.
TEST_F(StartUp, TheAlertsSecondButtonRevealsTheFolder) {
    bool asked = false;
    std::vector<QUrl> opened;
    FileManager::setOpener([&](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    AppModel::answerCatalogFailure([&](const AppModel::CatalogAlert& texts) {
        asked = texts.message.startsWith("Veskar couldn't open");
        return true;
    });
    FileManager::setOpener({});
    EXPECT_TRUE(asked);
    // No file manager service on the private bus: the opener gets the folder above.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(QDir::cleanPath(opened[0].toLocalFile()), QDir::cleanPath(AppStorage::directory() + "/.."));
}

}  // namespace
