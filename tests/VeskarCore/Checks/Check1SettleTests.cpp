#include "Check1Fixture.h"
#include "HeldReads.h"
#include "Support/LogCatcher.h"
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Files/Fingerprint.h"
#include "VeskarCore/Checks/Check1Quick.h"
#include "VeskarCore/Checks/Check1Settle.h"
#include "VeskarCore/Drives/DriveScanner.h"
#include "VeskarCore/Files/ReadOnlyFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <ostream>
#include <sys/stat.h>
#include <thread>

using Check1::SettleOutcome;
using Check1::Target;

namespace Check1 {
inline void PrintTo(SettleOutcome o, std::ostream* os) {
    *os << (o == SettleOutcome::settled ? "settled" : o == SettleOutcome::cardUnreadable ? "cardUnreadable" : "copyUnreadable");
}
}  // namespace Check1

namespace {

constexpr int64_t settleSecond = 1'000'000'000;
constexpr int64_t settleShot = 1'700'000'000 * settleSecond;

// A card and two drives as folders of real files, catalogued in a private catalog.
class Settling : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString card, work, spare;
    std::unique_ptr<Catalog> catalog;
    std::unique_ptr<DriveScanner> scanner;

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        card = dir.path() + "/CARD";
        work = dir.path() + "/Work";
        spare = dir.path() + "/Spare";
        for (const QString& m : {card, work, spare}) ASSERT_TRUE(QDir().mkpath(m));
        catalog = std::make_unique<Catalog>(dir.filePath("catalog.sqlite"));
        scanner = std::make_unique<DriveScanner>(*catalog);
        for (const char* uuid : {"CARD", "WORK", "SPARE"}) {
            DriveRecord d;
            d.uuid = uuid;
            d.name = uuid;
            catalog->upsertDrive(d);
        }
    }

    QString mountOf(const QString& drive) const { return drive == "CARD" ? card : drive == "WORK" ? work : spare; }

    // Writes the file and catalogues it as it is on disk now.
    FileRecord put(const QString& drive, const QString& path, const QByteArray& bytes, int64_t mtimeNs = settleShot,
                   bool counts = true) {
        EXPECT_TRUE(writeBytes(mountOf(drive) + "/" + path, bytes, mtimeNs));
        FileRecord r;
        r.drive = drive;
        r.path = path;
        r.size = bytes.size();
        r.mtimeNs = mtimeNs;
        r.kind = MediaKind::video;
        r.counts = counts;
        catalog->upsertFile(r);
        return r;
    }
    // Catalogues a fingerprint without reading anything.
    void fingerprinted(const QString& drive, const QString& path, const QByteArray& bytes) {
        catalog->setHash(drive, path, Fingerprint::of(bytes), Date::now());
    }
    // Catalogued at `mtimeNs`, but changed on disk since.
    void changedSinceCatalogued(const QString& drive, const QString& path, const QByteArray& bytes, int64_t mtimeNs) {
        put(drive, path, bytes, mtimeNs + 5 * settleSecond);
        FileRecord stale = *catalog->file(drive, path);
        stale.mtimeNs = mtimeNs;
        catalog->upsertFile(stale);
    }
    std::optional<QString> hash(const QString& drive, const QString& path) { return catalog->file(drive, path)->hash; }

    SettleOutcome settle(const QString& path, const std::vector<Target>& targets) {
        return Check1::settleOutcome(path, *catalog, "CARD", card, targets, *scanner);
    }
    // Settles while the volume at `mount` is being let go (it refuses every new reader).
    SettleOutcome settleWhileLeaving(const QString& mount, const QString& path, const std::vector<Target>& targets) {
        EXPECT_TRUE(ReadOnlyFile::letGo(mount, 1));
        const SettleOutcome outcome = settle(path, targets);
        ReadOnlyFile::volumeReleased(mount);
        return outcome;
    }
    std::vector<Target> plugged() const { return {Target{"WORK", work}, Target{"SPARE", spare}}; }
};

const QByteArray settleClip(2'000'000, 'c');
QByteArray other(char fill = 'x') { return QByteArray(settleClip.size(), fill); }

}  // namespace

