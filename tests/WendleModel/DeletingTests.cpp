#include "Harness.h"
#include "WendleCore/Layout/BoxLayout.h"
#include "WendleCore/Layout/Mosaic.h"
#include "WendleCore/Layout/SectionFrames.h"
#include "FakePasteboard.h"
#include "WendleModel/Clipboard/BoardClipboard.h"
#include "WendleModel/Picking/BoardPicking.h"
#include "WendleModel/Sections/BoardSections.h"
#include "WendleModel/Removals/FileRemovals.h"
#include "WendleModel/Videos/VideoControl.h"

#include <algorithm>

using namespace wendle;
using namespace WendleHarness;

namespace {

FreeCard deletingNote(int n, double x = 100, double y = 100) { return FreeCard(id(600 + n), FreeKind::note, x, y); }
MediaItem deletingPicture(int n, double aspect = 1) {
    return MediaItem(id(500 + n), QStringLiteral("P%1.jpg").arg(n), aspect, std::nullopt, false);
}
Shot deletingShot(int n, QString summary = {}) {
    Shot s = Board::blankShot();
    s.id = id(900 + n);
    s.summary = std::move(summary);
    return s;
}

class DeletingTest : public ModelTest {
protected:
    // The first board on screen, so Undo acts on its project.
    WendleModel& start(std::vector<Board> boards) {
        storeBoards(boards);
        makeModel();
        model->setScreen(WendleModel::Screen::board(boards.front().id));
        return *model;
    }
    Board one() const { return *model->board(id(1)); }
    std::size_t undoSteps() const {
        std::size_t n = 0;
        for (const auto& project : model->projects()) n += WendleHarness::undoSteps(*model, WendleModel::UndoScope::of(project->id));
        return n + WendleHarness::undoSteps(*model, WendleModel::UndoScope::home());
    }
};

}  // namespace

// Delete means the first of: the focused hero video, the picked section, the
// focused call-sheet row, the focused shot frame, the pick, the picked shot.
TEST_F(DeletingTest, DeleteActsOnTheFirstKindOfPickThatApplies) {
    Board b = board(1);
    b.setHeroVideos({HeroVideo{"/v/a.mov", "a", 10, 1.7, {}}, HeroVideo{"/v/b.mov", "b", 10, 1.7, {}}});
    b.sections.push_back(BoardSection(id(700), SectionKind::hero, "Hero"));
    BoardSection logistics(id(701), SectionKind::logistics, "Logistics");
    logistics.text["kit"] = "";
    b.sections.push_back(logistics);
    b.free.push_back(deletingNote(1));
    b.scenes.push_back(ShotScene{id(950), "Scene 1", {}, {}, {deletingShot(1, "Wide")}});
    b.scenes[0].shots[0].frame = MediaItem(id(960), "frame.jpg", 1.25, std::nullopt, false);
    struct Case {
        const char* what;
        std::function<void(WendleModel&)> pick;
        std::function<void(const Board&)> check;
    };
    const std::vector<Case> cases{
        {"hero video box",
         [](WendleModel& m) {
             m.setActiveBox(ActiveBox{id(700), "video:/v/b.mov", false});
             m.setMarked({id(601)});
         },
         [](const Board& after) {
             ASSERT_EQ(after.heroVideos().size(), 1u);
             EXPECT_EQ(after.heroVideos()[0].path, "/v/a.mov");
             EXPECT_EQ(after.free.size(), 1u);
         }},
        {"typing in the video box deletes the marked card instead",
         [](WendleModel& m) {
             m.setActiveBox(ActiveBox{id(700), "video:/v/b.mov", true});
             m.setMarked({id(601)});
         },
         [](const Board& after) {
             EXPECT_EQ(after.heroVideos().size(), 2u);
             EXPECT_TRUE(after.free.empty());
         }},
        {"picked blank section",
         [](WendleModel& m) { m.setPickedSection(id(701)); },
         [](const Board& after) { EXPECT_EQ(after.sections.size(), 1u); }},
        {"call-sheet row",
         [](WendleModel& m) { m.setActiveBox(ActiveBox{id(701), "kit", false}); },
         [](const Board& after) {
             EXPECT_EQ(after.sections[1].removedRows, std::vector<QString>{"kit"});
         }},
        {"shot frame",
         [](WendleModel& m) { m.setActiveBox(ActiveBox{id(700), "frame:" + id(901).toString(QUuid::WithoutBraces), false}); },
         [](const Board& after) {
             EXPECT_EQ(after.free.size(), 1u);
             ASSERT_EQ(after.shots().size(), 1u);
             EXPECT_FALSE(after.shots()[0].frame);
         }},
        {"picked shot: one with words and a frame is asked about",
         [](WendleModel& m) { m.setPickedShot(id(901)); },
         [](const Board& after) {
             EXPECT_EQ(after.free.size(), 1u);
             ASSERT_EQ(after.shots().size(), 1u);
             EXPECT_TRUE(after.shots()[0].frame);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model.reset();
        start({b});
        c.pick(*model);
        model->picking().deletePicked(id(1));
        c.check(one());
    }
    // After the frame goes, the shot is the pick, so a second Delete is the shot's.
    model.reset();
    start({b});
    model->setActiveBox(ActiveBox{id(700), "frame:" + id(901).toString(QUuid::WithoutBraces), false});
    model->picking().deletePicked(id(1));
    EXPECT_EQ(model->pickedShot(), id(901));
    EXPECT_FALSE(model->activeBox());
}

// Two hero videos of one path (a camera names the clips of every card alike,
// so the second card's first clip has the first card's name): each has a box
// of its own, and Delete on the second box takes that video, not the first.
TEST_F(DeletingTest, TwoHeroVideosOfOnePathHaveABoxEachAndDeleteTakesThePickedOne) {
    const HeroVideo first{"/media/card/C0001.MP4", "C0001.MP4", 10, 16.0 / 9, QString("/v/first.mp4")};
    const HeroVideo second{"/media/card/C0001.MP4", "C0001.MP4", 20, 16.0 / 9, QString("/v/second.mp4")};
    Board b = board(1);
    b.setHeroVideos({first, second});
    b.sections.push_back(BoardSection(id(700), SectionKind::hero, "Hero"));
    start({b});

    const std::vector<QString> keys = heroVideoBoxKeys(one());
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_NE(keys[0], keys[1]);
    const BoxFrames frames = heroVideoFrames(one(), Rect(0, 0, 800, 300));
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_LE(frames.at(keys[0]).maxX(), frames.at(keys[1]).minX()) << "side by side";
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const auto shown = heroVideoOfBox(one(), keys[i]);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->second, i);
    }

    model->setActiveBox(ActiveBox{id(700), keys[1], false});
    model->picking().deletePicked(id(1));
    EXPECT_EQ(one().heroVideos(), std::vector<HeroVideo>{first});
    EXPECT_EQ(heroVideoBoxKeys(one()), std::vector<QString>{keys[0]}) << "the first keeps its key";
}

