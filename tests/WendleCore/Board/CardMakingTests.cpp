// New cards placed without a point land near the camera on the board's clear
// ground, never over a card already there.
#include "WendleCore/Board/CardMaking.h"
#include "WendleCore/Layout/CardSnap.h"

#include <gtest/gtest.h>

using namespace wendle;

namespace {

// A card given a parent lies inside a column. It neither counts towards the cascade's number of
// top-level cards nor blocks a place.
FreeCard placed(FreeKind kind, double x, double y, std::optional<QUuid> parent = std::nullopt) {
    FreeCard card(QUuid::createUuid(), kind, x, y);
    card.parent = parent;
    return card;
}

}  // namespace

TEST(CardMaking, ACardWithoutAPointMovesDownPastWhatIsInItsWay) {
    const Point camera{500, 300};
    // With one top-level card the next note's cascade place is (406, 266).
    const Point cascade = FreeLayout::spot(camera, 1, FreeKind::note);
    struct Case {
        const char* what;
        std::vector<FreeCard> cards;
        Point expected;
        std::optional<Rect> inSight = std::nullopt;
    };
    const double noteTall = estimatedHeight(FreeKind::note);
    // Cards keep 24 points between them. In the third row the gap would be only 6, so the note
    // goes below the talent card, 24 points under its bottom edge. The last two rows differ by one
    // point: the moved note ends at cascade.y + 2 * noteTall + 24, which just fits the first sight
    // area and overshoots the second, so there the note stays on the cascade's place and overlaps.
    const std::vector<Case> cases{
        {"clear ground", {placed(FreeKind::note, 2000, 2000)}, cascade},
        {"a card on the place", {placed(FreeKind::note, cascade.x, cascade.y)}, {cascade.x, cascade.y + noteTall + 24}},
        {"a card just below, within the margin",
         {placed(FreeKind::talent, cascade.x + 100, cascade.y + noteTall + 6)},
         {cascade.x, cascade.y + noteTall + 6 + estimatedHeight(FreeKind::talent) + 24}},
        {"a card inside a column is not in the way",
         {placed(FreeKind::column, 2000, 2000), placed(FreeKind::note, cascade.x, cascade.y, QUuid::createUuid())},
         FreeLayout::spot(camera, 1, FreeKind::note)},
        {"clear ground below, still in sight",
         {placed(FreeKind::note, cascade.x, cascade.y)},
         {cascade.x, cascade.y + noteTall + 24},
         Rect(0, 0, 1000, cascade.y + 2 * noteTall + 24)},
        {"clear ground only out of sight: the cascade's place, where the user sees it",
         {placed(FreeKind::note, cascade.x, cascade.y)},
         cascade,
         Rect(0, 0, 1000, cascade.y + 2 * noteTall + 23)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs its own board, because make adds to it and the cascade place depends on
        // how many top-level cards it holds.
        Board board;
        for (const FreeCard& card : c.cards) board.free.push_back(card);
        const QUuid id = QUuid::createUuid();
        CardMaking::make(board, FreeKind::note, std::nullopt, std::nullopt, id, camera, std::nullopt, c.inSight);
        const FreeCard& made = board.free.back();
        // The id proves that the last card is the new one before its place is compared.
        ASSERT_EQ(made.id, id);
        EXPECT_EQ((Point{made.x, made.y}), c.expected);
    }
    // At a point the card goes where it is put, whatever lies there.
    Board board;
    board.free.push_back(placed(FreeKind::note, 100, 100));
    CardMaking::make(board, FreeKind::note, Point{200, 160}, std::nullopt, QUuid::createUuid(), camera, std::nullopt);
    // The note is centred on the point across its default width, but its top edge is 30 points
    // above it: 160 - 30 = 130.
    EXPECT_EQ((Point{board.free.back().x, board.free.back().y}), (Point{200 - defaultWidth(FreeKind::note) / 2, 130}));
}
