/*
 * Runs addMissingShotList on small boards and checks when it adds a shots section, where that
 * section goes and which shots it fills in. The function changes the board in place and returns
 * whether it added the section. Its outcome depends on the layout, the sections present, the shots
 * already in the scenes and whether any section has an x of its own.
 */
#include "BoardSample.h"

#include "WendleCore/Board/MissingShotList.h"
#include "WendleCore/Layout/SectionFrames.h"

#include <gtest/gtest.h>

using namespace wendle;
using BoardSample::id;

namespace {

// Section ids count up from 10, which keeps them apart from the board's 1 and from the 2 and 3
// given to scenes below.
Board withSections(LayoutKind layout, std::vector<SectionKind> kinds) {
    Board b;
    b.id = id(1);
    b.layout = layout;
    int n = 10;
    for (SectionKind k : kinds) b.sections.push_back(BoardSection(id(n++), k, "S"));
    return b;
}

std::vector<SectionKind> kindsOf(const Board& b) {
    std::vector<SectionKind> out;
    for (const BoardSection& s : b.sections) out.push_back(s.kind);
    return out;
}

}  // namespace

// Only a board whose layout has a shot list, with a moodboard and no shots
// section, gets one, right after its last moodboard.
TEST(MissingShotList, AddsTheSectionAfterTheLastMoodboardOnly) {
    using K = SectionKind;
    struct Case {
        const char* what;
        LayoutKind layout;
        std::vector<K> before;
        std::vector<K> after;  // empty: unchanged
    };
    // Production, story and social are the layouts here that get a list; pitch, moodboard and
    // blank do not, even with a moodboard. With two moodboards the list follows the second, so it
    // lands at the end and not at index 1.
    const std::vector<Case> cases{
        {"production", LayoutKind::production, {K::moodboard, K::budget}, {K::moodboard, K::shots, K::budget}},
        {"two moodboards", LayoutKind::story, {K::moodboard, K::idea, K::moodboard}, {K::moodboard, K::idea, K::moodboard, K::shots}},
        {"pitch", LayoutKind::pitch, {K::moodboard}, {}},
        {"moodboard layout", LayoutKind::moodboard, {K::moodboard}, {}},
        {"blank layout", LayoutKind::blank, {K::moodboard, K::budget}, {}},
        {"social", LayoutKind::social, {K::moodboard}, {K::moodboard, K::shots}},
        {"no moodboard", LayoutKind::production, {K::references}, {}},
        {"has shots", LayoutKind::production, {K::moodboard, K::shots}, {}},
        {"no sections", LayoutKind::social, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Board b = withSections(c.layout, c.before);
        // Copied before the call, so that a board which gets no section can be compared whole: it
        // must not gain scenes or shots either.
        const Board was = b;
        EXPECT_EQ(addMissingShotList(b), !c.after.empty());
        if (c.after.empty()) {
            EXPECT_EQ(b, was);
            continue;
        }
        EXPECT_EQ(kindsOf(b), c.after);
    }
}

// Without any shot, the first scene (made when there is none) gets six blank
// shots numbered 1 to 6; shots already there are left alone.
TEST(MissingShotList, GivesABoardWithoutShotsSixBlankOnes) {
    Board none = withSections(LayoutKind::production, {SectionKind::moodboard});
    ASSERT_TRUE(addMissingShotList(none));
    // The sizes are asserted because the lines below index into scenes and shots, which would be
    // undefined on an empty list.
    ASSERT_EQ(none.scenes.size(), 1u);
    EXPECT_EQ(none.scenes[0].title, "Scene 1");
    ASSERT_EQ(none.scenes[0].shots.size(), 6u);
    EXPECT_EQ(none.scenes[0].shots[5].number, "6");
    EXPECT_EQ(none.scenes[0].shots[0].lens, "35mm");

    Board twoEmpty = withSections(LayoutKind::production, {SectionKind::moodboard});
    twoEmpty.scenes = {ShotScene{id(2), "A", {}, {}, {}}, ShotScene{id(3), "B", {}, {}, {}}};
    ASSERT_TRUE(addMissingShotList(twoEmpty));
    EXPECT_EQ(twoEmpty.scenes[0].shots.size(), 6u);
    // Only the first scene is filled, even when the others are empty too.
    EXPECT_TRUE(twoEmpty.scenes[1].shots.empty());

    Board withShot = twoEmpty;
    // The call above put the shots section last, behind the only moodboard. Removing it makes the
    // board qualify again, and cutting the first scene to one shot leaves a board that has a shot
    // but no list.
    withShot.sections.pop_back();
    withShot.scenes[0].shots.resize(1);
    const auto kept = withShot.scenes;
    ASSERT_TRUE(addMissingShotList(withShot));
    EXPECT_EQ(withShot.scenes, kept);
}

// On a board whose sections have places of their own the list stands 28
// points right of the moodboard, top-aligned; a y alone is no arrangement.
TEST(MissingShotList, StandsBesideAPlacedMoodboard) {
    using K = SectionKind;
    Board placed = withSections(LayoutKind::production, {K::idea, K::moodboard, K::budget});
    placed.sections[0].x = 40;
    placed.sections[1].x = 900;
    placed.sections[1].y = 310;
    // The frame is worked out before the call, from the same sections the function will see. The
    // new list is expected at this frame's right edge plus 28.
    const Rect moodboard = sectionFrames(placed.sections, placed).value(placed.sections[1].id);
    ASSERT_TRUE(addMissingShotList(placed));
    ASSERT_EQ(placed.sections[2].kind, K::shots);
    EXPECT_EQ(placed.sections[2].x, moodboard.maxX() + 28);
    // Guards the line above: an empty frame would have its right edge at 0 and could let a wrong x
    // of 28 pass.
    EXPECT_GT(moodboard.maxX(), 900);
    EXPECT_EQ(placed.sections[2].y, 310);

    Board onlyY = withSections(LayoutKind::production, {K::moodboard, K::budget});
    // No section has an x, so the board counts as unarranged and the new section must get neither
    // coordinate, not even the moodboard's y of 500.
    onlyY.sections[0].y = 500;
    ASSERT_TRUE(addMissingShotList(onlyY));
    ASSERT_EQ(onlyY.sections[1].kind, K::shots);
    EXPECT_FALSE(onlyY.sections[1].x);
    EXPECT_FALSE(onlyY.sections[1].y);
}
