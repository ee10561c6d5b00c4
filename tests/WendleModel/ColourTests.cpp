// Card and box colours on boards written by the store: fills from menus, the
// colour panel's stream of colours on the fake clock, and the screen sampler,
// both through the hooks the views fill.
#include "Harness.h"

#include "WendleCore/Board/Palette.h"
#include "WendleModel/Cards/BoardCards.h"

using namespace wendle;
using namespace WendleHarness;

namespace {

class ColourTest : public ModelTest {
protected:
    // Board 1 is open with a note, a swatch, an image, a heading and a call sheet.
    void SetUp() override {
        ModelTest::SetUp();
        begin();
    }
    void begin() {
        model.reset();
        panel.reset();
        Board b = board(1);
        b.free = {FreeCard(id(10), FreeKind::note, 0, 0), FreeCard(id(11), FreeKind::swatch, 300, 0, std::nullopt, "#1A2B3C"),
                  FreeCard(id(12), FreeKind::image, 600, 0), FreeCard(id(13), FreeKind::heading, 0, 300)};
        b.sections = {BoardSection(id(20), SectionKind::logistics, "Logistics"), BoardSection(id(21), SectionKind::idea, "Idea")};
        storeBoards({b, board(2)});
        makeModel();
        model->setScreen(WendleModel::Screen::board(id(1)));
        ColourHooks hooks;
        hooks.openPanel = [this](ColourRequest request) { panel = std::move(request); };
        hooks.sampleScreen = [this](std::function<void(std::optional<QString>)> done) { sampled = std::move(done); };
        model->colours().setColourHooks(std::move(hooks));
    }
    std::size_t undoSteps() const {
        return WendleHarness::undoSteps(*model, WendleModel::UndoScope::of(id(1)));
    }
    const FreeCard& card(int n) const {
        const auto b = model->boardHandle(id(1));
        return *std::find_if(b->free.begin(), b->free.end(), [&](const FreeCard& c) { return c.id == id(n); });
    }
    std::optional<TextMap> fills(int section) const {
        for (const BoardSection& s : model->boardHandle(id(1))->sections)
            if (s.id == id(section)) return s.fills;
        return std::nullopt;
    }

    std::optional<ColourRequest> panel;
    std::function<void(std::optional<QString>)> sampled;
};

}  // namespace

// A menu pick fills only the fillable cards, as one fresh undo step, and is
// remembered for new notes even when nothing changed.
TEST_F(ColourTest, SetFillColoursOnlyFillableKinds) {
    model->colours().setFill(QStringLiteral("sage"), {id(10), id(11), id(12), id(99)}, id(1));
    EXPECT_EQ(card(10).fill, "sage");
    EXPECT_EQ(card(11).fill, std::nullopt) << "a swatch shows its own colour";
    EXPECT_EQ(card(12).fill, std::nullopt) << "a picture takes no fill";
    EXPECT_EQ(model->colours().lastFill(), "sage");
    EXPECT_EQ(undoSteps(), 1u);
    EXPECT_EQ(storedBoards()[0].free[0].fill, "sage") << "saved";

    // A new note takes the last fill.
    const QUuid made = model->cards().addCard(FreeKind::note, Point{500, 500}, id(1));
    EXPECT_EQ(card(10).fill, "sage");
    EXPECT_EQ(model->boardHandle(id(1))->free.back().id, made);
    EXPECT_EQ(model->boardHandle(id(1))->free.back().fill, "sage");

    // "none" takes the card surface away; none makes the card plain again.
    model->colours().setFill(Palette::noCard, {id(10)}, id(1));
    EXPECT_EQ(card(10).fill, "none");
    model->colours().setFill(std::nullopt, {id(10)}, id(1));
    EXPECT_EQ(card(10).fill, std::nullopt);
    EXPECT_EQ(model->colours().lastFill(), std::nullopt);

    // Nothing to change, or no such board: no step, yet the fill is remembered.
    const std::size_t steps = undoSteps();
    model->colours().setFill(QStringLiteral("mist"), {id(12)}, id(1));
    model->colours().setFill(QStringLiteral("blush"), {id(10)}, id(77));
    EXPECT_EQ(undoSteps(), steps);
    EXPECT_EQ(model->colours().lastFill(), "blush");
}

// A box's fill goes under the key given; taking the last one away leaves the
// section with no fills at all, not an empty map.
TEST_F(ColourTest, SetBoxFillAddsAndRemoves) {
    model->colours().setBoxFill(QStringLiteral("#12AB34"), id(21), QStringLiteral("goal"), id(1));
    EXPECT_EQ(fills(21), (TextMap{{"goal", "#12AB34"}}));
    EXPECT_EQ(model->colours().lastFill(), "#12AB34");
    model->colours().setBoxFill(std::nullopt, id(21), QStringLiteral("goal"), id(1));
    EXPECT_EQ(fills(21), std::nullopt);
    EXPECT_EQ(undoSteps(), 2u);
    model->undo();
    EXPECT_EQ(fills(21), (TextMap{{"goal", "#12AB34"}}));
}

