#include "Harness.h"

#include "Common/JsonKit.h"

#include "WendleModel/Handoff/BoardHandoff.h"
#include "WendleModel/Picking/BoardPicking.h"
#include "WendleModel/Sections/BoardSections.h"
#include "WendleModel/SubBoards/SubBoards.h"
#include "WendleModel/Trash/BoardTrash.h"

#include <algorithm>
#include <set>

using namespace wendle;
using namespace WendleHarness;

namespace {

using Screen = WendleModel::Screen;

FreeCard boardCard(int n, const QString& title, std::optional<QUuid> link = std::nullopt) {
    FreeCard c(id(600 + n), FreeKind::board, 40, 60);
    c.title = title;
    c.link = link;
    return c;
}

class SubBoardTest : public ModelTest {
protected:
    // Board 1 (client "Harbour Films") holds the board cards; board 2 stands beside it.
    WendleModel& start(std::vector<FreeCard> cards, bool away = false) {
        Board holder = board(1);
        holder.client = QStringLiteral("Harbour Films");
        if (away) holder.away = BoardAway{time.now};
        for (FreeCard& c : cards) holder.free.push_back(c);
        storeBoards({holder, board(2)});
        return makeModel();
    }
    std::optional<QUuid> linkOf(int card) const {
        const auto holder = model->boardHandle(id(1));
        const FreeCard* c = holder->free.firstWhere([&](const FreeCard& f) { return f.id == id(600 + card); });
        return c ? c->link : std::nullopt;
    }
};

}  // namespace

