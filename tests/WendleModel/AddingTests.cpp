#include "Harness.h"
#include "WendleCore/Layout/SectionFrames.h"
#include "WendleModel/Cards/BoardCards.h"
#include "WendleModel/Lines/BoardLines.h"
#include "WendleModel/Picking/BoardPicking.h"
#include "WendleModel/Sections/BoardSections.h"

#include <QRectF>

using namespace wendle;
using namespace WendleHarness;

namespace {

class AddingTest : public ModelTest {
protected:
    WendleModel& start(Board b) {
        storeBoards({b});
        makeModel();
        model->setScreen(WendleModel::Screen::board(b.id));
        return *model;
    }
    Board one() const { return *model->board(id(1)); }
};

MediaItem picture(double aspect) { return MediaItem(QUuid::createUuid(), "P.jpg", aspect, std::nullopt, false); }

}  // namespace

// Without a point cards start from a cascade 26 points a step from the
// camera, six places and round again, ignoring cards inside columns, and step
// down past the cards already there, so that none lands on another; at a
// point they are centred on it; nothing lands left of or above 20.
TEST_F(AddingTest, CardsCascadeFromTheCameraOrStandOnThePoint) {
    Board b = board(1);
    FreeCard column(id(610), FreeKind::column, 3000, 3000), inside(id(611), FreeKind::note, 0, 0);
    inside.parent = column.id;
    b.free = {column, inside};
    start(b);
    model->setCamera({1000, 500});
    for (int i = 0; i < 7; ++i) model->cards().addCard(FreeKind::note, std::nullopt, id(1));
    const Board after = one();
    ASSERT_EQ(after.free.size(), 9u);
    // The column is one step of the cascade; the card inside it is none.
    EXPECT_EQ(after.free[2].y, 466) << "the first has its place to itself";
    const auto frameOf = [](const FreeCard& c) { return QRectF(c.x, c.y, c.width, estimatedHeight(c.kind)); };
    for (int i = 0; i < 7; ++i) {
        const FreeCard& card = after.free[std::size_t(i) + 2];
        EXPECT_EQ(card.x, 880 + 26 * ((i + 1) % 6)) << i;
        EXPECT_GE(card.y, 440 + 26 * ((i + 1) % 6)) << i;
        for (int j = 0; j < i; ++j)
            EXPECT_FALSE(frameOf(card).intersects(frameOf(after.free[std::size_t(j) + 2]))) << i << " lands on " << j;
    }

    struct Case {
        FreeKind kind;
        Point at;
        std::optional<MediaItem> media;
        double x, y, width;
    };
    for (const Case& c : std::vector<Case>{{FreeKind::heading, {300, 300}, {}, 70, 270, 460},
                                           {FreeKind::image, {500, 400}, picture(1.5), 400, 370, 300},
                                           {FreeKind::image, {500, 400}, picture(0.5), 400, 370, 200},
                                           {FreeKind::image, {500, 400}, {}, 400, 370, 200},
                                           {FreeKind::note, {10, 10}, {}, 20, 20, 240}}) {
        const QUuid made = model->cards().addCard(c.kind, c.at, id(1), c.media);
        const FreeCard card = one().free.back();
        EXPECT_EQ(card.id, made);
        EXPECT_EQ(card.x, c.x);
        EXPECT_EQ(card.y, c.y);
        EXPECT_EQ(card.width, c.width);
    }
}

// A new card is the selection and, when asked and its kind holds text, edited;
// it has its kind's content; each add is one undo step.
TEST_F(AddingTest, NewCardsArePickedEditedAndFilled) {
    start(board(1));
    model->colours().setLastFill(QString("blue"));
    struct Case {
        FreeKind kind;
        bool edit;
        bool edited;
    };
    for (const Case& c : std::vector<Case>{{FreeKind::note, true, true},
                                           {FreeKind::list, true, true},
                                           {FreeKind::swatch, true, false},
                                           {FreeKind::file, true, false},
                                           {FreeKind::note, false, false}}) {
        model->setEditing(id(999));
        const QUuid made = model->cards().addCard(c.kind, Point{500, 500}, id(1), std::nullopt, c.edit);
        EXPECT_EQ(model->selection(), made);
        EXPECT_EQ(model->editing().has_value(), c.edited);
    }
    const Board after = one();
    EXPECT_EQ(after.free[0].fill, QString("blue"));
    EXPECT_EQ(after.free[1].title, "To do");
    ASSERT_EQ(after.free[1].items.size(), 1u);
    const std::size_t steps = undoSteps(*model, WendleModel::UndoScope::of(id(1)));
    EXPECT_EQ(steps, 5u);
}

