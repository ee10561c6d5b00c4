/*
 * Checks how catalogued file records become folder listings and trees: the sums, dates and order
 * of the entries, and the notes on where else their files are. The fixture gives each test a fresh
 * catalog in a temporary folder, with one drive for each role the notes must tell apart. Tests
 * write drive, file and folder records straight into that catalog and then ask for a listing, so
 * the paths they name need not exist on disk. Only the plugged-in test looks at a mounted volume,
 * and it is skipped where there is none. The last test holds the tree against the one-folder
 * listing, level by level.
 */
#include "Support/TestVolumes.h"
#include "VeskarCore/Browse/Browse.h"
#include "VeskarCore/Checks/CheckError.h"
#include "VeskarCore/Files/ReadOnlyFile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstdlib>

// Failures show entries as their JSON.
void PrintTo(const BrowseResult::Item& i, std::ostream* os) { *os << Json(i).dump(); }

namespace {

// A real catalog file holding the browsed working drive W and the other drives whose
// files say where else W's files are.
class BrowseCatalog : public ::testing::Test {
protected:
    // The drives come first because the files added later refer to them by UUID. The UUIDs are
    // short letters while results show names: a file added to S is reported as on "Spare".
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        catalog = std::make_unique<Catalog>(dir.filePath("catalog.sqlite"));
        addDrive("W", "Work", DriveRole::working);
        addDrive("S", "Spare", DriveRole::backup);
        addDrive("A", "Archive A", DriveRole::backup);
        addDrive("U", "Zeta", DriveRole::unassigned);
        addDrive("C", "Card", DriveRole::card);
        addDrive("I", "Ignored", DriveRole::ignore);
    }

    // Capacity 1000 with 400 free gives the 600 used that the listing test expects. The remembered
    // mount lies in a folder that is never created, so no drive passes for plugged in by its last
    // mount alone.
    void addDrive(const QString& uuid, const QString& name, DriveRole role) {
        DriveRecord d;
        d.uuid = uuid;
        d.name = name;
        d.role = role;
        d.capacity = 1000;
        d.free = 400;
        d.lastSeen = Date::fromReference(500);
        d.lastMount = dir.filePath("gone/" + name);
        catalog->upsertDrive(d);
    }
    // A counted file of a drive; hash may be empty for none.
    void addFile(const QString& drive, const QString& path, int64_t size, const QString& hash = {}, int64_t mtimeNs = 0,
                 std::optional<double> born = std::nullopt, bool counts = true) {
        // An empty hash leaves the field unset, which is how a file without a fingerprint is
        // stored. The two times differ in unit: mtimeNs is in nanoseconds, born in seconds since
        // 1970.
        FileRecord f;
        f.drive = drive;
        f.path = path;
        f.size = size;
        f.mtimeNs = mtimeNs;
        f.counts = counts;
        if (!hash.isEmpty()) f.hash = hash;
        if (born) f.born = Date::fromUnix(*born);
        catalog->upsertFile(f);
    }

    // Keeps the order of the entries, so comparing the names checks the sorting too.
    static QStringList names(const std::vector<BrowseResult::Item>& items) {
        QStringList out;
        for (const auto& i : items) out << i.name;
        return out;
    }

    // The folder is declared before the catalog, so it is destroyed after it: the database is
    // closed before its file is removed.
    QTemporaryDir dir;
    std::unique_ptr<Catalog> catalog;
};

// Throws on a missing name, so the test fails with that name instead of reading an entry that
// isn't there. The reference points into the vector passed in, which must outlive it.
const BrowseResult::Item& named(const std::vector<BrowseResult::Item>& items, const QString& name) {
    for (const auto& i : items)
        if (i.name == name) return i;
    throw std::runtime_error("no entry " + name.toStdString());
}

}  // namespace

