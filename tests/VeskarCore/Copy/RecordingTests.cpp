/*
 * Checks what the catalog holds after a verified copy, and the lines a report is summed up in. The
 * recording tests follow one path: make the drives known, run the copy on the bench, perhaps alter
 * a copied file, then record the report and read the rows back. Recording comes after the run, so
 * it has to find out whether a copy is still the one that was verified. The summary test builds
 * its reports by hand and touches no drive.
 */
#include "CopyFixture.h"
#include "Support/ChangeInPlace.h"
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Checks/Check1Quick.h"

#include <QTemporaryDir>
#include <algorithm>

namespace {
VerifiedCopy::Outcome done(const QString& name, int64_t size, VerifiedCopy::Result r, std::optional<QString> xmlFor = std::nullopt) {
    VerifiedCopy::Item i;
    i.source = "DCIM/" + name;
    i.name = name;
    i.size = size;
    i.folder = "2025/Shoot/Cam";
    i.xmlFor = xmlFor;
    return VerifiedCopy::Outcome{i, r};
}

// The bench's working drive and card, as their scans leave them in the catalog.
void knowBothDrives(Catalog& catalog, const CopyBench& b) {
    catalog.upsertDrive(DriveRecord{b.plan.target.uuid, "Work", DriveRole::working});
    catalog.upsertDrive(DriveRecord{b.plan.sourceUUID(), "A7S", DriveRole::card});
}
}  // namespace

TEST(CopyRecording, CatalogueKnowsTheCopiesTheirFoldersAndTheCardsFingerprints) {
    CopyBench b;
    if (!b.skip.isEmpty()) GTEST_SKIP() << b.skip;
    QTemporaryDir dir;
    Catalog catalog(dir.path() + "/catalog.sqlite");
    knowBothDrives(catalog, b);
    // One of the three folders is known beforehand, so the check below also shows that recording
    // adds the missing ones and keeps this one without a duplicate.
    catalog.replaceFolders(b.plan.target.uuid, {"2025"});

    const VerifiedCopy::Item clip = b.addFile("C0001.MP4", 3000, 1);
    VerifiedCopy::Item xml = b.addFile("C0001M01.XML", 200, 2);
    // The link is set on the plan's own item, since the returned one is a copy and the run works
    // from the plan.
    b.plan.items.back().xmlFor = clip.source;
    const VerifiedCopy::Item known = b.addFile("C0002.MP4", 100, 3);
    const VerifiedCopy::Item changed = b.addFile("C0003.MP4", 100, 4);
    // Stands for what a scan of the card would have stored; the fingerprint may still be unknown,
    // and the time can be made to differ from the file's.
    auto cardRow = [&](const VerifiedCopy::Item& i, std::optional<QString> hash, int64_t mtimeNs) {
        FileRecord r{b.plan.sourceUUID(), i.source, i.size, mtimeNs, MediaKind::video, true};
        r.hash = hash;
        catalog.upsertFile(r);
    };
    cardRow(clip, std::nullopt, clip.mtimeNs);
    cardRow(known, QString("00000000000000000000000000000001"), known.mtimeNs);
    cardRow(changed, std::nullopt, changed.mtimeNs + 1);  // another version of the file
    catalog.refreshCounts(b.plan.sourceUUID());  // as the card's scan leaves it

    const VerifiedCopy::Report r = b.run();
    ASSERT_TRUE(r.complete()) << r.stopped.value_or("");
    VerifiedCopy::catalogueCopies(r, b.plan.target.uuid, b.drive, catalog, b.plan.sourceUUID());

    const auto copy = catalog.file(b.plan.target.uuid, "2025/Shoot/Cam/C0001.MP4");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->hash, r.outcomes[0].item.hash);
    EXPECT_TRUE(copy->counts);
    EXPECT_EQ(copy->kind, MediaKind::video);
    // The copy carries the card file's modification time to the nanosecond.
    EXPECT_EQ(copy->mtimeNs, clip.mtimeNs);
    const auto xmlRow = catalog.file(b.plan.target.uuid, "2025/Shoot/Cam/C0001M01.XML");
    ASSERT_TRUE(xmlRow);
    EXPECT_FALSE(xmlRow->counts);
    EXPECT_EQ(xmlRow->reason, "Sidecar (optional)");
    EXPECT_EQ(catalog.folders(b.plan.target.uuid), (QStringList{"2025", "2025/Shoot", "2025/Shoot/Cam"}));
    // Four files were copied, but the XML does not count, so the total is 3.
    EXPECT_EQ(catalog.drive(b.plan.target.uuid)->filesTotal, 3);

    // A card row without a fingerprint takes the run's when its time matches the copied item. One
    // nanosecond of difference is enough to leave the row alone, and a fingerprint already there
    // is not replaced.
    EXPECT_EQ(catalog.file(b.plan.sourceUUID(), clip.source)->hash, r.outcomes[0].item.hash);    // learnt
    EXPECT_EQ(catalog.file(b.plan.sourceUUID(), known.source)->hash, "00000000000000000000000000000001");  // kept
    EXPECT_EQ(catalog.file(b.plan.sourceUUID(), changed.source)->hash, std::nullopt);  // another version: left alone

    // Both drives' records count exactly the counted rows that have a fingerprint.
    for (const QString& uuid : {b.plan.target.uuid, b.plan.sourceUUID()}) {
        const auto files = catalog.files(uuid);
        const auto withHash = std::count_if(files.begin(), files.end(), [](const FileRecord& f) { return f.counts && f.hash; });
        EXPECT_EQ(catalog.drive(uuid)->filesHashed, withHash) << uuid.toStdString();
    }
    // The clip learnt its fingerprint and the known file had one; the changed file has none, which
    // makes 2 of 3.
    EXPECT_EQ(catalog.drive(b.plan.sourceUUID())->filesHashed, 2);
    EXPECT_EQ(catalog.drive(b.plan.target.uuid)->filesHashed, 3);
}

