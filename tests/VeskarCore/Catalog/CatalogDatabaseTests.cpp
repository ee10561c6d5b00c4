// Opening, schema versions and migrations, the application folder, and damaged
// or newer catalog files.
#include "CatalogTestSupport.h"
#include "Support/ImmutableFlag.h"
#include "Support/TestVolumes.h"
#include "VeskarCore/Catalog/AppStorage.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <string>
#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// The schema an early version wrote, with one drive and its file and folder.
const char* const kVersion1File =
    "CREATE TABLE drives(uuid TEXT PRIMARY KEY, name TEXT NOT NULL, role TEXT NOT NULL, fs TEXT NOT NULL,"
    " capacity INTEGER NOT NULL, free INTEGER NOT NULL, last_seen REAL NOT NULL, last_mount TEXT NOT NULL,"
    " files_total INTEGER NOT NULL DEFAULT 0, files_hashed INTEGER NOT NULL DEFAULT 0);"
    "CREATE TABLE folders(drive TEXT NOT NULL REFERENCES drives(uuid) ON DELETE CASCADE, path TEXT NOT NULL,"
    " PRIMARY KEY(drive, path)) WITHOUT ROWID;"
    "CREATE TABLE files(drive TEXT NOT NULL REFERENCES drives(uuid) ON DELETE CASCADE, path TEXT NOT NULL,"
    " size INTEGER NOT NULL, mtime_ns INTEGER NOT NULL, kind TEXT NOT NULL, counts INTEGER NOT NULL,"
    " reason TEXT, capture REAL, camera TEXT, hash TEXT, hashed_at REAL, PRIMARY KEY(drive, path)) WITHOUT ROWID;"
    "CREATE INDEX files_by_size ON files(drive, size);"
    "CREATE INDEX files_by_hash ON files(hash);"
    "INSERT INTO drives VALUES('D1','Card one','card','exfat',100,50,1000.5,'/media/u/C1',1,0);"
    "INSERT INTO drives VALUES('D2','Work','unassigned','ext4',900,10,2000.0,'/media/u/W',0,0);"
    "INSERT INTO folders VALUES('D1','DCIM');"
    "INSERT INTO files VALUES('D1','DCIM/A.MP4',10,5,'video',1,NULL,NULL,NULL,'abc',7.0);"
    "PRAGMA user_version = 1;";

// Meant to run after kVersion1File. `born` lands at the end of `files`, so a later INSERT without
// column names must give twelve values instead of eleven, and the row already there reads NULL for
// it.
const char* const kVersion2Additions =
    "ALTER TABLE files ADD COLUMN born REAL;"
    "CREATE TABLE settings(key TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE ignore_rules(ext TEXT PRIMARY KEY, added REAL NOT NULL) WITHOUT ROWID;"
    "PRAGMA user_version = 2;";

// Goes on top of the version 2 script. SQLite adds a NOT NULL column to a table with rows only if
// it has a default, hence 'unknown' for `medium`. The UPDATE copies `last_seen`, so D1 gets
// `added` 1000.5 and D2 gets 2000.0.
const char* const kVersion3Additions =
    "ALTER TABLE drives ADD COLUMN display_name TEXT;"
    "ALTER TABLE drives ADD COLUMN medium TEXT NOT NULL DEFAULT 'unknown';"
    "ALTER TABLE drives ADD COLUMN added REAL;"
    "UPDATE drives SET added = last_seen WHERE added IS NULL;"
    "PRAGMA user_version = 3;";

// The scripts run in the given order on one connection, so a later one can alter what an earlier
// one created. ASSERT_EQ returns from this helper alone: after a failed script the test is marked
// failed but its body still goes on.
void makeFile(const QString& path, std::initializer_list<const char*> scripts) {
    RawDb raw(path);
    for (const char* script : scripts) ASSERT_EQ(raw.exec(script), SQLITE_OK) << raw.lastError();
}

