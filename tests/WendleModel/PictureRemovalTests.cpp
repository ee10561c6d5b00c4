#include "Harness.h"

#include "WendleModel/Cards/BoardCards.h"
#include "WendleModel/PictureDrops.h"
#include "WendleModel/Picking/BoardPicking.h"
#include "WendleModel/Removals/FileRemovals.h"
#include "WendleModel/Studio/StudioChanges.h"

using namespace wendle;
using namespace WendleHarness;

namespace {

MediaItem movedPicture(int n) { return MediaItem(id(500 + n), QStringLiteral("M%1.jpg").arg(n), 1.5, std::nullopt, false); }

FreeCard pictureCard(int n, FreeKind kind, double x, double y) {
    FreeCard c(id(600 + n), kind, x, y, 300.0);
    c.media = movedPicture(n);
    return c;
}

class PictureRemovalTest : public ModelTest {
protected:
    // Board 1: a moodboard (700) of pictures 1 to 3, a budget section (701),
    // an image card (picture 4) joined by two lines, a link card with a
    // preview (picture 5), a line between other cards, a note card.
    void SetUp() override {
        ModelTest::SetUp();
        Board b = board(1);
        b.sections.push_back(BoardSection(id(700), SectionKind::moodboard, "Mood", {movedPicture(1), movedPicture(2), movedPicture(3)}));
        b.sections.push_back(BoardSection(id(701), SectionKind::budget, "Budget"));
        b.free.push_back(pictureCard(4, FreeKind::image, 300, 1200));
        b.free.push_back(pictureCard(5, FreeKind::link, 700, 1200));
        b.free.push_back(FreeCard(id(606), FreeKind::note, 900, 1200));
        b.lines.push_back(Line(id(801), id(604), id(606), 0, 0, 0, 0));
        b.lines.push_back(Line(id(802), id(605), id(606), 0, 0, 0, 0));
        b.lines.push_back(Line(id(803), id(606), id(604), 0, 0, 0, 0));
        storeBoards({b});
        makeModel();
        model->setScreen(WendleModel::Screen::board(id(1)));
    }
    Board one() const { return *model->board(id(1)); }
    std::vector<QUuid> sectionPictures(int section) const {
        std::vector<QUuid> out;
        for (const BoardSection& s : one().sections)
            if (s.id == id(section))
                for (const MediaItem& m : s.items) out.push_back(m.id);
        return out;
    }
    static std::vector<QUuid> lineIds(const std::vector<Line>& lines) {
        std::vector<QUuid> out;
        for (const Line& l : lines) out.push_back(l.id);
        return out;
    }
};

}  // namespace

// Each kind of picture leaves the board its own way, one undo step from coming back.
TEST_F(PictureRemovalTest, ARemovedPictureGoesItsWayAndOneUndoBringsItBack) {
    struct Case {
        const char* what;
        int picture;
        bool cover;
        std::optional<std::int64_t> trashedIndex;  // a section picture's place
        std::optional<int> trashedCard;
        std::vector<QUuid> trashedLines;
        std::vector<QUuid> linesLeft;
        bool fileQueued;
    };
    const std::vector<QUuid> allLines{id(801), id(802), id(803)};
    const Case cases[] = {
        {"the third picture of a section", 3, false, 2, std::nullopt, {}, allLines, false},
        {"an image card joined by two lines", 4, false, std::nullopt, 4, {id(801), id(803)}, {id(802)}, false},
        {"a link card's preview", 5, false, std::nullopt, std::nullopt, {}, allLines, true},
        {"the cover picture", 1, true, 0, std::nullopt, {}, allLines, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.cover) model->update(id(1), [](Board& b) { b.cover = id(501); });
        const Board before = one();
        model->setSelection(id(500 + c.picture));
        PictureDrops::removePicture(*model, id(500 + c.picture), id(1));
        const Board after = one();
        EXPECT_FALSE(model->selection());
        EXPECT_FALSE(after.cover);
        EXPECT_EQ(lineIds(after.lines.values()), c.linesLeft);
        EXPECT_EQ(model->removals().pending().count(QStringLiteral("M%1.jpg").arg(c.picture)), c.fileQueued ? 1u : 0u);
        if (c.fileQueued) {
            const FreeCard* kept = after.free.firstWhere([&](const FreeCard& f) { return f.id == id(600 + c.picture); });
            ASSERT_TRUE(kept);
            EXPECT_FALSE(kept->media);
            EXPECT_FALSE(after.trash);
        } else {
            ASSERT_TRUE(after.trash);
            ASSERT_EQ(after.trash->size(), 1u);
            const TrashItem& t = after.trash->front();
            EXPECT_EQ(t.deleted, time.now);
            EXPECT_EQ(t.index, c.trashedIndex);
            EXPECT_EQ(t.section, c.trashedIndex ? std::optional(id(700)) : std::nullopt);
            EXPECT_EQ(t.picture.has_value(), c.trashedIndex.has_value());
            EXPECT_EQ(t.card ? std::optional(t.card->id) : std::nullopt,
                      c.trashedCard ? std::optional(id(600 + *c.trashedCard)) : std::nullopt);
            EXPECT_EQ(lineIds(t.lines), c.trashedLines);
            EXPECT_FALSE(after.free.firstWhere([&](const FreeCard& f) { return f.id == id(600 + c.picture); }));
        }
        model->undo();
        EXPECT_EQ(one().sections, before.sections);
        EXPECT_EQ(one().free.values(), before.free.values());
        EXPECT_EQ(lineIds(one().lines.values()), allLines);
        EXPECT_EQ(one().trash, before.trash);
        EXPECT_EQ(one().cover, before.cover);
        model->update(id(1), [](Board& b) { b.cover.reset(); });
    }
    // A picture the board does not hold changes nothing.
    const std::size_t steps = undoSteps(*model, model->currentScope());
    model->pictures().removePicture(id(599), id(1));
    EXPECT_EQ(undoSteps(*model, model->currentScope()), steps);
}