// A shot card's picture becomes its new shot's frame; a board without scenes
// gets "Scene 1".
TEST_F(AddingTest, AShotCardMakesItsShot) {
    start(board(1));
    const MediaItem frame = picture(1.5);
    const QUuid made = model->cards().addCard(FreeKind::shot, Point{500, 500}, id(1), frame);
    const Board after = one();
    ASSERT_EQ(after.scenes.size(), 1u);
    EXPECT_EQ(after.scenes[0].title, "Scene 1");
    ASSERT_EQ(after.scenes[0].shots.size(), 1u);
    EXPECT_EQ(after.scenes[0].shots[0].frame, frame);
    EXPECT_EQ(after.scenes[0].shots[0].number, "1");
    EXPECT_EQ(after.free[0].id, made);
    EXPECT_EQ(after.free[0].shot, after.scenes[0].shots[0].id);
    EXPECT_FALSE(after.free[0].media);
}

TEST_F(AddingTest, PresetsOnceWhereNeededAndBesideTheSections) {
    Board b = board(1);
    BoardSection placed(id(700), SectionKind::idea, "Idea");
    placed.x = 160, placed.y = 236, placed.width = 400, placed.height = 300;
    b.sections = {placed};
    start(b);
    model->setSelection(id(999));
    // Hand-placed sections: a new one goes right of them, 28 apart, top-aligned.
    const auto logistics = model->sections().addPreset(SectionKind::logistics, std::nullopt, id(1));
    ASSERT_TRUE(logistics);
    EXPECT_FALSE(model->selection());
    EXPECT_FALSE(model->pickedSection());
    EXPECT_EQ(one().sections[1].x, 588);
    EXPECT_EQ(one().sections[1].y, 236);
    EXPECT_FALSE(one().sections[1].width);

    // A card in the way on the right: below everything, at x 160.
    const Rect all = unionOfFrames(sectionFrames(one().sections, one()));
    model->cards().addCard(FreeKind::talent, Point{all.maxX() + 38 + 100, all.minY() + 40}, id(1));
    const auto again = model->sections().addPreset(SectionKind::moodboard, std::nullopt, id(1));
    ASSERT_TRUE(again);
    EXPECT_EQ(one().sections[2].x, 160);
    EXPECT_EQ(one().sections[2].y, std::max(all.maxY(), all.minY() + 10 + 300) + 80);

    // A shot list seeds six blank shots once; a second one is refused.
    ASSERT_TRUE(model->sections().addPreset(SectionKind::shots, Point{0, 0}, id(1)));
    EXPECT_EQ(one().shots().size(), 6u);
    const Board before = one();
    model->setSelection(id(999));
    EXPECT_FALSE(model->sections().addPreset(SectionKind::shots, std::nullopt, id(1)));
    EXPECT_FALSE(model->sections().addPreset(SectionKind::cover, std::nullopt, id(1)));
    EXPECT_EQ(one(), before);
    EXPECT_EQ(model->selection(), id(999));
    ASSERT_TRUE(model->sections().addPreset(SectionKind::budget, Point{0, 0}, id(1)));
    EXPECT_TRUE(one().sections.back().budget);
}

