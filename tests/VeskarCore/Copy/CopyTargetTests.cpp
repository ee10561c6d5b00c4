/*
 * Checks which drive a card's files should go to, the line that explains the choice, and the count
 * of card files each drive already holds. The decision tests are a table of candidates run through
 * decide(), with no catalog involved. The counting test fills a small catalog and asks onDrive(),
 * whose numbers are of the kind a candidate carries as its onDrive value. Order is the heart of
 * it: an earlier rule that settles the matter hides the later ones.
 */
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Copy/CopyTarget.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <ostream>

namespace CopyTarget {
inline void PrintTo(const Decision& d, std::ostream* os) {
    *os << (d.ask ? "ask" : d.uuid.toStdString()) << " " << static_cast<int>(d.reason.kind) << " " << d.reason.count;
}
}  // namespace CopyTarget

using C = CopyTarget::Reason::Case;

namespace {
constexpr int64_t GB = 1'000'000'000;
// Candidates share this layout unless a case passes another, so a difference in layout is always
// deliberate.
const FolderTemplate plain = FolderTemplate::classic(NewShoot::DateStyle::ddmmyy);

CopyTarget::Candidate drive(const char* uuid, const char* title, int64_t free, int onDrive = 0,
                std::optional<QString> shoot = std::nullopt, FolderTemplate t = plain) {
    return CopyTarget::Candidate{uuid, title, free, onDrive, shoot, t};
}
}  // namespace

TEST(CopyTarget, RulesInOrder) {
    FolderTemplate other = plain;
    // A layout without levels really differs from plain, whereas the one below differs only in
    // source.
    other.levels.clear();
    FolderTemplate renamed = plain;
    renamed.source = "learnt";
    struct Case {
        const char* what;
        std::vector<CopyTarget::Candidate> candidates;
        int64_t needs;
        std::optional<QString> picked, lastPick;
        // Empty means there is no drive to decide on, which is not the same as a decision to ask
        // the user.
        std::optional<CopyTarget::Decision> expected;
    };
    // The rows run in rule order: the user's pick, footage already there, the shoot, room,
    // differing layouts, the last pick, then the name. With a need of 0, A with nothing free is
    // still passed over for B with 200 MB, but the reason given is firstByName, not room. Names
    // compare by character code, so "Zed" comes before "archive".
    const std::vector<Case> cases = {
        {"none", {}, GB, {}, {}, std::nullopt},
        {"only, even when full", {drive("a", "A", 0)}, GB, {}, {}, CopyTarget::Decision::use("a", CopyTarget::Reason::of(C::only))},
        {"picked", {drive("a", "A", 10 * GB, 5), drive("b", "B", 10 * GB)}, GB, QString("b"), {}, CopyTarget::Decision::use("b", CopyTarget::Reason::of(C::picked))},
        {"picked but unknown falls through", {drive("a", "A", 10 * GB, 5), drive("b", "B", 10 * GB)}, GB, QString("z"), {},
         CopyTarget::Decision::use("a", CopyTarget::Reason::footage(5))},
        {"footage beats a shoot", {drive("a", "A", 10 * GB, 40, "Shoot"), drive("b", "B", 10 * GB, 41)}, GB, {}, {},
         CopyTarget::Decision::use("b", CopyTarget::Reason::footage(41))},
        {"tie on footage goes to the shoot", {drive("a", "A", 10 * GB, 40), drive("b", "B", 10 * GB, 40, "Wedding")}, GB, {}, {},
         CopyTarget::Decision::use("b", CopyTarget::Reason::shoot("Wedding"))},
        {"only one with room", {drive("a", "A", GB), drive("b", "B", 5 * GB), drive("c", "C", 0)}, 2 * GB, {}, {},
         CopyTarget::Decision::use("b", CopyTarget::Reason::of(C::room))},
        {"room needs a positive need", {drive("a", "A", 0), drive("b", "B", 200'000'000)}, 0, {}, {},
         CopyTarget::Decision::use("b", CopyTarget::Reason::of(C::firstByName))},
        {"different layouts: ask, even with a last pick", {drive("a", "A", 10 * GB), drive("b", "B", 10 * GB, 0, {}, other)}, GB, {},
         QString("b"), CopyTarget::Decision::askUser()},
        {"layouts differing only by source are the same", {drive("a", "A", 10 * GB), drive("b", "B", 10 * GB, 0, {}, renamed)}, GB, {},
         QString("b"), CopyTarget::Decision::use("b", CopyTarget::Reason::of(C::lastPick))},
        {"last pick without room is passed over", {drive("a", "A", 10 * GB), drive("b", "B", 10 * GB), drive("c", "C", 0)}, GB, {},
         QString("c"), CopyTarget::Decision::use("a", CopyTarget::Reason::of(C::firstByName))},
        {"upper case sorts first", {drive("l", "archive", 10 * GB), drive("u", "Zed", 10 * GB)}, GB, {}, {},
         CopyTarget::Decision::use("u", CopyTarget::Reason::of(C::firstByName))},
    };
    for (const Case& c : cases) EXPECT_EQ(CopyTarget::decide(c.candidates, c.needs, c.picked, c.lastPick), c.expected) << c.what;
}