// Joins the column names with commas in table order, the same form as Catalog::fileCols, so one
// comparison checks both names and order. The table name is pasted into the SQL as it is and must
// hold no single quote.
std::string columnsOf(RawDb& raw, const char* table) {
    const std::string sql = std::string("SELECT group_concat(name, ',') FROM pragma_table_info('") + table + "')";
    return raw.text(sql.c_str());
}

// Sets the card test for one test and clears it afterwards.
struct CardTestScope {
    // The card test is static, shared by all Catalog objects, and is consulted while a file is
    // migrated, that is inside the constructor. The scope must therefore exist before the Catalog
    // is made.
    explicit CardTestScope(Catalog::LegacyCardTest test) { Catalog::setLegacyCardTest(std::move(test)); }
    // Runs on an early return or an exception too, so a test that captures locals by reference is
    // not left installed after they are gone. Declare those locals before the scope.
    ~CardTestScope() { Catalog::setLegacyCardTest(nullptr); }
};

}  // namespace

TEST(CatalogDatabase, NewFileIsMigratedToTheCurrentSchemaInWalMode) {
    CatalogFolder folder;
    {
        Catalog catalog(folder.file());
        EXPECT_EQ(catalog.path(), folder.file());
        EXPECT_EQ(catalog.intValue("PRAGMA user_version"), Catalog::schemaVersion);
        // `foreign_keys` and `synchronous` belong to a connection, not to the file, so they have
        // to be read through the catalog; the raw connection below would report its own values.
        EXPECT_EQ(catalog.intValue("PRAGMA foreign_keys"), 1);
        EXPECT_EQ(catalog.intValue("PRAGMA synchronous"), 1);  // NORMAL
        // A query that gives no row yields nullopt, which callers can tell from a stored 0.
        EXPECT_EQ(catalog.intValue("SELECT 1 WHERE 0"), std::nullopt);
    }
    RawDb raw(folder.file());
    // WAL mode is recorded in the file header, so a fresh connection that sets nothing still
    // reports it.
    EXPECT_EQ(raw.text("PRAGMA journal_mode"), "wal");
    // The inner query sorts the names before they are joined, which makes the list independent of
    // creation order. `sqlite_autoindex_drives_1` is the index SQLite itself makes for the text
    // primary key of `drives`.
    EXPECT_EQ(raw.text("SELECT group_concat(name, ',') FROM (SELECT name FROM sqlite_master ORDER BY name)"),
              "drives,files,files_by_hash,files_by_size,folders,ignore_rules,settings,sqlite_autoindex_drives_1");
    EXPECT_EQ(
        columnsOf(raw, "drives"),
        "uuid,name,role,fs,capacity,free,last_seen,last_mount,files_total,files_hashed,display_name,medium,added,read_at");
    // Compares order as well as names: a column added to the schema must also be added to
    // `fileCols`, in the same place.
    EXPECT_EQ(columnsOf(raw, "files"), Catalog::fileCols);
    EXPECT_EQ(columnsOf(raw, "settings"), "key,value");
    EXPECT_EQ(columnsOf(raw, "ignore_rules"), "ext,added");
}

TEST(CatalogDatabase, VersionOneFileClimbsTheLadderKeepingItsRows) {
    CatalogFolder folder;
    makeFile(folder.file(), {kVersion1File});
    {
        Catalog catalog(folder.file());
        const auto d1 = catalog.drive("D1");
        ASSERT_TRUE(d1);
        EXPECT_EQ(d1->added, Date::fromUnix(1000.5));  // added = last_seen for every older drive
        EXPECT_EQ(d1->medium, MediumType::unknown);
        EXPECT_EQ(d1->role, DriveRole::card);  // no card test set: card drives keep their role
        EXPECT_EQ(catalog.drive("D2")->added, Date::fromUnix(2000.0));
        // A drive with counted files was read when last seen; one without is not known to be read.
        EXPECT_EQ(d1->readAt, Date::fromUnix(1000.5));
        EXPECT_FALSE(catalog.drive("D2")->wasRead());
        const auto file = catalog.file("D1", "DCIM/A.MP4");
        ASSERT_TRUE(file);
        EXPECT_EQ(file->hash, "abc");
        // The column was added without a default, so a row from before it holds NULL, and that is
        // read as nullopt and not as a time of zero.
        EXPECT_EQ(file->born, std::nullopt);
        EXPECT_EQ(catalog.folders("D1"), QStringList{"DCIM"});
        catalog.setSetting("k", "v");
        catalog.addIgnoreRule("xmp");
        EXPECT_EQ(catalog.setting("k"), "v");
    }
    RawDb raw(folder.file());
    // The number is written out on purpose of the comparison with raw text; it has to be raised
    // together with Catalog::schemaVersion.
    EXPECT_EQ(raw.text("PRAGMA user_version"), "5");
    EXPECT_EQ(raw.text("SELECT count(*) FROM drives WHERE display_name IS NULL"), "2");
}

