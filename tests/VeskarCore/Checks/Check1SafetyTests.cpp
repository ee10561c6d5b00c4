// The card's safety verdict end to end: a real catalog, real files on a card
// folder and on drive folders, the real scanner's fingerprints, settling and the
// quick check. A card may read "Safe to format" only when every original is
// proven by fingerprint on a drive that was looked at during the check.
#include "Check1Fixture.h"
#include "Support/ChangeInPlace.h"
#include "Support/TestVolumes.h"
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Files/Fingerprint.h"
#include "VeskarCore/Checks/Check1Quick.h"
#include "VeskarCore/Checks/Check1Settle.h"
#include "VeskarCore/Drives/DriveScanner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <utility>
#include <vector>

using Check1::SettleOutcome;
using Check1::Target;

namespace {

constexpr int64_t second = 1'000'000'000;
constexpr int64_t shot = 1'700'000'000 * second;
const QByteArray footage(4096, 'a');
const QByteArray otherFootage(4096, 'b');  // same size, other bytes

// A card and two drives as folders of real files in a private catalog. Drive
// names differ from their uuids so that notes show which one they name.
class CardSafety : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString card, work, spare;
    std::unique_ptr<Catalog> catalog;
    std::unique_ptr<DriveScanner> scanner;
    const Date workSeen = Date::fromUnix(1'690'000'000);
    const Date spareSeen = Date::fromUnix(1'680'000'000);

    void SetUp() override { fresh(); }

    // Empty drives and a new catalog (each case of a table starts from here).
    void fresh() {
        ASSERT_TRUE(dir.isValid());
        scanner.reset();
        catalog.reset();
        ASSERT_TRUE(QDir(dir.path()).removeRecursively());
        card = dir.path() + "/card";
        work = dir.path() + "/work";
        spare = dir.path() + "/spare";
        for (const QString& m : {card, work, spare}) ASSERT_TRUE(QDir().mkpath(m));
        catalog = std::make_unique<Catalog>(dir.filePath("catalog.sqlite"));
        scanner = std::make_unique<DriveScanner>(*catalog);
        addDrive("CARD-UUID", "Card", DriveRole::card, Date::now());
        addDrive("WORK-UUID", "Work", DriveRole::working, workSeen);
        addDrive("SPARE-UUID", "Spare", DriveRole::working, spareSeen);
    }

    void addDrive(const char* uuid, const char* name, DriveRole role, Date seen) {
        DriveRecord d;
        d.uuid = uuid;
        d.name = name;
        d.role = role;
        d.lastSeen = seen;
        catalog->upsertDrive(d);
    }

    QString mountOf(const QString& drive) const {
        return drive == "CARD-UUID" ? card : drive == "WORK-UUID" ? work : spare;
    }

    static void write(const QString& file, const QByteArray& bytes, int64_t mtimeNs) {
        ASSERT_TRUE(writeBytes(file, bytes, mtimeNs));
    }

    // Writes the file and catalogues it as it is on disk now, without a fingerprint.
    void put(const QString& drive, const QString& path, const QByteArray& bytes, int64_t mtimeNs = shot) {
        write(mountOf(drive) + "/" + path, bytes, mtimeNs);
        FileRecord r;
        r.drive = drive;
        r.path = path;
        r.size = bytes.size();
        r.mtimeNs = mtimeNs;
        r.kind = MediaKind::video;
        r.counts = true;
        catalog->upsertFile(r);
    }

    // Fingerprints the file as the scanner does, reading it from disk.
    void fingerprint(const QString& drive, const QString& path) {
        ASSERT_TRUE(scanner->fingerprint(*catalog->file(drive, path), mountOf(drive)));
    }

    Target plugged(const QString& drive) const { return {drive, mountOf(drive)}; }
    static Target unplugged(const QString& drive) { return {drive, std::nullopt}; }

    // A whole check as the check runs do it: settle every listed path, then the
    // quick check with what could not be read.
    Check1Result run(const std::vector<Target>& targets, bool cardPlugged = true) {
        QSet<QString> unreadable, uncheckable;
        const std::optional<QString> cardMount = cardPlugged ? std::optional<QString>(card) : std::nullopt;
        for (const QString& path : Check1::toSettle(*catalog, "CARD-UUID", targets)) {
            switch (Check1::settleOutcome(path, *catalog, "CARD-UUID", cardMount, targets, *scanner)) {
                case SettleOutcome::settled: break;
                case SettleOutcome::cardUnreadable: unreadable.insert(path); break;
                case SettleOutcome::copyUnreadable: uncheckable.insert(path); break;
            }
        }
        return Check1::quick(*catalog, "CARD-UUID", targets, unreadable, uncheckable);
    }

    Check1Result quick(const std::vector<Target>& targets) { return Check1::quick(*catalog, "CARD-UUID", targets); }
};

// Whatever name, size and time a copy shares with the original, other bytes
// never make the card safe, even after settling has read both sides.
TEST_F(CardSafety, LookAlikeWithOtherBytesIsNeverSafe) {
    struct Case {
        const char* what;
        const char* copyPath;
        int64_t copyTime;
    } cases[] = {
        {"same name and time", "Clips/C0001.MP4", shot},
        {"same name, other time", "Clips/C0001.MP4", shot + 3600 * second},
        {"other name, a second apart", "Clips/renamed.mp4", shot + second},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        put("CARD-UUID", "PRIVATE/M4ROOT/CLIP/C0001.MP4", footage);
        put("WORK-UUID", c.copyPath, otherFootage, c.copyTime);

        const Check1Result before = quick({plugged("WORK-UUID")});
        ASSERT_EQ(before.files.size(), 1u);
        EXPECT_EQ(before.files[0].status, Status::red);
        EXPECT_TRUE(before.files[0].checking) << "a plugged-in look-alike can be settled now";

        const Check1Result after = run({plugged("WORK-UUID")});
        ASSERT_EQ(after.files.size(), 1u);
        EXPECT_EQ(after.files[0].status, Status::red);
        EXPECT_TRUE(after.files[0].matches.isEmpty());
        EXPECT_TRUE(after.files[0].likely.isEmpty()) << "both sides are fingerprinted now and differ";
        EXPECT_FALSE(after.files[0].checking);
        EXPECT_FALSE(after.safeToFormat());
        EXPECT_NE(catalog->file("CARD-UUID", "PRIVATE/M4ROOT/CLIP/C0001.MP4")->hash,
                  catalog->file("WORK-UUID", c.copyPath)->hash);
    }
}

// The positive case: a byte-identical copy is proven by settling and makes the
// card safe while the drive is plugged in, and only then.
TEST_F(CardSafety, TrueCopyIsSafeOnlyWhileItsDriveIsLookedAt) {
    put("CARD-UUID", "DCIM/100/IMG_0001.JPG", footage);
    put("WORK-UUID", "2024/Shoot/Photo/IMG_0001.JPG", footage, shot + 7 * second);

    const Check1Result checked = run({plugged("WORK-UUID")});
    ASSERT_EQ(checked.files.size(), 1u);
    EXPECT_EQ(checked.files[0].matches, QStringList{"2024/Shoot/Photo/IMG_0001.JPG"});
    EXPECT_TRUE(checked.safeToFormat());

    const Check1Result fromCatalog = quick({unplugged("WORK-UUID")});
    EXPECT_TRUE(fromCatalog.allGreen());
    EXPECT_FALSE(fromCatalog.safeToFormat()) << "an unplugged drive is only answered from memory";
    EXPECT_EQ(fromCatalog.fromMemory, workSeen);
}

// A copy proven once and then changed, removed or swapped on the drive no
// longer counts while that drive is plugged in.
TEST_F(CardSafety, CopyChangedSinceFingerprintedIsNotSafe) {
    struct Case {
        const char* what;
        std::function<void(const QString& copy)> change;
    };
    const std::vector<Case> cases = {
        {"rewritten with other bytes", [](const QString& copy) { write(copy, otherFootage, shot + 60 * second); }},
        {"cut short, time kept", [](const QString& copy) { write(copy, footage.left(100), shot); }},
        {"removed", [](const QString& copy) { ASSERT_TRUE(QFile::remove(copy)); }},
        {"replaced by a link to a true copy",
         [this](const QString& copy) {
             const QString elsewhere = dir.path() + "/elsewhere.MP4";
             write(elsewhere, footage, shot);
             ASSERT_TRUE(QFile::remove(copy));
             ASSERT_TRUE(QFile::link(elsewhere, copy));
         }},
        {"replaced by a folder",
         [](const QString& copy) {
             ASSERT_TRUE(QFile::remove(copy));
             ASSERT_TRUE(QDir().mkpath(copy));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        put("CARD-UUID", "CLIP/C0001.MP4", footage);
        put("WORK-UUID", "Footage/C0001.MP4", footage);
        fingerprint("CARD-UUID", "CLIP/C0001.MP4");
        fingerprint("WORK-UUID", "Footage/C0001.MP4");
        ASSERT_TRUE(quick({plugged("WORK-UUID")}).safeToFormat());

        c.change(work + "/Footage/C0001.MP4");
        const Check1Result r = run({plugged("WORK-UUID")});
        ASSERT_EQ(r.files.size(), 1u);
        EXPECT_EQ(r.files[0].status, Status::red);
        EXPECT_TRUE(r.files[0].matches.isEmpty());
        EXPECT_EQ(r.files[0].note, "Was on Work, but changed or removed there since it was checked");
        EXPECT_FALSE(r.safeToFormat());
    }
}

// Every drive that answers from memory keeps the card from "Safe to format",
// also a further drive whose copy is not needed, and a copy only known there.
TEST_F(CardSafety, UnpluggedFurtherDriveKeepsTheCardFromSafe) {
    put("CARD-UUID", "CLIP/C0001.MP4", footage);
    put("WORK-UUID", "Footage/C0001.MP4", footage);
    put("SPARE-UUID", "Backup/C0001.MP4", footage);
    put("CARD-UUID", "CLIP/C0002.MP4", otherFootage, shot + 10 * second);
    put("SPARE-UUID", "Backup/C0002.MP4", otherFootage, shot + 10 * second);
    for (const char* drive : {"CARD-UUID", "WORK-UUID", "SPARE-UUID"}) {
        for (const FileRecord& f : catalog->files(drive)) fingerprint(drive, f.path);
    }

    const Check1Result r = quick({plugged("WORK-UUID"), unplugged("SPARE-UUID")});
    ASSERT_EQ(r.files.size(), 2u);
    EXPECT_EQ(r.files[0].elsewhere, QStringList{"Spare"});
    EXPECT_EQ(r.files[1].note, "On Spare");
    EXPECT_TRUE(r.allGreen());
    EXPECT_EQ(r.fromMemory, spareSeen);
    EXPECT_FALSE(r.safeToFormat());

    // The copy on the plugged-in further drive was changed: the second file has
    // no copy left anywhere.
    write(spare + "/Backup/C0002.MP4", footage, shot + 99 * second);
    const Check1Result looked = quick({plugged("WORK-UUID"), plugged("SPARE-UUID")});
    EXPECT_EQ(looked.files[1].status, Status::red);
    EXPECT_EQ(looked.files[1].note, "Was on Spare, but changed or removed there since it was checked");
    EXPECT_FALSE(looked.safeToFormat());
}

// What settling cannot read stays red, with the note that says which side.
TEST_F(CardSafety, WhatSettlingCannotReadStaysRed) {
    // The card file changed since it was catalogued: its bytes are not the ones listed.
    put("CARD-UUID", "CLIP/C0001.MP4", otherFootage, shot + 5 * second);
    FileRecord stale = *catalog->file("CARD-UUID", "CLIP/C0001.MP4");
    stale.mtimeNs = shot;
    catalog->upsertFile(stale);
    put("WORK-UUID", "Footage/C0001.MP4", otherFootage, shot + 5 * second);
    // The likely copy of the second file is gone from the plugged-in drive.
    put("CARD-UUID", "CLIP/C0002.MP4", footage, shot + 100 * second);
    put("WORK-UUID", "Footage/C0002.MP4", footage, shot + 100 * second);
    ASSERT_TRUE(QFile::remove(work + "/Footage/C0002.MP4"));

    const Check1Result r = run({plugged("WORK-UUID")});
    ASSERT_EQ(r.files.size(), 2u);
    EXPECT_EQ(r.files[0].note, "Couldn't read this file on Card");
    EXPECT_FALSE(catalog->file("CARD-UUID", "CLIP/C0001.MP4")->hash) << "no fingerprint for a row it does not describe";
    EXPECT_EQ(r.files[1].note, "Looks copied, but Veskar couldn't read the copy on Work to check it");
    for (const auto& f : r.files) EXPECT_EQ(f.status, Status::red);
    EXPECT_FALSE(r.safeToFormat());
}

// A look-alike on an unplugged drive: settling can only read the card side.
TEST_F(CardSafety, LookAlikeOnUnpluggedDrive) {
    // Each file has bytes of its own, so that no fingerprint matches across files.
    put("CARD-UUID", "CLIP/C0001.MP4", footage);
    put("WORK-UUID", "Footage/C0001.MP4", footage);  // never fingerprinted
    put("CARD-UUID", "CLIP/C0002.MP4", QByteArray(4096, 'c'), shot + 50 * second);
    put("WORK-UUID", "Footage/C0002.MP4", QByteArray(4096, 'd'), shot + 50 * second);
    fingerprint("WORK-UUID", "Footage/C0002.MP4");  // fingerprinted, other bytes
    put("CARD-UUID", "CLIP/C0003.MP4", QByteArray(4096, 'e'), shot + 90 * second);
    put("WORK-UUID", "Footage/C0003.MP4", QByteArray(4096, 'e'), shot + 90 * second);
    fingerprint("WORK-UUID", "Footage/C0003.MP4");  // fingerprinted, same bytes

    const Check1Result r = run({unplugged("WORK-UUID")});
    ASSERT_EQ(r.files.size(), 3u);
    EXPECT_EQ(r.files[0].status, Status::red);
    EXPECT_TRUE(r.files[0].waitsForDrive);
    EXPECT_EQ(r.files[0].note, "Looks copied, not confirmed — plug in Work to check");
    EXPECT_EQ(r.files[1].status, Status::red);
    EXPECT_EQ(r.files[1].note, "Same name on Work, but a different file");
    EXPECT_EQ(r.files[2].status, Status::green);
    EXPECT_FALSE(r.safeToFormat());

    // Once the drive is plugged in, the first file settles too: the card is safe
    // apart from the different file.
    const Check1Result plugged = run({CardSafety::plugged("WORK-UUID")});
    EXPECT_EQ(plugged.files[0].status, Status::green);
    EXPECT_EQ(plugged.redCount(), 1);
    EXPECT_FALSE(plugged.safeToFormat());
}

// A copy fingerprinted once and changed since, not yet read again, proves
// nothing: a true copy beside it, not fingerprinted yet, is still read, so the
// card does not stay "checking fingerprints" on every check.
TEST_F(CardSafety, ACopyChangedSinceFingerprintedLeavesTheTrueCopyToBeRead) {
    for (const char* changed : {"Old/edited.mp4", "Old/C0001.MP4"}) {
        SCOPED_TRACE(changed);
        fresh();
        put("CARD-UUID", "CLIP/C0001.MP4", footage);
        fingerprint("CARD-UUID", "CLIP/C0001.MP4");
        put("WORK-UUID", changed, footage, shot + 3600 * second);
        fingerprint("WORK-UUID", changed);
        write(work + "/" + changed, otherFootage, shot + 7200 * second);
        put("WORK-UUID", "Footage/C0001.MP4", footage, shot + 60 * second);

        const Check1Result r = run({plugged("WORK-UUID")});
        ASSERT_EQ(r.files.size(), 1u);
        EXPECT_FALSE(r.files[0].checking) << r.files[0].note.value_or(QString()).toStdString();
        EXPECT_EQ(r.files[0].matches, QStringList{"Footage/C0001.MP4"});
        EXPECT_TRUE(r.safeToFormat());
    }
}

// A rescan may replace a copy's row (a new version written over it) while the
// old bytes are being fingerprinted. The fingerprint of the old bytes must not
// land on the new row: the new version would then pass as a proven copy.
TEST_F(CardSafety, FingerprintNeverLandsOnAReplacedRow) {
    put("CARD-UUID", "CLIP/C0001.MP4", footage);
    fingerprint("CARD-UUID", "CLIP/C0001.MP4");
    put("WORK-UUID", "Footage/C0001.MP4", footage);
    const FileRecord read = *catalog->file("WORK-UUID", "Footage/C0001.MP4");
    FileRecord replaced = read;
    replaced.mtimeNs = shot + 60 * second;
    catalog->upsertFile(replaced);

    EXPECT_EQ(scanner->fingerprint(read, work), std::nullopt);
    EXPECT_FALSE(catalog->file("WORK-UUID", "Footage/C0001.MP4")->hash);

    write(work + "/Footage/C0001.MP4", otherFootage, replaced.mtimeNs);
    const Check1Result r = run({plugged("WORK-UUID")});
    ASSERT_EQ(r.files.size(), 1u);
    EXPECT_EQ(r.files[0].status, Status::red);
    EXPECT_FALSE(r.safeToFormat());
}

// A copy on a real drive is proven, then one byte of it is changed in place
// and its times put back (as `touch -r` does): size and times read as before.
// While the drive is plugged in the check sees the copy changed, and a rescan
// takes its fingerprint away, so the card is not safe either way.
TEST_F(CardSafety, CopyChangedInPlaceWithItsTimePutBackIsNotSafe) {
    TestVolumes::Volume drive(TestVolumes::Volume::Type::ext4);
    if (!drive.ok()) GTEST_SKIP() << drive.skipReason().toStdString();
    const QString mount = drive.mountPoint();
    put("CARD-UUID", "PRIVATE/M4ROOT/CLIP/C0001.MP4", footage);
    fingerprint("CARD-UUID", "PRIVATE/M4ROOT/CLIP/C0001.MP4");
    write(mount + "/Footage/C0001.MP4", footage, shot);
    DriveScanner::Options options;
    options.role = DriveRole::working;
    options.fingerprintAll = true;
    const QString uuid = scanner->scan(mount, options).drive.uuid;
    const std::vector<Target> looked{{uuid, mount}};
    ASSERT_TRUE(run(looked).safeToFormat());

    ASSERT_TRUE(changeInPlace(mount + "/Footage/C0001.MP4", 100));
    EXPECT_FALSE(run(looked).safeToFormat()) << "changed since it was fingerprinted, before any rescan";

    options.fingerprintAll = false;
    EXPECT_EQ(scanner->scan(mount, options).changed, 1);
    EXPECT_FALSE(catalog->file(uuid, "Footage/C0001.MP4")->hash);
    const Check1Result after = run(looked);
    ASSERT_EQ(after.files.size(), 1u);
    EXPECT_EQ(after.files[0].status, Status::red);
    EXPECT_FALSE(after.safeToFormat());
    EXPECT_NE(catalog->file(uuid, "Footage/C0001.MP4")->hash, catalog->file("CARD-UUID", "PRIVATE/M4ROOT/CLIP/C0001.MP4")->hash)
        << "settling read the changed copy";
}

// A name written in decomposed form on the drive (as some file systems store
// it) and precomposed on the card is a look-alike for the check. Settling
// must then read that copy too, else the file reads "checking fingerprints"
// on every check and never settles.
TEST_F(CardSafety, DecomposedNameOnTheDriveSettles) {
    const QString precomposed = QString::fromUtf8("CLIP/Caf\u00e9.MP4");
    const QString decomposed = QString::fromUtf8("Footage/cafe\u0301.mp4");
    put("CARD-UUID", precomposed, footage);
    put("WORK-UUID", decomposed, footage, shot + 3600 * second);
    ASSERT_TRUE(quick({plugged("WORK-UUID")}).files[0].checking) << "the check sees a look-alike";

    const Check1Result r = run({plugged("WORK-UUID")});
    ASSERT_EQ(r.files.size(), 1u);
    EXPECT_FALSE(r.files[0].checking);
    EXPECT_EQ(r.files[0].status, Status::green);
    EXPECT_TRUE(r.safeToFormat());
}

// Two card files whose names differ only by case are two originals: a copy of
// one never stands for the other, whichever case the copy's name has.
TEST_F(CardSafety, NamesDifferingOnlyByCaseAreTwoOriginals) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, QByteArray>> onDrive;
        bool safe;
    };
    const std::vector<Case> cases = {
        {"only the upper-case file copied", {{"Footage/C0001.MP4", footage}}, false},
        {"only the upper-case file's bytes, under the lower-case name", {{"Footage/c0001.mp4", footage}}, false},
        {"both copied", {{"Footage/C0001.MP4", footage}, {"Footage/c0001.mp4", otherFootage}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        put("CARD-UUID", "CLIP/C0001.MP4", footage);
        put("CARD-UUID", "CLIP/c0001.mp4", otherFootage);
        for (const auto& [path, bytes] : c.onDrive) put("WORK-UUID", path, bytes);

        const Check1Result r = run({plugged("WORK-UUID")});
        ASSERT_EQ(r.files.size(), 2u);
        for (const Check1Result::File& f : r.files) {
            const bool upper = f.path == "CLIP/C0001.MP4";
            EXPECT_EQ(f.status, upper || c.safe ? Status::green : Status::red) << f.path.toStdString();
            EXPECT_FALSE(f.checking) << f.path.toStdString();
        }
        EXPECT_EQ(r.safeToFormat(), c.safe);
    }
}

}  // namespace