// A hero video taken off takes its placed box along, in each section showing
// it: the videos left keep the boxes they had (a later video of the same path,
// whose key moves up, too), and Undo brings the video back in its box.
TEST_F(DeletingTest, AHeroVideoTakenOffTakesItsPlacedBoxAlong) {
    const HeroVideo first{"/media/card/C0001.MP4", "C0001.MP4", 10, 16.0 / 9, QString("/v/first.mp4")};
    const HeroVideo again{"/media/card/C0001.MP4", "C0001.MP4", 20, 16.0 / 9, QString("/v/again.mp4")};
    const HeroVideo other{"/v/other.mov", "other.mov", 30, 16.0 / 9, std::nullopt};
    const std::vector<HeroVideo> videos{first, again, other};
    for (std::size_t taken = 0; taken < videos.size(); ++taken) {
        Board b = board(1);
        b.setHeroVideos(videos);
        const std::vector<QString> keys = heroVideoBoxKeys(b);
        std::map<QString, BoxFrame> placed{{"goal", BoxFrame{0, 400, 600, 120, std::nullopt}}};
        for (std::size_t i = 0; i < keys.size(); ++i)
            placed[keys[i]] = BoxFrame{10 + 300.0 * static_cast<double>(i), 20, 280, 158, 5.0 + static_cast<double>(i)};
        for (const auto& [n, kind] : {std::pair{700, SectionKind::hero}, std::pair{701, SectionKind::cover}}) {
            BoardSection s(id(n), kind, kind == SectionKind::hero ? "Hero" : "Cover");
            s.boxes = placed;
            b.sections.push_back(s);
        }
        start({b});
        const std::vector<BoardSection> before = one().sections;

        model->setActiveBox(ActiveBox{id(700), keys[taken], false});
        model->picking().deletePicked(id(1));
        const Board after = one();
        std::vector<HeroVideo> left = videos;
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(taken));
        ASSERT_EQ(after.heroVideos(), left) << taken;
        const std::vector<QString> leftKeys = heroVideoBoxKeys(after);
        for (const BoardSection& s : after.sections) {
            ASSERT_TRUE(s.boxes) << taken;
            std::map<QString, BoxFrame> expected{{"goal", placed.at("goal")}};
            for (std::size_t i = 0, j = 0; i < keys.size(); ++i)
                if (i != taken) expected[leftKeys[j++]] = placed.at(keys[i]);
            EXPECT_EQ(*s.boxes, expected) << "taken " << taken << ", " << s.title.toStdString();
        }

        model->undo();
        EXPECT_EQ(one().heroVideos(), videos) << taken;
        EXPECT_EQ(one().sections, before) << "back in its box, " << taken;
    }
}