// A fresh card makes a blank board below the holder, linked in one undo step,
// saved, and shown on its board tab with nothing picked.
TEST_F(SubBoardTest, AFreshCardMakesALinkedBlankBoardUndoneInOneStep) {
    struct Case {
        const char* what;
        QString cardTitle;
        QString boardTitle;
    };
    const Case cases[] = {
        {"the new card's title", "New board", ""},
        {"a title of its own", "Location recce", "Location recce"},
        {"no title", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model.reset();
        start({boardCard(1, c.cardTitle)});
        const Date edited = model->boardHandle(id(1))->edited;
        model->setTab(WendleModel::BoardTab::shots);
        model->setScreen(Screen::board(id(1)));
        model->setSelection(id(601));
        model->setEditing(id(601));

        model->subBoards().openSubBoard(id(601), id(1));
        ASSERT_EQ(model->boards().size(), 3u);
        const Board made = *model->boards().back();
        EXPECT_EQ(made.title, c.boardTitle);
        EXPECT_EQ(made.client, "Harbour Films");
        EXPECT_EQ(made.parent, id(1));
        EXPECT_TRUE(made.sections.empty());
        EXPECT_TRUE(made.scenes.empty());
        EXPECT_EQ(linkOf(1), made.id);
        EXPECT_EQ(model->boardHandle(id(1))->edited, edited);
        EXPECT_EQ(model->screen(), Screen::board(made.id));
        EXPECT_EQ(model->tab(), WendleModel::BoardTab::board);
        EXPECT_FALSE(model->selection());
        EXPECT_FALSE(model->editing());
        model->saveAndWait();
        const std::vector<Board> stored = storedBoards();
        ASSERT_EQ(stored.size(), 3u);
        EXPECT_EQ(stored.back().parent, id(1));
        EXPECT_EQ(model->subBoards().ancestors(made.id), std::vector<QUuid>{id(1)});

        ASSERT_TRUE(model->canUndo());
        model->undo();
        EXPECT_EQ(model->boards().size(), 2u);
        EXPECT_FALSE(linkOf(1));
        EXPECT_FALSE(model->canUndo());
    }
}

TEST_F(SubBoardTest, ASecondOpeningOnlyShowsTheBoard) {
    start({boardCard(1, "Casting")});
    model->subBoards().openSubBoard(id(601), id(1));
    const QUuid made = *linkOf(1);
    const std::size_t steps = undoSteps(*model, model->currentScope());
    model->setScreen(Screen::board(id(1)));
    model->setSelection(id(601));

    model->subBoards().openSubBoard(id(601), id(1));
    EXPECT_EQ(model->boards().size(), 3u);
    EXPECT_EQ(model->screen(), Screen::board(made));
    // The card picked on the board left is no pick on the board shown.
    EXPECT_EQ(model->selection(), std::nullopt);
    EXPECT_EQ(undoSteps(*model, model->currentScope()), steps);
}

// A link to a board that is gone makes a fresh board and relinks the card.
TEST_F(SubBoardTest, ACardWhoseBoardIsGoneMakesANewOne) {
    start({boardCard(1, "Recce", id(99))});
    model->subBoards().openSubBoard(id(601), id(1));
    ASSERT_EQ(model->boards().size(), 3u);
    const QUuid made = model->boards().back()->id;
    EXPECT_NE(made, id(99));
    EXPECT_EQ(linkOf(1), made);
    EXPECT_EQ(model->screen(), Screen::board(made));
}

// A holder on the other computer makes nothing, but a linked board still opens.
TEST_F(SubBoardTest, AnAwayHolderRefusesCreationButOpensALinkedBoard) {
    start({boardCard(1, "Fresh"), boardCard(2, "Linked", id(2))}, true);
    model->setScreen(Screen::home());
    model->subBoards().openSubBoard(id(601), id(1));
    EXPECT_EQ(model->boards().size(), 2u);
    EXPECT_FALSE(linkOf(1));
    EXPECT_EQ(model->screen(), Screen::home());

    model->subBoards().openSubBoard(id(602), id(1));
    EXPECT_EQ(model->screen(), Screen::board(id(2)));
    // Unknown cards and boards change nothing.
    model->subBoards().openSubBoard(id(699), id(1));
    model->subBoards().openSubBoard(id(601), id(98));
    EXPECT_EQ(model->screen(), Screen::board(id(2)));
    EXPECT_EQ(model->boards().size(), 2u);
}

// Going back shows the board tab of the board above, else home; the pick ends
// either way. A board whose parent is gone stands as a project, as does the
// first board of a loop of parents.
TEST_F(SubBoardTest, GoingBackAndTheAncestorsWalkTheParents) {
    Board top = board(1), child = board(2, 1), grandchild = board(3, 2), orphan = board(4, 50);
    Board loopA = board(5, 6), loopB = board(6, 5);
    storeBoards({top, child, grandchild, orphan, loopA, loopB});
    makeModel();
    struct Case {
        const char* what;
        int from;
        Screen back;
        std::vector<QUuid> ancestors;
    };
    const Case cases[] = {
        {"a top-level board", 1, Screen::home(), {}},
        {"a grandchild", 3, Screen::board(id(2)), {id(1), id(2)}},
        {"a deleted parent", 4, Screen::home(), {}},
        {"the first of a loop of parents", 5, Screen::home(), {}},
        {"the other of the loop", 6, Screen::board(id(5)), {id(5)}},
        {"an unknown board", 77, Screen::home(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model->setScreen(Screen::board(id(c.from)));
        model->setTab(WendleModel::BoardTab::shots);
        model->setSelection(id(601));
        model->setEditing(id(602));
        EXPECT_EQ(model->subBoards().ancestors(id(c.from)), c.ancestors);
        model->subBoards().goBack(id(c.from));
        EXPECT_EQ(model->screen(), c.back);
        EXPECT_EQ(model->tab(), WendleModel::BoardTab::board);
        EXPECT_FALSE(model->selection());
        EXPECT_FALSE(model->editing());
    }
}

// No board is lost from every screen: one whose parent is gone, or that is
// in a loop of parents, is read as a project and saved so; one whose parent
// is an entry the load kept unread stays below it (an unread entry that only
// names a parent is not that parent).
TEST_F(SubBoardTest, BoardsNoScreenWouldShowStandAsProjects) {
    Board top = board(1), child = board(2, 1), orphan = board(3, 50), belowKept = board(4, 60);
    Board loopA = board(5, 7), loopB = board(6, 5), loopC = board(7, 6), belowLoop = board(8, 6);
    std::string entries;
    for (const Board& b : {top, child, orphan, belowKept, loopA, loopB, loopC, belowLoop})
        entries += *JsonKit::dump(b.toJson()) + ',';
    const QString unread = id(60).toString(QUuid::WithoutBraces).toUpper();
    const QString named = id(50).toString(QUuid::WithoutBraces).toUpper();
    writeFile(QStringLiteral("boards.json"), QByteArray::fromStdString("[" + entries) + R"({"id":")" + unread.toUtf8() +
                                                 R"(","layout":"hologram"},{"id":"x","parent":")" + named.toUtf8() +
                                                 R"(","layout":"hologram"}])");
    makeModel();
    std::vector<QUuid> projects;
    for (const auto& b : model->projects()) projects.push_back(b->id);
    std::sort(projects.begin(), projects.end());
    EXPECT_EQ(projects, (std::vector<QUuid>{id(1), id(3), id(5)}));
    EXPECT_EQ(model->subBoards().ancestors(id(8)), (std::vector<QUuid>{id(5), id(6)}));
    EXPECT_EQ(model->boardHandle(id(4))->parent, id(60));
    EXPECT_EQ(model->boardHandle(id(2))->parent, id(1));

    model->update(id(1), [](Board& b) { b.title = QStringLiteral("Saved"); });
    model->saveAndWait();
    std::vector<std::optional<QUuid>> parents;
    for (const Board& b : storedBoards()) parents.push_back(b.parent);
    EXPECT_EQ(parents, (std::vector<std::optional<QUuid>>{std::nullopt, id(1), std::nullopt, id(60), std::nullopt,
                                                          id(5), id(6), id(6)}));
    EXPECT_NE(readFile(QStringLiteral("boards.json")).indexOf("hologram"), -1);
}