// The look-alike of the issue: same name, size and time, other bytes. Both
// sides get their fingerprints; the card file is not listed again, and no
// fingerprint of the card is found on the drive.
TEST_F(Settling, LookAlikeWithOtherBytesStaysNotCopied) {
    put("CARD", "DCIM/A001.MOV", settleClip);
    put("WORK", "2025/Shoot/A001.MOV", other());
    EXPECT_EQ(Check1::toSettle(*catalog, "CARD", plugged()), QStringList{"DCIM/A001.MOV"});
    const Check1Result before = Check1::quick(*catalog, "CARD", plugged());
    ASSERT_EQ(before.files.size(), 1u);
    EXPECT_TRUE(before.files[0].checking);

    auto log = std::make_shared<ReadOnlyFile::ReadLog>();
    {
        ReadOnlyFile::ReadLogBinding bind(log);
        EXPECT_EQ(settle("DCIM/A001.MOV", plugged()), SettleOutcome::settled);
    }
    EXPECT_EQ(hash("CARD", "DCIM/A001.MOV"), Fingerprint::of(settleClip));
    EXPECT_EQ(hash("WORK", "2025/Shoot/A001.MOV"), Fingerprint::of(other()));
    // The copy was read on the early reader's thread and counted in this thread's log.
    EXPECT_EQ(log->counts(work), (std::map<QString, int>{{work + "/2025/Shoot/A001.MOV", 1}}));
    EXPECT_EQ(log->counts(card), (std::map<QString, int>{{card + "/DCIM/A001.MOV", 1}}));
    EXPECT_TRUE(catalog->filesWithHash("WORK", Fingerprint::of(settleClip)).empty());
    EXPECT_TRUE(Check1::toSettle(*catalog, "CARD", plugged()).isEmpty());

    const Check1Result after = Check1::quick(*catalog, "CARD", plugged());
    ASSERT_EQ(after.files.size(), 1u);
    EXPECT_EQ(after.files[0].status, Status::red);
    EXPECT_TRUE(after.files[0].matches.isEmpty());
    EXPECT_TRUE(after.files[0].likely.isEmpty());
    EXPECT_FALSE(after.files[0].checking);
    EXPECT_FALSE(after.safeToFormat());
}

// Every fingerprint the settling stores (the card's, read by the scanner; the
// copies', read early beside it) is counted in the drive's record at once.
TEST_F(Settling, FingerprintsItLearnsAreCountedInTheDriveRecords) {
    put("CARD", "DCIM/A001.MOV", settleClip);
    put("WORK", "2025/Shoot/A001.MOV", other());
    put("CARD", "DCIM/A002.MOV", other('y'));
    put("WORK", "2025/Shoot/A002.MOV", other('y'));
    put("WORK", "2025/Shoot/A002.XML", "<xml/>", settleShot, false);
    fingerprinted("WORK", "2025/Shoot/A002.XML", "<xml/>");
    for (const char* drive : {"CARD", "WORK"}) catalog->refreshCounts(drive);  // as a scan leaves them

    for (const QString& path : Check1::toSettle(*catalog, "CARD", plugged()))
        EXPECT_EQ(settle(path, plugged()), SettleOutcome::settled) << path.toStdString();
    for (const char* drive : {"CARD", "WORK"}) {
        const auto files = catalog->files(drive);
        const auto withHash = std::count_if(files.begin(), files.end(), [](const FileRecord& f) { return f.counts && f.hash; });
        EXPECT_EQ(withHash, 2) << drive;
        EXPECT_EQ(catalog->drive(drive)->filesHashed, withHash) << drive;
        EXPECT_EQ(catalog->drive(drive)->filesTotal, 2) << drive;
    }
}

