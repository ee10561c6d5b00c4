// The catalog's queries and updates on drives, settings, ignore rules, files
// and folders, against a real catalog file.
#include "CatalogTestSupport.h"

#include <algorithm>
#include <functional>
#include <future>

namespace {

// Fixture for the tests below. GoogleTest builds a new fixture object for each test, so every test
// starts with its own folder and catalog and sees no rows from another. The tests write through
// the catalog's own methods, or through raw SQL where a record could not express the state, and
// read back both ways.
class CatalogOperations : public ::testing::Test {
protected:
    // Order matters: members are built in declaration order and destroyed in reverse. The folder
    // must exist before `catalog` opens a file in it, and the catalog is gone before the folder
    // is.
    CatalogFolder folder;
    Catalog catalog{folder.file()};

    // Keeps the order of the records, so comparing the result with a list also checks how the
    // query sorted them. Where a test does not want to rely on that order, it sorts the list
    // first.
    QStringList paths(const std::vector<FileRecord>& files) {
        QStringList out;
        for (const FileRecord& f : files) out << f.path;
        return out;
    }
    std::string column(const QString& sql) {
        auto st = catalog.prepare(sql);
        if (!st.step()) return "<none>";
        return st.isNull(0) ? "<null>" : st.text(0).toStdString();
    }
};

}  // namespace

// MARK: drives

TEST_F(CatalogOperations, UpsertDriveKeepsAddedAndKnownMedium) {
    DriveRecord d = sampleDrive("D");
    d.added.reset();
    // The stored time must fall between a clock reading before the write and one after it, with a
    // second of slack at both ends.
    const Date before = Date::now();
    catalog.upsertDrive(d);
    const auto stored = catalog.drive("D");
    ASSERT_TRUE(stored && stored->added);
    EXPECT_GE(*stored->added, before.addingSeconds(-1));  // a new row without `added` stores now
    EXPECT_LE(*stored->added, Date::now().addingSeconds(1));

    struct Step {
        MediumType given;
        MediumType kept;
    };
    // The steps build on the same row, so their order counts: ssd is stored, unknown then leaves
    // ssd in place, and hdd replaces it. Unknown means "not found out" here and must not erase
    // what an earlier write knew, while the name and the counts are overwritten each time.
    for (const Step& s : {Step{MediumType::ssd, MediumType::ssd}, Step{MediumType::unknown, MediumType::ssd},
                          Step{MediumType::hdd, MediumType::hdd}}) {
        DriveRecord again = sampleDrive("D", "Renamed");
        again.medium = s.given;
        again.added = Date::fromUnix(5);  // never replaces the stored time
        again.filesTotal = 9;
        catalog.upsertDrive(again);
        const auto now = catalog.drive("D");
        EXPECT_EQ(now->medium, s.kept) << MediumTypes::rawValue(s.given).toStdString();
        EXPECT_EQ(now->added, stored->added);
        EXPECT_EQ(now->name, "Renamed");
        EXPECT_EQ(now->filesTotal, 9);
    }
    // `setMedium` keeps the same rule as the upsert. The row holds hdd from the last step above,
    // so unknown leaves hdd and ssd replaces it.
    catalog.setMedium("D", MediumType::unknown);
    EXPECT_EQ(catalog.drive("D")->medium, MediumType::hdd);
    catalog.setMedium("D", MediumType::ssd);
    EXPECT_EQ(catalog.drive("D")->medium, MediumType::ssd);

    // Every field survives the round trip.
    DriveRecord full = sampleDrive("F", "Full");
    full.role = DriveRole::backup;
    full.medium = MediumType::hdd;
    full.filesTotal = 3;
    full.filesHashed = 2;
    catalog.upsertDrive(full);
    EXPECT_EQ(catalog.drive("F"), full);
    EXPECT_EQ(catalog.drive("missing"), std::nullopt);
}

TEST_F(CatalogOperations, DrivesByNameAndNamedIgnoringCase) {
    // "Zed" and "ZED" differ in letter case alone and have separate uuids: a drive is identified
    // by its uuid, so names may clash.
    for (const char* name : {"b-drive", "Zed", "Alpha", "ZED"}) {
        catalog.upsertDrive(sampleDrive(QStringLiteral("u-") + name, name));
    }
    QStringList names;
    for (const DriveRecord& d : catalog.drives()) names << d.name;
    EXPECT_EQ(names, (QStringList{"Alpha", "ZED", "Zed", "b-drive"}));  // byte order: capitals first

    // The look-up by name ignores letter case and can return several drives. It does not trim, so
    // a trailing space finds nothing. The uuids are sorted before the comparison because the order
    // among matches is not what is tested.
    QStringList found;
    for (const DriveRecord& d : catalog.drives(QStringLiteral("zed"))) found << d.uuid;
    found.sort();
    EXPECT_EQ(found, (QStringList{"u-ZED", "u-Zed"}));
    EXPECT_TRUE(catalog.drives(QStringLiteral("zed ")).empty());
}