// Deleting a board card lets its board stand as a project; putting the card
// back hangs the board below again. Undo and redo of either, in the project
// or on the home screen, move the board (and what hangs below it) but never
// take it away; only the redo of its own deletion does.
TEST_F(SubBoardTest, ABoardItsTrashedCardOpensOutlivesUndoAndRedo) {
    Board holder = board(1);
    holder.free = {boardCard(1, "Recce", id(3)), boardCard(2, "Fresh")};
    Board recce = board(3, 1);
    recce.title = QStringLiteral("Recce notes");
    storeBoards({holder, board(2), recce, board(4, 3)});
    makeModel();
    const auto kept = [&](std::optional<QUuid> recceParent) {
        ASSERT_TRUE(model->boardHandle(id(3)));
        ASSERT_TRUE(model->boardHandle(id(4)));
        EXPECT_EQ(model->boardHandle(id(3))->parent, recceParent);
        EXPECT_EQ(model->boardHandle(id(4))->parent, id(3));
        const std::vector<Board> stored = storedBoards();
        EXPECT_TRUE(std::any_of(stored.begin(), stored.end(), [&](const Board& b) { return b.id == id(3); }));
        EXPECT_TRUE(std::any_of(stored.begin(), stored.end(), [&](const Board& b) { return b.id == id(4); }));
    };
    const auto trashCard = [&](int card) {
        model->setSelection(id(600 + card));
        model->picking().deleteSelection(id(1));
    };
    model->setScreen(Screen::board(id(1)));

    {
        SCOPED_TRACE("the card deleted, undone, redone");
        trashCard(1);
        kept(std::nullopt);
        model->undo();
        kept(id(1));
        model->redo();
        kept(std::nullopt);
    }
    {
        SCOPED_TRACE("the card put back, undone, redone");
        model->trash().restore(model->board(id(1))->trash->front().id, id(1));
        kept(id(1));
        model->undo();
        kept(std::nullopt);
        model->redo();
        kept(id(1));
    }
    {
        SCOPED_TRACE("a board made after a home step, its card deleted, the home step undone");
        const QUuid made = model->createBoard("Made later", "", LayoutKind::blank);
        model->setScreen(Screen::board(id(1)));
        model->subBoards().openSubBoard(id(602), id(1));
        const QUuid fresh = model->boards().back()->id;
        model->update(fresh, [](Board& b) { b.title = QStringLiteral("Typed in"); });
        model->setScreen(Screen::board(id(1)));
        trashCard(2);
        model->trash().emptyTrash(id(1), std::nullopt, time.now);  // nothing opens it any more
        model->setScreen(Screen::home());
        model->undo();
        EXPECT_FALSE(model->boardHandle(made));
        ASSERT_TRUE(model->boardHandle(fresh));
        EXPECT_EQ(model->boardHandle(fresh)->title, "Typed in");
        EXPECT_FALSE(model->boardHandle(fresh)->parent);
        kept(id(1));
        model->redo();
        EXPECT_TRUE(model->boardHandle(made));
        EXPECT_TRUE(model->boardHandle(fresh));

        // Deleted on the home screen, it goes with the redo of its deletion.
        model->subBoards().deleteBoard(fresh);
        model->undo();
        EXPECT_TRUE(model->boardHandle(fresh));
        model->redo();
        EXPECT_FALSE(model->boardHandle(fresh));
        const std::vector<Board> stored = storedBoards();
        EXPECT_TRUE(std::none_of(stored.begin(), stored.end(), [&](const Board& b) { return b.id == fresh; }));
        EXPECT_TRUE(model->boardHandle(made));
        kept(id(1));
    }
}

