/*
 * Checks which notes a release shows: UpdateNotes::notes looks a version up as exact text, puts
 * the built-in notes before those of a table passed in, and cuts the joined list at three. The
 * tests go from that joining and matching to the shared fixes note, and end with a walk through
 * the built-in table itself. Expected texts are compared word for word, so a reworded note or a
 * new release has to be changed here as well.
 */
#include "VeskarCore/Status/ReleaseNotes.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

UpdateNote extraNote(const char* title) { return UpdateNote{"star", title, "An extra note."}; }

TEST(ReleaseNotes, BuiltInNotesComeFirstAndAtMostThreeShow) {
    const auto only = UpdateNotes::notes("1.26");
    // The size is asserted before the indexing, since reading only[1] of a shorter vector would be
    // undefined.
    ASSERT_EQ(only.size(), 2u);
    EXPECT_EQ(only[0], (UpdateNote{"arrow.down.circle", "Updates install themselves",
                                   "Veskar updates while you're away, never during a copy. Change it in Settings."}));
    EXPECT_EQ(only[1], (UpdateNote{"bolt", "Backing up opens faster",
                                   "The Back up list is worked out ahead, so it's ready when you click."}));

    const UpdateNotes::Table extra{{"1.26", {extraNote("First extra"), extraNote("Second extra")}},
                                   {"2.0", {extraNote("Shell note")}}};
    // Two built-in notes and two extras make four, so the limit of three drops "Second extra"; the
    // 2.0 row stays out.
    const auto joined = UpdateNotes::notes("1.26", extra);
    ASSERT_EQ(joined.size(), 3u);
    EXPECT_EQ(joined[0].symbol, "arrow.down.circle");
    EXPECT_EQ(joined[1].symbol, "bolt");
    EXPECT_EQ(joined[2], extraNote("First extra"));

    // The built-in table has nothing for 2.0, so the extra note stands alone.
    EXPECT_EQ(UpdateNotes::notes("2.0", extra), std::vector<UpdateNote>{extraNote("Shell note")});
    // Three in all are kept whole.
    const UpdateNotes::Table one{{"1.26", {extraNote("Only extra")}}};
    EXPECT_EQ(UpdateNotes::notes("1.26", one).size(), 3u);
}

TEST(ReleaseNotes, VersionsWithoutNotesShowNothingAndMatchExactly) {
    EXPECT_TRUE(UpdateNotes::notes("1.10").empty());
    EXPECT_TRUE(UpdateNotes::notes("2.0").empty());
    EXPECT_TRUE(UpdateNotes::notes("1.2").empty());
    // An extra under 1.2 must not leak into 1.26, which begins with the same characters: the two
    // built-in notes remain.
    EXPECT_TRUE(UpdateNotes::notes("1.26", {{"1.2", {extraNote("Elsewhere")}}}).size() == 2);
    EXPECT_EQ(UpdateNotes::notes("1.20").size(), 2u);
}

TEST(ReleaseNotes, FixesNoteAndTheReleasesThatOnlyFix) {
    const UpdateNote& fixes = UpdateNotes::fixes();
    EXPECT_EQ(fixes, (UpdateNote{"wrench.and.screwdriver", "Fixes and small improvements",
                                 "Everything works as before, just a little better."}));
    EXPECT_EQ(UpdateNotes::notes("1.21"), std::vector<UpdateNote>{fixes});
    EXPECT_EQ(UpdateNotes::notes("1.22"), std::vector<UpdateNote>{fixes});
    for (const char* version : {"1.14", "1.16", "1.17"}) {
        const auto notes = UpdateNotes::notes(version);
        ASSERT_EQ(notes.size(), 1u) << version;
        // These notes share the title of the fixes note but not its symbol, so comparing titles
        // alone would not tell them apart.
        EXPECT_NE(notes[0], fixes) << version;
        EXPECT_EQ(notes[0].symbol, "checkmark.seal") << version;
        EXPECT_EQ(notes[0].title, "Fixes and small improvements") << version;
    }
    EXPECT_EQ(UpdateNotes::notes("1.16")[0].detail, fixes.detail);
}

TEST(ReleaseNotes, TheTableHoldsEveryVersionInOrder) {
    QStringList versions;
    size_t count = 0;
    for (const auto& [version, notes] : UpdateNotes::veskar()) {
        versions.append(version);
        count += notes.size();
    }
    EXPECT_EQ(versions, (QStringList{"1.12", "1.13", "1.14", "1.16", "1.17", "1.18", "1.19", "1.20", "1.21", "1.22",
                                     "1.23", "1.24", "1.25", "1.26"}));
    // 1.13, 1.20 and 1.26 hold two notes each, which leaves eleven for the other eleven versions.
    EXPECT_EQ(count, 17u);
    const auto v113 = UpdateNotes::notes("1.13");
    ASSERT_EQ(v113.size(), 2u);
    EXPECT_EQ(v113[0].detail, "New setups start dates as 2026-10-21, and veskar now reads 10.21.26 and 21-10-26 too.");
    EXPECT_EQ(v113[1].title, "Fixes from your feedback");
    EXPECT_EQ(UpdateNotes::notes("1.23")[0].detail,
              "If your folder setup uses year folders, Veskar now makes each new year's folder for you.");
    EXPECT_EQ(UpdateNotes::notes("1.25")[0].symbol, "externaldrive.badge.checkmark");
}

}  // namespace
