/*
 * Checks how Check1::quick judges each card file against the catalogue and, for a drive that is
 * plugged in, against the files on its disk. A Matching holds the catalogue and two temporary
 * folders that play the drives; a test adds rows and files, sets the plugged flags, then calls
 * check(). A fingerprint and size shared with a copy make a file green, while a likeness in name,
 * size or time leaves it red with a note on what is needed to settle it. The last tests take the
 * lookup parts, Check1::Index and Check1::NameSet, on their own.
 */
#include "Check1Fixture.h"
#include "VeskarCore/Checks/Check1Preview.h"
#include "VeskarCore/Checks/Check1Index.h"
#include "VeskarCore/Checks/Check1Quick.h"
#include "VeskarCore/Checks/CheckError.h"

#include <functional>
#include <map>

namespace {

// An even number of seconds, so it lies exactly at the start of a two-second slot: T +
// 1'999'999'999 is still in that slot, while T - 1 falls in the one before.
const int64_t T = 1'714'550'400'000'000'000LL;  // the card file's modification time (ns)
const QString cardPath = "DCIM/100/C0001.MP4";
const QString H = "0123456789abcdef0123456789abcdef";
const QString H2 = "fedcba9876543210fedcba9876543210";

// A card, a working drive "Work" and a spare working drive "Spare", with the
// working drive's files on disk in a private folder when it counts as plugged in.
struct Matching : CheckCatalog {
    // Each Matching has its own folders, removed when it goes out of scope, so no case sees
    // another's files.
    QTemporaryDir workDisk, spareDisk;
    // Read when check() runs, so a test may set them before or after adding its copies.
    bool workPlugged = false, sparePlugged = false;