TEST_F(BrowseCatalog, ListsOneFolderWithSumsCountsAndDates) {
    addFile("W", "Clients/x.mov", 5, "hx", 3'000'000'000);
    addFile("W", "Clients/Ann/a.mov", 10, "ha", 1'500'000'000, 100.0);
    addFile("W", "Clients/Ann/b.mov", 20, "hb", 2'500'000'000, 50.0);
    addFile("W", "Clients/Bob/skip.tmp", 99, {}, 9'000'000'000, std::nullopt, false);  // does not count
    addFile("W", "Other/y.mov", 7, "hy");
    catalog->replaceFolders("W", {"Clients", "Clients/Ann", "Clients/Bob", "Other"});

    const BrowseResult r = Browse::list(*catalog, "W", "Clients");
    EXPECT_EQ(r.drive, "Work");
    EXPECT_EQ(r.path, "Clients");
    EXPECT_FALSE(r.pluggedIn);
    EXPECT_EQ(r.used(), 600);
    // Folders come before files, and "Other" is left out because it lies beside the listed folder,
    // not in it.
    ASSERT_EQ(names(r.items), (QStringList{"Ann", "Bob", "x.mov"}));

    // The two dates are each the latest among the files and may come from different ones: 2.5 s is
    // b.mov's modification time, 100 s is a.mov's born date. The size is 10 + 20.
    const auto& ann = r.items[0];
    EXPECT_EQ(ann.path, "Clients/Ann");
    EXPECT_TRUE(ann.isFolder);
    EXPECT_EQ(ann.fileCount, 2);
    EXPECT_EQ(ann.size, 30);
    EXPECT_EQ(ann.modified, Date::fromUnix(2.5));
    EXPECT_EQ(ann.lastBackedUp, Date::fromUnix(100.0));

    // Bob holds nothing but the uncounted file, so neither its 99 bytes nor its later date may
    // show: the folder is still listed, but as empty.
    const auto& bob = r.items[1];
    EXPECT_EQ(bob, (BrowseResult::Item{"Bob", "Clients/Bob", true, 0, 0, std::nullopt, std::nullopt, {}, QString("Empty")}));

    const auto& x = r.items[2];
    EXPECT_FALSE(x.isFolder);
    EXPECT_EQ(x.fileCount, 1);
    EXPECT_EQ(x.modified, Date::fromUnix(3.0));
    // x.mov was added without a born date, and the entry has to say so with no value, not with a
    // zero date.
    EXPECT_EQ(x.lastBackedUp, std::nullopt);
}

TEST_F(BrowseCatalog, TheTopListsFoldersFromFilesAndFromTheFolderList) {
    addFile("W", "top.mov", 1, "h1");
    addFile("W", "Media/Day1/c.mov", 2, "h2");
    addFile("W", "b.mov", 3, "h3");
    addFile("W", "a2/z.mov", 3, "h4");
    // Only the deepest folder is named here; the top must still show its first part, "Deep". "A"
    // and "a2" check that case is ignored in sorting: in plain text order "a2" would come after
    // "Media".
    catalog->replaceFolders("W", {"Deep/er/est", "A"});
    const BrowseResult r = Browse::list(*catalog, "W", "");
    EXPECT_EQ(names(r.items), (QStringList{"A", "a2", "Deep", "Media", "b.mov", "top.mov"}));
    EXPECT_EQ(named(r.items, "Deep").path, "Deep");
    EXPECT_EQ(named(r.items, "Media").fileCount, 1);

    // A path naming a file or nothing lists nothing.
    EXPECT_TRUE(Browse::list(*catalog, "W", "top.mov").items.empty());
    // Unlike an unknown drive, an unknown path is no error.
    EXPECT_TRUE(Browse::list(*catalog, "W", "Nope").items.empty());
}

TEST_F(BrowseCatalog, SaysWhereElseTheFilesAre) {
    addFile("S", "s/both.mov", 1, "hBoth");
    addFile("A", "a/both.mov", 1, "hBoth");
    addFile("A", "a/onlyA.mov", 1, "hA");
    addFile("S", "s/onlyS.mov", 1, "hS");
    addFile("S", "s/notcounted.mov", 1, "hNC", 0, std::nullopt, false);
    addFile("C", "DCIM/card.mov", 1, "hCard");
    addFile("I", "ign.mov", 1, "hIgn");
    addFile("U", "u/both.mov", 1, "hZ");
    addFile("W", "copy/card.mov", 1, "hCard");

    addFile("W", "both.mov", 1, "hBoth");
    addFile("W", "Partly/a.mov", 1, "hA");
    addFile("W", "Partly/s.mov", 1, "hS");
    addFile("W", "Nowhere/card.mov", 1, "hCard");
    addFile("W", "Nowhere/ign.mov", 1, "hIgn");
    addFile("W", "Nowhere/nc.mov", 1, "hNC");
    addFile("W", "Mixed/a.mov", 1, "hA");
    // Without a hash this file can't be matched with any other drive. One such file decides the
    // note for all of Mixed, although a.mov is known to be on Archive A.
    addFile("W", "Mixed/none.mov", 1);
    addFile("W", "Zeta/z.mov", 1, "hZ");

    // A folder is "also on" a drive only if that drive has all its files. In Partly, a.mov is on
    // Archive A alone and s.mov on Spare alone, so no drive has both, and the note lists the two
    // instead.
    const BrowseResult r = Browse::list(*catalog, "W", "");
    struct Case { const char* name; QStringList alsoOn; std::optional<QString> note; };
    const Case cases[] = {
        {"both.mov", {"Archive A", "Spare"}, std::nullopt},
        {"Partly", {}, QString("Partly on Archive A, Spare")},
        {"Nowhere", {}, QString("Nowhere else")},  // cards, ignored drives, itself and uncounted files don't count
        {"Mixed", {}, QString("Not fingerprinted yet")},
        {"Zeta", {"Zeta"}, std::nullopt},         // unassigned drives do
    };
    for (const Case& c : cases) {
        const auto& item = named(r.items, c.name);
        EXPECT_EQ(item.alsoOn, c.alsoOn) << c.name;
        EXPECT_EQ(item.alsoOnNote, c.note) << c.name;
    }
}

TEST_F(BrowseCatalog, NamesOfOtherDrivesAreInPlainTextOrder) {
    // The names are chosen so that other sort orders fail: a numeric one would put 9 before 10,
    // and one that ignores case would put alpha before Zeta.
    addDrive("Z2", "alpha", DriveRole::backup);
    addDrive("Z3", "10", DriveRole::backup);
    addDrive("Z4", "9", DriveRole::backup);
    addDrive("Z5", "Zeta", DriveRole::backup);  // same name as U: counted once
    for (const char* d : {"Z2", "Z3", "Z4", "Z5", "U"}) addFile(d, "f.mov", 1, "h");
    addFile("W", "f.mov", 1, "h");
    EXPECT_EQ(Browse::list(*catalog, "W", "").items.at(0).alsoOn, (QStringList{"10", "9", "Zeta", "alpha"}));
}

TEST_F(BrowseCatalog, UnknownDriveFailsWithItsUUID) {
    try {
        Browse::list(*catalog, "NOPE-1", "");
        FAIL() << "no error";
    } catch (const Check1::CheckError& e) {
        EXPECT_EQ(e.kind(), Check1::CheckError::Kind::notCatalogued);
        EXPECT_STREQ(e.what(), "NOPE-1 hasn't been scanned yet");
    }
    // The tree has no error for an unknown drive: it is empty, just as for a drive without files.
    EXPECT_TRUE(Browse::tree(*catalog, "NOPE-1", true).empty());
}

TEST_F(BrowseCatalog, SummaryIsTheHeaderAlone) {
    const DriveRecord w = *catalog->drive("W");
    EXPECT_EQ(Browse::summary(w, true), (BrowseResult{"Work", "W", true, Date::fromReference(500), 1000, 400, "", {}}));
    // A free space passed in replaces the catalogued 400, and zero is a real value here, not "none
    // given": used becomes 1000 - 0.
    EXPECT_EQ(Browse::summary(w, false, 0).free, 0);
    EXPECT_EQ(Browse::summary(w, false, 0).used(), 1000);
}

TEST_F(BrowseCatalog, PluggedInWhenTheVolumeIsMountedWithTheDrivesUUID) {
    const QString mount = TestVolumes::mountPoint(TestVolumes::drive);
    if (mount.isEmpty()) GTEST_SKIP() << TestVolumes::skipReason(TestVolumes::drive).toStdString();
    const QString uuid = ReadOnlyFile::volumeInfo(mount).uuid;
    addDrive(uuid, "Plugged", DriveRole::working);
    addFile(uuid, "a.mov", 1);
    EXPECT_FALSE(Browse::list(*catalog, uuid, "").pluggedIn);  // remembered mount is stale, roots hold nothing

    ::setenv("VESKAR_VOLUME_ROOTS", TestVolumes::volumesFolder().toUtf8().constData(), 1);
    // The record still holds the stale mount, so the volume can only have been found by its UUID
    // under the roots just set.
    const BrowseResult found = Browse::list(*catalog, uuid, "");
    EXPECT_TRUE(found.pluggedIn);
    EXPECT_EQ(names(found.items), QStringList{"a.mov"});

    // The opposite case: the remembered mount exists, but the volume there has another UUID. A
    // path that exists is not enough.
    addDrive("other-uuid", "Other", DriveRole::working);
    DriveRecord other = *catalog->drive("other-uuid");
    other.lastMount = mount;  // someone else's volume is mounted there now
    catalog->upsertDrive(other);
    EXPECT_FALSE(Browse::list(*catalog, "other-uuid", "").pluggedIn);
}

TEST_F(BrowseCatalog, TreeNestsFoldersAndRollsUpSumsAndDates) {
    EXPECT_TRUE(Browse::tree(*catalog, "W", true).empty());
    EXPECT_TRUE(Browse::tree(*catalog, "W", false).empty());

    // No folder list is stored in this test, so "a" and "a/b" come from the file's path alone.
    // Both must carry its 42 bytes and its dates.
    addFile("W", "a/b/c.mov", 42, "hc", 7'000'000'000, 70.0);
    addFile("W", "x.mov", 1, "hx");
    const std::vector<BrowseNode> t = Browse::tree(*catalog, "W", false);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].item.name, "a");
    EXPECT_EQ(t[1].item.name, "x.mov");
    // A file has no child list at all, which is how the comparison in the next test tells it from
    // a folder.
    EXPECT_FALSE(t[1].children);
    const BrowseNode* b = BrowseNodes::folder(t, "a/b");
    ASSERT_NE(b, nullptr);
    for (const BrowseNode* folder : {&t[0], b}) {
        EXPECT_EQ(folder->item.fileCount, 1);
        EXPECT_EQ(folder->item.size, 42);
        EXPECT_EQ(folder->item.modified, Date::fromUnix(7.0));
        EXPECT_EQ(folder->item.lastBackedUp, Date::fromUnix(70.0));
        EXPECT_TRUE(folder->item.alsoOn.isEmpty());
        EXPECT_EQ(folder->item.alsoOnNote, std::nullopt);  // no notes asked for
    }
    EXPECT_EQ(BrowseNodes::node(t, "a/b/c.mov")->item.size, 42);
}

TEST_F(BrowseCatalog, TreeNotesFollowTheSameRuleAsTheListing) {
    addFile("S", "1", 1, "h1");
    addFile("A", "1", 1, "h1");
    addFile("S", "2", 1, "h2");
    addFile("A", "3", 1, "h3");
    addFile("W", "One/f1.mov", 1, "h1");
    addFile("W", "One/f2.mov", 1, "h2");
    addFile("W", "Two/f3.mov", 1, "h3");
    addFile("W", "Two/f2.mov", 1, "h2");
    addFile("W", "Deep/a/b/unhashed.mov", 1);
    addFile("W", "Deep/ok.mov", 1, "h1");
    // Added in the reverse of the order expected below, so the order of adding can't pass for the
    // order of the paths.
    addFile("W", "Case/b.mov", 1, "h1");
    addFile("W", "Case/B.mov", 2, "h1");
    catalog->replaceFolders("W", {"One/Sub", "Void"});

    // Notes are asked for because the listing puts them on its entries, and the comparison at the
    // end covers whole entries.
    const std::vector<BrowseNode> t = Browse::tree(*catalog, "W", true);
    struct Case { const char* path; QStringList alsoOn; std::optional<QString> note; };
    // One keeps the drives common to its files: f1 is on both, f2 on Spare only, which leaves
    // Spare. Two has no common drive. In Deep the file without a hash lies two folders down, and
    // its note rises through each folder above it, past ok.mov.
    const Case cases[] = {
        {"One", {"Spare"}, std::nullopt},  // Spare and Archive A, and Spare; the empty sub-folder is left out
        {"One/Sub", {}, QString("Empty")},
        {"Two", {}, QString("Partly on Archive A, Spare")},
        {"Deep", {}, QString("Not fingerprinted yet")},
        {"Deep/a", {}, QString("Not fingerprinted yet")},
        {"Deep/a/b", {}, QString("Not fingerprinted yet")},
        {"Void", {}, QString("Empty")},
    };
    for (const Case& c : cases) {
        const BrowseNode* n = BrowseNodes::node(t, c.path);
        ASSERT_NE(n, nullptr) << c.path;
        EXPECT_EQ(n->item.alsoOn, c.alsoOn) << c.path;
        EXPECT_EQ(n->item.alsoOnNote, c.note) << c.path;
    }
    const BrowseNode* caseFolder = BrowseNodes::folder(t, "Case");
    ASSERT_TRUE(caseFolder && caseFolder->children);
    EXPECT_EQ((*caseFolder->children)[0].item.path, "Case/B.mov");  // equal lower-cased names keep catalog order
    EXPECT_EQ((*caseFolder->children)[1].item.path, "Case/b.mov");

    // Every folder of the tree lists the same entries as the one-folder listing.
    std::function<void(const std::vector<BrowseNode>&, const QString&)> compare = [&](const std::vector<BrowseNode>& level,
                                                                                       const QString& path) {
        const BrowseResult listed = Browse::list(*catalog, "W", path);
        // Stops this level when the counts differ, before an index runs past the end of the
        // listing. It leaves only the current call; the levels above go on.
        ASSERT_EQ(listed.items.size(), level.size()) << path.toStdString();
        for (size_t i = 0; i < level.size(); ++i) {
            EXPECT_EQ(listed.items[i], level[i].item) << level[i].item.path.toStdString();
            // Goes down into folders only; listing a file's path would give nothing.
            if (level[i].children) compare(*level[i].children, level[i].item.path);
        }
    };
    compare(t, "");
}