TEST_F(AddingTest, MovingCardsIntoAndOutOfColumns) {
    Board b = board(1);
    b.free = {FreeCard(id(610), FreeKind::column, 0, 0), FreeCard(id(611), FreeKind::note, 50, 60),
              FreeCard(id(612), FreeKind::note, 500, 500)};
    start(b);
    model->cards().moveCard(id(611), Point{999, 999}, id(610), id(1));
    EXPECT_EQ(one().free.back().id, id(611));
    EXPECT_EQ(one().free.back().parent, id(610));
    EXPECT_EQ(one().free.back().x, 50);
    model->cards().moveCard(id(610), Point{70, 80}, id(610), id(1));  // a column never into a column
    EXPECT_FALSE(one().free.back().parent);
    EXPECT_EQ(one().free.back().x, 70);
    model->cards().moveCard(id(611), Point{300, 300}, std::nullopt, id(1));
    EXPECT_FALSE(one().free.back().parent);
    EXPECT_EQ(one().free.back().y, 300);
    // Only a column card takes cards: an unknown id or a note lands the card on the board.
    for (const QUuid& notAColumn : {id(699), id(612)}) {
        model->cards().moveCard(id(611), Point{320, 330}, notAColumn, id(1));
        EXPECT_FALSE(one().free.back().parent) << notAColumn.toString().toStdString();
        EXPECT_EQ(one().free.back().x, 320);
        EXPECT_EQ(one().free.back().y, 330);
    }
}

