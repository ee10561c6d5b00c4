// The client page of a board through the planning model's sharing feature: the
// model's studio settings and store, what is picked left out, and the page
// built on a worker landing on the GUI thread only while the model is there.
#include "Harness.h"

#include "WendleCore/Share/SharePage.h"
#include "WendleModel/Sharing/BoardSharing.h"
#include "WendleModel/Studio/StudioChanges.h"

#include <QFuture>

using namespace wendle;
using namespace WendleHarness;

namespace {

// Board 1 with a talent card and a note, so a test can tell card details, settings and picking
// apart in the page.
class SharingTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        Board one = board(1);
        FreeCard talent(id(11), FreeKind::talent, 200, 300, 240);
        talent.title = QStringLiteral("Ana");
        // The size is the text the first test searches for: missing from the page until
        // showTalentSizes is on.
        talent.detail = QStringLiteral("Lead · Size 10");
        FreeCard note(id(12), FreeKind::note, 500, 300, 240);
        note.text = QStringLiteral("Meet at the pier");
        one.free = {talent, note};
        storeBoards({one});
        store = openStore();
        model = std::make_unique<WendleModel>(store, setup());
        model->studio().updateSettings([](StudioSettings& s) { s.studioName = QStringLiteral("Studio Nord"); });
    }
    const Board& shown() const { return *model->boardHandle(id(1)); }
    // The encoded result is dereferenced unchecked, so a page must encode for a test to use this.
    QByteArray bytes(const ShareSnapshot& page) const { return *BoardSharing::encode(page); }
};

TEST_F(SharingTest, ThePageFollowsTheStudioSettingsAndNotWhatIsPicked) {
    const CardHeights heights{{id(11), 120}};
    const ShareSnapshot page = model->sharing().shareSnapshot(shown(), heights);
    // Built directly from the same board, settings, heights and videos folder, the page must come
    // out equal.
    EXPECT_EQ(page, SharePage::build(shown(), model->settings(), heights, store->videosFolder()));
    EXPECT_EQ(page.studio, QStringLiteral("Studio Nord"));
    const QByteArray before = bytes(page);
    EXPECT_FALSE(before.contains("Size 10"));

    model->setScreen(WendleModel::Screen::board(id(1)));
    model->setSelection(id(12));
    // Card 12 is selected and both cards are marked, yet the encoded page must stay the same byte
    // for byte.
    model->setMarked({id(11), id(12)});
    EXPECT_EQ(bytes(model->sharing().shareSnapshot(shown(), heights)), before);

    model->studio().updateSettings([](StudioSettings& s) { s.showTalentSizes = true; });
    EXPECT_TRUE(bytes(model->sharing().shareSnapshot(shown(), heights)).contains("Size 10"));
}

TEST_F(SharingTest, APageBuiltOnAWorkerLandsLikeTheOneBuiltHere) {
    const CardHeights heights{{id(12), 90}};
    QFuture<std::optional<ShareSnapshot>> later = model->sharing().pageLater(id(1), heights);
    // Waits through waitFor because the page lands on this thread: blocking on result() here would
    // hold up the landing itself.
    ASSERT_TRUE(waitFor([&] { return later.isFinished(); }));
    ASSERT_TRUE(later.result().has_value());
    EXPECT_EQ(*later.result(), model->sharing().shareSnapshot(shown(), heights));

    // No board 99 is stored: the future still finishes, with an empty result rather than a page.
    QFuture<std::optional<ShareSnapshot>> unknown = model->sharing().pageLater(id(99), heights);
    ASSERT_TRUE(waitFor([&] { return unknown.isFinished(); }));
    EXPECT_FALSE(unknown.result().has_value());
}

TEST_F(SharingTest, APageStillBuildingWhenTheModelGoesLandsNowhere) {
    QFuture<std::optional<ShareSnapshot>> later = model->sharing().pageLater(id(1), {});
    // No events are processed between the call and the reset, so the page cannot have landed yet.
    model.reset();
    ASSERT_TRUE(waitFor([&] { return later.isFinished(); }));
    // Ends cancelled, unlike the unknown board's future, which carries an empty result; there is
    // no result to read here, so only the state is checked.
    EXPECT_TRUE(later.isCanceled());
}

}  // namespace
