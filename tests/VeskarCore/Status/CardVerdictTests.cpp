/*
 * Pins how a card's check result turns into one verdict, and how that verdict then drives the
 * light, the headline and the card row. The named results come from states(), and
 * CardVerdicts::of() reduces each to a verdict that the other CardVerdicts and Summary calls take
 * as input. Results that states() lacks are built with Card() or by changing a copy. The last test
 * goes one level down, to the status line of a single group inside a result.
 */
#include "VeskarCore/Status/CardVerdict.h"
#include "CardStates.h"
#include "VeskarCore/Status/CardStatus.h"
#include "Support/WordingTest.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace CardStates;
using V = CardVerdict;

class CardVerdictOf : public WordingTest {};

// Every state the wording tests word, with the verdict it has and its light.
TEST_F(CardVerdictOf, EveryCheckResultHasOneVerdictAndItsLight) {
    // The light is optional because having none differs from being grey: states that are empty or
    // still waiting expect nullopt, while a check in progress is already red.
    const struct {
        const char* state;
        V verdict;
        std::optional<Status> light;
    } cases[] = {
        {"empty", V::empty, std::nullopt},
        {"reading, no files", V::reading, std::nullopt},
        {"reading", V::reading, std::nullopt},
        {"no working drive", V::waitingForDrive, std::nullopt},
        {"working drive unplugged", V::waitingForDrive, std::nullopt},
        {"two working drives unplugged", V::waitingForDrive, std::nullopt},
        {"computer folder missing", V::folderMissing, std::nullopt},
        {"safe", V::safe, Status::green},
        {"safe, one file", V::safe, Status::green},
        {"only on computer", V::onlyHere, Status::red},
        {"from memory, all green", V::remembered, Status::green},
        {"from memory, one red", V::toCopy, Status::red},
        {"from memory, red waiting for the drive", V::toCopy, Status::red},
        {"from memory, only checking", V::checking, Status::red},
        {"checking one", V::checking, Status::red},
        {"checking all", V::checking, Status::red},
        {"to copy", V::toCopy, Status::red},
        {"to copy, some checking or waiting", V::toCopy, Status::red},
        {"one red clip", V::toCopy, Status::red},
        {"red photo, green clip without copies here", V::toCopy, Status::red},
    };
    const auto all = states();
    // A name that states() lacks makes at() throw, and the names in the table are distinct, so
    // equal sizes prove that each state has its row. A state added to states() fails here until it
    // gets a verdict below.
    ASSERT_EQ(all.size(), std::size(cases));
    std::set<V> seen;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        const V verdict = CardVerdicts::of(all.at(c.state));
        // Comparing the texts makes a failure print readable words, where the bare enum would
        // print a number.
        EXPECT_EQ(CardVerdicts::text(verdict), CardVerdicts::text(c.verdict));
        EXPECT_EQ(CardVerdicts::light(verdict), c.light);
        // The row has to carry the same verdict as of(), since code that words several cards
        // together reads it from the row.
        EXPECT_EQ(Summary::cardRow(CardVerdicts::of(all.at(c.state)), all.at(c.state), std::nullopt, "Working").verdict, c.verdict);
        seen.insert(verdict);
    }
    // The wording tables word every verdict but the one no check makes today.
    for (V verdict : CardVerdicts::allCases)
        if (verdict != V::unconfirmed) {
            // The set holds verdicts that of() really returned, so a verdict added to allCases
            // without a state that leads to it fails here.
            EXPECT_TRUE(seen.contains(verdict)) << CardVerdicts::text(verdict).toStdString();
        }
}

// A waiting check waits whatever else the result says; a finished one without
// red files that is not all confirmed has no light at all.
TEST_F(CardVerdictOf, WaitingComesFirstAndUnconfirmedHasNoLight) {
    // One green clip alone would give a finished, backed up card; setting only the waiting field
    // must be enough to override that.
    Check1Result safeButReading = Card().clip("C0001.MP4", Status::green).done();
    safeButReading.waiting = Check1Result::Waiting::reading;
    EXPECT_EQ(CardVerdicts::of(safeButReading), V::reading);
    // Going through all the verdicts checks both directions: these three wait, and no other does.
    for (V verdict : CardVerdicts::allCases)
        EXPECT_EQ(CardVerdicts::waits(verdict),
                  verdict == V::reading || verdict == V::waitingForDrive || verdict == V::folderMissing);

    // One grey file next to a green one is enough to keep the card from counting as confirmed, yet
    // it isn't red either.
    const Check1Result grey = Card().clip("C0001.MP4", Status::green).add("X.BIN", "FX3", "2024-05-04",
                                                                          MediaKind::other, Status::grey).done();
    Check1Result unplugged = Card().clip("C0001.MP4", Status::green).done();
    unplugged.targetPluggedIn = false;  // and not remembered: nothing confirms it
    for (const Check1Result& r : {grey, unplugged}) {
        EXPECT_EQ(CardVerdicts::of(r), V::unconfirmed);
        EXPECT_EQ(CardVerdicts::light(CardVerdicts::of(r)), std::nullopt);
        // Neither a grey file nor an unplugged target adds to the number to copy, so the headline
        // counts 0 in both cases.
        EXPECT_EQ(Summary::cardHeadline(CardVerdicts::of(r), r), "0 files to copy");
    }
}

// While every missing file of a group is being fingerprint-checked, the group's
// line says so, as the header does; a group with a file still to copy counts it.
TEST_F(CardVerdictOf, AGroupBeingCheckedSaysSoNotToCopy) {
    const auto all = states();
    const Check1Result checking = all.at("checking all");
    // An assert and not an expect, because groups[0] below would read past the end of an empty
    // list.
    ASSERT_EQ(checking.groups.size(), 1u);
    EXPECT_EQ(Summary::cardHeadline(CardVerdicts::of(checking), checking), u("Checking Card A…"));
    EXPECT_EQ(Summary::groupStatus(checking, checking.groups[0], std::nullopt),
              u("2 files look copied · checking fingerprints"));

    // A copy, because the map is const and the suggested folder has to be set by hand.
    Check1Result one = all.at("checking one");
    one.groups[0].suggest = "2024/Client work/Acme/2024-05-03 Launch";
    // Only the last two parts of the suggested path are shown: "2024/Client work/Acme/2024-05-03
    // Launch" ends up as "Acme › 2024-05-03 Launch".
    EXPECT_EQ(Summary::groupStatus(one, one.groups[0], std::nullopt),
              u("1 file looks copied · checking fingerprints · Acme › 2024-05-03 Launch"));

    const Check1Result mixed = all.at("to copy, some checking or waiting");
    // With files still to copy, the overload that takes the whole result must word a group just as
    // the one that is handed its red and total counts does.
    for (const Check1Result::Group& g : mixed.groups)
        EXPECT_EQ(Summary::groupStatus(mixed, g, std::nullopt),
                  Summary::groupStatus(g, g.red, g.total, mixed.target, std::nullopt, true));

    // A card that is still being read has groups already, but nothing is known about their files,
    // so the line gives no count.
    const Check1Result reading = all.at("reading");
    EXPECT_EQ(Summary::groupStatus(reading, reading.groups[0], std::nullopt), "Not checked yet");
}

}  // namespace