TEST_F(PictureRemovalTest, CardsJoinASectionInReadingOrder) {
    model->update(id(1), [](Board& b) {
        b.free.push_back(pictureCard(7, FreeKind::image, 300, 100));
        b.free.push_back(pictureCard(8, FreeKind::image, 100, 100));
        b.free.push_back(pictureCard(9, FreeKind::image, 50, 400));
        b.free.push_back(pictureCard(10, FreeKind::image, 500, 700));
    });
    model->setMarked({id(607), id(608)});
    model->setSelection(id(609));
    model->pictures().cardsToSection({id(607), id(606), id(609), id(608)}, id(700), id(1));
    EXPECT_EQ(sectionPictures(700), (std::vector<QUuid>{id(501), id(502), id(503), id(508), id(507), id(509)}));
    const Board b = one();
    EXPECT_TRUE(b.free.firstWhere([](const FreeCard& f) { return f.id == id(606); }));  // the note stays
    for (int n : {7, 8, 9}) EXPECT_FALSE(b.free.firstWhere([&](const FreeCard& f) { return f.id == id(600 + n); }));
    EXPECT_FALSE(model->selection());
    EXPECT_TRUE(model->marked().empty());

    // One card alone, and a section that takes no pictures.
    model->pictures().cardToSection(id(604), id(700), id(1));
    EXPECT_EQ(sectionPictures(700).back(), id(504));
    EXPECT_EQ(lineIds(one().lines.values()), std::vector<QUuid>{id(802)});
    const std::size_t steps = undoSteps(*model, model->currentScope());
    model->setSelection(id(610));
    model->pictures().cardsToSection({id(610)}, id(701), id(1));
    EXPECT_EQ(undoSteps(*model, model->currentScope()), steps);
    EXPECT_TRUE(one().free.firstWhere([](const FreeCard& f) { return f.id == id(610); }));
    EXPECT_FALSE(model->selection());
}

// The cover is any picture the board shows, a section's or a card's (the
// viewer offers both); an id the board does not show changes nothing.
TEST_F(PictureRemovalTest, ThePictureOfACardCanBeTheCover) {
    PictureDrops::setCover(*model, id(504), id(1));
    EXPECT_EQ(one().cover, id(504));
    EXPECT_EQ(one().coverMedia().front().id, id(504));
    PictureDrops::setCover(*model, id(502), id(1));
    EXPECT_EQ(one().cover, id(502));
    PictureDrops::setCover(*model, id(999), id(1));
    EXPECT_EQ(one().cover, id(502));
    model->undo();
    EXPECT_EQ(one().cover, id(504));
}

