// Transactions, error texts, binds and the statements kept for reuse on one
// catalog file.
#include "CatalogTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <string>
#include <sqlite3.h>

TEST(CatalogDatabase, TransactionsCommitOrLeaveNoTrace) {
    CatalogFolder folder;
    Catalog catalog(folder.file());
    const int value = catalog.transaction([&] {
        catalog.setSetting("a", "1");
        catalog.upsertDrive(sampleDrive("D"));
        return 42;
    });
    EXPECT_EQ(value, 42);
    EXPECT_EQ(catalog.setting("a"), "1");

    EXPECT_THROW(catalog.transaction([&] {
        catalog.setSetting("a", "2");
        catalog.setSetting("b", "2");
        catalog.removeDrive("D");
        throw std::runtime_error("stop");
    }),
                 std::runtime_error);
    EXPECT_EQ(catalog.setting("a"), "1");
    EXPECT_EQ(catalog.setting("b"), std::nullopt);
    EXPECT_TRUE(catalog.drive("D"));

    // A failed COMMIT (a deferred foreign key still broken) is rolled back and thrown.
    EXPECT_THROW(catalog.transaction([&] {
        catalog.exec("PRAGMA defer_foreign_keys=ON");
        catalog.upsertFile(sampleFile("NO-DRIVE", "x"));
    }),
                 Catalog::CatalogError);
    EXPECT_EQ(catalog.intValue("SELECT count(*) FROM files"), 0);
    // The connection is usable afterwards.
    catalog.transaction([&] { catalog.setSetting("c", "3"); });
    EXPECT_EQ(catalog.setting("c"), "3");
}

TEST(CatalogDatabase, ErrorTexts) {
    CatalogFolder folder;
    Catalog catalog(folder.file());
    struct Case {
        std::function<void()> run;
        std::string what;
    };
    const std::vector<Case> cases{
        {[&] { catalog.prepare("SELEC 1"); }, R"(catalogue: near "SELEC": syntax error in: SELEC 1)"},
        {[&] { catalog.prepare(""); }, "catalogue: not an error in: "},
        {[&] { catalog.exec("CREATE TABLE t(x); SELEC 1"); }, R"(catalogue: near "SELEC": syntax error)"},
        {[&] { catalog.exec("INSERT INTO nowhere VALUES(1)"); }, "catalogue: no such table: nowhere"},
        {[&] {
             auto st = catalog.prepare("INSERT INTO settings(key,value) VALUES(?,?)");
             st.bind({"k", std::nullopt});
             st.step();
         },
         "catalogue: NOT NULL constraint failed: settings.value"},
        {[&] { catalog.upsertFile(sampleFile("NO-DRIVE", "x")); }, "catalogue: FOREIGN KEY constraint failed"},
    };
    for (const Case& c : cases) {
        try {
            c.run();
            ADD_FAILURE() << "no error for " << c.what;
        } catch (const Catalog::CatalogError& e) {
            EXPECT_EQ(e.what(), c.what);
        }
    }
    // The first script statement ran before the second failed.
    EXPECT_EQ(catalog.intValue("SELECT count(*) FROM sqlite_master WHERE name='t'"), 1);
}

// A value SQLite refuses to bind fails the statement, naming the parameter;
// the statement never runs with NULL in the value's place.
TEST(CatalogDatabase, ARefusedBindFailsTheStatementNamingTheParameter) {
    CatalogFolder folder;
    Catalog catalog(folder.file());
    catalog.exec("CREATE TABLE t(k TEXT, v TEXT)");
    const QString insert = "INSERT INTO t(k,v) VALUES(?1,?2)";
    struct Case {
        const char* what;
        QString sql;
        std::vector<Catalog::Value> values;
        std::string error;
    };
    const std::vector<Case> cases{
        {"a value past the last parameter", "UPDATE t SET v=? WHERE k=?", {"v", "k", "extra"},
         "catalogue: can't bind parameter 3 of 2: column index out of range, in: UPDATE t SET v=? WHERE k=?"},
        {"a text longer than the connection allows", insert, {"k", QString(200, u'x')},
         "catalogue: can't bind parameter 2 (?2) of 2: string or blob too big, in: " + insert.toStdString()},
    };
    for (const Case& c : cases) {
        auto statement = catalog.prepare(c.sql);
        sqlite3* db = sqlite3_db_handle(statement.handle());
        const int limit = sqlite3_limit(db, SQLITE_LIMIT_LENGTH, 100);
        try {
            statement.bind(c.values);
            ADD_FAILURE() << "no error for " << c.what;
        } catch (const Catalog::CatalogError& e) {
            EXPECT_EQ(e.what(), c.error) << c.what;
        }
        sqlite3_limit(db, SQLITE_LIMIT_LENGTH, limit);
        try {
            statement.step();
            ADD_FAILURE() << "the statement stepped after a refused bind: " << c.what;
        } catch (const Catalog::CatalogError& e) {
            EXPECT_EQ(e.what(), c.error) << c.what;
        }
    }
    EXPECT_EQ(catalog.intValue("SELECT count(*) FROM t"), 0) << "nothing was written with NULL in its place";
}