// A board let go when its board card was deleted is worked on as a project
// of its own (a section added, a board below it retitled). Undo of the
// card's deletion hangs it below the card's board again with that work, and
// Redo lets it go again with it, in memory and in the boards file; as a
// project again, its own Undo and Redo take the work back and forth. One
// sent to the other computer meanwhile stays there, a project of its own.
TEST_F(SubBoardTest, WorkOnALetGoBoardOutlivesUndoAndRedoOfItsCardsDeletion) {
    for (const bool away : {false, true}) {
        SCOPED_TRACE(away ? "sent away" : "here");
        model.reset();
        Board holder = board(1);
        holder.free = {boardCard(1, "Recce", id(3))};
        storeBoards({holder, board(3, 1), board(4, 3)});
        makeModel();
        model->setScreen(Screen::board(id(1)));
        model->setSelection(id(601));
        model->picking().deleteSelection(id(1));
        ASSERT_FALSE(model->boardHandle(id(3))->parent);

        model->setScreen(Screen::home());
        model->setScreen(Screen::board(id(3)));
        ASSERT_TRUE(model->sections().addPreset(SectionKind::moodboard, std::nullopt, id(3)));
        model->update(id(4), [](Board& b) { b.title = QStringLiteral("Typed in"); });
        if (away) model->handoff().setAway(id(3), BoardAway{time.now});
        const auto worked = [&](const char* step, std::optional<QUuid> parent, bool done = true) {
            SCOPED_TRACE(step);
            const std::vector<Board> stored = storedBoards();
            const auto inFile =
                std::find_if(stored.begin(), stored.end(), [](const Board& b) { return b.id == id(3); });
            ASSERT_NE(inFile, stored.end());
            for (const Board* three : {model->boardHandle(id(3)).get(), &*inFile}) {
                ASSERT_TRUE(three);
                EXPECT_EQ(three->parent, parent);
                ASSERT_EQ(three->sections.size(), done ? 1u : 0u);
                if (done) {
                    EXPECT_EQ(three->sections[0].kind, SectionKind::moodboard);
                }
            }
            EXPECT_EQ(model->boardHandle(id(4))->parent, id(3));
            EXPECT_EQ(model->boardHandle(id(4))->title, done ? "Typed in" : "Board 4");
            EXPECT_EQ(model->projects().size(), parent ? 1u : 2u);
        };
        const std::optional<QUuid> below = away ? std::nullopt : std::optional(id(1));

        model->setScreen(Screen::board(id(1)));
        model->undo();
        ASSERT_TRUE(model->board(id(1))->free.size() == 1) << "the card is back";
        worked("undone", below);
        model->redo();
        worked("redone", std::nullopt);
        model->undo();
        worked("undone again", below);
        model->redo();
        worked("redone again", std::nullopt);
        if (away) continue;

        model->setScreen(Screen::board(id(3)));
        model->undo();
        model->undo();
        worked("its own work undone", std::nullopt, false);
        model->redo();
        model->redo();
        worked("its own work redone", std::nullopt);
    }
}

// A board that a project's Redo lets go (its board card back in the trash)
// stands as a project, and the home screen's steps kept while it was gone
// keep it too: undoing a later step there leaves it. Here the board, let go,
// was deleted on Home, then brought back below its card's board by the
// project's Undo of the card's deletion, and let go again by its Redo.
TEST_F(SubBoardTest, ABoardARedoLetsGoOutlivesUndoOnHome) {
    Board holder = board(1);
    holder.free = {boardCard(1, "Recce", id(3))};
    storeBoards({holder, board(3, 1)});
    makeModel();
    model->setScreen(Screen::board(id(1)));
    model->setSelection(id(601));
    model->picking().deleteSelection(id(1));
    model->setScreen(Screen::home());
    model->subBoards().deleteBoard(id(3));
    const QUuid other = model->createBoard("Other", "", LayoutKind::blank);
    model->setScreen(Screen::board(id(1)));
    model->undo();
    ASSERT_EQ(model->boardHandle(id(3))->parent, id(1));
    model->redo();
    ASSERT_TRUE(model->boardHandle(id(3)));
    ASSERT_FALSE(model->boardHandle(id(3))->parent);

    model->setScreen(Screen::home());
    model->undo();
    EXPECT_FALSE(model->boardHandle(other)) << "the step undone";
    ASSERT_TRUE(model->boardHandle(id(3))) << "the board let go";
    EXPECT_FALSE(model->boardHandle(id(3))->parent);
    const std::vector<Board> stored = storedBoards();
    EXPECT_TRUE(std::any_of(stored.begin(), stored.end(), [](const Board& b) { return b.id == id(3); }));
    model->redo();
    EXPECT_TRUE(model->boardHandle(other));
    EXPECT_TRUE(model->boardHandle(id(3)));
}