// Nothing picked: no change, no undo step, the card being edited stays edited.
TEST_F(DeletingTest, DeleteWithNothingPickedChangesNothing) {
    Board b = board(1);
    b.free.push_back(deletingNote(1));
    start({b});
    model->setEditing(id(601));
    model->setSelection(std::nullopt);
    model->picking().deletePicked(id(1));
    EXPECT_EQ(one().free.size(), 1u);
    EXPECT_EQ(undoSteps(), 0u);
    EXPECT_EQ(model->editing(), id(601));
}

// A column's children stay on the board at the column's place; its lines go
// into its trash item unless they were picked themselves; Undo puts all back.
TEST_F(DeletingTest, DeletingAColumnReleasesItsChildrenAndKeepsItsLines) {
    Board b = board(1);
    FreeCard column(id(610), FreeKind::column, 300, 400);
    FreeCard a = deletingNote(1, 10, 10), c = deletingNote(2, 50, 50);
    a.parent = c.parent = column.id;
    b.free = {column, a, c, deletingNote(3, 800, 800)};
    b.lines = {Line(id(700), column.id, id(603), 0, 0, 1, 1), Line(id(701), id(603), column.id, 0, 0, 1, 1),
               Line(id(702), std::nullopt, std::nullopt, 0, 0, 5, 5)};
    start({b});
    const Board before = one();
    model->setMarked({column.id, id(701), id(702)});
    model->picking().deleteSelection(id(1));
    const Board after = one();
    ASSERT_EQ(after.free.size(), 3u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(after.free[i].parent);
        EXPECT_EQ(after.free[i].x, 300);
        EXPECT_EQ(after.free[i].y, 460);
    }
    EXPECT_TRUE(after.lines.empty());
    ASSERT_TRUE(after.trash);
    ASSERT_EQ(after.trash->size(), 1u);
    EXPECT_EQ(after.trash->front().card, column);
    ASSERT_EQ(after.trash->front().lines.size(), 1u);
    EXPECT_EQ(after.trash->front().lines[0].id, id(700));
    EXPECT_TRUE(model->marked().empty());
    EXPECT_EQ(undoSteps(), 1u);
    model->undo();
    EXPECT_EQ(one(), before);
}

// A line between two cards deleted together is in the trash item of each, so
// that whichever card is put back second brings it back, in either order.
TEST_F(DeletingTest, ALineBetweenTwoDeletedCardsComesBackWithTheSecondPutBack) {
    for (const bool inTrashOrder : {true, false}) {
        SCOPED_TRACE(inTrashOrder ? "put back in the trash's order" : "put back the other way round");
        model.reset();
        Board b = board(1);
        b.free = {deletingNote(1), deletingNote(2, 500, 100)};
        b.lines = {Line(id(700), id(601), id(602), 0, 0, 1, 1)};
        start({b});
        model->setMarked({id(601), id(602)});
        model->picking().deleteSelection(id(1));
        const Board deleted = one();
        ASSERT_TRUE(deleted.lines.empty());
        ASSERT_EQ(deleted.trash->size(), 2u);
        std::vector<QUuid> items;
        for (const TrashItem& t : *deleted.trash) items.push_back(t.id);
        if (!inTrashOrder) std::reverse(items.begin(), items.end());
        for (const QUuid& item : items) model->trash().restore(item, id(1));
        EXPECT_EQ(one().free.size(), 2u);
        EXPECT_EQ(one().lines, b.lines);
    }
}

// Pictures of one section deleted together each go back between the
// neighbours that stayed: one put back alone, or all in the Trash sheet's
// order (the newest first, from the top).
TEST_F(DeletingTest, PicturesDeletedTogetherGoBackBetweenTheirNeighbours) {
    const std::vector<std::pair<std::vector<int>, std::vector<int>>> cases{
        {{4}, {1, 3, 4, 5}},
        {{2}, {1, 2, 3, 5}},
        {{4, 2}, {1, 2, 3, 4, 5}},
    };
    for (const auto& [putBack, shown] : cases) {
        SCOPED_TRACE(::testing::PrintToString(putBack));
        model.reset();
        Board b = board(1);
        std::vector<MediaItem> pictures;
        for (int n = 1; n <= 5; ++n) pictures.push_back(deletingPicture(n));
        b.sections.push_back(BoardSection(id(700), SectionKind::moodboard, "Mood", pictures));
        start({b});
        model->setMarked({deletingPicture(2).id, deletingPicture(4).id});
        model->picking().deleteSelection(id(1));
        ASSERT_EQ(one().sections[0].items.size(), 3u);
        const std::vector<TrashItem> trash = *one().trash;
        for (const int n : putBack)
            for (const TrashItem& t : trash)
                if (t.picture && t.picture->id == deletingPicture(n).id) model->trash().restore(t.id, id(1));
        std::vector<int> order;
        const Board after = one();
        for (const MediaItem& m : after.sections[0].items) order.push_back(m.file.mid(1, 1).toInt());
        EXPECT_EQ(order, shown);
    }
}

