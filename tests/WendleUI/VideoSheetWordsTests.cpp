// The video sheet's sentences at the edges its rows switch on: the Add title
// for every place and pick, the search's phase at its turn, the counts and
// captions, and the loops being made.
#include "WendleUI/Video/VideoSheetWords.h"

#include "WendleModel/Videos/VideoControl.h"

#include <gtest/gtest.h>

using namespace wendle;

namespace {

TEST(VideoSheetWordsTest, TheAddTitleFollowsThePlaceAndThePicks) {
    struct Case {
        VideoPlace place;
        std::optional<std::pair<int, int>> counts;
        const char* title;
    };
    const std::vector<Case> cases = {
        {VideoPlace::hero, std::nullopt, "Add as hero"},
        {VideoPlace::hero, std::pair{0, 0}, "Add as hero"},
        {VideoPlace::hero, std::pair{3, 1}, "Add hero + 3 frames + 1 GIF"},
        {VideoPlace::hero, std::pair{1, 1}, "Add hero + 1 frame + 1 GIF"},
        {VideoPlace::board, std::nullopt, "Add to board"},
        {VideoPlace::board, std::pair{1, 0}, "Add video + 1 frame"},
        {VideoPlace::frames, std::nullopt, "Add frames"},
        {VideoPlace::frames, std::pair{12, 2}, "Add 12 frames + 2 GIFs"},
        {VideoPlace::frames, std::pair{0, 2}, "Add 2 GIFs"},
    };
    for (const Case& c : cases) EXPECT_EQ(VideoSheetWords::add(c.place, c.counts), c.title);
}

TEST(VideoSheetWordsTest, TheSearchPhaseTurnsAtSevenTenthsAndTheCountsAndCaptionsRead) {
    EXPECT_EQ(VideoSheetWords::searchPhase(0.69), "Finding scene cuts…");
    EXPECT_EQ(VideoSheetWords::searchPhase(0.7), "Picking the sharpest frames…");
    EXPECT_EQ(VideoSheetWords::frameCounts(1, 1), "1 frames · 1 ticked");
    // The caption's scene is the tile's position counted from one.
    EXPECT_EQ(VideoSheetWords::sceneCaption(3, 125.9), "Scene 4 · 2:05");
    EXPECT_EQ(VideoSheetWords::makingLoops(1), "Making 1 GIF loop on this computer…");
    EXPECT_EQ(VideoSheetWords::searchPrivacy(), "This happens on your computer. Nothing is uploaded.");
}

// The header's length reads as the board's videos write it, at every length
// a file may claim: a damaged one's beyond any film's is no negative text.
TEST(VideoSheetWordsTest, TheHeadersLengthReadsAsTheBoardsVideosAtAnyClaimedLength) {
    EXPECT_EQ(VideoSheetWords::fileLine(QStringLiteral("clip.mov"), 83.9), "clip.mov · 1:23 · only read, never changed");
    EXPECT_EQ(VideoSheetWords::fileLine(QStringLiteral("clip.mov"), std::nullopt), "clip.mov · only read, never changed");
    for (const double claimed : {59.6, 3725.0, 1e19, 1e300}) {
        const QString line = VideoSheetWords::fileLine(QStringLiteral("clip.mov"), claimed);
        EXPECT_EQ(line, "clip.mov · " + VideoControl::minutesSecondsText(claimed) + " · only read, never changed") << claimed;
        EXPECT_FALSE(line.contains(u'-')) << claimed;
    }
}

}  // namespace
