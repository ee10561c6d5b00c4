#include "VeskarCore/Browse/Browse.h"
#include "VeskarCore/Drives/Scanning.h"

#include <gtest/gtest.h>

namespace {

struct SaidOf {
    const char* name;
    QStringList alsoOn;
    std::optional<QString> note;
};

// What the listing of the folder and the tree say of each entry, side by side.
void expectSaid(Catalog& catalog, const QString& drive, const QString& folder, const std::vector<SaidOf>& said) {
    const BrowseResult listed = Browse::list(catalog, drive, folder);
    const std::vector<BrowseNode> tree = Browse::tree(catalog, drive, true);
    for (const SaidOf& s : said) {
        const QString path = folder + u'/' + QString::fromUtf8(s.name);
        const auto item = std::find_if(listed.items.begin(), listed.items.end(),
                                       [&](const BrowseResult::Item& i) { return i.path == path; });
        ASSERT_NE(item, listed.items.end()) << s.name;
        EXPECT_EQ(item->alsoOn, s.alsoOn) << s.name;
        EXPECT_EQ(item->alsoOnNote, s.note) << s.name;
        const BrowseNode* node = BrowseNodes::node(tree, path);
        ASSERT_NE(node, nullptr) << s.name;
        EXPECT_EQ(node->item, *item) << s.name;
    }
}

}  // namespace

// Two real drives scanned and fingerprinted: only a file whose bytes are on the
// other drive is said to be there; a look-alike (same name and size, other
// bytes), a copy changed in place since it was read, and a file not read yet
// never are.
TEST(BrowseScannedDrives, OnlyTheSameBytesOnTheOtherDriveCountAsACopy) {
    using namespace ScanHelpers;
    TestVolumes::Volume work(Type::ext4, {.name = QStringLiteral("WORK_W")});
    if (!work.ok()) GTEST_SKIP() << work.skipReason().toStdString();
    TestVolumes::Volume backup(Type::ext4, {.name = QStringLiteral("BACK_B")});
    if (!backup.ok()) GTEST_SKIP() << backup.skipReason().toStdString();
    for (const QString& root : {work.mountPoint(), backup.mountPoint()}) {
        put(root, "Jobs/copy.mov", 40'000, 1);
        put(root, "Jobs/changed.mov", 40'000, 3);
        put(root, "Jobs/two\nlines.mov", 3'000, 5);
    }
    put(work.mountPoint(), "Jobs/lookalike.mov", 40'000, 2);
    put(backup.mountPoint(), "Jobs/lookalike.mov", 40'000, 4);

    Scanning s;
    DriveScanner::Options all = as(DriveRole::working);
    all.fingerprintAll = true;
    const QString w = s.scan(work.mountPoint(), all).drive.uuid;
    all.role = DriveRole::backup;
    const QString b = s.scan(backup.mountPoint(), all).drive.uuid;
    const QString backupName = s.catalog->drive(b)->name;

    expectSaid(*s.catalog, w, "Jobs",
               {{"copy.mov", {backupName}, std::nullopt},
                {"changed.mov", {backupName}, std::nullopt},
                {"two\nlines.mov", {backupName}, std::nullopt},
                {"lookalike.mov", {}, QString("Nowhere else")}});
    EXPECT_EQ(Browse::list(*s.catalog, w, "").items.at(0).alsoOnNote, QString("Partly on ") + backupName);

    // The backup's copy changed in place (size and times as before), and a new
    // file on the working drive, both scanned again but not read yet.
    ASSERT_TRUE(changeInPlace(backup.mountPoint() + "/Jobs/changed.mov", 100));
    s.scan(backup.mountPoint(), as(DriveRole::backup));
    put(work.mountPoint(), "Jobs/new.mov", 2'000, 6);
    s.scan(work.mountPoint(), as(DriveRole::working));

    expectSaid(*s.catalog, w, "Jobs",
               {{"copy.mov", {backupName}, std::nullopt},
                {"changed.mov", {}, QString("Nowhere else")},
                {"new.mov", {}, QString("Not fingerprinted yet")},
                {"lookalike.mov", {}, QString("Nowhere else")}});
    EXPECT_EQ(Browse::list(*s.catalog, w, "").items.at(0).alsoOnNote, QString("Not fingerprinted yet"));
}