// Colours streaming from the panel merge into one undo step while each comes
// within 1.5 s of the last: 1 s apart one step, 2 s apart one step each.
TEST_F(ColourTest, APanelDragIsOneUndoStep) {
    struct Case {
        const char* what;
        double gap;
        std::size_t steps;
    };
    const Case cases[] = {{"1 s apart", 1.0, 1}, {"2 s apart", 2.0, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        begin();
        model->colours().chooseFill({id(10), id(12), id(13)}, std::nullopt, std::nullopt, QStringLiteral("Card colour"),
                          std::nullopt, id(1));
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->title, "Card colour");
        for (const char* hex : {"#FF0000", "#00FF00", "#0000FF"}) {
            panel->change(QString::fromLatin1(hex));
            time.advance(c.gap);
        }
        EXPECT_EQ(card(10).fill, "#0000FF");
        EXPECT_EQ(card(13).fill, "#0000FF");
        EXPECT_EQ(card(12).fill, std::nullopt);
        EXPECT_EQ(model->colours().lastFill(), "#0000FF");
        EXPECT_EQ(undoSteps(), c.steps);
        for (std::size_t i = 0; i < c.steps; ++i) model->undo();
        EXPECT_EQ(card(10).fill, std::nullopt) << "undo restores the fills from before the drag";
        EXPECT_EQ(card(13).fill, std::nullopt);
    }
}