// Every card showing a deleted shot card's shot gets a trash item of its own;
// the shot, with its scene index, goes with the first card in board order.
// Put back brings both cards and the shot; the store holds them at every step.
TEST_F(DeletingTest, CardsOfOneShotAreAllTrashedAndComeBack) {
    Board b = board(1);
    b.scenes = {ShotScene{id(950), "Scene 1", {}, {}, {deletingShot(1)}},
                ShotScene{id(951), "Scene 2", {}, {}, {deletingShot(2, "Close"), deletingShot(3)}}};
    FreeCard first(id(620), FreeKind::shot, 0, 0), second(id(621), FreeKind::shot, 400, 0);
    first.shot = second.shot = id(902);
    b.free = {first, deletingNote(1), second};
    b.lines = {Line(id(700), second.id, id(601), 0, 0, 1, 1)};
    start({b});
    model->setSelection(second.id);  // picking the later card still gives the shot to the first
    model->picking().deleteSelection(id(1));
    Board after = one();
    ASSERT_EQ(after.free.size(), 1u);
    EXPECT_TRUE(after.lines.empty());
    ASSERT_TRUE(after.trash);
    ASSERT_EQ(after.trash->size(), 2u);
    const TrashItem& t0 = (*after.trash)[0];
    const TrashItem& t1 = (*after.trash)[1];
    EXPECT_EQ(t0.card->id, first.id);
    ASSERT_TRUE(t0.shot);
    EXPECT_EQ(t0.shot->summary, "Close");
    EXPECT_EQ(t0.scene, 1);
    EXPECT_EQ(t1.card->id, second.id);
    EXPECT_FALSE(t1.shot);
    ASSERT_EQ(t1.lines.size(), 1u);
    EXPECT_EQ(after.scenes[1].shots.size(), 1u);

    model->saveNow();
    WendleModel::waitForSaveQueue();
    EXPECT_EQ(storedBoards()[0].trash->size(), 2u);  // nothing lost at quit

    model->trash().restore(t1.id, id(1));
    model->trash().restore(t0.id, id(1));
    after = one();
    EXPECT_EQ(after.free.size(), 3u);
    EXPECT_EQ(after.lines.size(), 1u);
    EXPECT_EQ(after.scenes[1].shots.size(), 2u);
    EXPECT_FALSE(after.trash);
}

// A shot card whose shot is in no scene is trashed without shot or scene;
// deleting a board card frees the board it opened; deleting the cover
// picture clears the cover.
TEST_F(DeletingTest, ShotlessCardsBoardLinksAndTheCover) {
    Board b = board(1);
    FreeCard lost(id(620), FreeKind::shot, 0, 0);
    lost.shot = id(999);
    FreeCard opener(id(621), FreeKind::board, 0, 0);
    opener.link = id(2);
    b.free = {lost, opener};
    b.sections.push_back(BoardSection(id(700), SectionKind::moodboard, "Mood", {deletingPicture(1), deletingPicture(2)}));
    b.cover = deletingPicture(2).id;
    start({b, board(2, 1)});
    model->setMarked({lost.id, opener.id, deletingPicture(2).id});
    model->picking().deleteSelection(id(1));
    const Board after = one();
    EXPECT_TRUE(after.free.empty());
    EXPECT_FALSE(after.cover);
    ASSERT_EQ(after.trash->size(), 3u);
    EXPECT_EQ((*after.trash)[0].picture, deletingPicture(2));
    EXPECT_EQ((*after.trash)[0].section, id(700));
    EXPECT_EQ((*after.trash)[0].index, 1);
    EXPECT_FALSE((*after.trash)[1].shot);
    EXPECT_FALSE((*after.trash)[1].scene);
    ASSERT_TRUE(model->board(id(2)));
    EXPECT_FALSE(model->board(id(2))->parent);
}