TEST(CopyTarget, ReasonLines) {
    // Only 1 takes the singular; 0 reads as a plural.
    EXPECT_EQ(CopyTarget::because(CopyTarget::Reason::footage(1)), "1 of this card's files is already there");
    EXPECT_EQ(CopyTarget::because(CopyTarget::Reason::footage(0)), "0 of this card's files are already there");
    EXPECT_EQ(CopyTarget::because(CopyTarget::Reason::footage(12)), "12 of this card's files are already there");
    EXPECT_EQ(CopyTarget::because(CopyTarget::Reason::shoot("0312 Launch")), "0312 Launch is there");
    EXPECT_EQ(CopyTarget::because(CopyTarget::Reason::of(C::room)), "the only one with room");
    EXPECT_EQ(CopyTarget::because(CopyTarget::Reason::of(C::lastPick)), "picked last time");
    // These reasons have no line to show, so the result is empty rather than an empty string.
    for (C c : {C::picked, C::firstByName, C::only}) EXPECT_EQ(CopyTarget::because(CopyTarget::Reason::of(c)), std::nullopt);
}

// The card's counted files each drive holds: by fingerprint and size, or
// looking alike where a fingerprint is missing on either side.
TEST(CopyTarget, CardFilesAlreadyOnEachDrive) {
    // Declared before the catalog, so the catalog is destroyed before its folder is removed.
    QTemporaryDir dir;
    Catalog catalog(dir.path() + "/catalog.sqlite");
    // NONE is left out on purpose; it is asked for below and must still get an entry.
    for (const char* uuid : {"CARD", "D1", "D2"}) catalog.upsertDrive(DriveRecord{.uuid = uuid, .name = uuid});
    const int64_t t = 1'700'000'000'000'000'000;
    auto file = [&](const char* drive, const char* path, int64_t size, std::optional<QString> hash, int64_t mtime = 0,
                    bool counts = true) {
        catalog.upsertFile(FileRecord{.drive = drive, .path = path, .size = size, .mtimeNs = mtime, .counts = counts, .hash = hash});
    };
    file("CARD", "DCIM/a.mp4", 10, "h1");              // same fingerprint and size: found
    file("D1", "x/other.mp4", 10, "h1", 5);
    // Both sides of b.mp4 have fingerprints and they differ, so the equal name and size don't
    // count.
    file("CARD", "DCIM/b.mp4", 20, "h2");              // fingerprint with another size; look-alike fingerprinted: not found
    file("D1", "x/b2.mp4", 21, "h2", 7);
    file("D1", "x/b.mp4", 20, "h3", 9);
    file("CARD", "DCIM/c.mp4", 30, std::nullopt);      // no fingerprint, same name and size: found
    file("D1", "y/C.MP4", 30, "h9", 11);
    file("CARD", "DCIM/d.mp4", 40, "h4", t);           // same size, a second apart, copy not fingerprinted: found
    file("D1", "y/renamed.mp4", 40, std::nullopt, t + 1'000'000'000);
    // Its fingerprint and size match x/other.mp4, so without the counts flag D1 would come to 4.
    file("CARD", "DCIM/e.mp4", 10, "h1", 0, false);    // not an original: never counted
    file("CARD", "DCIM/f.mp4", 50, "h5");              // nowhere
    // No fingerprint here, so looks decide, and 51 bytes against 50 rules it out.
    file("D2", "DCIM/f.mp4", 51, std::nullopt);

    // D1 holds a, c and d, which makes 3. Each drive asked for gets an entry, even at 0.
    EXPECT_EQ(CopyTarget::onDrive(catalog, "CARD", {"D1", "D2", "NONE"}), (std::map<QString, int>{{"D1", 3}, {"D2", 0}, {"NONE", 0}}));
    EXPECT_EQ(CopyTarget::onDrive(catalog, "CARD", {}), (std::map<QString, int>{}));
}
