#include "Harness.h"
#include "PictureFiles.h"
#include "WendleCore/Layout/ShotGridKeys.h"
#include "WendleModel/Cards/BoardCards.h"
#include "WendleModel/Lines/BoardLines.h"
#include "WendleModel/Picking/BoardPicking.h"
#include "WendleModel/Shots/BoardShots.h"
#include "WendleModel/SubBoards/SubBoards.h"

#include <QCoreApplication>
#include <QFile>
#include <QUrl>

#include <functional>

using namespace wendle;
using namespace WendleHarness;

namespace {

class UndoTest : public ModelTest {
protected:
    // Project 1 with its child 2, project 3 with its child 4.
    void SetUp() override {
        ModelTest::SetUp();
        storeBoards({board(1), board(2, 1), board(3), board(4, 3)});
        makeModel();
    }
    void retitle(int n, const QString& title) {
        model->update(id(n), [&](Board& b) { b.title = title; });
    }
    QString title(int n) const { return model->board(id(n))->title; }
    std::size_t undoSteps(int project) const {
        return WendleHarness::undoSteps(*model, WendleModel::UndoScope::of(id(project)));
    }
    void open(int n) { model->setScreen(WendleModel::Screen::board(id(n))); }
};

}  // namespace

// Typing merges into one step while the keystrokes come less than a second
// apart on the same board; anything else starts a step of its own.
TEST_F(UndoTest, TypingMergesWhileKeystrokesComeWithinASecond) {
    struct Case {
        const char* what;
        std::vector<double> gaps;  // seconds before each keystroke after the first
        bool typing;
        std::size_t steps;
    };
    const std::vector<Case> cases{
        {"five keys 0.5 s apart", {0.5, 0.5, 0.5, 0.5}, true, 1},
        {"a pause of 1.0 s before the sixth", {0.5, 0.5, 0.5, 0.5, 1.0}, true, 2},
        {"0.99 s apart", {0.99, 0.99}, true, 1},
        {"not typing", {0.5, 0.5}, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        model->setIsTyping([&] { return c.typing; });
        QString text = "k";
        retitle(2, text);
        for (double gap : c.gaps) {
            time.advance(gap);
            retitle(2, text += "k");
        }
        EXPECT_EQ(undoSteps(1), c.steps);
    }

    // Typing on another board, or after a command cleared the last record, is a step at once.
    SetUp();
    model->setIsTyping([] { return true; });
    retitle(2, "a");
    time.advance(0.2);
    retitle(1, "b");
    EXPECT_EQ(undoSteps(1), 2u);
    time.advance(0.2);
    model->clearLastRecord();
    retitle(1, "c");
    EXPECT_EQ(undoSteps(1), 3u);
}

// Typing right after a command on the same board (the editor may still have
// the keyboard) starts a step of its own: one Undo takes back that typing,
// the next the command, the next the typing before it.
TEST_F(UndoTest, TypingRightAfterACommandIsAStepOfItsOwn) {
    struct Case {
        const char* what;
        std::function<void(WendleModel&)> command;
    };
    const std::vector<Case> cases{
        {"adding a card", [](WendleModel& m) { m.cards().addCard(FreeKind::note, Point{900, 900}, id(1)); }},
        {"aligning", [](WendleModel& m) { m.arranging().align(CardSnap::Edge::left, id(1), {id(612), id(613)}, {}); }},
        {"tidying", [](WendleModel& m) { m.arranging().tidyBoard({}, id(1)); }},
        {"placing a box", [](WendleModel& m) {
             m.arranging().placeBox(QStringLiteral("goal"), id(40), Rect(0, 900, 100, 50), false, id(1));
         }},
        {"a picture card into a section", [](WendleModel& m) { m.pictures().cardToSection(id(614), id(700), id(1)); }},
        {"a fill from the menu", [](WendleModel& m) { m.colours().setFill(QStringLiteral("sage"), {id(612)}, id(1)); }},
        {"deleting a card", [](WendleModel& m) {
             m.setSelection(id(613));
             m.picking().deleteSelection(id(1));
         }},
        {"moving a card", [](WendleModel& m) { m.cards().moveCard(id(612), Point{700, 700}, std::nullopt, id(1)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Board b = board(1);
        FreeCard picture(id(614), FreeKind::image, 300, 600, 300.0);
        picture.media = MediaItem(id(501), QStringLiteral("M1.jpg"), 1.5, std::nullopt, false);
        b.free = {FreeCard(id(611), FreeKind::note, 0, 0), FreeCard(id(612), FreeKind::note, 100, 300, 200.0),
                  FreeCard(id(613), FreeKind::note, 500, 400, 200.0), picture};
        BoardSection brief(id(40), SectionKind::brief, QStringLiteral("Brief"));
        brief.x = 1200;
        b.sections = {brief, BoardSection(id(700), SectionKind::moodboard, "Mood")};
        storeBoards({b});
        makeModel();
        open(1);
        model->setIsTyping([] { return true; });
        const auto type = [&](const QString& text) {
            model->cards().updateCard(id(611), id(1), [&](FreeCard& card) { card.text = text; });
            time.advance(0.3);
        };
        type("a");
        type("ab");
        const Board typed = *model->board(id(1));
        c.command(*model);
        const Board commanded = *model->board(id(1));
        ASSERT_NE(commanded, typed);
        time.advance(0.3);
        type("abc");
        type("abcd");
        model->undo();
        EXPECT_EQ(*model->board(id(1)), commanded) << "the typing after the command";
        model->undo();
        EXPECT_EQ(*model->board(id(1)), typed) << "the command";
        model->undo();
        EXPECT_EQ(model->board(id(1))->free.values().front().text, QString()) << "the typing before it";
        EXPECT_FALSE(model->canUndo());
    }
}

// Typing folds only into the typing of the same note: writing in the next
// one within a second is a step of its own.
TEST_F(UndoTest, TypingInAnotherNoteIsAStepOfItsOwn) {
    Board b = board(1);
    b.free = {FreeCard(id(611), FreeKind::note, 0, 0), FreeCard(id(612), FreeKind::note, 400, 0)};
    storeBoards({b});
    makeModel();
    open(1);
    model->setIsTyping([] { return true; });
    const auto type = [&](int card, const QString& text) {
        model->setEditing(id(card));
        model->cards().updateCard(id(card), id(1), [&](FreeCard& f) { f.text = text; });
        time.advance(0.3);
    };
    const auto texts = [&] {
        const auto cards = model->board(id(1))->free.values();
        return std::pair{cards[0].text, cards[1].text};
    };
    type(611, "a");
    type(611, "ab");
    type(612, "x");
    type(612, "xy");
    model->undo();
    EXPECT_EQ(texts(), std::pair(QString("ab"), QString()));
    model->undo();
    EXPECT_EQ(texts(), std::pair(QString(), QString()));
    EXPECT_FALSE(model->canUndo());
}

// A command's mark lasts its own call, however long that takes, and no
// longer: a clear that changes nothing leaves the typing after it typing, and
// the change of a command that stalls is still the command's.
TEST_F(UndoTest, TheCommandMarkLastsTheCallItWasMadeIn) {
    Board b = board(1);
    b.free = {FreeCard(id(611), FreeKind::note, 0, 0)};
    storeBoards({b});
    makeModel();
    open(1);
    model->setIsTyping([] { return true; });
    const auto write = [&](const QString& text) {
        model->cards().updateCard(id(611), id(1), [&](FreeCard& card) { card.text = text; });
    };
    const auto text = [&] { return model->board(id(1))->free.values().front().text; };

    // A clear and no change, then typing on a clock that barely moved.
    write("a");
    time.advance(0.01);
    model->clearLastRecord();
    QCoreApplication::processEvents();  // back to the event loop
    time.advance(0.01);
    write("ab");
    time.advance(0.01);
    write("abc");
    model->undo();
    EXPECT_EQ(text(), "a") << "the typing after the clear is one step";

    // A command whose change comes 0.1 s after its clear, in the same call.
    time.advance(2);
    model->clearLastRecord();
    time.advance(0.1);
    write("a!");
    time.advance(0.3);
    write("a!b");
    model->undo();
    EXPECT_EQ(text(), "a!") << "the typing after the command";
    model->undo();
    EXPECT_EQ(text(), "a") << "the command";
}

// A shot's frame landing while the keyboard is still in a note is a step of
// its own between the typing before and after it.
TEST_F(UndoTest, AFrameLandingWhileTypingIsAStepOfItsOwn) {
    Board b = board(1);
    b.free = {FreeCard(id(611), FreeKind::note, 0, 0)};
    ShotScene scene;
    scene.id = id(800);
    Shot shot = Board::blankShot();
    shot.id = id(901);
    scene.shots = {shot};
    b.scenes = {scene};
    storeBoards({b});
    makeModel();
    open(1);
    model->setIsTyping([] { return true; });
    model->setEditing(id(611));
    const auto type = [&](const QString& text) {
        model->cards().updateCard(id(611), id(1), [&](FreeCard& card) { card.text = text; });
    };
    const auto text = [&] { return model->board(id(1))->free.values().front().text; };
    const auto framed = [&] { return model->board(id(1))->scenes.front().shots.front().frame.has_value(); };
    const QString photo = dir.path() + QStringLiteral("/photo.jpg");
    ASSERT_TRUE(PictureFiles::flat(400, 300).save(photo, "JPEG"));

    type("a");
    time.advance(0.3);
    type("ab");
    const Tasks::Task landing = model->shots().dropShotFrame(id(901), photo, 1, id(1));
    ASSERT_TRUE(waitFor([&] { return landing.isFinished(); }));
    QCoreApplication::processEvents();
    ASSERT_TRUE(framed());
    time.advance(0.3);
    type("abc");
    model->undo();
    EXPECT_EQ(std::pair(text(), framed()), std::pair(QString("ab"), true)) << "the typing after the frame";
    model->undo();
    EXPECT_EQ(std::pair(text(), framed()), std::pair(QString("ab"), false)) << "the frame";
    model->undo();
    EXPECT_EQ(std::pair(text(), framed()), std::pair(QString(), false)) << "the typing before it";
}

// Each project keeps its own 100 steps; undo and redo move between the stacks
// of the project on screen and leave the other project alone.
TEST_F(UndoTest, ProjectsKeepTheirOwnHundredSteps) {
    retitle(3, "other");
    for (int i = 1; i <= 101; ++i) retitle(2, QString::number(i));
    EXPECT_EQ(undoSteps(1), WendleModel::kUndoLimit);
    EXPECT_EQ(undoSteps(3), 1u);

    open(2);
    EXPECT_TRUE(model->canUndo());
    EXPECT_FALSE(model->canRedo());
    model->setSelection(id(9));
    model->undo();
    model->undo();
    EXPECT_EQ(title(2), "99");
    EXPECT_EQ(title(3), "other");
    EXPECT_EQ(model->selection(), std::nullopt);
    EXPECT_EQ(model->lastRecord(), std::nullopt);
    EXPECT_TRUE(model->canRedo());
    model->redo();
    EXPECT_EQ(title(2), "100");
    retitle(1, "new");  // a new step empties the redo stack
    EXPECT_FALSE(model->canRedo());

    open(4);
    model->undo();
    EXPECT_EQ(title(3), "Board 3");
    EXPECT_EQ(title(2), "100");
    EXPECT_EQ(title(1), "new");
    EXPECT_EQ(storedBoards()[2].title, "Board 3");  // undo is saved at once
    EXPECT_FALSE(model->liveLinks());  // a model on a given store pushes nothing

    // The oldest step went: all the way back, the board has its first new title.
    open(2);
    while (model->canUndo()) model->undo();
    EXPECT_EQ(title(2), "1");
}

// On the home screen a project made and then undone goes with its boards and
// comes back with redo; the screen leaves a board that undo took away.
TEST_F(UndoTest, CreatingAProjectOnHomeUndoesAndRedoes) {
    model->recordUndo(WendleModel::UndoScope::home(), std::nullopt);
    auto boards = model->boards();
    boards.insert(boards.begin(), std::make_shared<const Board>(board(5)));
    boards.push_back(std::make_shared<const Board>(board(6, 5)));
    model->setBoards(boards);
    model->boardsChanged();
    EXPECT_EQ(storedBoards().size(), 6u);

    EXPECT_TRUE(model->canUndo());
    model->undo();
    std::vector<QUuid> ids;
    for (const auto& b : model->boards()) ids.push_back(b->id);
    EXPECT_EQ(ids, (std::vector<QUuid>{id(1), id(2), id(3), id(4)}));
    EXPECT_EQ(storedBoards().size(), 4u);
    model->redo();
    ids.clear();
    for (const auto& b : model->boards()) ids.push_back(b->id);
    EXPECT_EQ(ids, (std::vector<QUuid>{id(5), id(6), id(1), id(2), id(3), id(4)}));  // a project's boards together

    // Undo in the new project's scope, taking away the open child board.
    model->recordUndo(std::optional<QUuid>(id(5)));
    auto more = model->boards();
    more.push_back(std::make_shared<const Board>(board(7, 5)));
    model->setBoards(more);
    model->boardsChanged();
    open(7);
    model->undo();
    EXPECT_FALSE(model->boardHandle(id(7)));
    EXPECT_EQ(model->screen(), WendleModel::Screen::home());
}

// A board made for files dropped on home that took none of them goes with
// its own undo step, also when another step came after it: neither Undo nor
// Redo brings the empty board back, and Undo still undoes the later change.
TEST_F(UndoTest, AHomeDropThatTookNothingLeavesNoStepBehindALaterOne) {
    const QString unreadable = dir.filePath(QStringLiteral("broken.jpg"));
    {
        QFile f(unreadable);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture at all");
    }
    const auto ids = [&] {
        std::vector<QUuid> out;
        for (const auto& b : model->boards()) out.push_back(b->id);
        return out;
    };
    const std::vector<QUuid> before = ids();
    ASSERT_TRUE(model->dropOnHome({QUrl::fromLocalFile(unreadable)}));
    ASSERT_EQ(model->boards().size(), before.size() + 1);
    const QUuid made = model->boards().front()->id;
    // Another home step before the drop's photo has landed: project 3 deleted.
    model->subBoards().deleteBoard(id(3));
    ASSERT_TRUE(waitFor([&] { return !model->boardHandle(made); })) << "the drop took nothing";
    model->setScreen(WendleModel::Screen::home());
    const std::vector<QUuid> deleted{id(1), id(2)};
    ASSERT_EQ(ids(), deleted);

    model->undo();
    EXPECT_EQ(ids(), before) << "the deletion undone, without the empty board";
    model->undo();
    EXPECT_EQ(ids(), before) << "no step of the drop was left";
    EXPECT_FALSE(model->canUndo());
    model->redo();
    EXPECT_EQ(ids(), deleted);
    EXPECT_FALSE(model->canRedo());
    model->undo();
    EXPECT_EQ(ids(), before);
}

// Quiet changes are no undo step and survive undo and redo; undo keeps the
// present phone link; a project away on the other computer changes not at all.
TEST_F(UndoTest, QuietChangesSurviveUndoAndAwayProjectsStayPut) {
    retitle(2, "one");
    retitle(2, "two");
    model->updateQuietly(id(2), [](Board& b) { b.tagline = QStringLiteral("quiet"); });
    model->update(id(2), [](Board& b) { b.phone = PhoneLink("token", Date::fromReference(5)); });
    EXPECT_EQ(undoSteps(1), 3u);

    open(1);
    model->undo();
    model->undo();
    EXPECT_EQ(title(2), "one");
    EXPECT_EQ(model->board(id(2))->tagline, "quiet");
    EXPECT_TRUE(model->board(id(2))->phone);  // a link switched on stays on
    model->redo();
    EXPECT_EQ(model->board(id(2))->tagline, "quiet");
    EXPECT_EQ(model->board(id(2))->edited, time.now);

    const auto before = model->boardHandle(id(2));
    model->update(id(2), [](Board& b) { b.title = b.title; });  // no change: no step, no save
    EXPECT_EQ(model->boardHandle(id(2)), before);

    model->updateQuietly(id(1), [](Board& b) { b.away = BoardAway{Date::fromReference(9)}; });
    EXPECT_FALSE(model->canUndo());
    EXPECT_FALSE(model->canRedo());
    retitle(2, "while away");
    model->undo();
    EXPECT_EQ(title(2), "two");
    EXPECT_EQ(storedBoards()[1].title, "two");
}

// The box being typed in, or focused, goes with the call-sheet row, shot or
// scene that an Undo takes away, so nothing typed lands in what is gone; a box
// whose row, shot or scene the Undo leaves stays.
TEST_F(UndoTest, AnUndoThatTakesAwayTheRowOrShotBeingEditedEndsTheEdit) {
    const auto shot = [](int n) {
        Shot s = Board::blankShot();
        s.id = id(n);
        return s;
    };
    struct Case {
        const char* what;
        std::function<void(Board&)> step;  // what the Undo takes back
        ActiveBox box;
        bool stays;
    };
    const std::vector<Case> cases{
        {"a call-sheet row brought back",
         [](Board& b) { b.sections[0].removedRows.reset(); }, ActiveBox{id(50), "kit", true}, false},
        {"another row than the one brought back",
         [](Board& b) { b.sections[0].removedRows.reset(); }, ActiveBox{id(50), "days", true}, true},
        {"a shot added", [&](Board& b) { b.scenes[0].shots.push_back(shot(82)); },
         ActiveBox{id(51), ShotGridKeys::shotKey(id(82)), true}, false},
        {"the frame well of a shot added", [&](Board& b) { b.scenes[0].shots.push_back(shot(82)); },
         ActiveBox{id(51), ShotGridKeys::frameKey(id(82)), false}, false},
        {"a shot beside the one added", [&](Board& b) { b.scenes[0].shots.push_back(shot(82)); },
         ActiveBox{id(51), ShotGridKeys::shotKey(id(81)), true}, true},
        {"a scene added", [](Board& b) { b.scenes.push_back(ShotScene{id(90), "Yard", "", "", {}}); },
         ActiveBox{id(51), ShotGridKeys::sceneKey(id(90)), true}, false},
        {"a scene beside the one added", [](Board& b) { b.scenes.push_back(ShotScene{id(90), "Yard", "", "", {}}); },
         ActiveBox{id(51), ShotGridKeys::sceneKey(id(80)), true}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        open(1);
        model->updateQuietly(id(1), [&](Board& b) {
            BoardSection logistics(id(50), SectionKind::logistics, QStringLiteral("Logistics"));
            logistics.removedRows = std::vector<QString>{QStringLiteral("kit")};
            b.sections = {logistics, BoardSection(id(51), SectionKind::shots, QStringLiteral("Shots"))};
            b.scenes = {ShotScene{id(80), "Kitchen", "", "", {shot(81)}}};
        });
        model->update(id(1), c.step);
        model->setActiveBox(c.box);
        model->undo();
        EXPECT_EQ(model->activeBox(), c.stays ? std::optional<ActiveBox>(c.box) : std::nullopt);
    }
}

// An edit through the model keeps every card and line it did not touch shared
// with the board before it (the undo record holds that board), and undo and
// redo give back exactly the boards before and after.
TEST_F(UndoTest, AnEditSharesWhatItDidNotTouchAndUndoesExactly) {
    struct Case {
        const char* what;
        std::function<void(WendleModel&)> edit;
        std::size_t changedCard;  // the one card no longer shared; none past the end
        bool linesChanged;
    };
    const auto cardId = [](int i) { return id(500 + i); };
    const std::vector<Case> cases{
        {"a card's text", [&](WendleModel& m) { m.cards().updateCard(cardId(3), id(1), [](FreeCard& c) { c.text += "!"; }); }, 3, false},
        {"a picked card nudged", [&](WendleModel& m) { m.arranging().nudge(10, 0, id(1), {cardId(5)}); }, 5, false},
        {"a line styled",
         [&](WendleModel& m) { m.lines().styleLines({id(600)}, id(1), [](Line& l) { l.dashed = true; }); }, 99, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Board first = board(1);
        for (int i = 0; i < 8; ++i)
            first.free.emplace_back(cardId(i), FreeKind::note, 300.0 * i, 900, std::nullopt, QStringLiteral("Card %1").arg(i));
        first.lines.push_back(Line(id(600), cardId(0), cardId(1), 0, 0, 300, 0));
        model.reset();
        storeBoards({first, board(2, 1)});
        makeModel();
        open(1);

        const WendleModel::BoardHandle before = model->boardHandle(id(1));
        const std::string beforeBytes = before->toJson().dump();
        c.edit(*model);
        const WendleModel::BoardHandle after = model->boardHandle(id(1));
        ASSERT_NE(after, before);
        const std::string afterBytes = after->toJson().dump();
        ASSERT_NE(afterBytes, beforeBytes);
        EXPECT_EQ(before->toJson().dump(), beforeBytes);  // the kept board did not move
        for (std::size_t i = 0; i < after->free.size(); ++i)
            EXPECT_EQ(&after->free[i] == &before->free[i], i != c.changedCard) << "card " << i;
        EXPECT_EQ(&after->lines[0] == &before->lines[0], !c.linesChanged);

        model->undo();
        EXPECT_EQ(model->boardHandle(id(1))->toJson().dump(), beforeBytes);
        EXPECT_EQ(*model->boardHandle(id(1)), *before);
        model->redo();
        EXPECT_EQ(model->boardHandle(id(1))->toJson().dump(), afterBytes);
        EXPECT_EQ(*model->boardHandle(id(1)), *after);
    }
}
