#include "Check1Fixture.h"
#include "Support/TestVolumes.h"
#include "VeskarCore/Checks/Check1Quick.h"
#include "VeskarCore/Checks/Check1Run.h"
#include "VeskarCore/Checks/CheckError.h"
#include "VeskarCore/Drives/DriveScanner.h"
#include "VeskarCore/Files/WorkLog.h"

namespace {

const int64_t shotNs = 1'714'550'400'000'000'000LL;

// A card on the shared card volume (its files in this test's own folder there)
// and a working drive "Work" as a plugged-in folder, in a private catalog.
class CheckRun : public ::testing::Test {
protected:
    CheckCatalog c;
    QTemporaryDir workDisk;
    QString cardMount, cardFolder;  // cardFolder: this test's folder, relative to the card's root
    std::unique_ptr<DriveScanner> scanner;

    void SetUp() override {
        cardMount = TestVolumes::mountPoint(TestVolumes::card);
        if (cardMount.isEmpty()) GTEST_SKIP() << TestVolumes::skipReason(TestVolumes::card).toStdString();
        cardFolder = TestVolumes::privateFolder(TestVolumes::card).mid(cardMount.size() + 1);
        DriveRecord card = c.drive(TestVolumes::cardUUID, "CARD", DriveRole::card);
        card.lastMount = cardMount;
        c.catalog->upsertDrive(card);
        c.drive("W", "Work", DriveRole::working);
        scanner = std::make_unique<DriveScanner>(*c.catalog);
    }

    QString onCard(const QString& name) const { return cardFolder + "/" + name; }

    // A card original on the card volume, catalogued without a fingerprint.
    void cardFile(const QString& name, int64_t size, char fill, const QString& hash = {}) {
        ASSERT_TRUE(writeFile(cardMount, onCard(name), size, shotNs, fill));
        c.file(TestVolumes::cardUUID, onCard(name), size, shotNs, hash);
    }
    // A file on the working drive: on disk when `onDisk`, catalogued without a fingerprint.
    void workFile(const QString& path, int64_t size, char fill, bool onDisk = true) {
        if (onDisk) {
            ASSERT_TRUE(writeFile(workDisk.path(), path, size, shotNs, fill));
        }
        c.file("W", path, size, shotNs);
    }

    Check1Result run() { return Check1::run(*c.catalog, TestVolumes::cardUUID, "W", workDisk.path(), *scanner); }
    Check1Result quick() { return Check1::quick(*c.catalog, TestVolumes::cardUUID, "W", workDisk.path()); }
};

}  // namespace

TEST_F(CheckRun, SettlingProvesARealCopyAndRefutesALookAlike) {
    cardFile("C0001.MP4", 4096, 'a');
    workFile("2024/Shoot/C0001.MP4", 4096, 'a');  // the same bytes
    cardFile("C0002.MP4", 4096, 'b');
    workFile("2024/Shoot/C0002.MP4", 4096, 'B');  // same name, size and time; other bytes

    const Check1Result before = quick();
    ASSERT_EQ(before.files.size(), 2u);
    for (const auto& f : before.files) EXPECT_TRUE(f.checking) << f.path.toStdString();

    const Check1Result after = run();
    ASSERT_EQ(after.files.size(), 2u);
    const auto& copy = after.files[0].path == onCard("C0001.MP4") ? after.files[0] : after.files[1];
    const auto& lookAlike = after.files[0].path == onCard("C0001.MP4") ? after.files[1] : after.files[0];
    EXPECT_EQ(copy.status, Status::green);
    EXPECT_EQ(copy.matches, QStringList{"2024/Shoot/C0001.MP4"});
    EXPECT_EQ(lookAlike.status, Status::red);
    EXPECT_EQ(lookAlike.note, "Same name on Work, but a different file");
    EXPECT_TRUE(lookAlike.likely.isEmpty());
    EXPECT_FALSE(after.safeToFormat());
    EXPECT_TRUE(c.catalog->file(TestVolumes::cardUUID, onCard("C0002.MP4"))->hash.has_value());

    // With the look-alike gone, the card is safe.
    c.catalog->deleteFile(TestVolumes::cardUUID, onCard("C0002.MP4"));
    EXPECT_TRUE(run().safeToFormat());
}