// Settling stops at the first copy that matches: a look-alike on the next
// target is never read.
TEST_F(Settling, StopsAtTheFirstMatchingCopy) {
    put("CARD", "DCIM/A001.MOV", settleClip);
    put("WORK", "Shoot/A001.MOV", settleClip);
    put("SPARE", "Old/renamed.mov", other(), settleShot + 1);  // same size, nearly the same time
    EXPECT_EQ(settle("DCIM/A001.MOV", plugged()), SettleOutcome::settled);
    EXPECT_EQ(hash("WORK", "Shoot/A001.MOV"), Fingerprint::of(settleClip));
    EXPECT_EQ(hash("SPARE", "Old/renamed.mov"), std::nullopt);
    const Check1Result checked = Check1::quick(*catalog, "CARD", {Target{"WORK", work}});
    ASSERT_EQ(checked.files.size(), 1u);
    EXPECT_EQ(checked.files[0].matches, QStringList{"Shoot/A001.MOV"});
    EXPECT_TRUE(checked.safeToFormat());

    // The card already fingerprinted: only copies are read, one at a time.
    const int64_t later = settleShot + 1000 * settleSecond;
    put("CARD", "DCIM/A002.MOV", other('2'), later);
    fingerprinted("CARD", "DCIM/A002.MOV", other('2'));
    put("WORK", "Shoot/A002.MOV", other('9'), later);
    put("SPARE", "A002.MOV", other('2'), later);
    auto log = std::make_shared<ReadOnlyFile::ReadLog>();
    ReadOnlyFile::ReadLogBinding bind(log);
    EXPECT_EQ(settle("DCIM/A002.MOV", plugged()), SettleOutcome::settled);
    EXPECT_TRUE(log->counts(card).empty());
    EXPECT_EQ(hash("SPARE", "A002.MOV"), Fingerprint::of(other('2')));
    EXPECT_EQ(hash("WORK", "Shoot/A002.MOV"), Fingerprint::of(other('9')));
}

TEST_F(Settling, CardFilesThatCannotBeRead) {
    put("WORK", "Shoot/A.MOV", settleClip);
    put("WORK", "Shoot/C.MOV", settleClip, settleShot + 2000 * settleSecond);

    put("CARD", "A.MOV", settleClip);
    ASSERT_TRUE(QFile::remove(card + "/A.MOV"));  // gone since it was catalogued
    EXPECT_EQ(settle("A.MOV", plugged()), SettleOutcome::cardUnreadable);

    put("WORK", "Shoot/B.MOV", settleClip, settleShot + 1000 * settleSecond);
    changedSinceCatalogued("CARD", "B.MOV", settleClip, settleShot + 1000 * settleSecond);
    EXPECT_EQ(settle("B.MOV", plugged()), SettleOutcome::cardUnreadable);
    EXPECT_FALSE(Check1::settle("B.MOV", *catalog, "CARD", card, "WORK", work, *scanner));

    put("CARD", "C.MOV", settleClip, settleShot + 2000 * settleSecond);
    EXPECT_EQ(settleWhileLeaving(card, "C.MOV", plugged()), SettleOutcome::cardUnreadable);
    EXPECT_EQ(hash("CARD", "C.MOV"), std::nullopt);
    // The early read of the copy still finished, and its fingerprint was not stored.
    EXPECT_EQ(hash("WORK", "Shoot/C.MOV"), std::nullopt);
}

TEST_F(Settling, CopiesThatCannotBeRead) {
    put("CARD", "A.MOV", settleClip);
    changedSinceCatalogued("WORK", "A.MOV", settleClip, settleShot);
    EXPECT_EQ(settle("A.MOV", plugged()), SettleOutcome::copyUnreadable);
    EXPECT_EQ(hash("CARD", "A.MOV"), Fingerprint::of(settleClip));  // the card side is learnt anyway
    EXPECT_TRUE(Check1::settle("A.MOV", *catalog, "CARD", card, plugged(), *scanner));

    // One unreadable copy and one that matches: settled.
    const int64_t b = settleShot + 1000 * settleSecond;
    put("CARD", "B.MOV", settleClip, b);
    put("WORK", "B.MOV", settleClip, b);
    put("SPARE", "b.mov", settleClip, b);
    ASSERT_TRUE(QFile::remove(work + "/B.MOV"));
    EXPECT_EQ(settle("B.MOV", plugged()), SettleOutcome::settled);
    EXPECT_EQ(hash("SPARE", "b.mov"), Fingerprint::of(settleClip));

    // A drive being let go: its copies cannot be read, early or late.
    const int64_t c = settleShot + 2000 * settleSecond;
    put("CARD", "C.MOV", settleClip, c);
    put("WORK", "C1.MOV", other(), c);
    put("WORK", "c.mov", other('y'), c + 100 * settleSecond);
    EXPECT_EQ(settleWhileLeaving(work, "C.MOV", {Target{"WORK", work}}), SettleOutcome::copyUnreadable);
    EXPECT_EQ(hash("WORK", "C1.MOV"), std::nullopt);
    EXPECT_EQ(hash("WORK", "c.mov"), std::nullopt);
}