TEST(CatalogDatabase, VersionTwoFileCarriesTheOldWorkingDriveOver) {
    struct Case {
        const char* working;  // the old "working.uuid" setting
        const char* d1Role;
        const char* d2Role;
    };
    // With "D2" the setting names an existing drive, whose role goes from unassigned to working.
    // "NOPE" matches no drive, so D2 stays unassigned and the migration still succeeds. D1 keeps
    // its card role in both cases.
    for (const Case& c : {Case{"D2", "card", "working"}, Case{"NOPE", "card", "unassigned"}}) {
        CatalogFolder folder;
        // Kept in a named string because makeFile receives only the `c_str()` pointer. The script
        // has to come last in the list, as `settings` is created by the version 2 script.
        const std::string setting = std::string("INSERT INTO settings VALUES('working.uuid','") + c.working + "');";
        makeFile(folder.file(), {kVersion1File, kVersion2Additions, setting.c_str()});
        Catalog catalog(folder.file());
        EXPECT_EQ(DriveRoles::text(catalog.drive("D1")->role), c.d1Role) << c.working;
        EXPECT_EQ(DriveRoles::text(catalog.drive("D2")->role), c.d2Role) << c.working;
        EXPECT_EQ(catalog.setting("working.uuid"), c.working) << "the old setting stays";
    }
}

TEST(CatalogDatabase, CardDrivesAreJudgedAgainFromTheirRememberedTop) {
    CatalogFolder folder;
    // Together with the version 1 rows, D1 now remembers DCIM, two folders nested below it and one
    // file at the top, while D3 is a card that remembers nothing. D2 and D4 have other roles and
    // serve as the drives that must not be judged.
    makeFile(folder.file(), {kVersion1File, kVersion2Additions,
                             "INSERT INTO drives VALUES('D3','Empty card','card','exfat',1,1,3.0,'/m',0,0);"
                             "INSERT INTO drives VALUES('D4','Backup','backup','exfat',1,1,3.0,'/m',0,0);"
                             "INSERT INTO folders VALUES('D1','DCIM/100CANON');"
                             "INSERT INTO folders VALUES('D1','DCIM/100CANON/deep');"
                             "INSERT INTO files VALUES('D1','top.txt',1,1,'other',0,NULL,NULL,NULL,NULL,NULL,NULL);"});
    // Declared before the scope because the card test writes to it by reference; locals are
    // destroyed in reverse order, so the test is cleared first.
    std::vector<std::string> judged;
    CardTestScope scope([&](const Catalog::RememberedListing& top) {
        // "<unreadable>" would show up in `judged` if the listing had no value, which keeps that
        // case apart from a top folder that is merely empty.
        const QStringList names = top.list("").value_or(QStringList{"<unreadable>"});
        judged.push_back(names.join(',').toStdString());
        // A card is a drive with a DCIM folder holding a camera folder.
        return top.isFolder("DCIM") && top.list("DCIM").value_or(QStringList{}).contains("100CANON");
    });
    Catalog catalog(folder.file());
    // "Card one" sorts before "Empty card", so D1 comes first. Its entry has only the top level:
    // DCIM/100CANON and the folder below it are left out. D3 gives an empty list, which joins to
    // an empty string.
    EXPECT_EQ(judged, (std::vector<std::string>{"DCIM,top.txt", ""}));  // card drives only, by name
    EXPECT_EQ(catalog.drive("D1")->role, DriveRole::card);
    // D3 remembers no DCIM folder, so the test answers false and the drive loses its card role.
    EXPECT_EQ(catalog.drive("D3")->role, DriveRole::unassigned);
    EXPECT_EQ(catalog.drive("D4")->role, DriveRole::backup);
}