TEST_F(CatalogOperations, DriveUpdates) {
    catalog.upsertDrive(sampleDrive("D"));
    catalog.setRole("D", DriveRole::working);
    // 1234.5 has an exact binary form, so the value can be compared for equality after its trip
    // through the database.
    catalog.setLastSeen("D", Date::fromUnix(1'234.5));
    const auto d = catalog.drive("D");
    EXPECT_EQ(d->role, DriveRole::working);
    EXPECT_EQ(d->lastSeen, Date::fromUnix(1'234.5));
    EXPECT_EQ(column("SELECT last_seen FROM drives"), "1234.5");  // seconds since 1970 on disk
}

TEST_F(CatalogOperations, FingerprintWritesKeepTheHashedCountTrue) {
    catalog.upsertDrive(sampleDrive("D"));
    // Three files that count, f0 to f2, and one that does not, so the total stays 3 throughout.
    // Refreshing the counts gives the drive row a correct starting point before the steps begin.
    for (int i = 0; i < 3; ++i) catalog.upsertFile(sampleFile("D", QStringLiteral("f%1").arg(i)));
    catalog.upsertFile(sampleFile("D", "skipped", false));
    catalog.refreshCounts("D");
    // f1's size and modification time are the state that a conditional write has to match. The
    // lambdas below hold this copy by reference and run later, in the loop, so it must stay alive
    // until then.
    const FileRecord f1 = *catalog.file("D", "f1");

    struct Step {
        const char* what;
        std::function<void()> write;
        int64_t hashed;
    };
    // The steps run in order on the same rows, and each expected count carries on from the one
    // before. f0 takes it to 1, setting f0 again adds nothing, f1 takes it to 2, and clearing f0
    // leaves 1 for f1. A write to a row that does not count, or to no row, must leave the number
    // alone.
    const std::vector<Step> steps = {
        {"a fingerprint set", [&] { catalog.setHash("D", "f0", "h0", Date::now()); }, 1},
        {"set again", [&] { catalog.setHash("D", "f0", "h0b", Date::now()); }, 1},
        {"a row that does not count", [&] { catalog.setHash("D", "skipped", "hs", Date::now()); }, 1},
        {"no such row", [&] { catalog.setHash("D", "nowhere", "hx", Date::now()); }, 1},
        {"stored if unchanged",
         [&] { EXPECT_TRUE(catalog.setHashIfUnchanged("D", "f1", {f1.size, f1.mtimeNs}, "h1", Date::now())); }, 2},
        {"refused: the row changed",
         [&] { EXPECT_FALSE(catalog.setHashIfUnchanged("D", "f2", {f1.size + 1, f1.mtimeNs}, "h2", Date::now())); }, 2},
        {"kept: the row has one",
         [&] {
             // Size and time both match here. The refusal comes from `keep` alone, because f1
             // already has "h1", and so the count stays at 2.
             EXPECT_FALSE(catalog.setHashIfUnchanged("D", "f1", {f1.size, f1.mtimeNs}, "h1b", Date::now(),
                                                     Catalog::IfHashed::keep));
         },
         2},
        {"cleared", [&] { catalog.clearHash("D", "f0"); }, 1},
        {"cleared again", [&] { catalog.clearHash("D", "f0"); }, 1},
        {"a row that does not count, cleared", [&] { catalog.clearHash("D", "skipped"); }, 1},
    };
    // The count is checked twice: first as the write itself left it, then after a full recount.
    // Both must agree, otherwise the count kept up write by write would drift from the rows.
    for (const Step& step : steps) {
        step.write();
        EXPECT_EQ(catalog.drive("D")->filesHashed, step.hashed) << step.what;
        catalog.refreshCounts("D");
        EXPECT_EQ(catalog.drive("D")->filesHashed, step.hashed) << step.what << ", recounted";
    }
    EXPECT_EQ(catalog.drive("D")->filesTotal, 3);
}

// A fingerprint and the drive's count of them are stored together or not at
// all: when the count cannot be written (the disk filled, another program held
// the file past the wait), the row keeps the fingerprint it had. A caller that
// passes the failure over inside its own transaction keeps the rest of its work.
TEST_F(CatalogOperations, AFingerprintWhoseCountCannotBeWrittenIsNotStored) {
    catalog.upsertDrive(sampleDrive("D"));
    for (const char* path : {"hashed", "bare", "other"}) catalog.upsertFile(sampleFile("D", path));
    catalog.setHash("D", "hashed", "h-old", Date::now());
    catalog.refreshCounts("D");
    ASSERT_EQ(catalog.drive("D")->filesHashed, 1);
    // From here on, an update of files_hashed fails, so the fingerprint and the starting count of
    // 1 must be stored before this line. In SQLite, RAISE(ABORT) undoes just the failing statement
    // and leaves an open transaction open. Taking back the fingerprint written beside the count is
    // therefore the catalog's own work.
    catalog.exec("CREATE TRIGGER refuse_count BEFORE UPDATE OF files_hashed ON drives "
                 "BEGIN SELECT RAISE(ABORT, 'no room'); END;");

    // Each write here would have to move the count away from 1: a fingerprint for "bare" makes it
    // 2, clearing "hashed" makes it 0. That is what brings it to the trigger.
    const struct {
        const char* what;
        std::function<void()> write;
    } writes[] = {
        {"set", [&] { EXPECT_THROW(catalog.setHash("D", "bare", "h-new", Date::now()), Catalog::CatalogError); }},
        {"set if unchanged",
         [&] {
             // The size and time are those of the stored row. With a mismatch the call would
             // return false without reaching the count, and this case would not test the failure.
             EXPECT_THROW(catalog.setHashIfUnchanged("D", "bare", {100, 1'700'000'000'000'000'000LL}, "h-new", Date::now()),
                          Catalog::CatalogError);
         }},
        {"cleared", [&] { EXPECT_THROW(catalog.clearHash("D", "hashed"), Catalog::CatalogError); }},
        {"set inside a transaction that passes the failure over", [&] {
             // The exception is caught inside the lambda, so the transaction ends normally and
             // commits. The setting must survive while the fingerprint from the same transaction
             // is gone, which means a failed write undoes its own part and not the caller's.
             catalog.transaction([&] {
                 EXPECT_THROW(catalog.setHash("D", "bare", "h-new", Date::now()), Catalog::CatalogError);
                 catalog.setSetting("after", "kept");
             });
         }},
    };
    for (const auto& w : writes) {
        SCOPED_TRACE(w.what);
        w.write();
        EXPECT_EQ(catalog.file("D", "hashed")->hash, "h-old");
        EXPECT_EQ(catalog.file("D", "bare")->hash, std::nullopt);
        EXPECT_EQ(catalog.drive("D")->filesHashed, 1);
    }
    // Written by the last case, this shows that the outer transaction was committed and not rolled
    // back as a whole.
    EXPECT_EQ(catalog.setting("after"), "kept");
}

TEST_F(CatalogOperations, RemoveDriveLeavesNoRowsOfIt) {
    // Both drives hold the same path, so a removal that matched on the path without the drive
    // would also take E's row.
    catalog.upsertDrive(sampleDrive("D"));
    catalog.upsertDrive(sampleDrive("E"));
    catalog.upsertFile(sampleFile("D", "A/x"));
    catalog.upsertFile(sampleFile("E", "A/x"));
    catalog.replaceFolders("D", {"A"});
    catalog.removeDrive("D");
    EXPECT_EQ(catalog.drive("D"), std::nullopt);
    EXPECT_TRUE(catalog.files("D").empty());
    EXPECT_TRUE(catalog.folders("D").empty());
    EXPECT_EQ(catalog.files("E").size(), 1u);
}

TEST_F(CatalogOperations, DriveRowsWithOddTextsReadAsUnassignedAndUnknown) {
    // Raw SQL is needed because the record's enums cannot carry such texts. A text that is not
    // recognised reads as a default instead of failing: 'Card' and '' give unassigned, 'SSD' and
    // '' give unknown. The last row shows that recognised texts in the same columns are still
    // read.
    catalog.exec(
        "INSERT INTO drives(uuid,name,role,fs,capacity,free,last_seen,last_mount,medium,added) VALUES"
        "('a','a','Card','f',1,1,0,'/','SSD',NULL),"
        "('b','b','','f',1,1,0,'/','',NULL),"
        "('c','c','ignore','f',1,1,0,'/','hdd',NULL)");
    struct Case {
        const char* uuid;
        DriveRole role;
        MediumType medium;
    };
    for (const Case& c :
         {Case{"a", DriveRole::unassigned, MediumType::unknown}, Case{"b", DriveRole::unassigned, MediumType::unknown},
          Case{"c", DriveRole::ignore, MediumType::hdd}}) {
        const auto d = catalog.drive(c.uuid);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->role, c.role) << c.uuid;
        EXPECT_EQ(d->medium, c.medium) << c.uuid;
        EXPECT_EQ(d->added, std::nullopt);
    }
}

// MARK: settings and ignore rules

TEST_F(CatalogOperations, SettingsSetReplaceAndClear) {
    EXPECT_EQ(catalog.setting("copy.xml"), std::nullopt);
    catalog.setSetting("copy.xml", "off");
    catalog.setSetting("copy.xml", "on");
    catalog.setSetting("cameraNames", R"({"ILCE-7SM3":"A cam"})");
    EXPECT_EQ(catalog.setting("copy.xml"), "on");
    EXPECT_EQ(catalog.setting("cameraNames"), R"({"ILCE-7SM3":"A cam"})");
    EXPECT_EQ(catalog.setting("COPY.XML"), std::nullopt);  // keys are exact
    // Passing no value removes the key. Doing so for a key that was never set is not an error, so
    // callers need not look first.
    catalog.setSetting("copy.xml", std::nullopt);
    EXPECT_EQ(catalog.setting("copy.xml"), std::nullopt);
    EXPECT_NO_THROW(catalog.setSetting("never.set", std::nullopt));
    catalog.setSetting("empty", "");
    EXPECT_EQ(catalog.setting("empty"), "");  // empty text is a value, not a cleared key
}

TEST_F(CatalogOperations, IgnoreRulesIgnoreLetterCaseAndOneLeadingDot) {
    struct Case {
        const char* add;
        const char* remove;
        QSet<QString> left;
    };
    // A rule is stored in capitals without its leading dot, and a removal is put in the same form
    // before it is compared. "..xmp" is stored as ".XMP" while removing "xmp" looks for "XMP", so
    // the rule stays. The "é" case needs case folding beyond ASCII.
    const std::vector<Case> cases{
        {".mov", "MOV", {}},     {"Thm", ".thm", {}},     {"..xmp", "xmp", {".XMP"}},  // only one dot is dropped
        {"lrv", "lrf", {"LRV"}}, {"é.txt", ".É.TXT", {}},
    };
    for (const Case& c : cases) {
        // Each case gets its own catalog because some leave a rule behind, such as ".XMP" or
        // "LRV", which would show up in the next case's set.
        CatalogFolder own;
        Catalog fresh(own.file());
        fresh.addIgnoreRule(c.add);
        fresh.removeIgnoreRule(c.remove);
        EXPECT_EQ(fresh.ignoreRules(), c.left) << c.add << " then " << c.remove;
    }

    catalog.addIgnoreRule("mov");
    const std::string added = column("SELECT added FROM ignore_rules WHERE ext='MOV'");
    // The time is set to a known value, so a second add that rewrote the row would show. The check
    // that `added` was not "1.0" makes sure that this update really changed something.
    catalog.exec("UPDATE ignore_rules SET added = 1");
    catalog.addIgnoreRule(".MOV");  // already there: not even its time changes
    EXPECT_EQ(column("SELECT added FROM ignore_rules WHERE ext='MOV'"), "1.0");
    EXPECT_NE(added, "1.0");
    EXPECT_EQ(catalog.ignoreRules(), QSet<QString>{"MOV"});
}

// MARK: files and folders

TEST_F(CatalogOperations, FileRowsRoundTripAndUpsertReplacesEveryColumn) {
    catalog.upsertDrive(sampleDrive("D"));
    // The fields are given by position, so their order must follow FileRecord's declaration. The
    // modification time has more digits than a double can hold exactly, so the comparison below
    // fails if it passes through floating point on the way.
    FileRecord full{"D",
                    "DCIM/100/IMG_1.CR3",
                    123'456,
                    1'700'000'000'123'456'789LL,
                    MediaKind::photo,
                    true,
                    "a note",
                    Date::fromUnix(1'699'999'999.25),
                    "Canon EOS R5",
                    "00112233445566778899aabbccddeeff",
                    Date::fromUnix(1'700'000'100.5),
                    Date::fromUnix(1'600'000'000)};
    catalog.upsertFile(full);
    EXPECT_EQ(catalog.file("D", full.path), full);

    // A record without a fingerprint clears the stored one.
    FileRecord bare = sampleFile("D", full.path, false);
    // The upsert writes the whole row and does not merge: a caller that wants to keep a
    // fingerprint must pass it along in the record. Both hash columns become NULL together.
    catalog.upsertFile(bare);
    EXPECT_EQ(catalog.file("D", full.path), bare);
    EXPECT_EQ(column("SELECT hash FROM files"), "<null>");
    EXPECT_EQ(column("SELECT hashed_at FROM files"), "<null>");
    EXPECT_EQ(catalog.file("D", "other"), std::nullopt);

    // The fingerprint and its time are set and cleared as a pair, so a row does not end up with
    // one but not the other.
    catalog.setHash("D", full.path, "ff", Date::fromUnix(9));
    EXPECT_EQ(catalog.file("D", full.path)->hash, "ff");
    EXPECT_EQ(catalog.file("D", full.path)->hashedAt, Date::fromUnix(9));
    catalog.clearHash("D", full.path);
    EXPECT_EQ(catalog.file("D", full.path)->hash, std::nullopt);
    EXPECT_EQ(catalog.file("D", full.path)->hashedAt, std::nullopt);

    // A kind text that is not recognised reads as `other`, so an odd row can still be loaded.
    catalog.exec("UPDATE files SET kind='movie'");
    EXPECT_EQ(catalog.file("D", full.path)->kind, MediaKind::other);
}

TEST_F(CatalogOperations, FileLookUps) {
    catalog.upsertDrive(sampleDrive("D"));
    catalog.upsertDrive(sampleDrive("E"));
    struct Row {
        const char* drive;
        const char* path;
        int64_t size;
        const char* hash;
    };
    // Sizes, fingerprints and paths overlap on purpose. D's a.mp4 and b.mp4 share a size, b.mp4
    // and c.mp4 share "h1", and E repeats both a path and "h1", so a look-up that forgot the drive
    // would return too much.
    for (const Row& r : {Row{"D", "b.mp4", 10, "h1"}, Row{"D", "a.mp4", 10, "h2"}, Row{"D", "c.mp4", 20, "h1"},
                         Row{"E", "a.mp4", 10, "h1"}, Row{"D", "Z.mp4", 30, nullptr}}) {
        FileRecord f = sampleFile(r.drive, r.path);
        f.size = r.size;
        if (r.hash) f.hash = QString::fromUtf8(r.hash);
        catalog.upsertFile(f);
    }
    EXPECT_EQ(paths(catalog.files("D")), (QStringList{"Z.mp4", "a.mp4", "b.mp4", "c.mp4"}));
    QStringList bySize = paths(catalog.files("D", int64_t{10}));
    bySize.sort();
    EXPECT_EQ(bySize, (QStringList{"a.mp4", "b.mp4"}));
    QStringList byHash = paths(catalog.filesWithHash("D", "h1"));
    byHash.sort();
    EXPECT_EQ(byHash, (QStringList{"b.mp4", "c.mp4"}));
    QStringList all = catalog.filePaths("D");
    all.sort();
    EXPECT_EQ(all, (QStringList{"Z.mp4", "a.mp4", "b.mp4", "c.mp4"}));
    EXPECT_TRUE(catalog.files("nobody").empty());

    // Only rows of the sizes asked for become records, whole and by path;
    // every path of the drive is seen on the way.
    QStringList seen;
    // c.mp4 has size 20, so it is missing from the records but still reported to the callback.
    // Size 99 matches no row and adds nothing. The callback copies the path into a QString at once
    // and does not hold on to the view.
    const auto sized = catalog.filesOfSizes("D", {10, 30, 99}, [&](QByteArrayView path) {
        seen << QString::fromUtf8(path);
    });
    EXPECT_EQ(paths(sized), (QStringList{"Z.mp4", "a.mp4", "b.mp4"}));
    EXPECT_EQ(sized[1], *catalog.file("D", "a.mp4"));
    EXPECT_EQ(seen, (QStringList{"Z.mp4", "a.mp4", "b.mp4", "c.mp4"}));
    // An empty set of sizes means no files, not files of every size. The callback can be left out.
    EXPECT_TRUE(catalog.filesOfSizes("D", {}).empty());

    FileRecord photo = sampleFile("D", "Photos/p.jpg");
    photo.kind = MediaKind::photo;
    catalog.upsertFile(photo);
    EXPECT_EQ(catalog.filePaths("D", MediaKind::photo), QStringList{"Photos/p.jpg"});
    EXPECT_TRUE(catalog.filePaths("E", MediaKind::photo).empty());
}

TEST_F(CatalogOperations, FolderRangeHoldsExactlyThePathsBelowTheFolder) {
    catalog.upsertDrive(sampleDrive("D"));
    // These paths sit close around "A/" in byte order. Space, '-' and '.' sort just before '/',
    // and '0' directly after it, so a range for folder A has to start at "A/" and stop before
    // "A0". The names with '~' and 'é' sort high but are still below A and must not be cut off.
    for (const char* path : {"A", "A/x.mp4", "A/B/C/deep.mp4", "A-1/y.mp4", "A0/z.mp4", "AB/w.mp4", "A.mp4",
                             "A /space.mp4", "B/A/x.mp4", "a/lower.mp4", "A/é.mp4", "A/~tilde.mp4"}) {
        catalog.upsertFile(sampleFile("D", path));
    }
    catalog.upsertDrive(sampleDrive("E"));
    catalog.upsertFile(sampleFile("E", "A/other-drive.mp4"));
    struct Case {
        const char* folder;
        QStringList expected;
    };
    // The expected lists are in byte order: 'B', 'x', '~', then the UTF-8 bytes of 'é'. The file
    // named "A" is not below folder A, and "A/B" reaches through C to deep.mp4, so all depths are
    // included.
    const std::vector<Case> cases{
        {"A", {"A/B/C/deep.mp4", "A/x.mp4", "A/~tilde.mp4", "A/é.mp4"}},
        {"A/B", {"A/B/C/deep.mp4"}},
        {"A-1", {"A-1/y.mp4"}},
        {"AB", {"AB/w.mp4"}},
        {"B", {"B/A/x.mp4"}},
        {"a", {"a/lower.mp4"}},
        {"A/x.mp4", {}},
        {"", {}},  // the top cannot be asked for this way
        {"Nope", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(paths(catalog.filesUnder("D", c.folder)), c.expected) << c.folder;
    }
}

TEST_F(CatalogOperations, ReplaceFoldersAndBrowseRows) {
    catalog.upsertDrive(sampleDrive("D"));
    // The folders are passed unsorted and come back sorted. Each call replaces the drive's whole
    // set, so an empty list removes all of them.
    catalog.replaceFolders("D", {"DCIM/100", "DCIM", "A B"});
    EXPECT_EQ(catalog.folders("D"), (QStringList{"A B", "DCIM", "DCIM/100"}));
    catalog.replaceFolders("D", {"PRIVATE"});
    EXPECT_EQ(catalog.folders("D"), QStringList{"PRIVATE"});
    catalog.replaceFolders("D", {});
    EXPECT_TRUE(catalog.folders("D").empty());
    // A duplicate fails part-way; the folders inserted before it stay.
    EXPECT_THROW(catalog.replaceFolders("D", {"X", "X", "Y"}), Catalog::CatalogError);
    EXPECT_EQ(catalog.folders("D"), QStringList{"X"});

    FileRecord counted = sampleFile("D", "b.mp4");
    counted.hash = "h";
    counted.born = Date::fromUnix(1'500'000'000.5);
    catalog.upsertFile(counted);
    catalog.upsertFile(sampleFile("D", "a.mp4"));
    catalog.upsertFile(sampleFile("D", "0.xml", false));
    // Rows come back by path, although b.mp4 was stored first. 0.xml would sort before both but
    // does not count, so it is left out. The last field is the `born` time as plain seconds since
    // 1970, empty when the record has none.
    const std::vector<Catalog::BrowseRow> expected{
        {"a.mp4", 100, 1'700'000'000'000'000'000LL, std::nullopt, std::nullopt},
        {"b.mp4", 100, 1'700'000'000'000'000'000LL, "h", 1'500'000'000.5},
    };
    EXPECT_EQ(catalog.browseRows("D"), expected);
}

TEST_F(CatalogOperations, HasOriginalJudgesByCaptureElseModificationTime) {
    catalog.upsertDrive(sampleDrive("D"));
    const double t0 = 1'700'000'000;
    auto add = [&](const char* path, std::optional<double> capture, double mtime, bool counts) {
        FileRecord f = sampleFile("D", path, counts);
        if (capture) f.capture = Date::fromUnix(*capture);
        // The multiplication stays exact for these whole seconds. Near 1.7e18 neighbouring doubles
        // are 256 apart, and 1e9 is a multiple of 256. The rows meant to lie exactly on the
        // window's end therefore do so, and the half-open edge is really tested.
        f.mtimeNs = static_cast<int64_t>(mtime * 1e9);
        catalog.upsertFile(f);
    };
    add("S/at-end.mp4", t0 + 100, t0 + 50, true);          // capture at the end: out; mtime ignored
    add("S/no-capture.mp4", std::nullopt, t0 + 10, true);  // mtime inside: in
    add("T/skipped.mp4", t0 + 10, t0 + 10, false);         // does not count: never
    add("U/at-start.mp4", t0, t0 - 1000, true);            // capture at the start: in
    add("V/mtime-end.mp4", std::nullopt, t0 + 100, true);  // mtime at the end: out
    add("S-1/sibling.mp4", t0 + 50, t0 + 50, true);        // a sibling folder: not below S
    struct Case {
        const char* under;
        bool expected;
    };
    // The window runs from t0 up to but not including t0 + 100. S is true through no-capture.mp4
    // alone, since its other file lies on the end. U is true although its modification time is
    // 1000 seconds too early, because its capture time decides. W has no files at all.
    for (const Case& c : {Case{"S", true}, Case{"T", false}, Case{"U", true}, Case{"V", false}, Case{"W", false}}) {
        EXPECT_EQ(catalog.hasOriginal("D", c.under, Date::fromUnix(t0), Date::fromUnix(t0 + 100)), c.expected)
            << c.under;
    }
    // Only the capture decides for S's first file: a window around its mtime alone finds nothing there.
    EXPECT_FALSE(catalog.hasOriginal("D", "S", Date::fromUnix(t0 + 40), Date::fromUnix(t0 + 60)));
    // Dates far outside the nanosecond range answer without failing.
    EXPECT_TRUE(catalog.hasOriginal("D", "U", Date::fromUnix(-1e12), Date::fromUnix(1e12)));
}

TEST_F(CatalogOperations, ChangeCountersMoveOnlyForListingAndFingerprintWritesAndTheWatchTellsEachChange) {
    catalog.upsertDrive(sampleDrive("D"));
    catalog.upsertFile(sampleFile("D", "x"));
    QHash<QString, CatalogChanges> told;
    // The flags are collected with |=, so a case that causes several signals for one drive is
    // judged by their union. The connection is made after the setup writes, which are therefore
    // not recorded.
    QObject::connect(&catalog.watch(), &CatalogWatch::changed,
                     [&](const QString& drive, CatalogChanges what) { told[drive] |= what; });
    // Gives the cases an insert that fails on demand, for one path, while other inserts go
    // through. A TEMP trigger belongs to this connection and is not stored in the catalog file.
    catalog.exec(
        "CREATE TEMP TRIGGER refuse BEFORE INSERT ON files WHEN NEW.path='refused' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    struct Case {
        const char* what;
        std::function<void()> run;
        int64_t changes;  // deltas for drive D
        int64_t listing;
        int64_t total;
        CatalogChanges toldD;  // what the watch told for drive D
    };
    using C = CatalogChange;
    // File and folder writes move all three counters, fingerprint writes leave the listing counter
    // alone, and drive rows, settings and rules move none. A write that matches no row, or that
    // fails, still counts: a reader may refresh once too often but does not miss a change. The
    // cases share one catalog, so removing D has to come last.
    const std::vector<Case> cases{
        {"upsertFile", [&] { catalog.upsertFile(sampleFile("D", "y")); }, 1, 1, 1, C::files},
        {"deleteFile of a missing path", [&] { catalog.deleteFile("D", "missing"); }, 1, 1, 1, C::files},
        {"setHash of a missing path", [&] { catalog.setHash("D", "missing", "h", Date::now()); }, 1, 0, 1,
         C::fingerprints},
        {"clearHash", [&] { catalog.clearHash("D", "x"); }, 1, 0, 1, C::fingerprints},
        {"replaceFolders", [&] { catalog.replaceFolders("D", {"A"}); }, 1, 1, 1, C::folders},
        {"failed upsertFile", [&] { EXPECT_ANY_THROW(catalog.upsertFile(sampleFile("D", "refused"))); }, 1, 1, 1,
         C::files},
        {"failed replaceFolders",
         [&] {
             EXPECT_ANY_THROW(catalog.replaceFolders("D", {"B", "B"}));
         },
         1, 1, 1, C::folders},
        {"another drive", [&] { catalog.setHash("E", "x", "h", Date::now()); }, 0, 0, 1, {}},
        {"drive updates, settings, rules, counts",
         [&] {
             catalog.setRole("D", DriveRole::backup);
             catalog.upsertDrive(sampleDrive("D"));
             catalog.refreshCounts("D");
             catalog.setSetting("k", "v");
             catalog.addIgnoreRule("mov");
         },
         0, 0, 0, C::drive},
        {"settings and rules alone",
         [&] {
             catalog.setSetting("k", "w");
             catalog.removeIgnoreRule("mov");
         },
         0, 0, 0, {}},
        {"removeDrive", [&] { catalog.removeDrive("D"); }, 1, 1, 1, C::drive | C::folders | C::files},
    };
    for (const Case& c : cases) {
        // The counters keep growing from case to case, so each one is read just before the run and
        // compared as a difference.
        const int64_t changes = catalog.changes("D");
        const int64_t listing = catalog.listingChanges("D");
        const int64_t total = catalog.allChanges();
        told.clear();
        c.run();
        EXPECT_EQ(catalog.changes("D") - changes, c.changes) << c.what;
        EXPECT_EQ(catalog.listingChanges("D") - listing, c.listing) << c.what;
        EXPECT_EQ(catalog.allChanges() - total, c.total) << c.what;
        // `value` returns empty flags for a drive that was not told about, which is what the cases
        // expecting `{}` rely on.
        EXPECT_EQ(told.value("D"), c.toldD) << c.what;
    }
}

TEST_F(CatalogOperations, ATransactionIsToldOnceWhenItEndsWithTheLockLetGo) {
    catalog.upsertDrive(sampleDrive("D"));
    struct Told {
        QString drive;
        CatalogChanges what;
        bool othersCouldRead;  // another thread could read the catalog while it was told
    };
    std::vector<Told> told;
    QObject::connect(&catalog.watch(), &CatalogWatch::changed, [&](const QString& drive, CatalogChanges what) {
        // Reads the catalog from a second thread while the signal is being handled. If the lock
        // were still held, the read would block and the wait would run out after five seconds.
        // `std::launch::async` is needed: a deferred task would not start during the wait and
        // would never report ready.
        auto other = std::async(std::launch::async, [&] { return catalog.files("D").size(); });
        told.push_back({drive, what, other.wait_for(std::chrono::seconds(5)) == std::future_status::ready});
    });
    catalog.transaction([&] {
        // Several writes fold into one signal per drive. D's carries files from the upserts,
        // fingerprints from the hash and drive from the recount, while E's carries drive alone.
        catalog.upsertFile(sampleFile("D", "a"));
        catalog.upsertFile(sampleFile("D", "b"));
        catalog.setHash("D", "a", "h", Date::now());
        catalog.upsertDrive(sampleDrive("E"));
        catalog.refreshCounts("D");
        EXPECT_TRUE(told.empty()) << "nothing is told before the transaction ends";
    });
    ASSERT_EQ(told.size(), 2u);
    // Sorted because the order in which the two drives are told is not fixed by this test. The
    // size was asserted first, so the indexing below stays in range.
    std::sort(told.begin(), told.end(), [](const Told& a, const Told& b) { return a.drive < b.drive; });
    EXPECT_EQ(told[0].drive, "D");
    EXPECT_EQ(told[0].what, CatalogChange::files | CatalogChange::fingerprints | CatalogChange::drive);
    EXPECT_EQ(told[1].drive, "E");
    EXPECT_EQ(told[1].what, CatalogChanges(CatalogChange::drive));
    EXPECT_TRUE(told[0].othersCouldRead && told[1].othersCouldRead);

    // A transaction rolled back is told too: what listeners saw may have moved.
    told.clear();
    // The exception leaves the lambda, the deletion is rolled back, and the same exception reaches
    // the caller. The signal names the files although "a" is still there afterwards.
    EXPECT_THROW(catalog.transaction([&] {
        catalog.deleteFile("D", "a");
        throw std::runtime_error("stop");
    }),
                 std::runtime_error);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].what, CatalogChanges(CatalogChange::files));
    EXPECT_TRUE(catalog.file("D", "a"));
}

// MARK: a fingerprint read from a file

TEST_F(CatalogOperations, AFingerprintLandsOnlyOnTheRowItWasReadFor) {
    catalog.upsertDrive(sampleDrive("D"));
    const FileRecord read = sampleFile("D", "clip.mp4");  // the row as it was when the file was read
    const Catalog::FileState state{read.size, read.mtimeNs};
    struct Case {
        const char* what;
        std::function<void()> meanwhile;  // what happened to the row while the file was read
        Catalog::IfHashed ifHashed;
        bool took;
        std::optional<QString> stored;
    };
    // Each copy differs from `read` in a single respect. One byte or one nanosecond must be enough
    // to refuse the fingerprint, so the comparison has to be exact.
    FileRecord resized = read, retimed = read, hashed = read;
    resized.size += 1;
    retimed.mtimeNs += 1;
    hashed.hash = "earlier";
    // A refusal leaves the row as it was found, and a removed row is not created again. `replace`
    // and `keep` differ in one situation, when the state still matches but another fingerprint has
    // arrived in the meantime.
    const std::vector<Case> cases{
        {"unchanged", [] {}, Catalog::IfHashed::replace, true, "new"},
        {"rescanned with another size", [&] { catalog.upsertFile(resized); }, Catalog::IfHashed::replace, false,
         std::nullopt},
        {"rescanned with another time", [&] { catalog.upsertFile(retimed); }, Catalog::IfHashed::replace, false,
         std::nullopt},
        {"removed", [&] { catalog.deleteFile("D", read.path); }, Catalog::IfHashed::replace, false, std::nullopt},
        {"fingerprinted meanwhile, replace", [&] { catalog.upsertFile(hashed); }, Catalog::IfHashed::replace, true,
         "new"},
        {"fingerprinted meanwhile, keep", [&] { catalog.upsertFile(hashed); }, Catalog::IfHashed::keep, false,
         "earlier"},
        {"no fingerprint yet, keep", [] {}, Catalog::IfHashed::keep, true, "new"},
    };
    for (const Case& c : cases) {
        // Resets the row for each case: the upsert brings a deleted row back and, since `read` has
        // no fingerprint, clears the one left by the case before.
        catalog.upsertFile(read);
        c.meanwhile();
        // Read after `meanwhile`, whose own writes move the counter too. A refused conditional
        // write must not move it, unlike `setHash` on a missing path, which does.
        const int64_t changes = catalog.changes("D");
        EXPECT_EQ(catalog.setHashIfUnchanged("D", read.path, state, "new", Date::fromUnix(5), c.ifHashed), c.took)
            << c.what;
        const auto row = catalog.file("D", read.path);
        EXPECT_EQ(row ? row->hash : std::nullopt, c.stored) << c.what;
        if (c.took) {
            EXPECT_EQ(row->hashedAt, Date::fromUnix(5)) << c.what;
        }
        EXPECT_EQ(catalog.changes("D") - changes, c.took ? 1 : 0) << c.what;
    }
}

TEST_F(CatalogOperations, RememberedTopOfADrive) {
    catalog.upsertDrive(sampleDrive("D"));
    // The folders reach three levels and the files lie at different depths. The result keeps
    // folders down to the second level, so "DCIM/100CANON/x" drops out, and files at the very top,
    // so a.jpg drops out.
    catalog.replaceFolders("D", {"DCIM", "DCIM/100CANON", "DCIM/100CANON/x", "PRIVATE", "PRIVATE/M4ROOT", "MISC"});
    for (const char* path : {"top.jpg", "DCIM/100CANON/a.jpg", "readme"}) catalog.upsertFile(sampleFile("D", path));
    const Catalog::TopLevel top = catalog.topLevelPaths("D");
    QStringList folders = top.folders;
    folders.sort();
    EXPECT_EQ(folders, (QStringList{"DCIM", "DCIM/100CANON", "MISC", "PRIVATE", "PRIVATE/M4ROOT"}));
    QStringList files = top.files;
    files.sort();
    EXPECT_EQ(files, (QStringList{"readme", "top.jpg"}));

    // Built from a plain pair of lists, without a catalog. "PRIVATE/M4ROOT" comes before its
    // parent here, so the result must not depend on parents being listed first.
    const Catalog::RememberedListing listing =
        Catalog::listing({{"DCIM", "DCIM/100CANON", "MISC", "PRIVATE/M4ROOT", "PRIVATE"}, {"top.jpg"}});
    // Entries are bare names, not full paths: "DCIM/100CANON" appears as "100CANON" under "DCIM".
    // "DCI" is a prefix of a folder name but not a folder, so it lists nothing. MISC lists nothing
    // either, so an empty list does not tell whether the folder is known.
    EXPECT_EQ(listing.list(""), (QStringList{"DCIM", "MISC", "PRIVATE", "top.jpg"}));
    EXPECT_EQ(listing.list("DCIM"), QStringList{"100CANON"});
    EXPECT_EQ(listing.list("PRIVATE"), QStringList{"M4ROOT"});
    EXPECT_EQ(listing.list("MISC"), QStringList{});
    EXPECT_EQ(listing.list("DCI"), QStringList{});
    // The top can be listed with an empty path, yet it does not count as a folder.
    EXPECT_TRUE(listing.isFolder("DCIM/100CANON"));
    EXPECT_FALSE(listing.isFolder("top.jpg"));
    EXPECT_FALSE(listing.isFolder(""));
}
