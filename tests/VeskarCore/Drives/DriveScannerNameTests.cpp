// Scans of working drives holding names that are not text (bytes that are not
// UTF-8): read as text, such a name is the path of another file, or of none.
#include "Scanning.h"

#include <cstdio>

namespace {

using namespace ScanHelpers;

void renameRaw(const QString& root, const QByteArray& from, const QByteArray& to) {
    const QByteArray base = QFile::encodeName(root) + '/';
    ASSERT_EQ(std::rename((base + from).constData(), (base + to).constData()), 0);
}

Status statusOf(const Check1Result& check, const QString& path) {
    for (const Check1Result::File& f : check.files) {
        if (f.path == path) return f.status;
    }
    ADD_FAILURE() << "no file " << path.toStdString();
    return Status::green;
}

}  // namespace

// Clips copied to a working drive under names with U+FFFD in them, then, on the
// drive, entries whose names are not text and read as those names: the first
// copy overwritten with a file of its old bytes beside it, the second renamed
// to such a name, the folder of the third renamed so, and the fourth left
// alone beside a file of other bytes. No row keeps a fingerprint of bytes no
// longer under its path (one without a fingerprint holds an entry no other
// file's path reaches), the clips of the first three are not called copied,
// and the fourth still is.
TEST(DriveScanner, NamesNotTextOnAWorkingDriveKeepNoFingerprintOfAnotherFile) {
    CardBesideDrive both;
    if (!both.card.ok() || !both.work.ok()) GTEST_SKIP() << both.missing();
    const QString overwritten = "CLIP\uFFFD1.MOV", renamed = "CLIP\uFFFD2.MOV", inFolder = "CLIP3.MOV",
                  leftAlone = "CLIP\uFFFD4.MOV";
    const QString day = "Day\uFFFD";
    const QString wm = both.work.mountPoint();
    int seed = 0;
    for (const QString& clip : {overwritten, renamed, inFolder, leftAlone}) {
        ++seed;
        put(both.card.mountPoint(), "DCIM/100TEST/" + clip, 300'000, seed);
        put(wm, (clip == inFolder ? day : QString("Footage")) + "/" + clip, 300'000, seed);
    }

    both.scanCard();
    both.scanWork();
    ASSERT_TRUE(both.check().safeToFormat()) << "every clip was copied";

    putRaw(wm, notText("Footage/" + overwritten), 300'000, 1);
    put(wm, "Footage/" + overwritten, 200'000, 9);
    renameRaw(wm, QFile::encodeName("Footage/" + renamed), notText("Footage/" + renamed));
    renameRaw(wm, QFile::encodeName(day), notText(day));
    putRaw(wm, notText("Footage/" + leftAlone), 300'000, 8);
    QStringList odd;
    ReadOnlyFile::list(wm + "/Footage", &odd);
    ASSERT_EQ(odd.size(), 3) << "three names of the folder are not text";

    const DriveScanner::Report again = both.scanWork();
    Catalog& catalog = *both.s.catalog;
    const QString& workUUID = both.workUUID;
    EXPECT_EQ(again.skipped, 4);
    const std::optional<FileRecord> now = catalog.file(workUUID, "Footage/" + overwritten);
    ASSERT_TRUE(now);
    EXPECT_EQ(now->size, 200'000);
    EXPECT_EQ(now->hash, Fingerprint::ofFile(wm + "/Footage/" + overwritten, 200'000)) << "its own bytes'";
    // The file renamed and the folder are there and on no backup: each is held
    // by a row of its own, without a fingerprint.
    for (const QString& held : {"Footage/" + renamed, day}) {
        const std::optional<FileRecord> row = catalog.file(workUUID, held);
        ASSERT_TRUE(row && row->counts) << held.toStdString();
        EXPECT_FALSE(row->hash) << held.toStdString();
    }
    EXPECT_FALSE(catalog.file(workUUID, day + "/" + inFolder)) << "no path reaches it";
    const std::optional<FileRecord> alone = catalog.file(workUUID, "Footage/" + leftAlone);
    ASSERT_TRUE(alone);
    EXPECT_EQ(alone->hash, Fingerprint::ofFile(wm + "/Footage/" + leftAlone, 300'000));
    EXPECT_EQ(catalog.folders(workUUID), QStringList{"Footage"});

    // Plugged in, the drive is looked at; out, the card is checked from the catalog alone.
    for (const Check1Result& check : {both.check(true), both.check(false)}) {
        EXPECT_FALSE(check.safeToFormat());
        for (const QString& clip : {overwritten, renamed, inFolder}) {
            EXPECT_NE(statusOf(check, "DCIM/100TEST/" + clip), Status::green) << clip.toStdString();
        }
        EXPECT_EQ(statusOf(check, "DCIM/100TEST/" + leftAlone), Status::green);
    }
}