TEST(CatalogDatabase, FailedVersionThreeStepLeavesVersionTwoAndIsRetried) {
    CatalogFolder folder;
    makeFile(folder.file(), {kVersion1File});
    {
        // D1 has the card role, so the version 3 step does call this test. The exception travels
        // out through the Catalog constructor and has to undo that step on its way.
        CardTestScope scope(
            [](const Catalog::RememberedListing&) -> bool { throw Catalog::CatalogError("judge failed"); });
        try {
            Catalog catalog(folder.file());
            FAIL() << "opening should fail";
        } catch (const Catalog::CatalogError& e) {
            EXPECT_STREQ(e.what(), "catalogue: judge failed");
        }
    }
    // The steps to 1 and 2 stayed committed; the version-3 step left no trace.
    RawDb before(folder.file());
    EXPECT_EQ(before.text("PRAGMA user_version"), "2");
    // SQLite's ALTER TABLE takes part in transactions, so the columns of the failed step vanish
    // along with its version number. Were they left behind, the next opening would fail on adding
    // a column that exists.
    EXPECT_EQ(columnsOf(before, "drives"),
              "uuid,name,role,fs,capacity,free,last_seen,last_mount,files_total,files_hashed");

    CardTestScope scope([](const Catalog::RememberedListing&) { return false; });
    Catalog catalog(folder.file());
    EXPECT_EQ(catalog.intValue("PRAGMA user_version"), Catalog::schemaVersion);
    // The role changed from card to unassigned, which shows that the retry asked the card test
    // again and did not skip the judging.
    EXPECT_EQ(catalog.drive("D1")->role, DriveRole::unassigned);
}

// A catalog of the previous version gains the change-time column in place;
// its rows, fingerprints included, stay as they were, without a change time.
TEST(CatalogDatabase, VersionThreeFileGainsChangeTimesInPlace) {
    CatalogFolder folder;
    // `born` is given a value here so that the check below can tell a kept birth time from a
    // column that was reset to NULL.
    makeFile(folder.file(), {kVersion1File, kVersion2Additions, kVersion3Additions,
                             "UPDATE files SET born = 6.5;"
                             "INSERT INTO settings VALUES('k','v');"});
    {
        Catalog catalog(folder.file());
        const auto file = catalog.file("D1", "DCIM/A.MP4");
        ASSERT_TRUE(file);
        EXPECT_EQ(file->hash, "abc");
        EXPECT_EQ(file->hashedAt, Date::fromUnix(7.0));
        EXPECT_EQ(file->born, Date::fromUnix(6.5));
        EXPECT_EQ(file->ctimeNs, std::nullopt);
        EXPECT_EQ(catalog.setting("k"), "v");
        EXPECT_EQ(catalog.drive("D1")->added, Date::fromUnix(1000.5));

        FileRecord changed = *file;
        // An odd number far above 2^53, which a double cannot hold exactly. It comes back
        // unchanged only if the value stays a 64-bit integer on the whole way into the file and
        // out again.
        changed.ctimeNs = 1'700'000'000'123'456'789;
        catalog.upsertFile(changed);
        EXPECT_EQ(catalog.file("D1", "DCIM/A.MP4")->ctimeNs, changed.ctimeNs);
    }
    RawDb raw(folder.file());
    EXPECT_EQ(raw.text("PRAGMA user_version"), "5");
    EXPECT_EQ(columnsOf(raw, "files"), Catalog::fileCols);
    EXPECT_EQ(raw.text("SELECT ctime_ns FROM files"), "1700000000123456789");
}