// A copy that changed on the drive after the run is not recorded, and a row
// already at its path (a rescan in between) never receives the card's fingerprint.
TEST(CopyRecording, ACopyChangedAfterTheRunIsNotRecorded) {
    CopyBench b;
    if (!b.skip.isEmpty()) GTEST_SKIP() << b.skip;
    QTemporaryDir dir;
    Catalog catalog(dir.path() + "/catalog.sqlite");
    catalog.upsertDrive(DriveRecord{b.plan.target.uuid, "Work", DriveRole::working});
    b.addFile("A.MP4", 1000, 1);
    const VerifiedCopy::Report r = b.run();
    ASSERT_TRUE(r.complete());

    QFile f(b.target("A.MP4"));
    // Opening with WriteOnly empties the file, so its 1000 bytes become the 20 written next.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("someone else's bytes");
    f.close();
    const auto now = ReadOnlyFile::info(b.target("A.MP4"));
    catalog.upsertFile(FileRecord{b.plan.target.uuid, "2025/Shoot/Cam/A.MP4", now->size, now->mtimeNs, MediaKind::video, true});

    VerifiedCopy::catalogueCopies(r, b.plan.target.uuid, b.drive, catalog, std::nullopt);
    const auto row = catalog.file(b.plan.target.uuid, "2025/Shoot/Cam/A.MP4");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->size, now->size);
    // The report still carries the card's fingerprint for this path; giving it to the row would
    // claim that these 20 bytes were verified.
    EXPECT_EQ(row->hash, std::nullopt);

    // A target that is not the plan's volume records nothing.
    Catalog other(dir.path() + "/other.sqlite");
    // The drive is the bench's real one and just the identifier differs, so the mismatch alone has
    // to stop the recording.
    catalogueCopies(r, "not-this-volume", b.drive, other, std::nullopt);
    EXPECT_TRUE(other.files("not-this-volume").empty());
}