// A card moved while the user types (a drag within a second of a keystroke,
// the editor still focused) is an undo step of its own: the typing before it
// is one step, the move the next, the typing after it a third.
TEST_F(AddingTest, AMoveBetweenKeystrokesIsAnUndoStepOfItsOwn) {
    struct Case {
        const char* what;
        std::function<void(WendleModel&)> move;
    };
    const std::vector<Case> cases{
        {"one card", [](WendleModel& m) { m.cards().moveCard(id(612), Point{700, 700}, std::nullopt, id(1)); }},
        {"marked cards", [](WendleModel& m) {
             m.setMarked({id(612), id(613)});
             m.picking().dropGroup(id(1), 600, 600, Point{5000, 5000});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Board b = board(1);
        b.free = {FreeCard(id(611), FreeKind::note, 0, 0), FreeCard(id(612), FreeKind::note, 100, 100),
                  FreeCard(id(613), FreeKind::note, 400, 100)};
        start(b);
        model->setIsTyping([] { return true; });
        const auto type = [&](const QString& text) {
            model->cards().updateCard(id(611), id(1), [&](FreeCard& card) { card.text = text; });
            time.advance(0.3);
        };
        const auto shown = [&] {
            const Board now = one();
            const FreeCard* note = now.free.firstWhere([](const FreeCard& f) { return f.id == id(611); });
            const FreeCard* moved = now.free.firstWhere([](const FreeCard& f) { return f.id == id(612); });
            return std::pair{note->text, Point{moved->x, moved->y}};
        };
        type("a");
        type("ab");
        c.move(*model);
        time.advance(0.3);
        type("abc");
        type("abcd");
        EXPECT_EQ(shown(), std::pair(QString("abcd"), Point{700, 700}));
        model->undo();
        EXPECT_EQ(shown(), std::pair(QString("ab"), Point{700, 700})) << "the typing after the move";
        model->undo();
        EXPECT_EQ(shown(), std::pair(QString("ab"), Point{100, 100})) << "the move";
        model->undo();
        EXPECT_EQ(shown(), std::pair(QString(""), Point{100, 100})) << "the typing before it";
        EXPECT_FALSE(model->canUndo());
    }
}

// Lines: only drags longer than 12 points; ends attach to the cards under
// them, never both to one card; moving an end re-attaches it.
TEST_F(AddingTest, LinesAttachToTheCardsUnderTheirEnds) {
    Board b = board(1);
    b.free = {FreeCard(id(610), FreeKind::note, 0, 0), FreeCard(id(611), FreeKind::note, 1000, 0)};
    start(b);
    model->lines().setLineMode(true);
    model->lines().addLine({100, 50}, {112, 50}, {}, id(1));
    EXPECT_TRUE(one().lines.empty());
    EXPECT_TRUE(model->lines().lineMode());
    model->lines().addLine({100, 50}, {112.01, 50}, {}, id(1));  // inside one card: the start only
    ASSERT_EQ(one().lines.size(), 1u);
    EXPECT_EQ(one().lines[0].from, id(610));
    EXPECT_FALSE(one().lines[0].to);
    EXPECT_EQ(model->selection(), one().lines[0].id);
    EXPECT_FALSE(model->lines().lineMode());

    model->lines().addLine({100, 50}, {1100, 50}, {}, id(1));
    const QUuid line = one().lines[1].id;
    EXPECT_EQ(one().lines[1].to, id(611));
    model->lines().moveLineEnd(line, false, {150, 60}, {}, id(1));  // onto the start's card: unattached
    EXPECT_FALSE(one().lines[1].to);
    EXPECT_EQ(one().lines[1].x2, 150);
    model->lines().moveLineEnd(line, true, {3000, 3000}, {}, id(1));
    EXPECT_FALSE(one().lines[1].from);
    model->lines().styleLines({line, id(999)}, id(1), [](Line& l) { l.dashed = true; });
    EXPECT_EQ(one().lines[1].dashed, true);
    EXPECT_FALSE(one().lines[0].dashed);
}

// An end dropped on the other end (12 points or closer, as a drawn line
// must be longer) would leave a line with no length to click, or one hidden
// under the card it starts on: the line stays as it was, and no step is made.
TEST_F(AddingTest, AnEndDroppedOnTheOtherEndLeavesTheLineAsItWas) {
    Board b = board(1);
    b.free = {FreeCard(id(610), FreeKind::note, 0, 0)};
    b.lines = {Line(id(700), std::nullopt, std::nullopt, 1000, 1000, 1300, 1000),
               Line(id(701), id(610), std::nullopt, 100, 50, 600, 50)};
    start(b);
    const std::vector<Line> before(one().lines.begin(), one().lines.end());
    model->lines().moveLineEnd(id(700), false, {1000, 1000}, {}, id(1));
    model->lines().moveLineEnd(id(700), true, {1300, 1012}, {}, id(1));
    model->lines().moveLineEnd(id(701), false, {104, 55}, {}, id(1));  // onto its own card, by its start
    EXPECT_EQ(std::vector<Line>(one().lines.begin(), one().lines.end()), before);
    EXPECT_FALSE(model->canUndo());
    model->lines().moveLineEnd(id(700), false, {1012.01, 1000}, {}, id(1));
    EXPECT_EQ(one().lines[0].x2, 1012.01);
}

// A line just drawn is the whole pick: the cards marked before line mode let
// go, so Delete right after takes the line alone.
TEST_F(AddingTest, ALineJustDrawnIsTheWholePick) {
    Board b = board(1);
    b.free = {FreeCard(id(610), FreeKind::note, 0, 0), FreeCard(id(611), FreeKind::note, 1000, 0)};
    start(b);
    model->setMarked({id(610), id(611)});
    model->lines().setLineMode(true);
    model->lines().addLine({100, 800}, {600, 800}, {}, id(1));
    ASSERT_EQ(one().lines.size(), 1u);
    EXPECT_EQ(model->selection(), one().lines[0].id);
    EXPECT_TRUE(model->marked().empty());
    model->picking().deletePicked(id(1));
    EXPECT_TRUE(one().lines.empty());
    EXPECT_EQ(one().free.size(), 2u);
    EXPECT_FALSE(one().trash);
}

// Another card like the picked one, 20 below its measured, stored or
// estimated height; one undo step takes it away.
TEST_F(AddingTest, AddNextPutsALikeCardUnderneath) {
    Board b = board(1);
    FreeCard note(id(610), FreeKind::note, 100, 100, 300);
    note.fill = "red";
    FreeCard stored(id(611), FreeKind::note, 100, 1000);
    stored.height = 90;
    FreeCard tall(id(612), FreeKind::note, 100, 2000);
    tall.height = 200;
    FreeCard image(id(613), FreeKind::image, 100, 3000);
    FreeCard inside(id(614), FreeKind::note, 0, 0);
    inside.parent = id(615);
    b.free = {note, stored, tall, image, inside, FreeCard(id(615), FreeKind::column, 3000, 3000)};
    start(b);
    const CardHeights heights{{id(611), 150}, {id(612), 150}};
    struct Case {
        QUuid picked;
        double y;
    };
    for (const Case& c : std::vector<Case>{{id(610), 240}, {id(611), 1170}, {id(612), 2220}}) {
        model->setEditing(std::nullopt);
        model->setSelection(c.picked);
        ASSERT_TRUE(model->cards().addNext(heights));
        const FreeCard made = one().free.back();
        EXPECT_EQ(made.y, c.y);
        EXPECT_EQ(made.x, 100);
        EXPECT_EQ(model->selection(), made.id);
        EXPECT_EQ(model->editing(), made.id);
    }
    EXPECT_EQ(one().free[6].width, 300);
    EXPECT_EQ(one().free[6].fill, QString("red"));
    const std::size_t count = one().free.size();
    model->undo();
    EXPECT_EQ(one().free.size(), count - 1);
    for (const QUuid& refused : {id(613), id(614)}) {
        model->setEditing(std::nullopt);
        model->setSelection(refused);
        EXPECT_FALSE(model->cards().addNext({}));
    }
}

// A board away on the other computer takes no card: neither a new one nor one
// like the picked card, and the picks stay on what the board holds.
TEST_F(AddingTest, ABoardAwayTakesNoCardAndKeepsItsPicks) {
    Board b = board(1);
    b.free = {FreeCard(id(610), FreeKind::note, 100, 100)};
    b.away = BoardAway{time.now};
    start(b);
    model->setSelection(id(610));
    EXPECT_TRUE(model->cards().addCard(FreeKind::note, Point{500, 500}, id(1), std::nullopt, true).isNull());
    EXPECT_EQ(one().free.size(), 1u);
    EXPECT_EQ(model->selection(), id(610));
    EXPECT_FALSE(model->editing());
    EXPECT_FALSE(model->cards().addNext({}));
    EXPECT_EQ(one().free.size(), 1u);
    EXPECT_EQ(model->selection(), id(610));
    EXPECT_FALSE(model->editing());
    // Nor a preset section.
    const std::size_t sections = one().sections.size();
    EXPECT_FALSE(model->sections().addPreset(SectionKind::moodboard, Point{40, 40}, id(1)));
    EXPECT_FALSE(model->sections().addPreset(SectionKind::moodboard, std::nullopt, id(1)));
    EXPECT_EQ(one().sections.size(), sections);
    EXPECT_EQ(model->selection(), id(610));
    // Nor a line: the pick stays on the card rather than on a line the board does not hold.
    model->lines().addLine(Point{0, 0}, Point{300, 300}, {}, id(1));
    EXPECT_TRUE(one().lines.empty());
    EXPECT_EQ(model->selection(), id(610));
}

// A swatch repeated is picked but not typed in, and the colour panel opens on
// the new swatch: the colour chosen there lands on it, not on the first one.
TEST_F(AddingTest, AddNextOnASwatchOpensTheColourPanelForTheNewOne) {
    Board b = board(1);
    b.free = {FreeCard(id(615), FreeKind::swatch, 100, 100, std::nullopt, "#1A2B3C")};
    start(b);
    std::optional<ColourRequest> panel;
    ColourHooks hooks;
    hooks.openPanel = [&](ColourRequest request) { panel = std::move(request); };
    model->colours().setColourHooks(std::move(hooks));
    model->setSelection(id(615));
    ASSERT_TRUE(model->cards().addNext({}));
    ASSERT_EQ(one().free.size(), 2u);
    const QUuid made = one().free[1].id;
    EXPECT_EQ(one().free[1].y, 240);
    EXPECT_EQ(model->selection(), made);
    EXPECT_FALSE(model->editing());
    ASSERT_TRUE(panel);
    ASSERT_TRUE(panel->change);
    panel->change("#FF0000");
    EXPECT_EQ(one().free[1].text, QString("#FF0000"));
    EXPECT_EQ(one().free[0].text, QString("#1A2B3C"));
}