namespace {

// Every board of the boards file stands once, on Home or opened by a card on
// the board it hangs below, and the model shows the file's projects.
void everyBoardReachable(const std::vector<Board>& stored, const WendleModel::Boards& projects) {
    std::set<QUuid> ids;
    std::size_t parentless = 0;
    for (const Board& b : stored) {
        EXPECT_TRUE(ids.insert(b.id).second) << "duplicated " << b.title.toStdString();
        if (!b.parent) {
            ++parentless;
            continue;
        }
        const auto up = std::find_if(stored.begin(), stored.end(), [&](const Board& p) { return p.id == *b.parent; });
        ASSERT_NE(up, stored.end()) << b.title.toStdString();
        EXPECT_TRUE(up->free.firstWhere([&](const FreeCard& c) { return c.link == b.id; }))
            << b.title.toStdString() << " is hidden below " << up->title.toStdString();
    }
    EXPECT_EQ(projects.size(), parentless);
}

}  // namespace

// Board 1 opens board 3 through card 601, board 3 opens board 4 through card
// 602. Deleting 601 lets 3 go with 4 below it; deleting 602 on 3, now a
// project, lets 4 go. Undo of the first deletion hangs 3 below 1 again but
// not 4, which 3 opens only from its trash now: 4 stays on Home. With 3 sent
// away, 3 stays there and 4 stays on Home. Undo and Redo in any order across
// both projects and Home leave every board reachable.
TEST_F(SubBoardTest, ALetGoBoardHangsAgainOnlyWhereItsParentOpensIt) {
    const auto setUp = [&](bool away) {
        model.reset();
        Board one = board(1);
        one.free = {boardCard(1, "Recce", id(3))};
        Board three = board(3, 1);
        three.free = {boardCard(2, "Props", id(4))};
        storeBoards({one, three, board(4, 3)});
        makeModel();
        model->setScreen(Screen::board(id(1)));
        model->setSelection(id(601));
        model->picking().deleteSelection(id(1));
        model->setScreen(Screen::home());
        model->setScreen(Screen::board(id(3)));
        model->setSelection(id(602));
        model->picking().deleteSelection(id(3));
        if (away) model->handoff().setAway(id(3), BoardAway{time.now});
        model->setScreen(Screen::home());
        model->setScreen(Screen::board(id(1)));
    };
    for (const bool away : {false, true}) {
        SCOPED_TRACE(away ? "sent away" : "here");
        setUp(away);
        ASSERT_FALSE(model->boardHandle(id(4))->parent);
        model->undo();
        EXPECT_EQ(model->boardHandle(id(3))->parent, away ? std::nullopt : std::optional(id(1)));
        EXPECT_FALSE(model->boardHandle(id(4))->parent);
        EXPECT_EQ(model->projects().size(), away ? 3u : 2u);
        everyBoardReachable(storedBoards(), model->projects());
        model->redo();
        EXPECT_FALSE(model->boardHandle(id(3))->parent);
        EXPECT_FALSE(model->boardHandle(id(4))->parent);
        everyBoardReachable(storedBoards(), model->projects());
    }

    struct Step {
        const char* name;
        std::optional<int> board;
        bool undo;
    };
    const std::vector<Step> steps = {{"undo on 1", 1, true},  {"redo on 1", 1, false},     {"undo on 3", 3, true},
                                     {"redo on 3", 3, false}, {"undo on Home", {}, true}, {"redo on Home", {}, false}};
    for (std::size_t a = 0; a < steps.size(); ++a)
        for (std::size_t b = 0; b < steps.size(); ++b)
            for (std::size_t c = 0; c < steps.size(); ++c) {
                setUp(false);
                std::string path;
                for (const std::size_t at : {a, b, c}) {
                    const Step& s = steps[at];
                    path += std::string(s.name) + "; ";
                    SCOPED_TRACE(path);
                    model->setScreen(Screen::home());
                    if (s.board && model->boardHandle(id(*s.board))) model->setScreen(Screen::board(id(*s.board)));
                    if (s.undo) model->undo();
                    else model->redo();
                    everyBoardReachable(storedBoards(), model->projects());
                    if (HasFailure()) return;
                }
            }
}