// A copy changed in place after it was read back, its size and times put
// back (a tool that writes into files and keeps their dates, while the rest of
// the card still copies): what it holds now was never compared with the card.
// It is not recorded with the card's fingerprint, and the card is not safe.
TEST(CopyRecording, ACopyChangedInPlaceAfterItsReadBackIsNotRecordedAsVerified) {
    CopyBench b;
    if (!b.skip.isEmpty()) GTEST_SKIP() << b.skip;
    QTemporaryDir dir;
    Catalog catalog(dir.path() + "/catalog.sqlite");
    knowBothDrives(catalog, b);
    const VerifiedCopy::Item clip = b.addFile("A.MP4", 1000, 1);
    catalog.upsertFile(FileRecord{b.plan.sourceUUID(), clip.source, clip.size, clip.mtimeNs, MediaKind::video, true});
    const VerifiedCopy::Report r = b.run();
    ASSERT_TRUE(r.complete()) << r.stopped.value_or("");

    // Comparing size and modification time cannot reveal this change, as both are as the run left
    // them.
    ASSERT_TRUE(changeInPlace(b.target("A.MP4"), 10));
    VerifiedCopy::catalogueCopies(r, b.plan.target.uuid, b.drive, catalog, b.plan.sourceUUID());

    const auto row = catalog.file(b.plan.target.uuid, "2025/Shoot/Cam/A.MP4");
    // Leaving the row out and storing it without the verified fingerprint are both accepted.
    EXPECT_TRUE(!row || row->hash != r.outcomes[0].item.hash) << "the changed copy passes for the verified one";
    // Asks about the card with this one drive as the place to find its copies. The catalog must
    // not hold enough to call the card safe.
    const Check1Result check =
        Check1::quick(catalog, b.plan.sourceUUID(), {Check1::Target{b.plan.target.uuid, b.drive}});
    EXPECT_FALSE(check.safeToFormat());
}

TEST(CopyRecording, SummaryLines) {
    VerifiedCopy::Plan card;
    card.source = VerifiedCopy::CardSource{{.name = "A7S"}};
    card.target.name = "Work";
    VerifiedCopy::Report r;
    r.stopped = "The copy stopped: Work is full.";
    // Sizes add up in decimal units: 1,500,000 + 500,000 is 2 MB. The XML is counted apart from
    // the file it belongs to.
    r.outcomes = {done("A.JPG", 1'500'000, VerifiedCopy::Result::copied()), done("A.XML", 500'000, VerifiedCopy::Result::copied(), QString("DCIM/A.JPG")),
                  done("B.MP4", 10, VerifiedCopy::Result::failed("Work is full.")), done("C.MP4", 10, VerifiedCopy::Result::notStarted()),
                  done("D.MP4", 10, VerifiedCopy::Result::skipped("x"))};
    r.leftovers << "/m/2025/.B.MP4.veskar-copy";
    // A failed file brings its reason, without the closing full stop; one not started has just its
    // name. A skipped file is not among the 2 not copied but has a line of its own.
    EXPECT_EQ(VerifiedCopy::summary(r, card),
              (QStringList{"The copy stopped: Work is full.", "Copied and checked: 1 file and 1 XML file (2 MB).",
                           "Not copied (2): B.MP4 — Work is full; C.MP4.",
                           "Left alone, name already in the folder (1): D.MP4",
                           "An unfinished hidden copy may be left on Work (/m/2025/.B.MP4.veskar-copy); Veskar removes it next time.",
                           "Nothing on A7S was changed."}));

    VerifiedCopy::Plan computer = card;
    computer.source = VerifiedCopy::FolderSource{"Downloads", "/home/u/Downloads"};
    VerifiedCopy::Report none;
    // Eight names are still listed in full; with ten, the first eight are followed by an ellipsis
    // while the number in brackets stays the true total.
    for (int i = 0; i < 8; ++i) none.outcomes.push_back(done(QString("F%1").arg(i), 1, VerifiedCopy::Result::notStarted()));
    QStringList lines = VerifiedCopy::summary(none, computer);
    EXPECT_EQ(lines[0], "Nothing was copied.");
    EXPECT_EQ(lines[1], "Not copied (8): F0; F1; F2; F3; F4; F5; F6; F7.");
    EXPECT_EQ(lines.last(), "Nothing in Downloads was changed.");
    for (int i = 8; i < 10; ++i) none.outcomes.push_back(done(QString("F%1").arg(i), 1, VerifiedCopy::Result::notStarted()));
    EXPECT_EQ(VerifiedCopy::summary(none, computer)[1], "Not copied (10): F0; F1; F2; F3; F4; F5; F6; F7; …");

    VerifiedCopy::Report two;
    two.outcomes = {done("A", 1, VerifiedCopy::Result::copied()), done("B", 1, VerifiedCopy::Result::copied())};
    // Without any XML file, that part of the line is left out.
    EXPECT_EQ(summary(two, card)[0], "Copied and checked: 2 files (2 bytes).");
}