TEST(CatalogDatabase, NewerCatalogIsRefusedAndLeftByteForByteUntouched) {
    // Switching a DELETE or TRUNCATE file to WAL rewrites bytes in its header, so the version has
    // to be checked before the journal mode is touched. The WAL case covers a file where no switch
    // is needed but a log could be written.
    for (const char* journal : {"DELETE", "WAL", "TRUNCATE"}) {
        CatalogFolder folder;
        const std::string mode = std::string("PRAGMA journal_mode=") + journal + ";";
        makeFile(folder.file(),
                 {mode.c_str(), "CREATE TABLE future(x); INSERT INTO future VALUES(1);", "PRAGMA user_version = 7;"});
        const QByteArray before = fileBytes(folder.file());
        ASSERT_FALSE(before.isEmpty());
        try {
            Catalog catalog(folder.file());
            FAIL() << "a newer catalog must be refused";
        } catch (const Catalog::CatalogError& e) {
            // `what()` carries the "catalogue: " prefix and `message()` the same text without it.
            EXPECT_STREQ(e.what(), "catalogue: made by a newer version of Veskar (schema 7, this one knows 5)");
            EXPECT_EQ(e.message(), "made by a newer version of Veskar (schema 7, this one knows 5)");
            EXPECT_EQ(e.kind(), Catalog::CatalogError::Kind::newerVersion);
        }
        EXPECT_EQ(fileBytes(folder.file()), before) << journal;
        // A -wal file may be there after the attempt, but it must be empty: any content would be
        // changes waiting to go into the newer catalog.
        EXPECT_FALSE(QFileInfo::exists(folder.file() + "-wal") && fileBytes(folder.file() + "-wal").size() > 0)
            << journal;
    }
}