// With the panel open, a nudge and a drag in the panel never fold into each
// other however close they come: nudge, colours, nudge are three steps.
TEST_F(ColourTest, APanelDragAndANudgeAreStepsOfTheirOwn) {
    struct Case {
        const char* what;
        std::function<void(WendleModel&)> open;
    };
    const std::vector<Case> cases{
        {"a swatch's colour", [](WendleModel& m) { m.colours().chooseColour(id(11), id(1)); }},
        {"a card colour", [](WendleModel& m) {
             m.colours().chooseFill({id(13)}, std::nullopt, std::nullopt, QStringLiteral("Card colour"), std::nullopt, id(1));
         }},
        {"the background", [](WendleModel& m) { m.colours().chooseBackdrop(id(1)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        begin();
        c.open(*model);
        ASSERT_TRUE(panel);
        const Board before = *model->board(id(1));
        ASSERT_TRUE(model->arranging().nudge(1, 0, id(1), {id(10)}));
        const Board nudged = *model->board(id(1));
        for (const char* hex : {"#FF0000", "#00FF00"}) {
            time.advance(0.3);
            panel->change(QString::fromLatin1(hex));
        }
        const Board coloured = *model->board(id(1));
        ASSERT_NE(coloured, nudged);
        time.advance(0.3);
        ASSERT_TRUE(model->arranging().nudge(1, 0, id(1), {id(10)}));
        EXPECT_EQ(undoSteps(), 3u);
        model->undo();
        EXPECT_EQ(*model->board(id(1)), coloured) << "the second nudge";
        model->undo();
        EXPECT_EQ(*model->board(id(1)), nudged) << "the colours";
        model->undo();
        EXPECT_EQ(*model->board(id(1)), before) << "the first nudge";
    }
}

// Opening the panel again starts a new step even a moment after the last colour.
TEST_F(ColourTest, OpeningThePanelAgainStartsANewStep) {
    model->colours().chooseColour(id(11), id(1));
    panel->change(QStringLiteral("#FF0000"));
    time.advance(0.3);
    model->colours().chooseColour(id(11), id(1));
    panel->change(QStringLiteral("#00FF00"));
    EXPECT_EQ(undoSteps(), 2u);
    EXPECT_EQ(card(11).text, "#00FF00");
}

// The panel starts from the colour in hand: white for a plain card, "none" or
// an unknown key; a swatch's own colour; nothing for a text that is no colour.
TEST_F(ColourTest, ThePanelStartsFromTheCurrentColour) {
    struct Case {
        std::optional<QString> current;
        std::optional<QString> shown;
    };
    const Case cases[] = {{std::nullopt, "#FFFFFF"}, {"none", "#FFFFFF"},  {"mauve", "#FFFFFF"},
                          {"#12AB34", "#12AB34"},  {"slate", "#D9DDE2"}};
    for (const Case& c : cases) {
        model->colours().chooseFill({id(10)}, std::nullopt, c.current, QStringLiteral("Colour"), QStringLiteral("strip"), id(1));
        EXPECT_EQ(panel->colour, c.shown) << c.current.value_or("(none)").toStdString();
        EXPECT_EQ(panel->target, "strip");
    }
    model->colours().chooseColour(id(11), id(1));
    EXPECT_EQ(panel->colour, "#1A2B3C");
    EXPECT_EQ(panel->title, "Colour");
    EXPECT_EQ(panel->target, std::nullopt);
    model->cards().updateCard(id(11), id(1), [](FreeCard& c) { c.text = "blue"; });
    model->colours().chooseColour(id(11), id(1));
    EXPECT_EQ(panel->colour, std::nullopt);
}

// The panel fills the box when its section is on the board, else the cards.
TEST_F(ColourTest, AFillPanelColoursTheBoxElseTheCards) {
    model->colours().chooseFill({id(10)}, ActiveBox{id(20), QStringLiteral("sheet"), false}, std::nullopt, "Colour", std::nullopt, id(1));
    panel->change(QStringLiteral("#FF0000"));
    EXPECT_EQ(fills(20), (TextMap{{"sheet", "#FF0000"}}));
    EXPECT_EQ(card(10).fill, std::nullopt);

    model->colours().chooseFill({id(10)}, ActiveBox{id(29), QStringLiteral("goal"), false}, std::nullopt, "Colour", std::nullopt, id(1));
    panel->change(QStringLiteral("#00FF00"));
    EXPECT_EQ(card(10).fill, "#00FF00") << "the box's section is gone: the cards take it";
    EXPECT_EQ(model->colours().lastFill(), "#00FF00");

    // A listener outliving its model does nothing.
    const auto change = panel->change;
    model.reset();
    change(QStringLiteral("#0000FF"));
}

// A colour picked from the screen is the swatch's text in one step of its
// own; cancelling changes nothing.
TEST_F(ColourTest, TheSamplerRewritesTheSwatch) {
    model->cards().updateCard(id(10), id(1), [](FreeCard& c) { c.text = "typed"; });
    model->colours().sampleColour(id(11), id(1));
    ASSERT_TRUE(sampled);
    sampled(QStringLiteral("#FF0000"));
    EXPECT_EQ(card(11).text, "#FF0000");
    EXPECT_EQ(undoSteps(), 2u) << "never merged into the change before it";

    model->colours().sampleColour(id(11), id(1));
    sampled(std::nullopt);
    model->colours().sampleColour(id(11), id(1));
    sampled(QStringLiteral("not a colour"));
    EXPECT_EQ(card(11).text, "#FF0000");
    EXPECT_EQ(undoSteps(), 2u);
}

// The background panel opens through the views' hook on the board's own
// colour (the usual one when it has none the panel can show); a drag is one
// step, and a board that is not there takes nothing.
TEST_F(ColourTest, TheBackgroundPanelStartsFromTheBoardsColour) {
    const std::optional<Palette::Swatch> sage = Palette::backdrop(QStringLiteral("sage"));
    ASSERT_TRUE(sage);
    struct Case {
        std::optional<QString> backdrop;
        QString shown;
    };
    const Case cases[] = {{std::nullopt, "#F5F5F7"}, {"sage", sage->hex}, {"#1A2B3C", "#1A2B3C"}, {"mauve", "#F5F5F7"}};
    for (const Case& c : cases) {
        begin();
        model->update(id(1), [&](Board& b) { b.backdrop = c.backdrop; });
        const std::size_t before = undoSteps();
        model->colours().chooseBackdrop(id(1));
        ASSERT_TRUE(panel) << c.shown.toStdString();
        EXPECT_EQ(panel->colour, c.shown) << c.backdrop.value_or("(none)").toStdString();
        EXPECT_EQ(panel->title, "Board background");
        EXPECT_EQ(panel->target, std::nullopt);
        for (const char* hex : {"#FF0000", "#00FF00"}) {
            panel->change(QString::fromLatin1(hex));
            time.advance(0.5);
        }
        EXPECT_EQ(model->boardHandle(id(1))->backdrop, "#00FF00");
        EXPECT_EQ(undoSteps(), before + 1) << "the drag is one step";
        model->undo();
        EXPECT_EQ(model->boardHandle(id(1))->backdrop, c.backdrop);
    }
    begin();
    model->colours().chooseBackdrop(id(99));
    EXPECT_EQ(panel->colour, "#F5F5F7");
    panel->change(QStringLiteral("#FF0000"));
    EXPECT_EQ(model->boards().size(), 2u);
    EXPECT_EQ(model->boardHandle(id(1))->backdrop, std::nullopt);
}