// The cover goes with its picture however the picture leaves: its image
// card deleted or cut, its section removed, the shot it is the frame of
// deleted with its card; Undo brings the cover back. A picture that stays
// elsewhere on the board keeps it.
TEST_F(DeletingTest, TheCoverGoesWithItsPictureAndComesBackWithUndo) {
    const MediaItem cover = deletingPicture(1);
    FreeCard onCard(id(620), FreeKind::image, 0, 0);
    onCard.media = cover;
    FreeCard shotCard(id(621), FreeKind::shot, 400, 0);
    shotCard.shot = id(901);
    Shot framed = deletingShot(1);
    framed.frame = cover;
    struct Case {
        const char* what;
        std::function<void(Board&)> place;
        std::function<void()> remove;
        bool kept = false;
    };
    const Case cases[] = {
        {"its image card deleted", [&](Board& b) { b.free = {onCard}; },
         [&] {
             model->setSelection(onCard.id);
             model->picking().deleteSelection(id(1));
         }},
        {"its image card cut", [&](Board& b) { b.free = {onCard}; },
         [&] {
             model->setSelection(onCard.id);
             model->clipboard().command(BoardClipboard::Command::cut, std::make_shared<FakePasteboard>());
         }},
        {"its section removed",
         [&](Board& b) { b.sections.push_back(BoardSection(id(700), SectionKind::moodboard, "Mood", {cover})); },
         [&] { model->sections().removeSection(id(700), id(1)); }},
        {"the shot it is the frame of deleted with its card",
         [&](Board& b) {
             b.scenes = {ShotScene{id(950), "Scene 1", {}, {}, {framed}}};
             b.free = {shotCard};
         },
         [&] {
             model->setSelection(shotCard.id);
             model->picking().deleteSelection(id(1));
         }},
        {"its card deleted while its section keeps it",
         [&](Board& b) {
             b.free = {onCard};
             b.sections.push_back(BoardSection(id(700), SectionKind::moodboard, "Mood", {cover}));
         },
         [&] {
             model->setSelection(onCard.id);
             model->picking().deleteSelection(id(1));
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Board b = board(1);
        b.sections.clear();
        c.place(b);
        b.cover = cover.id;
        model.reset();
        WendleModel::waitForSaveQueue();
        start({b});
        c.remove();
        ASSERT_TRUE(waitFor([&] { return one().free.empty() || c.kept; })) << "the picture left";
        EXPECT_EQ(one().cover.has_value(), c.kept);
        if (!one().cover) {
            model->setScreen(WendleModel::Screen::board(id(1)));
            model->undo();
            EXPECT_EQ(one().cover, cover.id);
            EXPECT_TRUE(one().showsPicture(cover.id));
        }
    }
}

TEST_F(DeletingTest, SectionQuestionsNameWhatGoes) {
    const QString tail = "Undo (Ctrl+Z) brings it back. Your files on this computer aren't touched.";
    struct Case {
        const char* what;
        SectionKind kind;
        int pictures;
        QString text;
        int videos;
        bool otherHero;
        QString message;  // empty: removed without a question
        bool cost = false;  // a budget with one cost in it
    };
    const std::vector<Case> cases{
        {"blank", SectionKind::references, 0, "  \n", 0, false, {}},
        {"one picture", SectionKind::references, 1, {}, 0, false, "Its picture goes too. " + tail},
        {"three pictures", SectionKind::references, 3, {}, 0, false, "Its 3 pictures go too. " + tail},
        {"text only", SectionKind::idea, 0, "x", 0, false, "What's written in it goes too. " + tail},
        {"only hero, one video, text", SectionKind::hero, 0, "x", 1, false,
         "Its hero video and what's written in it go too. " + tail},
        {"two pictures and text", SectionKind::references, 2, "x", 0, false,
         "Its 2 pictures and what's written in it go too. " + tail},
        {"only hero, two videos, text", SectionKind::hero, 0, "x", 2, false,
         "Its 2 hero videos and what's written in it go too. " + tail},
        {"only hero, videos, nothing else", SectionKind::hero, 0, {}, 1, false, "Its hero video goes too. " + tail},
        {"one of two heroes with videos", SectionKind::hero, 0, {}, 2, true, {}},
        {"a budget with a cost", SectionKind::budget, 0, {}, 0, false, "What's written in it goes too. " + tail, true},
        {"a budget with none", SectionKind::budget, 0, {}, 0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model.reset();
        Board b = board(1);
        BoardSection s(id(700), c.kind, "S");
        for (int i = 0; i < c.pictures; ++i) s.items.push_back(deletingPicture(i));
        if (!c.text.isNull()) s.text["body"] = c.text;
        if (c.kind == SectionKind::budget) s.budget = Budget();
        if (c.cost) s.budget->lines.push_back(BudgetLine(id(702), {}, 1250.5, std::nullopt, std::nullopt));
        b.sections.push_back(s);
        if (c.otherHero) b.sections.push_back(BoardSection(id(701), SectionKind::hero, "Other"));
        std::vector<HeroVideo> videos;
        for (int i = 0; i < c.videos; ++i) videos.push_back(HeroVideo{QString("/v/%1.mov").arg(i), "v", 1, 1, {}});
        b.setHeroVideos(videos);
        start({b});
        model->setPickedSection(id(700));
        model->picking().deletePicked(id(1));
        if (c.message.isEmpty()) {
            EXPECT_EQ(one().sections.size(), c.otherHero ? 1u : 0u);
            EXPECT_FALSE(model->sections().askDeleteSection());
            EXPECT_FALSE(model->pickedSection());
            EXPECT_EQ(one().heroVideos().size(), static_cast<std::size_t>(c.videos));
        } else {
            EXPECT_EQ(model->sections().askDeleteSection(), id(700));
            EXPECT_EQ(one().sections.size(), 1u);
            EXPECT_EQ(BoardSections::sectionDeleteMessage(one().sections[0], one()), c.message);
        }
    }
}

// Removing a section after the question: one undo step, its pictures and
// receipts wait for quit, the only hero section takes the hero videos along;
// Undo brings all of it back.
TEST_F(DeletingTest, RemovingASectionIsOneUndoStep) {
    Board b = board(1);
    b.sections.push_back(BoardSection(id(700), SectionKind::hero, "Hero", {deletingPicture(1)}));
    b.setHeroVideos({HeroVideo{"/v/a.mov", "a", 1, 1, {}}});
    start({b});
    const Board before = one();
    model->setPickedSection(id(700));
    model->sections().removeSection(id(700), id(1));
    EXPECT_TRUE(one().sections.empty());
    EXPECT_TRUE(one().heroVideos().empty());
    EXPECT_TRUE(model->removals().pending().count("P1.jpg"));
    EXPECT_FALSE(model->pickedSection());
    EXPECT_EQ(undoSteps(), 1u);
    model->undo();
    EXPECT_EQ(one(), before);
}

// The hero videos that go with the last hero section take along the boxes
// placed for them in a cover section: none stays in the board's file under a
// video the board no longer has (to be sent with it, and to come back on a
// film of that path added later). Undo brings all of it back.
TEST_F(DeletingTest, TheLastHeroSectionTakesItsVideosBoxesAlong) {
    Board b = board(1);
    const BoxFrame coverBox{0, 300, 500, 120, 4.0};
    BoardSection cover(id(700), SectionKind::cover, "Cover", {}, {{"cover", "Spring drop"}});
    cover.boxes = std::map<QString, BoxFrame>{{"video:/v/a.mov", BoxFrame{0, 0, 240, 135, 2.0}},
                                              {"video:/v/b.mov", BoxFrame{250, 0, 240, 135, {}}},
                                              {"cover", coverBox}};
    BoardSection hero(id(701), SectionKind::hero, "Hero");
    hero.boxes = std::map<QString, BoxFrame>{{"video:/v/a.mov", BoxFrame{0, 0, 300, 170, {}}}};
    b.sections = {cover, hero};
    b.setHeroVideos({HeroVideo{"/v/a.mov", "a", 10, 1.7, {}}, HeroVideo{"/v/b.mov", "b", 10, 1.7, {}}});
    start({b});
    const Board before = one();

    model->sections().removeSection(id(701), id(1));
    const std::vector<Board> saved = storedBoards();
    ASSERT_EQ(saved.size(), 1u);
    ASSERT_EQ(saved[0].sections.size(), 1u);
    EXPECT_TRUE(saved[0].heroVideos().empty());
    ASSERT_TRUE(saved[0].sections[0].boxes);
    QStringList kept;
    for (const auto& [key, frame] : *saved[0].sections[0].boxes) kept << key;
    EXPECT_EQ(kept, QStringList{"cover"}) << "the boxes of the videos gone stay in the file";
    EXPECT_EQ(saved[0].sections[0].boxes->at("cover"), coverBox);
    EXPECT_EQ(undoSteps(), 1u);

    model->undo();
    EXPECT_EQ(one(), before);
    const Board back = storedBoards()[0];
    EXPECT_EQ(back.sections, before.sections);
    EXPECT_EQ(back.heroVideos(), before.heroVideos());
}

TEST_F(DeletingTest, CallSheetRowsAskGoOnceAndComeBack) {
    Board b = board(1);
    BoardSection logistics(id(700), SectionKind::logistics, "Logistics");
    logistics.text = {{"days", "Mon, Tue"}, {"kit", " \n "}};
    b.sections = {logistics, BoardSection(id(701), SectionKind::idea, "Idea")};
    start({b});
    model->sections().deleteRow("days", id(700), id(1));
    EXPECT_EQ(model->sections().askDeleteRow(), (ActiveBox{id(700), "days", false}));
    EXPECT_EQ(one().sections[0].text.at("days"), "Mon, Tue");

    model->setActiveBox(ActiveBox{id(700), "kit", false});
    model->sections().deleteRow("kit", id(700), id(1));  // blank: at once
    EXPECT_FALSE(model->activeBox());
    model->sections().removeRow("days", id(700), id(1));
    model->sections().removeRow("days", id(700), id(1));
    EXPECT_EQ(one().sections[0].removedRows, (std::vector<QString>{"kit", "days"}));
    EXPECT_FALSE(one().sections[0].text.count("days"));
    model->undo();
    model->undo();
    EXPECT_EQ(one().sections[0].text.at("days"), "Mon, Tue");
    model->redo();
    model->redo();

    const std::size_t steps = undoSteps();
    model->sections().removeRow("days", id(701), id(1));  // not a call sheet
    EXPECT_EQ(undoSteps(), steps);
    model->sections().bringBackRow("kit", id(700), id(1));
    model->sections().bringBackRow("days", id(700), id(1));
    EXPECT_FALSE(one().sections[0].removedRows);
}

// The marquee: top-level cards by measured or estimated height, free lines
// with both ends inside, mosaic pictures; one hit selects, several mark.
TEST_F(DeletingTest, TheMarqueePicksWhatItMeets) {
    Board b = board(1);
    FreeCard talent(id(610), FreeKind::talent, 1000, 1000);  // 200 wide, 300 tall unmeasured
    FreeCard column(id(611), FreeKind::column, 2000, 1000);
    FreeCard inside = deletingNote(1, 2000, 1000);
    inside.parent = column.id;
    b.free = {talent, column, inside};
    b.lines = {Line(id(700), std::nullopt, std::nullopt, 3000, 1000, 3050, 1050),
               Line(id(701), talent.id, std::nullopt, 3000, 1000, 3050, 1050),
               Line(id(702), std::nullopt, std::nullopt, 3000, 1000, 3500, 1050)};
    BoardSection mood(id(720), SectionKind::moodboard, "Mood", {deletingPicture(1), deletingPicture(2)});
    mood.x = 0, mood.y = 0, mood.width = 600, mood.height = 434;
    b.sections = {mood};
    // The middle of the first tile, as the section view lays the mosaic out.
    const Rect f = sectionFrames(b.sections, b).value(id(720));
    const QRectF tile = Mosaic::section({1, 1}, 3, QSizeF(f.w(), f.h() - 34), 4).front();
    const Rect firstTile(f.x + tile.center().x(), f.y + 34 + tile.center().y(), 1, 1);
    struct Case {
        const char* what;
        Rect area;
        CardHeights heights;
        std::optional<QUuid> selection;
        std::set<QUuid> marked;
    };
    const std::vector<Case> cases{
        {"nothing", Rect(5000, 5000, 10, 10), {}, {}, {}},
        {"the estimate of a talent card", Rect(1100, 1290, 5, 5), {}, talent.id, {}},
        {"a measured height wins", Rect(1100, 1290, 5, 5), {{talent.id, 100}}, {}, {}},
        {"a column, not what is in it", Rect(2010, 1010, 5, 5), {}, column.id, {}},
        {"a free line inside", Rect(2990, 990, 100, 100), {}, id(700), {}},
        {"a picture tile", firstTile, {}, deletingPicture(1).id, {}},
        {"several", Rect(900, 900, 1200, 200), {}, {}, {talent.id, column.id}},
    };
    start({b});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model->setEditing(id(601));
        model->picking().selectArea(c.area, c.heights, id(1));
        EXPECT_EQ(model->selection(), c.selection);
        EXPECT_EQ(model->marked(), c.marked);
        EXPECT_FALSE(model->editing());
    }
    model->setEditing(id(601));
    model->picking().selectArea(Rect(0, 0, 9000, 9000), {}, id(9));  // no such board: the pick stays
    EXPECT_EQ(model->editing(), id(601));
}

// Cards marked with the marquee or Shift-click are what Delete takes: a
// section, shot or box picked before them is let go, not deleted in their place.
TEST_F(DeletingTest, MarkingCardsLetsGoOfAPickedSectionShotOrBox) {
    Board b = board(1);
    BoardSection logistics(id(701), SectionKind::logistics, "Logistics");
    logistics.text["kit"] = "";
    b.sections.push_back(logistics);
    b.free = {deletingNote(1, 3000, 3000), deletingNote(2, 3300, 3000)};
    b.scenes.push_back(ShotScene{id(950), "Scene 1", {}, {}, {deletingShot(1), deletingShot(2)}});
    const Rect both(2950, 2950, 700, 300);
    struct Case {
        const char* what;
        std::function<void(WendleModel&)> pickFirst;
        std::function<void(WendleModel&)> mark;
    };
    const std::vector<Case> cases{
        {"a section, then the marquee", [](WendleModel& m) { m.sections().pickSection(id(701)); },
         [&](WendleModel& m) { m.picking().selectArea(both, {}, id(1)); }},
        {"a call-sheet row, then the marquee", [](WendleModel& m) { m.setActiveBox(ActiveBox{id(701), "kit", false}); },
         [&](WendleModel& m) { m.picking().selectArea(both, {}, id(1)); }},
        {"a shot, then the marquee", [](WendleModel& m) { m.setPickedShot(id(901)); },
         [&](WendleModel& m) { m.picking().selectArea(both, {}, id(1)); }},
        {"a section, then Shift-clicks",
         [](WendleModel& m) { m.sections().pickSection(id(701)); },
         [](WendleModel& m) {
             m.picking().toggleMarked(id(601));
             m.picking().toggleMarked(id(602));
         }},
        {"a shot, then Shift-clicks", [](WendleModel& m) { m.setPickedShot(id(901)); },
         [](WendleModel& m) {
             m.picking().toggleMarked(id(601));
             m.picking().toggleMarked(id(602));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model.reset();
        start({b});
        c.pickFirst(*model);
        c.mark(*model);
        EXPECT_EQ(model->marked(), (std::set<QUuid>{id(601), id(602)}));
        EXPECT_FALSE(model->pickedSection());
        EXPECT_FALSE(model->pickedShot());
        EXPECT_FALSE(model->activeBox());
        model->picking().deletePicked(id(1));
        const Board after = one();
        EXPECT_TRUE(after.free.empty());
        ASSERT_EQ(after.sections.size(), b.sections.size());
        EXPECT_FALSE(after.sections.back().removedRows);
        EXPECT_EQ(after.shots().size(), 2u);
    }
}

TEST_F(DeletingTest, ShiftClickAndMovingTheMarked) {
    Board b = board(1);
    FreeCard inside = deletingNote(3, 10, 10);
    inside.parent = id(604);
    b.free = {deletingNote(1), deletingNote(2), inside, FreeCard(id(604), FreeKind::column, 3000, 3000)};
    b.lines = {Line(id(700), id(601), std::nullopt, 50, 50, 60, 60)};
    start({b});
    model->setSelection(id(601));
    model->picking().toggleMarked(id(601));
    EXPECT_FALSE(model->selection());
    EXPECT_TRUE(model->marked().empty());
    model->setSelection(id(601));
    model->picking().toggleMarked(id(602));
    EXPECT_EQ(model->marked(), (std::set<QUuid>{id(601), id(602)}));
    model->picking().toggleMarked(id(603));
    model->picking().toggleMarked(id(700));
    model->setIsTyping([] { return true; });
    model->update(id(1), [](Board& x) { x.title = QStringLiteral("Typed"); });
    model->picking().moveMarked(5, -7, id(1));
    const Board after = one();
    EXPECT_EQ(after.free[0].x, 105);
    EXPECT_EQ(after.free[1].y, 93);
    EXPECT_EQ(after.free[2].x, 10);  // inside a column: stays
    EXPECT_EQ(after.lines[0].x1, 55);
    EXPECT_EQ(after.lines[0].y2, 53);
    model->undo();  // the move, a step of its own: the typing before it stays
    EXPECT_EQ(one().title, "Typed");
    EXPECT_EQ(one().free[0].x, 100);
}

// Space plays or pauses the picked hero video, else the selected video
// card's, and only when a live player shows it.
TEST_F(DeletingTest, SpaceTogglesTheLivePlayerOfThePickedVideo) {
    Board b = board(1);
    b.setHeroVideos({HeroVideo{"/v/hero.mov", "h", 1, 1, QString("copy-h.mov")}});
    b.sections.push_back(BoardSection(id(700), SectionKind::hero, "Hero"));
    BoardSection logistics(id(701), SectionKind::logistics, "Logistics");
    b.sections.push_back(logistics);
    FreeCard card(id(610), FreeKind::video, 0, 0);
    card.video = HeroVideo{"/v/card.mov", "c", 1, 1, {}};
    b.free = {card};
    start({b});
    // Its copy lies outside the store's videos folder: the user's own file is what plays.
    auto hero = VideoControl::make("/v/hero.mov", 1);

    EXPECT_FALSE(model->picking().togglePickedVideo(id(1)));  // nothing picked
    model->setSelection(card.id);
    EXPECT_FALSE(model->picking().togglePickedVideo(id(1)));  // the card's player is not on screen
    {
        auto cardControl = VideoControl::make("/v/card.mov", 1);
        EXPECT_TRUE(model->picking().togglePickedVideo(id(1)));
        EXPECT_FALSE(cardControl->playing());  // a video starts playing: Space pauses it
        // Both a hero video box and a video card picked: the hero video wins.
        model->setActiveBox(ActiveBox{id(700), "video:/v/hero.mov", false});
        EXPECT_TRUE(model->picking().togglePickedVideo(id(1)));
        EXPECT_FALSE(hero->playing());
        EXPECT_FALSE(cardControl->playing());
        EXPECT_TRUE(model->picking().togglePickedVideo(id(1)));
        EXPECT_TRUE(hero->playing());
    }
    EXPECT_FALSE(VideoControl::find("/v/card.mov"));

    // Rows are picked only in a logistics section, by a row key, not while typing.
    struct Row {
        ActiveBox box;
        bool picked;
    };
    for (const Row& r : std::vector<Row>{{{id(701), "location", false}, true},
                                         {{id(701), "location", true}, false},
                                         {{id(700), "location", false}, false},
                                         {{id(701), "goal", false}, false}}) {
        model->setActiveBox(r.box);
        EXPECT_EQ(model->picking().pickedLogisticsRow(id(1)).has_value(), r.picked) << r.box.key.toStdString();
    }
    EXPECT_EQ(undoSteps(), 0u);
}