// A picture let go near the board's corner becomes a card centred there,
// and the whole board moves right and down so that none of it is off the
// canvas; what the user sees stays where it was.
TEST_F(PictureRemovalTest, APictureDraggedOutNearTheCornerStaysOnTheCanvas) {
    const Point camera = model->camera();
    PictureDrops::pictureToCard(*model, id(501), {40, 30}, id(1));
    const Board b = one();
    const FreeCard* card = b.free.firstWhere([](const FreeCard& f) { return f.media && f.media->id == id(501); });
    ASSERT_TRUE(card);
    EXPECT_EQ(model->selection(), card->id);
    // 300 by 200, centred on (40, 30): from (-110, -70), moved by as much.
    EXPECT_EQ(card->x, 0);
    EXPECT_EQ(card->y, 0);
    const FreeCard* other = b.free.firstWhere([](const FreeCard& f) { return f.id == id(604); });
    ASSERT_TRUE(other);
    EXPECT_EQ(other->x, 410);
    EXPECT_EQ(other->y, 1270);
    EXPECT_EQ(model->camera(), (Point{camera.x + 110, camera.y + 70}));
}

// A captioned picture made into an image card, dragged out alone or with a
// group, shows its caption as the card's title; back in a section the title
// is its caption again, as edited on the card meanwhile.
TEST_F(PictureRemovalTest, APicturesCaptionBecomesTheTitleOfItsCardAndComesBack) {
    model->update(id(1), [](Board& b) {
        b.sections[0].items[0].caption = QStringLiteral("Dawn on the pier");
        b.sections[0].items[1].caption = QStringLiteral("Gulls");
    });
    const auto cardOf = [&](int picture) {
        const Board b = one();
        const FreeCard* card = b.free.firstWhere([&](const FreeCard& f) { return f.media && f.media->id == id(500 + picture); });
        return card ? std::optional<FreeCard>(*card) : std::nullopt;
    };
    PictureDrops::pictureToCard(*model, id(501), {2000, 2000}, id(1));
    model->setMarked({id(502), id(604)});
    model->picking().dropGroup(id(1), 0, 900, {3000, 3000});
    for (const auto& [picture, caption] : {std::pair(1, "Dawn on the pier"), std::pair(2, "Gulls")}) {
        SCOPED_TRACE(picture);
        const std::optional<FreeCard> card = cardOf(picture);
        ASSERT_TRUE(card);
        EXPECT_EQ(card->title, QString::fromUtf8(caption));
        EXPECT_FALSE(card->media->caption) << "nothing hidden in the picture";
    }
    const QUuid second = cardOf(2)->id;
    model->cards().updateCard(second, id(1), [](FreeCard& c) { c.title = QStringLiteral("Gulls at noon"); });
    model->pictures().cardsToSection({cardOf(1)->id, second}, id(700), id(1));
    std::map<QUuid, std::optional<QString>> captions;
    const Board after = one();
    for (const MediaItem& m : after.sections[0].items) captions[m.id] = m.caption;
    EXPECT_EQ(captions[id(501)], QStringLiteral("Dawn on the pier"));
    EXPECT_EQ(captions[id(502)], QStringLiteral("Gulls at noon"));
}

// Hidden is stored as nothing, never false; each switch is a step of its own,
// never merged into typing just before.
TEST_F(PictureRemovalTest, TheClientShotListSwitchStoresTrueOrNothing) {
    model->setIsTyping([] { return true; });
    model->update(id(1), [](Board& b) { b.title = "Typed"; });
    const std::size_t typed = undoSteps(*model, model->currentScope());
    struct Case {
        const char* what;
        bool show;
        std::optional<bool> stored;
        std::size_t newSteps;
    };
    const Case cases[] = {
        {"hiding what is hidden", false, std::nullopt, 0},
        {"showing", true, true, 1},
        {"hiding again", false, std::nullopt, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model->studio().setShowShotList(c.show, id(1));
        EXPECT_EQ(one().showShotList, c.stored);
        model->saveAndWait();
        EXPECT_EQ(storedBoards().front().showShotList, c.stored);
        EXPECT_EQ(undoSteps(*model, model->currentScope()), typed + c.newSteps);
    }
    model->undo();
    EXPECT_EQ(one().showShotList, std::optional<bool>(true));
    model->undo();
    EXPECT_EQ(one().showShotList, std::nullopt);
    EXPECT_EQ(one().title, "Typed");
}