    Matching() {
        drive("C", "CARD", DriveRole::card);
        // The two drives get different dates so that a test can tell whose date reaches
        // fromMemory; Spare's is 400 seconds earlier.
        drive("W", "Work", DriveRole::working, Date::fromUnix(1'700'000'500));
        drive("S", "Spare", DriveRole::working, Date::fromUnix(1'700'000'100));
    }

    // A catalogued copy; on disk too (same size and time) when `onDisk`.
    void copy(const QString& drive, const QString& path, int64_t size, int64_t mtimeNs, const QString& hash,
              bool onDisk = true) {
        // The catalogue row is written in any case. Passing false for onDisk leaves the disk
        // without the file, or free for a test to write a different one there.
        file(drive, path, size, mtimeNs, hash, MediaKind::video, true);
        if (onDisk) writeFile((drive == "W" ? workDisk : spareDisk).path(), path, size, mtimeNs);
    }

    Check1Result check(const QSet<QString>& unreadable = {}, const QSet<QString>& uncheckable = {}) {
        // Order matters: the first target is the one the result is about, and later ones count as
        // other drives. Matches and likely copies are listed by path for the first, while the
        // others appear by name in elsewhere.
        std::vector<Check1::Target> targets{{"W", std::nullopt}, {"S", std::nullopt}};
        if (workPlugged) targets[0].mount = workDisk.path();
        if (sparePlugged) targets[1].mount = spareDisk.path();
        return Check1::quick(*catalog, "C", targets, unreadable, uncheckable);
    }
};

using NoteKind = Check1Result::NoteKind;

// A note: its kind and its exact sentence.
struct Note {
    NoteKind kind;
    QString sentence;
};

// The defaults describe a card file found nowhere: red, without a note and with empty lists. Cases
// that expect {} rely on this.
struct Expect {
    Status status = Status::red;
    std::optional<Note> note;
    QStringList matches, likely, elsewhere;
    // A look-alike is either being settled now (checking) or can't be settled until a drive is
    // plugged in (waitsForDrive); no case expects both.
    bool checking = false, waitsForDrive = false;
};

// Uses EXPECT throughout, so one run shows every field that differs for a case, with the case's
// name.
void expectFile(const Check1Result::File& f, const Expect& e, const char* what) {
    EXPECT_EQ(f.status, e.status) << what;
    EXPECT_EQ(f.note, e.note ? std::optional(e.note->sentence) : std::nullopt) << what;
    EXPECT_EQ(f.noteKind, e.note ? std::optional(e.note->kind) : std::nullopt) << what;
    // A result stored without kinds gets the same kind back from its sentence.
    if (f.note) {
        EXPECT_EQ(Check1Notes::kindOf(*f.note), e.note->kind) << what;
    }
    EXPECT_EQ(f.matches, e.matches) << what;
    EXPECT_EQ(f.likely, e.likely) << what;
    EXPECT_EQ(f.elsewhere, e.elsewhere) << what;
    EXPECT_EQ(f.checking, e.checking) << what;
    EXPECT_EQ(f.waitsForDrive, e.waitsForDrive) << what;
}

}  // namespace

// Each case puts one card file into a fresh Matching, and its setUp adds the copies and plugs in
// drives. The two sets after the expectation hold card paths whose reading failed, on the card
// (unreadable) or at the copy (uncheckable).
TEST(Check1Matching, CardFilesAgainstCatalogStates) {
    const QString copied = "2024/Shoot/C0001.MP4";
    struct Case {
        const char* what;
        std::function<void(Matching&)> setUp;
        Expect expect;
        QSet<QString> unreadable = {}, uncheckable = {};
    };
    const std::vector<Case> cases = {
        {"fingerprint copy, target unplugged: trusted",
         [&](Matching& m) {
             // The copy's time is 5 ns off to show that a shared fingerprint and size are enough,
             // whatever the time.
             m.file("C", cardPath, 1000, T, H);
             m.copy("W", copied, 1000, T + 5, H, false);
         },
         {Status::green, std::nullopt, {copied}}},
        {"fingerprint copy unchanged on the plugged-in target",
         [&](Matching& m) {
             // Two proven copies are both listed, sorted by path and not by order of entry:
             // "2024/Other" before "2024/Shoot".
             m.workPlugged = true;
             m.file("C", cardPath, 1000, T, H);
             m.copy("W", copied, 1000, T + 5, H);
             m.copy("W", "2024/Other/C0001.MP4", 1000, T + 7, H);
         },
         {Status::green, std::nullopt, {"2024/Other/C0001.MP4", copied}}},
        {"fingerprint copy changed on the plugged-in target",
         [&](Matching& m) {
             // The row says T + 5 but the file on disk has T + 999 with the same size, so the time
             // alone shows that the stored fingerprint may no longer describe it.
             m.workPlugged = true;
             m.file("C", cardPath, 1000, T, H);
             m.copy("W", copied, 1000, T + 5, H, false);
             writeFile(m.workDisk.path(), copied, 1000, T + 999);
         },
         {Status::red, Note{NoteKind::changedSince, "Was on Work, but changed or removed there since it was checked"}}},
        {"fingerprint copies changed on both plugged-in drives",
         [&](Matching& m) {
             // One copy was altered and the other was never put on disk; both count as changed or
             // removed and share one note, the target named first.
             m.workPlugged = m.sparePlugged = true;
             m.file("C", cardPath, 1000, T, H);
             m.copy("W", copied, 1000, T + 5, H, false);
             writeFile(m.workDisk.path(), copied, 1000, T + 999);
             m.copy("S", "Keep/C0001.MP4", 1000, T, H, false);  // gone from disk
         },
         {Status::red, Note{NoteKind::changedSince, "Was on Work and Spare, but changed or removed there since it was checked"}}},
        {"fingerprint copy gone from the plugged-in target, kept on the unplugged spare",
         [&](Matching& m) {
             // The unplugged Spare can't be looked at, so its row still counts and the file is
             // green. The note tells the user it isn't on Work, and matches stays empty because
             // that list is for the target.
             m.workPlugged = true;
             m.file("C", cardPath, 1000, T, H);
             m.copy("W", copied, 1000, T + 5, H, false);
             m.copy("S", "Keep/C0001.MP4", 1000, T, H, false);
         },
         {Status::green, Note{NoteKind::onOtherDrive, "On Spare"}, {}, {}, {"Spare"}}},
        {"fingerprint copy on the target and the spare",
         [&](Matching& m) {
             // A copy on the target needs no note; Spare is still listed under elsewhere.
             m.file("C", cardPath, 1000, T, H);
             m.copy("W", copied, 1000, T, H, false);
             m.copy("S", "Keep/X.MP4", 1000, T - 100, H, false);
         },
         {Status::green, std::nullopt, {copied}, {}, {"Spare"}}},
        {"same fingerprint but another size is no copy",
         [&](Matching& m) {
             // Another name and a time 60 seconds away leave the fingerprint as the one link, and
             // a size of 999 against 1000 breaks it.
             m.file("C", cardPath, 1000, T, H);
             m.copy("W", "2024/Shoot/Z.MP4", 999, T + 60'000'000'000LL, H, false);
         },
         {}},
        {"card file unfingerprinted, look-alike fingerprinted on the unplugged target",
         [&](Matching& m) {
             // Same name and size make a look-alike even 90 seconds apart. The copy's fingerprint
             // is already in the catalogue, so reading the card file is enough to settle it with
             // Work unplugged.
             m.file("C", cardPath, 1000, T);
             m.copy("W", copied, 1000, T + 90'000'000'000LL, H, false);
         },
         {Status::red, Note{NoteKind::checking, "Looks copied — checking fingerprints"}, {}, {copied}, {}, true}},
        {"both unfingerprinted, target unplugged",
         [&](Matching& m) {
             // Neither side has a fingerprint, so the copy itself must be read, and that needs its
             // drive.
             m.file("C", cardPath, 1000, T);
             m.copy("W", copied, 1000, T, {}, false);
         },
         {Status::red, Note{NoteKind::waitsForDrive, "Looks copied, not confirmed — plug in Work to check"}, {}, {copied}, {}, false, true}},
        {"both unfingerprinted, target plugged in",
         [&](Matching& m) {
             m.workPlugged = true;
             m.file("C", cardPath, 1000, T);
             m.copy("W", copied, 1000, T, {});
         },
         {Status::red, Note{NoteKind::checking, "Looks copied — checking fingerprints"}, {}, {copied}, {}, true}},
        {"same name and size, both fingerprinted and different",
         [&](Matching& m) {
             // Two different fingerprints settle the matter: same name, size and time no longer
             // make this a likely copy.
             m.file("C", cardPath, 1000, T, H);
             m.copy("W", copied, 1000, T, H2, false);
         },
         {Status::red, Note{NoteKind::sameNameDifferentFile, "Same name on Work, but a different file"}}},
        {"same name, another size",
         [&](Matching& m) {
             // Names are compared without regard to case, so "c0001.mp4" is the same name; one
             // byte more makes it a different file.
             m.file("C", cardPath, 1000, T);
             m.copy("W", "2024/Shoot/c0001.mp4", 1001, T, {}, false);
         },
         {Status::red, Note{NoteKind::sameNameDifferentFile, "Same name on Work, but a different file"}}},
        {"another name exactly two seconds away",
         [&](Matching& m) {
             // With another name the time must be less than two seconds away, so exactly two
             // seconds on either side is no look-alike, and there is no note either.
             m.file("C", cardPath, 1000, T);
             m.copy("W", "2024/Shoot/Renamed.MP4", 1000, T + 2'000'000'000LL, {}, false);
             m.copy("W", "2024/Shoot/Earlier.MP4", 1000, T - 2'000'000'000LL, {}, false);
         },
         {}},
        {"another name 1.999999999 s away, either way",
         [&](Matching& m) {
             // One nanosecond inside the limit on both sides. The earlier copy lies in the slot
             // before the card file's, so a search of the same slot alone would miss it.
             m.file("C", cardPath, 1000, T);
             m.copy("W", "2024/Shoot/Renamed.MP4", 1000, T + 1'999'999'999LL, {}, false);
             m.copy("W", "2024/Shoot/Earlier.MP4", 1000, T - 1'999'999'999LL, {}, false);
         },
         {Status::red, Note{NoteKind::waitsForDrive, "Looks copied, not confirmed — plug in Work to check"}, {},
          {"2024/Shoot/Earlier.MP4", "2024/Shoot/Renamed.MP4"}, {}, false, true}},
        {"look-alike only on the unplugged spare names the target",
         [&](Matching& m) {
             // The note asks for Work although the look-alike is on Spare, while likely stays
             // empty and elsewhere names Spare.
             m.file("C", cardPath, 1000, T);
             m.copy("S", "Keep/C0001.MP4", 1000, T, {}, false);
         },
         {Status::red, Note{NoteKind::waitsForDrive, "Looks copied, not confirmed — plug in Work to check"}, {}, {}, {"Spare"}, false, true}},
        {"look-alike on the plugged-in spare can be checked",
         [&](Matching& m) {
             // Any plugged-in drive with a look-alike is enough to start checking, even with the
             // target unplugged.
             m.sparePlugged = true;
             m.file("C", cardPath, 1000, T, H);
             m.copy("S", "Keep/C0001.MP4", 1000, T, {});
         },
         {Status::red, Note{NoteKind::checking, "Looks copied — checking fingerprints"}, {}, {}, {"Spare"}, true}},
        {"the copy could not be read when settling",
         [&](Matching& m) {
             // Without the entry in uncheckable this would be checking, as Work is plugged in. The
             // failed read ends that, so the file isn't shown as being checked for good.
             m.workPlugged = true;
             m.file("C", cardPath, 1000, T, H);
             m.copy("W", copied, 1000, T, {});
         },
         {Status::red, Note{NoteKind::unreadableCopy, "Looks copied, but Veskar couldn't read the copy on Work to check it"}, {}, {copied}},
         {},
         {cardPath}},
        {"the card file could not be read when settling",
         [&](Matching& m) {
             // Without the entry in unreadable this would wait for Work. The card's own failure
             // goes first, since plugging in a drive can't help, yet the look-alike stays listed.
             m.file("C", cardPath, 1000, T);
             m.copy("W", copied, 1000, T, {}, false);
         },
         {Status::red, Note{NoteKind::unreadableFile, "Couldn't read this file on CARD"}, {}, {copied}},
         {cardPath}},
        {"the card scan could not read the file",
         [&](Matching& m) {
             // The last field is the error the scan stored. The note is worded anew with the
             // card's name in place of "the card".
             FileRecord f{"C", cardPath, 1000, T, MediaKind::video, true, "Couldn't read this file on the card"};
             m.catalog->upsertFile(f);
         },
         {Status::red, Note{NoteKind::unreadableFile, "Couldn't read this file on CARD"}}},
        {"the card scan could not read the folder",
         [&](Matching& m) {
             // A folder that couldn't be read has a row of its own and stays red, so its unknown
             // contents aren't passed over in silence.
             FileRecord f{"C", cardPath, 0, T, MediaKind::other, true, "Couldn't read this folder on the card"};
             m.catalog->upsertFile(f);
         },
         {Status::red, Note{NoteKind::unreadableFolder, "Couldn't read this folder on CARD: what's in it can't be checked or copied"}}},
        {"a name that is not text, its row holding a fingerprint a copy has (the file whose name reads the same)",
         [&](Matching& m) {
             // The fingerprint and size match a copy, which would normally give green. The stored
             // error must win, because the row may carry the fingerprint of another file whose
             // name reads the same.
             FileRecord f{"C", cardPath, 1000, T, MediaKind::video, true, "This file's name can't be read as text"};
             f.hash = H;
             m.catalog->upsertFile(f);
             m.copy("W", copied, 1000, T + 5, H, false);
         },
         {Status::red, Note{NoteKind::nameNotText, "This file's name can't be read as text, so Veskar can't copy it. "
                                                   "Rename it on a computer and check again."}}},
        {"a sidecar found nowhere",
         [&](Matching& m) { m.file("C", cardPath, 1000, T, {}, MediaKind::sidecar); },
         {}},
        {"an unknown kind of file found nowhere",
         [&](Matching& m) { m.file("C", cardPath, 1000, T, {}, MediaKind::other); },
         {Status::red,
          Note{NoteKind::unknownType, "Not on Work · Veskar doesn't know this type of file, so it counts it to be safe"}}},
    };
    for (const Case& c : cases) {
        Matching m;
        c.setUp(m);
        const Check1Result r = m.check(c.unreadable, c.uncheckable);
        // An ASSERT, because the lines after it read files[0].
        ASSERT_EQ(r.files.size(), 1u) << c.what;
        expectFile(r.files[0], c.expect, c.what);
        EXPECT_EQ(r.files[0].path, cardPath) << c.what;
    }
}

// fromMemory is the earliest date among the drives that aren't plugged in, and unset when all are.
// With both away, 1'700'000'100 wins over 1'700'000'500.
TEST(Check1Matching, FromMemoryAndSafetyFollowWhatWasPluggedIn) {
    struct Case {
        const char* what;
        bool work, spare;
        std::optional<Date> fromMemory;
    };
    const std::vector<Case> cases = {
        {"both plugged in", true, true, std::nullopt},
        {"spare unplugged", true, false, Date::fromUnix(1'700'000'100)},
        {"work unplugged", false, true, Date::fromUnix(1'700'000'500)},
        {"neither: the earlier", false, false, Date::fromUnix(1'700'000'100)},
    };
    for (const Case& c : cases) {
        Matching m;
        m.workPlugged = c.work;
        m.sparePlugged = c.spare;
        m.file("C", cardPath, 1000, T, H);
        // Also written to disk, so the file stays green whether Work is plugged in or not and only
        // the plugs differ between cases.
        m.copy("W", "2024/C0001.MP4", 1000, T, H);
        const Check1Result r = m.check();
        EXPECT_EQ(r.fromMemory, c.fromMemory) << c.what;
        EXPECT_TRUE(r.allGreen()) << c.what;
        EXPECT_EQ(r.targetPluggedIn, c.work) << c.what;
        // The one copy is on Work, yet Spare must be plugged in as well: a result that rests on
        // memory for any drive doesn't allow formatting.
        EXPECT_EQ(r.safeToFormat(), c.work && c.spare) << c.what;
        EXPECT_EQ(r.card, "CARD");
        EXPECT_EQ(r.cardUUID, "C");
        EXPECT_EQ(r.target, "Work");
        EXPECT_EQ(r.targetUUID, "W");
        EXPECT_EQ(r.others, QStringList{"Spare"});
        // Sorted by name, unlike the targets, where Work comes first.
        EXPECT_EQ(r.workingNames, (QStringList{"Spare", "Work"}));
    }
}

TEST(Check1Matching, ALookAlikeNeverMakesACardSafe) {
    // Every card file looks copied in every way short of a fingerprint.
    Matching m;
    // Both drives are plugged in, so a refusal to format can't come from a missing drive.
    m.workPlugged = m.sparePlugged = true;
    m.file("C", "DCIM/A.MP4", 1000, T);
    m.copy("W", "2024/A.MP4", 1000, T, {});
    // The card file has a fingerprint but neither copy does; two unproven copies weigh no more
    // than one.
    m.file("C", "DCIM/B.MP4", 2000, T, H);
    m.copy("W", "2024/B.MP4", 2000, T, {});
    m.copy("S", "2024/B.MP4", 2000, T, {});
    m.file("C", "DCIM/C.MP4", 3000, T, H2);
    m.copy("W", "2024/C.MP4", 3000, T, H);  // same name, size and time; another fingerprint
    const Check1Result r = m.check();
    EXPECT_EQ(r.redCount(), 3);
    EXPECT_FALSE(r.allGreen());
    EXPECT_FALSE(r.safeToFormat());
    for (const auto& g : r.groups) EXPECT_EQ(g.status, Status::red);
}

TEST(Check1Matching, OnlyOriginalsAreCheckedAndUnknownDrivesFail) {
    Matching m;
    m.file("C", "DCIM/A.MP4", 1000, T, {}, MediaKind::video, true);
    // The last argument marks a file as not an original, which keeps it out of the result
    // altogether.
    m.file("C", "DCIM/.DS_Store", 10, T, {}, MediaKind::other, false);
    const Check1Result r = Check1::quick(*m.catalog, "C", {{"W", std::nullopt}, {"GONE", std::nullopt}});
    ASSERT_EQ(r.files.size(), 1u);
    EXPECT_EQ(r.files[0].path, "DCIM/A.MP4");
    EXPECT_TRUE(r.others.isEmpty()) << "an unknown further target is left out";

    struct Case {
        const char* what;
        QString card;
        std::vector<Check1::Target> targets;
        QString payload;
    };
    // The first target must be known even if a known one follows, unlike a further target, which
    // is dropped quietly. The payload is the id that wasn't found, or a general phrase when no
    // target was given.
    const std::vector<Case> cases = {
        {"unknown card", "NOPE", {{"W", std::nullopt}}, "NOPE"},
        {"no target", "C", {}, "the working drive"},
        {"unknown target", "C", {{"GONE", std::nullopt}, {"W", std::nullopt}}, "GONE"},
    };
    for (const Case& c : cases) {
        try {
            Check1::quick(*m.catalog, c.card, c.targets);
            // Reached when nothing was thrown; without it a missing error would pass unnoticed.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const Check1::CheckError& e) {
            EXPECT_EQ(e.payload(), c.payload) << c.what;
            EXPECT_EQ(e.description(), c.payload + " hasn't been scanned yet") << c.what;
        }
    }
}

// A drive catalogued without a name (a blank label, before such drives were
// named after their mount folder) is named in the notes as in the result.
TEST(Check1Matching, ADriveWithoutANameIsNamedInTheNotesAsInTheResult) {
    // Uses the plain catalogue, since Matching gives its drives names.
    CheckCatalog c;
    c.drive("C", "CARD", DriveRole::card);
    DriveRecord work = c.drive("W", "", DriveRole::working);
    // With a blank label the last part of the mount path serves as the name: "/media/me/FAKE_STU"
    // gives "FAKE_STU".
    work.lastMount = "/media/me/FAKE_STU";
    c.catalog->upsertDrive(work);
    // A label of spaces counts as blank too.
    DriveRecord spare = c.drive("S", "  ", DriveRole::working);
    spare.lastMount = "/media/me/FAKE_SPARE";
    c.catalog->upsertDrive(spare);
    c.file("C", "DCIM/A.MP4", 1000, T);
    c.file("W", "2024/A.MP4", 1000, T);  // a look-alike, not fingerprinted
    c.file("C", "DCIM/B.MP4", 2000, T, H2);
    c.file("S", "2024/B.MP4", 2000, T, H2);
    c.file("C", "DCIM/C.XYZ", 3000, T, {}, MediaKind::other);
    c.file("W", "2024/D.MP4", 4000, T, H);  // only its name is on the card
    // Differs from D on Work in both size and fingerprint, which leaves the name as the one thing
    // they share.
    c.file("C", "DCIM/D.MP4", 4001, T, H2 + "x");

    const Check1Result r = Check1::quick(*c.catalog, "C", {{"W", std::nullopt}, {"S", std::nullopt}});
    EXPECT_EQ(r.target, "FAKE_STU");
    EXPECT_EQ(r.others, QStringList{"FAKE_SPARE"});
    // Points into r.files, so r must stay alive and unchanged while the map is used.
    std::map<QString, const Check1Result::File*> byPath;
    for (const auto& f : r.files) byPath[f.path] = &f;
    // Also guards the lookups below: operator[] on a path that isn't there would add a null
    // pointer and then follow it.
    ASSERT_EQ(byPath.size(), 4u);
    EXPECT_EQ(byPath["DCIM/A.MP4"]->note, "Looks copied, not confirmed \u2014 plug in FAKE_STU to check");
    EXPECT_EQ(byPath["DCIM/B.MP4"]->note, "On FAKE_SPARE");
    EXPECT_EQ(byPath["DCIM/B.MP4"]->elsewhere, r.others);
    EXPECT_EQ(byPath["DCIM/C.XYZ"]->note,
              "Not on FAKE_STU \u00b7 Veskar doesn't know this type of file, so it counts it to be safe");
    EXPECT_EQ(byPath["DCIM/D.MP4"]->note, "Same name on FAKE_STU, but a different file");
    // The card's line that names the working drives says the same names, from memory or not.
    QStringList working = r.workingNames;
    // Both lists are sorted before comparing, so the test fixes the names and not their order.
    working.sort();
    EXPECT_EQ(working, (QStringList{"FAKE_SPARE", "FAKE_STU"}));
    // The preview gets no target here and still has to name the working drives exactly as the full
    // check does.
    QStringList remembered =
        Check1::preview(*c.catalog, "C", std::nullopt, Check1Result::Waiting::noWorkingDrive).workingNames;
    remembered.sort();
    EXPECT_EQ(remembered, working);
}

// With no files nothing is red, but allGreen() must still be false, or an empty or unscanned card
// would look fully copied.
TEST(Check1Matching, CardWithoutOriginals) {
    Matching m;
    const Check1Result r = m.check();
    EXPECT_TRUE(r.files.empty());
    EXPECT_TRUE(r.groups.empty());
    EXPECT_FALSE(r.allGreen());
}

TEST(Check1Index, LookAlikesBySizeAndNameOrTwoSecondSlot) {
    const auto rec = [](const QString& path, int64_t size, int64_t mtime, const QString& hash = {}) {
        FileRecord f{"W", path, size, mtime, MediaKind::video, true};
        if (!hash.isEmpty()) f.hash = hash;
        return f;
    };
    // Each row differs from the card file below in one respect that decides whether it is found:
    // name, size or distance in time.
    const Check1::Index index = Check1::Index::build({
        rec("a/clip.mp4", 10, 0, H),        // same name, other time
        rec("b/Other.MP4", 10, -1),          // 1 ns before the card file's time 0
        rec("c/Far.MP4", 10, -2'000'000'000LL),
        rec("d/CLIP.MP4", 11, 0),            // another size
        rec("e/Near.MP4", 10, 1'999'999'999LL, H2),
    });
    // Slots round down, also below zero. Plain integer division would turn -1 into 0 and make slot
    // 0 nearly twice as wide as the others.
    EXPECT_EQ(Check1::Index::slot(-1), -1);
    EXPECT_EQ(Check1::Index::slot(0), 0);
    EXPECT_EQ(Check1::Index::slot(1'999'999'999LL), 0);
    EXPECT_EQ(Check1::Index::slot(-2'000'000'000LL), -1);
    EXPECT_EQ(Check1::Index::slot(-2'000'000'001LL), -2);
    EXPECT_EQ(index.sizes, (QSet<int64_t>{10, 11}));

    const FileRecord card = rec("DCIM/CLIP.MP4", 10, 0);
    QStringList paths;
    // Far.MP4 and Other.MP4 share slot -1, but only the second is found: the slot narrows the
    // search and the exact distance decides. CLIP.MP4 has the right name but 11 bytes instead of
    // 10.
    for (const FileRecord* f : index.lookAlikes(card)) paths << f->path;
    EXPECT_EQ(paths, (QStringList{"a/clip.mp4", "b/Other.MP4", "e/Near.MP4"}));

    const FileRecord fingerprinted = rec("DCIM/CLIP.MP4", 10, 0, H);
    paths.clear();
    // Now that the card file has a fingerprint, the rows with one (a and e) are settled as equal
    // or different. Only b still needs reading.
    for (const FileRecord* f : index.openLookAlikes(fingerprinted)) paths << f->path;
    EXPECT_EQ(paths, QStringList{"b/Other.MP4"}) << "both fingerprinted: decided, not open";
    // a/clip.mp4 shares both H and the size of 10. A card file without a fingerprint, as in the
    // next line, can't have proven copies.
    EXPECT_EQ(index.hashCopies(fingerprinted).size(), 1u);
    EXPECT_TRUE(index.hashCopies(card).empty());
    EXPECT_TRUE(index.lookAlikes(rec("x", 12, 0)).empty());
}

TEST(Check1Index, NameSetFindsLowerCaseNamesInUtf8Paths) {
    const QString ete = QString::fromUtf8("\u00e9t\u00e9.mov");  // composed
    // The set holds lower-case file names without folders: lowerName turns "DCIM/CLIP.MP4" into
    // "clip.mp4".
    Check1::NameSet names({Check1::Index::lowerName("DCIM/CLIP.MP4"), ete});
    struct Case {
        const char* path;
        std::optional<QString> found;
    };
    // The last part of the path must match as a whole: neither a longer name, a shorter one nor a
    // folder called "clip.mp4" will do. Accented letters match in either case, and whether stored
    // as one character or as a letter plus a combining mark.
    const Case cases[] = {
        {"2024/a/CLIP.MP4", "clip.mp4"},
        {"clip.mp4", "clip.mp4"},
        {"x/Clip.Mp4", "clip.mp4"},
        {"x/clip.mp4.bak", std::nullopt},
        {"x/CLIP.MP", std::nullopt},
        {"clip.mp4/other.mp4", std::nullopt},
        {"x/\u00c9T\u00c9.MOV", ete},               // upper case, composed
        {"x/E\u0301TE\u0301.MOV", ete},             // upper case, decomposed
        {"x/\u00c7LIP.MP4", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        // find() takes the path as raw UTF-8 bytes and returns the name as the set holds it, so
        // the decomposed spelling comes back composed.
        const QByteArray utf8(c.path);
        EXPECT_EQ(names.find(utf8), c.found) << c.path;
    }
}