TEST_F(Settling, SettledWithoutReadingWhereNothingCanBeLearnt) {
    put("CARD", "A.MOV", settleClip);
    put("WORK", "A.MOV", settleClip);
    auto log = std::make_shared<ReadOnlyFile::ReadLog>();
    ReadOnlyFile::ReadLogBinding bind(log);

    EXPECT_EQ(settle("not/catalogued.MOV", plugged()), SettleOutcome::settled);
    EXPECT_EQ(Check1::settleOutcome("A.MOV", *catalog, "CARD", std::nullopt, plugged(), *scanner),
              SettleOutcome::settled);  // card not mounted
    EXPECT_TRUE(log->counts(dir.path()).empty());
    EXPECT_EQ(hash("CARD", "A.MOV"), std::nullopt);

    // No target plugged in: the card file alone is fingerprinted.
    EXPECT_EQ(settle("A.MOV", {Target{"WORK", std::nullopt}}), SettleOutcome::settled);
    EXPECT_EQ(hash("CARD", "A.MOV"), Fingerprint::of(settleClip));
    EXPECT_EQ(hash("WORK", "A.MOV"), std::nullopt);

    // A same-size file of any name with the card's fingerprint settles it unread.
    put("WORK", "Elsewhere/renamed.bin", settleClip, settleShot + 1000 * settleSecond);
    fingerprinted("WORK", "Elsewhere/renamed.bin", settleClip);
    ASSERT_TRUE(QFile::remove(work + "/A.MOV"));  // would make it copyUnreadable if read
    EXPECT_EQ(settle("A.MOV", plugged()), SettleOutcome::settled);
    EXPECT_TRUE(log->counts(work).empty());
}

// Another name counts as a likely copy only when less than two seconds apart.
TEST_F(Settling, TwoSecondsApartIsNotALikelyCopy) {
    put("CARD", "A.MOV", settleClip);
    fingerprinted("CARD", "A.MOV", settleClip);
    put("WORK", "far.mov", other(), settleShot + 2 * settleSecond);
    put("WORK", "near.mov", other('n'), settleShot - (2 * settleSecond - 1));
    EXPECT_EQ(settle("A.MOV", plugged()), SettleOutcome::settled);
    EXPECT_EQ(hash("WORK", "far.mov"), std::nullopt);
    EXPECT_EQ(hash("WORK", "near.mov"), Fingerprint::of(other('n')));
}

TEST_F(Settling, ListsWhatAFingerprintCanStillDecide) {
    // Every case at a time of its own, so look-alikes are found by name alone.
    int64_t at = settleShot;
    const auto next = [&] { return at += 100 * settleSecond; };
    put("CARD", "none.MOV", other('a'), next());            // no look-alike anywhere
    put("CARD", "fresh.MOV", other('b'), next());           // no fingerprint, a look-alike on the drive
    put("WORK", "fresh.MOV", other('b'), next());
    put("CARD", "differs.MOV", other('c'), next());         // every look-alike fingerprinted and different
    fingerprinted("CARD", "differs.MOV", other('c'));
    put("WORK", "differs.MOV", other('C'), next());
    fingerprinted("WORK", "differs.MOV", other('C'));
    put("CARD", "open.MOV", other('d'), next());            // one look-alike still without a fingerprint
    fingerprinted("CARD", "open.MOV", other('d'));
    put("WORK", "open.MOV", other('D'), next());
    fingerprinted("WORK", "open.MOV", other('D'));
    put("SPARE", "open.MOV", other('e'), next());
    put("CARD", "matched.MOV", other('f'), next());         // already matched, another look-alike open
    fingerprinted("CARD", "matched.MOV", other('f'));
    put("WORK", "matched.MOV", other('f'), next());
    fingerprinted("WORK", "matched.MOV", other('f'));
    put("SPARE", "matched.MOV", other('g'), next());
    put("CARD", "spareOnly.MOV", other('h'), next());       // open look-alike only on the spare
    fingerprinted("CARD", "spareOnly.MOV", other('h'));
    put("SPARE", "spareOnly.MOV", other('i'), next());
    put("CARD", "spareHashed.MOV", other('k'), next());     // the spare's look-alike fingerprinted, the card's not
    put("SPARE", "spareHashed.MOV", other('K'), next());
    fingerprinted("SPARE", "spareHashed.MOV", other('K'));
    put("CARD", "THM/thumb.THM", other('j'), next(), false);  // not an original
    put("WORK", "thumb.THM", other('j'), next());

    const QStringList all = {"fresh.MOV", "open.MOV", "spareHashed.MOV", "spareOnly.MOV"};
    const std::vector<Target> spareAway = {Target{"WORK", work}, Target{"SPARE", std::nullopt}};
    EXPECT_EQ(Check1::toSettle(*catalog, "CARD", plugged()), all);
    EXPECT_EQ(Check1::toSettle(*catalog, "CARD", spareAway), (QStringList{"fresh.MOV", "spareHashed.MOV"}));
    EXPECT_EQ(Check1::toSettle(*catalog, "CARD", QStringList{"WORK", "SPARE"}), all);
    EXPECT_EQ(Check1::toSettle(*catalog, "CARD", QString("WORK")), QStringList{"fresh.MOV"});
    EXPECT_TRUE(Check1::toSettle(*catalog, "CARD", std::vector<Target>{}).isEmpty());
}