// Board 1 opens 3 (card 601), 3 opens 4 (card 602). Deleting 601 lets 3 go
// with 4 below it; deleting 602 on 3 lets 4 go, and 4 is deleted on Home.
// Undo of 601's deletion hangs 3 below 1 again as it is now, 602 still in
// its trash: 4 stays deleted, never back below a board that does not show
// it, and the Undo on Home of its deletion brings it back once, on Home.
TEST_F(SubBoardTest, ABoardDeletedAfterItsParentWasLetGoStaysDeletedOnItsProjectsUndo) {
    Board one = board(1);
    one.free = {boardCard(1, "Recce", id(3))};
    Board three = board(3, 1);
    three.free = {boardCard(2, "Props", id(4))};
    storeBoards({one, three, board(4, 3)});
    makeModel();
    model->setScreen(Screen::board(id(1)));
    model->setSelection(id(601));
    model->picking().deleteSelection(id(1));
    model->setScreen(Screen::board(id(3)));
    model->setSelection(id(602));
    model->picking().deleteSelection(id(3));
    model->setScreen(Screen::home());
    model->subBoards().deleteBoard(id(4));
    ASSERT_FALSE(model->boardHandle(id(4)));

    model->setScreen(Screen::board(id(1)));
    model->undo();
    ASSERT_TRUE(model->boardHandle(id(3)));
    EXPECT_EQ(model->boardHandle(id(3))->parent, id(1));
    EXPECT_FALSE(model->boardHandle(id(4)));
    model->saveAndWait();
    everyBoardReachable(storedBoards(), model->projects());

    model->setScreen(Screen::home());
    model->undo();
    ASSERT_TRUE(model->boardHandle(id(4)));
    EXPECT_FALSE(model->boardHandle(id(4))->parent);
    model->saveAndWait();
    everyBoardReachable(storedBoards(), model->projects());
}

// Two boards of a damaged file sharing an id would open as one, and deleting
// either would take both: the later one takes an id of its own, with the
// boards its cards open below it, and stands on Home beside the first, saved
// so with the next change.
TEST_F(SubBoardTest, BoardsSharingAnIdEachStandOnTheirOwn) {
    Board first = board(1), twin = board(1);
    first.free = {boardCard(1, "Casting", id(3))};
    twin.title = QStringLiteral("Recce");
    twin.free = {boardCard(2, "Props", id(4))};
    Board subTwin = board(3, 1);  // the card naming 3 opens the first board 3
    subTwin.title = QStringLiteral("Stills");
    storeBoards({first, board(3, 1), twin, board(4, 1), subTwin, board(2)});
    makeModel();
    const WendleModel::Boards projects = model->projects();
    ASSERT_EQ(projects.size(), 4u);
    const auto titled = [&](const char* title) {
        const auto at = std::find_if(projects.begin(), projects.end(),
                                     [&](const WendleModel::BoardHandle& b) { return b->title == title; });
        return at == projects.end() ? QUuid() : (*at)->id;
    };
    const QUuid twinId = titled("Recce");
    EXPECT_FALSE(twinId.isNull());
    EXPECT_NE(twinId, id(1));
    EXPECT_FALSE(titled("Stills").isNull());
    EXPECT_NE(titled("Stills"), id(3));
    EXPECT_EQ(model->boardHandle(id(3))->title, "Board 3");
    EXPECT_EQ(model->boardHandle(id(1))->title, "Board 1");
    EXPECT_EQ(model->boardHandle(twinId)->title, "Recce");
    EXPECT_EQ(model->subBoards().ancestors(id(3)), std::vector<QUuid>{id(1)});
    EXPECT_EQ(model->subBoards().ancestors(id(4)), std::vector<QUuid>{twinId});
    model->subBoards().openSubBoard(id(602), twinId);
    EXPECT_EQ(model->screen(), Screen::board(id(4)));

    model->setScreen(Screen::home());
    model->subBoards().deleteBoard(twinId);
    EXPECT_FALSE(model->boardHandle(twinId));
    EXPECT_FALSE(model->boardHandle(id(4)));
    ASSERT_TRUE(model->boardHandle(id(1)));
    EXPECT_EQ(model->boardHandle(id(1))->title, "Board 1");
    EXPECT_EQ(model->boardHandle(id(3))->parent, id(1));
    model->undo();
    model->saveAndWait();
    const std::vector<Board> stored = storedBoards();
    ASSERT_EQ(stored.size(), 6u);
    everyBoardReachable(stored, model->projects());
}