TEST(CatalogDatabase, OpeningFailures) {
    CatalogFolder folder;
    const QString missing = folder.file("no-such-folder/catalog.sqlite");
    try {
        Catalog catalog(missing);
        FAIL();
    } catch (const Catalog::CatalogError& e) {
        EXPECT_EQ(e.description(), "catalogue: can't open catalogue at " + missing);
        EXPECT_EQ(e.kind(), Catalog::CatalogError::Kind::cannotOpen);
        // The low byte of an SQLite result is its primary code, so the comparison holds for an
        // extended code as well.
        EXPECT_EQ(e.resultCode() & 0xff, SQLITE_CANTOPEN);
    }
    // SQLite creates a missing file but not its folder, and for an explicit path the catalog does
    // not create it either. Only the default path, tested below, gets its folder made.
    EXPECT_FALSE(QFileInfo::exists(folder.file("no-such-folder")));

    // A file that is not a database: the first read fails with SQLite's message.
    QFile junk(folder.file("junk.sqlite"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // The content matters: SQLite takes an empty file for a new database and would simply fill it.
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    try {
        Catalog catalog(folder.file("junk.sqlite"));
        ADD_FAILURE() << "a file that is not a database must be refused";
    } catch (const Catalog::CatalogError& e) {
        // The kind is `sql`, not `cannotOpen`, because SQLite opens the file without looking at
        // its header and complains at the first statement.
        EXPECT_EQ(e.kind(), Catalog::CatalogError::Kind::sql);
        EXPECT_EQ(e.resultCode(), SQLITE_NOTADB);
    }
    EXPECT_EQ(fileBytes(folder.file("junk.sqlite")), QByteArray(4096, 'x'));
}

TEST(CatalogDatabase, DefaultPathMakesTheApplicationFolderInAFreshDataHome) {
    CatalogFolder folder;
    // A fresh home: none of the base folders exist yet.
    const QString dataHome = folder.file("home/.local/share");
    // Must be set before the Catalog is made, as the default path is worked out from it.
    EnvScope env("XDG_DATA_HOME", dataHome);
    {
        Catalog catalog;
        EXPECT_EQ(catalog.path(), dataHome + "/veskar/catalog.sqlite");
        EXPECT_EQ(AppStorage::defaultCatalogPath(), catalog.path());
        EXPECT_EQ(catalog.intValue("PRAGMA user_version"), Catalog::schemaVersion);
    }
    EXPECT_TRUE(QFileInfo(dataHome + "/veskar/catalog.sqlite").isFile());
    EXPECT_EQ((QFileInfo(dataHome).permissions() & (QFile::ReadOther | QFile::ReadGroup)).toInt(), 0)
        << "base folders are private";

    // The test catalog's folder is made too, and the test home with its folders.
    ASSERT_TRUE(QDir(dataHome + "/veskar").removeRecursively());
    { Catalog test(AppStorage::testCatalogPath()); }
    EXPECT_TRUE(QFileInfo(dataHome + "/veskar/catalog-test.sqlite").isFile());
    AppStorage::ensureTestHome();
    for (const char* sub : {"", "/Pictures", "/Desktop"}) {
        EXPECT_TRUE(QFileInfo(AppStorage::testHome() + sub).isDir()) << sub;
    }
    EXPECT_EQ(AppStorage::testHome(), dataHome + "/veskar/test-home");

    // Something in the way of the folder is reported, not worked around.
    ASSERT_TRUE(QDir(dataHome + "/veskar").removeRecursively());
    QFile blocker(dataHome + "/veskar");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    try {
        Catalog catalog;
        ADD_FAILURE() << "a file in the way of the folder must be reported";
    } catch (const AppStorage::StorageError& e) {
        // The folder is made before SQLite is called, so the failure arrives as a StorageError and
        // not as a CatalogError. EEXIST is what mkdir reports for any existing entry of that name,
        // a plain file included.
        EXPECT_EQ(e.kind(), AppStorage::StorageError::Kind::cannotCreate);
        EXPECT_EQ(e.path(), dataHome + "/veskar");
        EXPECT_EQ(e.errorNumber(), EEXIST);
    }
}

TEST(CatalogDatabase, TheApplicationFolderAsTheUserWouldTypeIt) {
    // The tilde replaces the home folder only where the path continues with a new folder name:
    // /home/ada/data becomes ~/data, whereas /home/adam/share merely begins with the same letters.
    // A trailing slash on the home makes no difference, and a home of "/" gets no tilde at all.
    const struct {
        const char* home;
        const char* dataHome;  // "" leaves the default
        const char* typed;
    } cases[] = {
        {"/home/ada", "", "~/.local/share/veskar"},
        {"/home/ada/", "", "~/.local/share/veskar"},
        {"/home/ada", "/home/ada/data", "~/data/veskar"},
        {"/home/ada", "/srv/shared", "/srv/shared/veskar"},
        {"/home/ada", "/home/adam/share", "/home/adam/share/veskar"},  // only a whole folder name counts
        {"/", "", "/.local/share/veskar"},
    };
    for (const auto& c : cases) {
        EnvScope home("HOME", c.home);
        EnvScope data("XDG_DATA_HOME", c.dataHome);
        EXPECT_EQ(AppStorage::typedDirectory(), c.typed) << c.home << " " << c.dataHome;
    }
}

// A catalog file damaged where opening reads it (its schema, a table's or an
// index's first page, its header) is kept aside byte for byte under a dated name, and a fresh
// catalog takes its place; a sound or a newer catalog is never moved.
TEST(CatalogDatabase, ADamagedFileIsKeptAsideAndAFreshCatalogMade) {
    // A fixed time makes the name of the kept file predictable: 28 December 2026, 11:32:05 becomes
    // 20261228-113205.
    const Date when = Date::fromQDateTime(QDateTime(QDate(2026, 12, 28), QTime(11, 32, 5)));
    // Offset 100 is where the first page's content starts, right after the 100-byte database
    // header; offset 0 without a table hits the header itself. For a named table or index the
    // offset is replaced by that of its root page.
    const struct {
        const char* name;
        const char* table;   // damage this table's or index's root page; none: page 1 at `offset`
        qint64 offset;
    } damages[] = {
        {"the schema", nullptr, 100},
        {"the drives table", "drives", 0},
        {"an index of the files", "files_by_hash", 0},
        {"the header", nullptr, 0},
    };
    for (const auto& d : damages) {
        SCOPED_TRACE(d.name);
        CatalogFolder folder;
        {
            Catalog catalog(folder.file());
            for (int i = 0; i < 3; ++i) catalog.upsertDrive(DriveRecord{QString("D%1").arg(i), "Work", DriveRole::working, "ext4", 1, 1, Date::now(), "/m"});
            catalog.setSetting("k", "v");
            // A sound catalog is opened as it is.
            EXPECT_FALSE(Catalog::openSettingAsideDamage(folder.file(), when).setAside);
        }
        qint64 at = d.offset;
        if (d.table) {
            RawDb raw(folder.file());
            // SQLite numbers pages from 1, so with pages of 4096 bytes root page 5 starts at (5 -
            // 1) * 4096 = 16384.
            at = (std::stoll(raw.text((std::string("SELECT rootpage FROM sqlite_master WHERE name='") + d.table + "'").c_str())) - 1) * 4096;
        }
        // A page still held in the log would be read from there in place of the main file, and the
        // damage written below would go unseen.
        ASSERT_FALSE(QFileInfo::exists(folder.file() + "-wal")) << "the catalog was closed whole";
        QByteArray damaged;
        {
            QFile f(folder.file());
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.seek(at));
            // Sixteen bytes cover just the signature at the start of the header; the other cases
            // lose 512 bytes.
            f.write(QByteArray(d.offset == 0 && !d.table ? 16 : 512, '\x5a'));
            f.close();
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            damaged = f.readAll();
        }
        // The plain constructor reports damage but moves nothing, so the file is still in place
        // for the call that sets it aside.
        try {
            Catalog plain(folder.file());
            FAIL() << "the damaged file opened";
        } catch (const Catalog::CatalogError& e) {
            EXPECT_TRUE(e.damaged()) << e.message().toStdString();
        }

        const Catalog::Opened opened = Catalog::openSettingAsideDamage(folder.file(), when);
        const QString kept = folder.file("catalog-damaged-20261228-113205.sqlite");  // the local time it was found
        ASSERT_EQ(opened.setAside, kept);
        QFile keptFile(kept);
        ASSERT_TRUE(keptFile.open(QIODevice::ReadOnly));
        EXPECT_EQ(keptFile.readAll(), damaged);
        ASSERT_TRUE(opened.catalog);
        EXPECT_EQ(opened.catalog->path(), folder.file());
        EXPECT_TRUE(opened.catalog->drives().empty());
        EXPECT_EQ(opened.catalog->setting("k"), std::nullopt);
        EXPECT_EQ(opened.catalog->intValue("PRAGMA user_version"), Catalog::schemaVersion);
    }

    // A catalog of a newer version stays where it is, as it is.
    CatalogFolder folder;
    makeFile(folder.file(), {"CREATE TABLE future(x); PRAGMA user_version = 9;"});
    EXPECT_THROW(Catalog::openSettingAsideDamage(folder.file(), when), Catalog::CatalogError);
    // The listing has one entry, so no dated copy was made and no journal or log file was left
    // beside the catalog.
    EXPECT_EQ(QDir(folder.dir.path()).entryList(QDir::Files), QStringList{"catalog.sqlite"});
}

// A damaged catalog set aside, with no room for a fresh one in its place,
// goes back where it was: the next opening finds it damaged again, keeps it
// aside and says so, instead of taking the empty file the failed attempt left
// for a new catalog that knows no card and no copy.
TEST(CatalogDatabase, ADamagedFileGoesBackWhenNoFreshCatalogCanBeMade) {
    TestVolumes::Volume volume(TestVolumes::Volume::Type::tmpfs, {.name = "FULL", .sizeMiB = 2});
    if (!volume.ok()) GTEST_SKIP() << volume.skipReason().toStdString();
    const QString path = volume.mountPoint() + "/catalog.sqlite";
    {
        Catalog catalog(path);
        catalog.upsertDrive(sampleDrive("D"));
    }
    {
        // ReadWrite does not truncate, so only the first sixteen bytes change. The file is closed
        // at the end of the block, which flushes them before `damaged` is read.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.write(QByteArray(16, '\x5a'));  // the header: no database any more
    }
    const QByteArray damaged = fileBytes(path);
    // Every byte of the volume taken.
    const QString filler = volume.mountPoint() + "/filler";
    {
        const int fd = ::open(QFile::encodeName(filler).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        const QByteArray chunk(4096, 'f');
        // Each refused write halves the size: 4096, 2048 and so on down to 1, then 0 ends the
        // loop. It therefore stops only once not even a single byte fits.
        for (qsizetype n = chunk.size(); n > 0;) {
            if (::write(fd, chunk.constData(), static_cast<size_t>(n)) < 0) n /= 2;
        }
        ::close(fd);
    }
    const Date when = Date::fromQDateTime(QDateTime(QDate(2026, 12, 28), QTime(11, 32, 5)));

    try {
        Catalog::openSettingAsideDamage(path, when);
        ADD_FAILURE() << "a fresh catalog was made on a full volume";
    } catch (const Catalog::CatalogError& e) {
        // The error is that of the fresh catalog running out of room, not of the damage that led
        // to it, so `damaged()` is false.
        EXPECT_EQ(e.resultCode() & 0xff, SQLITE_FULL) << e.message().toStdString();
        EXPECT_FALSE(e.damaged());
    }
    EXPECT_EQ(fileBytes(path), damaged);
    // Only the two files from before the call remain: the damaged one has its old name back, and
    // the failed attempt left nothing next to it.
    EXPECT_EQ(QDir(volume.mountPoint()).entryList(QDir::Files), (QStringList{"catalog.sqlite", "filler"}));

    // With room again, the same call now succeeds, and it can keep the damaged bytes only because
    // the failed call had put them back.
    ASSERT_TRUE(QFile::remove(filler));
    const Catalog::Opened opened = Catalog::openSettingAsideDamage(path, when);
    ASSERT_TRUE(opened.setAside);
    EXPECT_EQ(fileBytes(*opened.setAside), damaged);
}

// A catalog file the program may not write is refused as one that cannot be
// opened. SQLite would open it for reading only, and every drive, fingerprint
// and copy learnt from then on would fail to be kept.
TEST(CatalogDatabase, ACatalogFileThatCannotBeWrittenIsRefused) {
    TestVolumes::Volume volume(TestVolumes::Volume::Type::ext4);
    if (!volume.ok()) GTEST_SKIP() << volume.skipReason().toStdString();
    const QString path = volume.mountPoint() + "/catalog.sqlite";
    {
        Catalog catalog(path);
        catalog.setSetting("k", "v");
    }
    const QByteArray before = fileBytes(path);
    // The immutable flag stops writes even by root, for whom plain file permissions would not
    // count.
    ASSERT_TRUE(ImmutableFlag::set(path, true));
    // Declared after `volume`, so the flag is cleared before the volume is torn down, also when a
    // check returns early. On the normal path it is cleared a second time, to no effect.
    struct Unlock {
        QString path;
        ~Unlock() { ImmutableFlag::set(path, false); }
    } unlock{path};

    try {
        Catalog catalog(path);
        ADD_FAILURE() << "a catalog that cannot be written must be refused";
    } catch (const Catalog::CatalogError& e) {
        EXPECT_EQ(e.description(), "catalogue: can't open catalogue at " + path);
        EXPECT_EQ(e.kind(), Catalog::CatalogError::Kind::cannotOpen);
        EXPECT_EQ(e.resultCode(), SQLITE_READONLY);
        EXPECT_FALSE(e.damaged());
    }
    // Nor is it taken for a damaged one and set aside.
    EXPECT_THROW(Catalog::openSettingAsideDamage(path), Catalog::CatalogError);
    EXPECT_EQ(QDir(volume.mountPoint()).entryList({"*-damaged-*"}, QDir::Files), QStringList{});

    // Cleared by hand before the end of the test because the last opening needs a writable file.
    // The bytes are compared first, since that opening may itself change them.
    ASSERT_TRUE(ImmutableFlag::set(path, false));
    EXPECT_EQ(fileBytes(path), before);
    Catalog catalog(path);
    EXPECT_EQ(catalog.setting("k"), "v");
}