// A stop while settling reads a large clip (the card pulled, the settle
// cancelled, the program quitting) ends the reads at their next chunk, on the
// card and on its likely copy alike: settling ends as stopped, never as a
// fingerprint of the part read, and keeps nothing of the file stopped. The
// stop is no failure passed over.
TEST_F(Settling, AStopEndsTheReadsWithinTheFileAndKeepsNothingOfIt) {
    const QByteArray clip(24 * 1024 * 1024, 'z');  // six chunks
    put("CARD", "DCIM/A001.MOV", clip);
    put("WORK", "Shoot/A001.MOV", clip);  // the likely copy, read beside the card file

    // Settles with a stop while `readers` reads are held; what the settle threw.
    const auto settleStopped = [&](int readers, bool cardReadWhole = false) {
        WorkContext context;
        HeldReads reads(context, {card, work});
        std::optional<bool> stopped;
        std::thread settling([&] {
            if (cardReadWhole) reads.holdOnlyOtherThreads();  // the likely copy is read on a thread of its own
            try {
                Check1::settleOutcome("DCIM/A001.MOV", *catalog, "CARD", card, {Target{"WORK", work}}, *scanner, context);
                stopped = false;
            } catch (const WorkContext::Stopped&) {
                stopped = true;
            }
            reads.ended();
        });
        EXPECT_TRUE(reads.waitUntilHeld(readers)) << "a read never asked whether to stop";
        // The card file read to its end and closed while its copy's read is held.
        for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
             cardReadWhole && ReadOnlyFile::openFiles(card) > 0 && std::chrono::steady_clock::now() < until;)
            std::this_thread::yield();
        reads.stop();
        reads.waitUntilEnded();
        settling.join();
        EXPECT_EQ(stopped, true);
        // Each held read ends at the stop; only a read in the middle of its chunk finishes that chunk.
        EXPECT_LT(reads.readAfterStop(), 2 * Fingerprint::defaultChunk) << "the rest of a file was read after the stop";
        EXPECT_EQ(ReadOnlyFile::openFiles(card), 0);
        EXPECT_EQ(ReadOnlyFile::openFiles(work), 0);
    };

    LogCatcher logs;
    // The card file and its likely copy read at once.
    settleStopped(2);
    EXPECT_EQ(hash("CARD", "DCIM/A001.MOV"), std::nullopt);
    EXPECT_EQ(hash("WORK", "Shoot/A001.MOV"), std::nullopt);
    // The card file read whole before the stop, its copy's read still held:
    // the copy is not unreadable, the settling stops.
    settleStopped(1, true);
    EXPECT_EQ(hash("WORK", "Shoot/A001.MOV"), std::nullopt);
    // The card side known (as another file), only the copy read.
    catalog->setHash("CARD", "DCIM/A001.MOV", Fingerprint::of(other()), Date::now());
    settleStopped(1);
    EXPECT_EQ(hash("WORK", "Shoot/A001.MOV"), std::nullopt);
    EXPECT_EQ(logs.count("veskar.checks", QtWarningMsg, "passed over"), 0);

    // Not stopped, the same settling reads the copy whole.
    EXPECT_EQ(settle("DCIM/A001.MOV", {Target{"WORK", work}}), SettleOutcome::settled);
    EXPECT_EQ(hash("WORK", "Shoot/A001.MOV"), Fingerprint::of(clip));
}
