// The crew phones' page of a board as the model builds it, with the studio
// settings and the client page beside it, and its version.
#include "PhoneFixture.h"
#include "WendleModel/Studio/StudioChanges.h"

using namespace wendle;
using namespace WendleHarness;

namespace {

TEST_F(PhoneTest, ThePageCarriesTheBoardsClientPageAndItsVersionFollowsItButNotItsTicks) {
    model->studio().updateSettings([](StudioSettings& s) { s.studioName = QStringLiteral("Nord"); });
    const ShootDaySnapshot page = phones().shootDaySnapshot(shown(), {});
    EXPECT_EQ(page.studio, "Nord");
    EXPECT_EQ(page.scenes.size(), 2u);
    EXPECT_EQ(page.media.size(), 1u);
    ASSERT_TRUE(page.board.has_value());
    // The client page inside must equal what sharing builds from the same board and measurements.
    EXPECT_EQ(*page.board, model->sharing().shareSnapshot(shown(), {}));
    EXPECT_EQ(page.hideStudio, page.board->hideStudio);
    EXPECT_EQ(page.preview, std::nullopt);

    const std::optional<QString> version = phones().phoneVersion(id(1), {});
    ASSERT_TRUE(version.has_value());
    EXPECT_EQ(version->size(), 64);
    // Both overloads must agree, and a measurement for an id this board lacks must not alter its
    // version.
    EXPECT_EQ(phones().phoneVersion(shown(), {{id(999), 1}}), version);  // another board's card measured
    // Ticks reach the phones by their own push, so ticking a shot must leave the page's version
    // alone.
    model->update(id(1), [](Board& b) { b.scenes[0].shots[0].done = true; });
    EXPECT_EQ(phones().phoneVersion(id(1), {}), version);
    // Editing the same shot's text shows the version does read shots; a constant would pass the
    // check above.
    model->update(id(1), [](Board& b) { b.scenes[0].shots[0].summary = QStringLiteral("Boat turns"); });
    const std::optional<QString> edited = phones().phoneVersion(id(1), {});
    EXPECT_NE(edited, version);
    // Compared with `edited`, not `version`, which the new summary already made differ, so only
    // the studio name can account for this change.
    model->studio().updateSettings([](StudioSettings& s) { s.studioName = QStringLiteral("Nord Films"); });
    EXPECT_NE(phones().phoneVersion(id(1), {}), edited);
    EXPECT_EQ(phones().phoneVersion(id(77), {}), std::nullopt);
}

}  // namespace