TEST_F(CheckRun, UnreadableCardFileAndUnreadableCopyGetTheirNotes) {
    // Changed on the card since it was catalogued: the card side cannot be read.
    cardFile("C0003.MP4", 4096, 'c');
    ASSERT_TRUE(writeFile(cardMount, onCard("C0003.MP4"), 4096, shotNs + 5'000'000'000LL, 'c'));
    workFile("2024/Shoot/C0003.MP4", 4096, 'c');
    // Fingerprinted on the card; its look-alike is gone from the drive.
    cardFile("C0004.MP4", 4096, 'd', "00000000000000000000000000000004");
    workFile("2024/Shoot/C0004.MP4", 4096, 'd', false);

    const Check1Result r = run();
    ASSERT_EQ(r.files.size(), 2u);
    for (const auto& f : r.files) {
        EXPECT_EQ(f.status, Status::red);
        if (f.path == onCard("C0003.MP4")) {
            EXPECT_EQ(f.note, "Couldn't read this file on CARD");
        } else {
            EXPECT_EQ(f.note, "Looks copied, but Veskar couldn't read the copy on Work to check it");
            EXPECT_FALSE(f.checking);
        }
    }
}

TEST_F(CheckRun, NothingToSettleIsTheCheckProper) {
    cardFile("C0005.MP4", 100, 'e', "00000000000000000000000000000005");
    c.file("W", "2024/C0005.MP4", 100, shotNs, "00000000000000000000000000000005");
    ASSERT_TRUE(writeFile(workDisk.path(), "2024/C0005.MP4", 100, shotNs, 'e'));
    cardFile("C0006.MP4", 200, 'f');  // found nowhere
    EXPECT_EQ(run(), quick());
    EXPECT_THROW(Check1::run(*c.catalog, "NOPE", "W", std::nullopt, *scanner), Check1::CheckError);
}

// Settling goes file by file, naming each; a stop ends it at the next file,
// and what it learnt stays for the next check.
TEST_F(CheckRun, AStopEndsSettlingAtTheNextFileAndKeepsWhatWasLearnt) {
    for (const char fill : {'1', '2', '3'}) {
        const QString name = QString("C000%1.MP4").arg(fill);
        cardFile(name, 4096, fill);
        workFile("2024/Shoot/" + name, 4096, fill);
    }
    WorkLog stopped;
    stopped.stopAfter(1);
    EXPECT_THROW(Check1::run(*c.catalog, TestVolumes::cardUUID, "W", workDisk.path(), *scanner, stopped.work),
                 WorkContext::Stopped);
    EXPECT_TRUE(stopped.inOrder());
    EXPECT_EQ(stopped.reports.back().done, 1);
    EXPECT_EQ(stopped.names(), QStringList{onCard("C0001.MP4")});
    int fingerprinted = 0;
    for (const FileRecord& f : c.catalog->files(TestVolumes::cardUUID)) fingerprinted += f.hash.has_value();
    EXPECT_EQ(fingerprinted, 1);

    WorkLog log;
    const Check1Result r = Check1::run(*c.catalog, TestVolumes::cardUUID, "W", workDisk.path(), *scanner, log.work);
    EXPECT_TRUE(r.safeToFormat());
    EXPECT_TRUE(log.inOrder());
    EXPECT_EQ(log.reports.front(), (WorkContext::Progress{0, 2, 0, 0, QString()}));
    EXPECT_EQ(log.names(), (QStringList{onCard("C0002.MP4"), onCard("C0003.MP4")}));
    EXPECT_EQ(log.work.progress().done, 2);
}