// Statements are kept for reuse by their SQL text. A reused statement starts
// from its first row with nothing bound, whatever its last use left behind; a
// statement in use is never handed out twice.
TEST(CatalogDatabase, AReusedStatementCarriesNothingOverFromItsLastUse) {
    CatalogFolder folder;
    Catalog catalog(folder.file());
    for (const char* key : {"a", "b", "c"}) catalog.setSetting(key, key);
    const QString bound = "SELECT ?1 IS NULL";
    const QString rows = "SELECT key FROM settings ORDER BY key";
    {
        auto first = catalog.prepare(bound);
        first.bind({5});
        ASSERT_TRUE(first.step());
        EXPECT_EQ(first.int64(0), 0);
    }
    {
        auto again = catalog.prepare(bound);
        ASSERT_TRUE(again.step());
        EXPECT_EQ(again.int64(0), 1) << "a value bound in the last use stayed bound";
    }
    {
        auto partWay = catalog.prepare(rows);
        ASSERT_TRUE(partWay.step());
        ASSERT_TRUE(partWay.step());
        EXPECT_EQ(partWay.text(0), "b");
    }
    // Nested uses of one text each get their own statement.
    auto outer = catalog.prepare(rows);
    ASSERT_TRUE(outer.step());
    EXPECT_EQ(outer.text(0), "a") << "a statement left part-way resumed where it stopped";
    {
        auto inner = catalog.prepare(rows);
        EXPECT_NE(inner.handle(), outer.handle());
        QStringList all;
        while (inner.step()) all << inner.text(0);
        EXPECT_EQ(all, QStringList({"a", "b", "c"}));
    }
    ASSERT_TRUE(outer.step());
    EXPECT_EQ(outer.text(0), "b");

    // A statement whose step failed is usable again.
    const QString insert = "INSERT INTO settings(key,value) VALUES(?,?)";
    for (const char* key : {"a", "d"}) {
        auto st = catalog.prepare(insert);
        st.bind({key, "x"});
        if (QString(key) == "a") {
            EXPECT_THROW(st.step(), Catalog::CatalogError);
        } else {
            EXPECT_FALSE(st.step());
        }
    }
    EXPECT_EQ(catalog.setting("d"), "x");
}

// The cache keeps a bounded number of idle statements, and none outlives the
// catalog: the file is closed when the catalog goes, also when opening failed.
TEST(CatalogDatabase, TheStatementCacheIsBoundedAndEmptiedOnClose) {
    CatalogFolder folder;
    auto openDescriptors = [&](const QString& file) {
        int n = 0;
        for (const QFileInfo& fd : QDir("/proc/self/fd").entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot))
            if (fd.symLinkTarget().startsWith(file)) ++n;
        return n;
    };
    {
        Catalog catalog(folder.file());
        for (int i = 0; i < 3 * Catalog::statementCacheLimit; ++i) catalog.intValue(QString("SELECT %1").arg(i));
        EXPECT_EQ(catalog.cachedStatements(), Catalog::statementCacheLimit);
        EXPECT_EQ(catalog.intValue("SELECT 7"), 7);
        EXPECT_GT(openDescriptors(folder.file()), 0);
    }
    EXPECT_EQ(openDescriptors(folder.file()), 0) << "a cached statement kept the connection open";

    // A catalog of a newer version is refused after statements were prepared and cached.
    const QString newer = folder.file("newer.sqlite");
    {
        RawDb raw(newer);
        ASSERT_EQ(raw.exec("PRAGMA user_version = 99"), SQLITE_OK);
    }
    EXPECT_THROW(Catalog{newer}, Catalog::CatalogError);
    EXPECT_EQ(openDescriptors(newer), 0);
}

TEST(CatalogDatabase, RemovingADriveRowRemovesItsFilesAndFolders) {
    CatalogFolder folder;
    Catalog catalog(folder.file());
    catalog.upsertDrive(sampleDrive("D"));
    catalog.upsertDrive(sampleDrive("E"));
    for (const char* drive : {"D", "E"}) {
        catalog.upsertFile(sampleFile(drive, "A/x.mp4"));
        catalog.replaceFolders(drive, {"A"});
    }
    catalog.exec("DELETE FROM drives WHERE uuid='D'");
    EXPECT_EQ(catalog.intValue("SELECT count(*) FROM files WHERE drive='D'"), 0);
    EXPECT_EQ(catalog.intValue("SELECT count(*) FROM folders WHERE drive='D'"), 0);
    EXPECT_EQ(catalog.files("E").size(), 1u);
}
