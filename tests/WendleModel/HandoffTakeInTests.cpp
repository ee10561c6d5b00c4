#include "CardsInNoColumn.h"
#include "HandoffFixture.h"
#include "Support/LogCatcher.h"

#include "WendleCore/Handoff/Handoff.h"
#include "WendleModel/Handoff/HandoffWords.h"
#include "WendleModel/Removals/FileRemovals.h"

#include <QDir>
#include <QFile>

using namespace wendle;
using namespace WendleHarness;

namespace {

using UndoScope = WendleModel::UndoScope;

// The board comes in by value, so the caller's stays as it was. Section and picture get fresh ids
// at each call: two boards made with "kept.jpg" have just the file name in common, and the removal
// checks below rest on that name.
Board withPicture(Board b, const QString& file) {
    b.sections.push_back(BoardSection(QUuid::createUuid(), SectionKind::moodboard, "Mood",
                                      {MediaItem(QUuid::createUuid(), file, 1, std::nullopt, false)}));
    return b;
}

// The helpers share one small world: `id(n)` gives the same id at each call, so a board built for
// the store and one built for a package are the same board when their numbers agree.
class HandoffTakeInTest : public HandoffTest {
protected:
    // Home: 4, away project 1 with sub-boards 2 and 3, then 5.
    void storeAwayProject(bool marked = true) {
        // The mark sits on the project's top board alone. Boards 2 and 3 belong to it through
        // their parents, 3 by way of 2, which is how asking for board 3 can lead to project 1.
        Board one = board(1);
        if (marked) one.away = BoardAway{Date::fromReference(790'000'000)};
        // "only-3.jpg" is used by board 3 and by no other, so losing that board leaves the file
        // without a user, while "kept.jpg" is also on the board 2 that comes back.
        storeBoards({board(4), one, withPicture(board(2, 1), "kept.jpg"), withPicture(board(3, 2), "only-3.jpg"), board(5)});
    }
    // What the other computer sends back: 1 retitled, 2, and a new 6; 3 deleted there.
    HandoffPackage returned() const {
        // The package still carries the away mark, as the board did when it left. A taking in that
        // copied the board over unchanged would therefore leave the project away.
        Board one = board(1);
        one.title = "Changed there";
        one.away = BoardAway{Date::fromReference(790'000'000)};
        return HandoffPackage(id(1), {one, withPicture(board(2, 1), "kept.jpg"), board(6, 1)}, {});
    }
    // Gives the ids in the model's own order, so comparing them checks the place of each board as
    // well as its presence.
    std::vector<QUuid> ids() const {
        std::vector<QUuid> out;
        for (const auto& b : model->boards()) out.push_back(b->id);
        return out;
    }
    QString titleAt(std::size_t i) const { return model->boards().at(i)->title; }
    // `one` sent home from the other computer and taken in: the board kept.
    std::shared_ptr<const Board> takenIn(const Board& one) {
        // With nothing stored, no id can clash, so the board arrives under its own id and can be
        // looked up by it at the end. The package is encoded and decoded first, so the test sees
        // what survives that trip. The helper returns a value, which rules out the ASSERT macros;
        // failures are recorded with EXPECT and answered with null, and callers have to check for
        // that.
        storeBoards({});
        makeHandoffModel();
        const auto sealed = HandoffPackage(id(1), {one}, {}).encode();
        EXPECT_TRUE(sealed);
        if (!sealed) return nullptr;
        auto package = HandoffPackage::decode(*sealed, id(1));
        EXPECT_TRUE(package);
        if (!package) return nullptr;
        model->handoff().takeIn(std::move(package).value(), {});
        return model->boardHandle(one.id);
    }
    // Leaves one step in the history of home and one in that of the project, so a test can see
    // both emptied.
    void makeHistory() {
        model->recordUndo(UndoScope::home(), std::nullopt);
        model->recordUndo(UndoScope::of(id(1)), id(1));
    }
};

TEST_F(HandoffTakeInTest, AProjectComesHomeInPlace) {
    storeAwayProject();
    makeHandoffModel();
    makeHistory();
    // Without a step to lose, the zero expected afterwards would prove nothing.
    ASSERT_GT(undoSteps(*model, UndoScope::home()), 0u);
    // Board 3 is not in the package, so the board on screen disappears during the taking in.
    model->setScreen(WendleModel::Screen::board(id(3)));
    model->handoff().takeIn(returned(), {});
    // Stored as 4, 1, 2, 3, 5: the project's run of boards is replaced where it stood, 3 drops
    // out, 6 comes in after 2, and the neighbours 4 and 5 keep their places.
    EXPECT_EQ(ids(), (std::vector{id(4), id(1), id(2), id(6), id(5)}));
    EXPECT_EQ(titleAt(1), "Changed there");
    EXPECT_FALSE(model->isAway(id(1)));
    EXPECT_TRUE(model->removals().pending().count("only-3.jpg"));
    EXPECT_FALSE(model->removals().pending().count("kept.jpg"));
    EXPECT_EQ(undoSteps(*model, UndoScope::home()), 0u);
    EXPECT_EQ(undoSteps(*model, UndoScope::of(id(1))), 0u);
    EXPECT_EQ(model->screen(), WendleModel::Screen::home()) << "the shown sub-board went";
    EXPECT_TRUE(waitFor([&] { return storedBoards().size() == 5u; }));
}

// Coming home in place replaces the boards shown: what was picked or typed
// in there names things the arrived boards may not hold, and is let go.
TEST_F(HandoffTakeInTest, ComingHomeInPlaceLetsGoOfWhatWasPickedOnTheBoardShown) {
    Board one = board(1);
    one.away = BoardAway{Date::fromReference(790'000'000)};
    Board two = board(2, 1);
    two.sections.push_back(BoardSection(id(701), SectionKind::idea, "Idea"));
    two.free = {FreeCard(id(601), FreeKind::note, 0, 0)};
    storeBoards({board(4), one, two});
    makeHandoffModel();
    model->setScreen(WendleModel::Screen::board(id(2)));
    model->setEditing(id(601));
    model->setSelection(id(601));
    model->setPickedSection(id(701));
    model->setMarked({id(601)});
    // Both have to be set at this point, or finding them empty later would say nothing about the
    // taking in.
    ASSERT_EQ(model->editing(), id(601));
    ASSERT_EQ(model->selection(), id(601));
    model->handoff().takeIn(returned(), {});  // board 2 comes back without the section and the card
    ASSERT_FALSE(model->isAway(id(1)));
    // Board 2 is in the package and stays on screen, so the values below were let go by the
    // replacing itself and not by a change of screen.
    ASSERT_EQ(model->screen(), WendleModel::Screen::board(id(2)));
    EXPECT_FALSE(model->editing());
    EXPECT_FALSE(model->selection());
    EXPECT_FALSE(model->pickedSection());
    EXPECT_TRUE(model->marked().empty());
}

// In place is possible when the project is here, still marked away, and its package uses no id of
// a board outside it. Each case breaks one of these or more, and the boards then go in front of
// those already here.
TEST_F(HandoffTakeInTest, WhatDoesNotComeHomeArrivesAtTheFront) {
    // `copied` says whether an id in the package is already in use here. If so, the project gets a
    // new id and the copy suffix; with no clash, as in "never here", it keeps its id and title.
    const struct {
        const char* what;
        bool here, marked;
        std::function<void(HandoffPackage&)> change;
        bool copied;
    } cases[] = {
        {"taken back here meanwhile", true, false, nullptr, true},
        {"never here", false, false, nullptr, false},
        {"an id used outside the project", true, true, [](HandoffPackage& p) { p.boards.push_back(board(5, 1)); }, true},
        {"an id used here while the project is not", false, false, [](HandoffPackage& p) { p.boards.push_back(board(4, 1)); },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.here) storeAwayProject(c.marked);
        else storeBoards({board(4), board(5)});
        makeHandoffModel();
        const auto before = model->boards();
        HandoffPackage package = returned();
        if (c.change) c.change(package);
        model->handoff().takeIn(package, {});
        // For "an id used outside the project" this is 5 boards here and 4 arriving, 9 in all. It
        // has to hold before the next check, which steps over the arrivals and would run past the
        // end of a shorter list.
        ASSERT_EQ(model->boards().size(), before.size() + package.boards.size());
        EXPECT_TRUE(std::equal(before.begin(), before.end(), model->boards().begin() + std::ptrdiff_t(package.boards.size())))
            << "the boards here are unchanged, after the arrivals";
        // Compares two truths, so it fails both when a copy keeps the old id and when an arrival
        // without a clash is given a new one.
        EXPECT_EQ(model->boards()[0]->id == id(1), !c.copied);
        EXPECT_EQ(titleAt(0), c.copied ? "Changed there" + Handoff::copySuffix() : "Changed there");
        EXPECT_FALSE(model->boards()[0]->away);
    }
}

TEST_F(HandoffTakeInTest, AVideoPlaysFromItsCopyHereAndNeverFromOneElsewhere) {
    storeBoards({});
    makeHandoffModel();
    Board one = board(1);
    // Three kinds of copy path: A's is elsewhere but its file was received, B's is elsewhere and
    // nothing came for it, and C's already lies in this store's videos folder.
    one.hero = HeroVideo{"/Users/x/A.mov", "A", 1, 1, "/Users/x/Library/videos/A.mov"};
    one.heroList = std::vector{*one.hero, HeroVideo{"/Users/x/B.mov", "B", 1, 1, "/Users/x/Library/videos/B.mov"},
                               HeroVideo{"/Users/x/C.mov", "C", 1, 1, store->videosFolder() + "/C.mov"}};
    const QString here = store->videosFolder() + QStringLiteral("/received.mov");
    // The received files are looked up by the video's source path, "/Users/x/A.mov", and not by
    // the path of its copy on the other computer.
    model->handoff().takeIn(HandoffPackage(id(1), {one}, {}), {{"/Users/x/A.mov", here}});
    const Board& taken = *model->boardHandle(id(1));
    EXPECT_EQ(taken.hero->copy, here);
    ASSERT_EQ(taken.heroList->size(), 3u);
    EXPECT_EQ((*taken.heroList)[1].copy, std::nullopt) << "a file of the other computer is not ours";
    EXPECT_EQ((*taken.heroList)[2].copy, store->videosFolder() + "/C.mov");
}

// A card of an arriving board inside a card that board does not hold, inside
// itself or inside a card that is no column, and a column inside any card,
// lies on the board, where it can be seen; a card in a column it holds stays
// in it.
TEST_F(HandoffTakeInTest, ACardOfAnArrivingBoardInACardNotThereLiesOnTheBoard) {
    Board one = board(1);
    // Four parents to settle: none for the column, the column itself for 611, a card the board
    // lacks for 612, and 613 as its own parent.
    FreeCard column(id(610), FreeKind::column, 0, 0), inside(id(611), FreeKind::note, 0, 0),
        lost(id(612), FreeKind::note, 400, 0), inItself(id(613), FreeKind::note, 800, 0);
    inside.parent = column.id;
    lost.parent = id(699);
    inItself.parent = inItself.id;
    one.free = {column, inside, lost, inItself};
    for (const FreeCard& card : cardsInNoColumn(id, 614, 612, 610)) one.free.push_back(card);
    const auto taken = takenIn(one);
    ASSERT_TRUE(taken);
    std::vector<std::optional<QUuid>> parents;
    for (const FreeCard& card : taken->free) parents.push_back(card.parent);
    // Read by position, so the cards must also keep their order. The first four are those built
    // above, where 611 alone keeps its parent. The other seven come from the shared helper, and of
    // these two stay in a column, 616 and 619.
    EXPECT_EQ(parents, (std::vector<std::optional<QUuid>>{std::nullopt, id(610), std::nullopt, std::nullopt,
                                                          std::nullopt, std::nullopt, std::nullopt, id(616),
                                                          std::nullopt, std::nullopt, id(619)}));
}

// Two shots of an arriving board sharing an id: the first keeps it, the
// later one is given an id of its own.
TEST_F(HandoffTakeInTest, ShotsOfAnArrivingBoardSharingAnIdEachHaveTheirOwn) {
    Board one = board(1);
    Shot first = Board::blankShot(), twin = Board::blankShot();
    // The ids are equal on purpose; the summaries are what tells the shots apart afterwards.
    first.id = twin.id = id(81);
    first.summary = "Hands";
    twin.summary = "Yard";
    one.scenes = {ShotScene{id(80), "Kitchen", "", "", {first, twin}}};
    const auto taken = takenIn(one);
    ASSERT_TRUE(taken);
    ASSERT_EQ(taken->scenes.size(), 1u);
    const std::vector<Shot>& shots = taken->scenes[0].shots;
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0].id, id(81));
    EXPECT_EQ(shots[0].summary, QStringLiteral("Hands"));
    EXPECT_EQ(shots[1].summary, QStringLiteral("Yard"));
    // A null id would also differ from 81, so it is ruled out separately.
    EXPECT_FALSE(shots[1].id.isNull());
    EXPECT_NE(shots[1].id, id(81));
}

// Two scenes of an arriving board sharing an id: the first keeps it, the
// later one is given an id of its own and keeps its shots.
TEST_F(HandoffTakeInTest, ScenesOfAnArrivingBoardSharingAnIdEachHaveTheirOwn) {
    Board one = board(1);
    Shot hands = Board::blankShot(), yard = Board::blankShot();
    hands.id = id(81);
    yard.id = id(82);
    one.scenes = {ShotScene{id(80), "Kitchen", "", "", {hands}}, ShotScene{id(80), "Yard", "", "", {yard}}};
    const auto taken = takenIn(one);
    ASSERT_TRUE(taken);
    ASSERT_EQ(taken->scenes.size(), 2u);
    EXPECT_EQ(taken->scenes[0].id, id(80));
    EXPECT_EQ(taken->scenes[1].title, QStringLiteral("Yard"));
    EXPECT_FALSE(taken->scenes[1].id.isNull());
    EXPECT_NE(taken->scenes[1].id, id(80));
    // Compares whole shots, ids included: giving the scene a new id must not disturb shot 82
    // inside it.
    EXPECT_EQ(taken->scenes[1].shots, one.scenes[1].shots);
}

// Taking back first asks for the listing. Listed from this computer, the move is deleted there;
// listed from another, the package is fetched. Whichever board of the project is named, the
// requests carry the id of its top board.
TEST_F(HandoffTakeInTest, TakingBackAsksTheServiceWhatBecameOfTheMove) {
    const QString damaged = HandoffWords::message(HandoffProblem(HandoffProblem::Kind::damaged));
    // The rows fill these fields by position, so a new field belongs at the end, with a default.
    // `requests` is the exact sequence expected: an additional call fails the row as surely as a
    // lacking one.
    const struct {
        const char* what;
        int board;
        bool marked = true, online = true;
        std::optional<QString> listedFrom;  // "me": this computer
        std::optional<int> deleteStatus;
        bool boxDamaged = false;
        std::vector<std::string> requests;
        bool awayAfter = false;
        std::optional<QString> problem;
        std::optional<int> listingStatus;
        const char* logged = nullptr;  // what the log says of the failure passed over
    } cases[] = {
        {"a board inside a project waiting from here", 3, true, true, "me", std::nullopt, false,
         {"GET /api/handoffs", "DELETE /api/handoffs/" + id(1).toString(QUuid::WithoutBraces).toUpper().toStdString()}},
        {"the same when the delete fails", 1, true, true, "me", 500, false,
         {"GET /api/handoffs", "DELETE /api/handoffs/" + id(1).toString(QUuid::WithoutBraces).toUpper().toStdString()},
         false, std::nullopt, std::nullopt, "the service still lists it - [share service: unexpected answer (HTTP 500)]"},
        {"the delete finds it gone", 1, true, true, "me", 404, false,
         {"GET /api/handoffs", "DELETE /api/handoffs/" + id(1).toString(QUuid::WithoutBraces).toUpper().toStdString()},
         false, std::nullopt, std::nullopt, "[share service: not on the service]"},
        {"a project without the mark", 1, false, true, "me", std::nullopt, false, {}},
        {"sharing off", 1, true, false, "me", std::nullopt, false, {}},
        {"no longer on the service", 1, true, true, std::nullopt, std::nullopt, false, {"GET /api/handoffs"}},
        {"sent back, but damaged", 2, true, true, "other", std::nullopt, true,
         {"GET /api/handoffs", "GET /api/handoffs/" + id(1).toString(QUuid::WithoutBraces).toUpper().toStdString()},
         true, damaged},
        // The move is still on the service; should the other computer take it
        // and send it back, it arrives here as a copy.
        {"the listing fails", 1, true, true, "me", std::nullopt, false, {"GET /api/handoffs"}, false, std::nullopt, 500,
         "without the service - [share service: unexpected answer (HTTP 500)]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        standIn = std::make_unique<shareStandIn::StandIn>();
        online = true;
        storeAwayProject(c.marked);
        makeHandoffModel();
        if (c.listedFrom) {
            // This computer's id is known once the model exists, so the rows write "me" and it is
            // put in here.
            const QString from = *c.listedFrom == "me" ? model->macID() : *c.listedFrom;
            sendPackage(returned(), "Spring", from);
            if (c.boxDamaged)
                server().putHandoff(id(1), from, "", QStringLiteral("**"), {}, 0);
        }
        if (c.deleteStatus)
            standIn->script("DELETE", "/api/handoffs/" + id(1).toString(QUuid::WithoutBraces).toUpper().toStdString(),
                            {*c.deleteStatus, "{}"});
        if (c.listingStatus) standIn->script("GET", "/api/handoffs", {*c.listingStatus, "{}"});
        // Drops the requests made while setting up, leaving those of the taking back to be
        // compared. The scripted answers stay in force.
        standIn->forget();
        // Turned off this late so the setup above runs the same way in every row.
        online = c.online;
        LogCatcher log;
        finish(model->handoff().takeBack(id(c.board)));
        if (c.logged) {
            // A failure passed over is logged once at info level, and the same rows expect no
            // problem to be shown to the user.
            EXPECT_EQ(log.count("wendle.model", QtInfoMsg, c.logged), 1);
        }
        std::vector<std::string> requests;
        for (const auto& r : standIn->requests()) requests.push_back(r.method + " " + r.path);
        EXPECT_EQ(requests, c.requests);
        // The mark stays just where a sent back package cannot be read. A service that fails to
        // list or delete does not keep the project away.
        EXPECT_EQ(model->isAway(id(1)), c.awayAfter);
        EXPECT_EQ(model->problem(), c.problem);
        EXPECT_EQ(model->boards().size(), 5u);
    }
}

// The user takes the project back from the menu and, while that asks the
// service, brings it here from the banner: the bringing has the last word,
// and the project comes home once, in place, whatever the take back heard.
TEST_F(HandoffTakeInTest, TakingBackWhileTheProjectIsBroughtHereLeavesItToTheBringing) {
    const std::string listing = "/api/handoffs";
    const std::string handoffPath = listing + "/" + id(1).toString(QUuid::WithoutBraces).toUpper().toStdString();
    for (const bool listingFails : {false, true}) {
        SCOPED_TRACE(listingFails ? "the take back cannot ask the service" : "the take back reads the listing of before");
        standIn = std::make_unique<shareStandIn::StandIn>();
        storeAwayProject();
        makeHandoffModel();
        BoardHandoff& handoff = model->handoff();
        sendPackage(returned(), "Changed there");
        // Makes the project known as waiting before the listing is made to fail or held, since
        // this check reads that same listing.
        finish(handoff.checkOtherMac());
        if (listingFails) {
            standIn->script("GET", listing, shareStandIn::replyWith(500, "{}"));
            standIn->hold("GET", handoffPath, true);  // the bringing's package
        } else {
            // Read before the bringing ended: the listing still names the project.
            standIn->hold("GET", listing, true);
            standIn->script("DELETE", handoffPath, shareStandIn::replyWith(200, "{}"), 1);
        }
        const Tasks::Task takingBack = handoff.takeBack(id(1));
        if (!listingFails) {
            // The taking back must have asked before the bringing starts, or the two would not
            // overlap as the round intends.
            ASSERT_TRUE(waitFor([&] { return standIn->held() == 1; }));
        }
        const Tasks::Task bringing = handoff.bringHere(id(1));
        if (listingFails) {
            ASSERT_TRUE(waitFor([&] { return standIn->held() == 1; }));
            // The taking back ends first here, while the package is still held. Had it cleared the
            // mark, the package would find a project no longer away and arrive as a copy at the
            // front.
            finish(takingBack);
            EXPECT_TRUE(model->isAway(id(1))) << "the mark went while the project was on its way here";
            standIn->release();
            finish(bringing);
        } else {
            finish(bringing);
            // Let go after the bringing has ended, so the taking back gets its answer when the
            // project is already home.
            standIn->release();
            finish(takingBack);
        }
        EXPECT_EQ(ids(), (std::vector{id(4), id(1), id(2), id(6), id(5)}));
        EXPECT_EQ(titleAt(1), "Changed there");
        EXPECT_FALSE(model->isAway(id(1)));
        EXPECT_EQ(model->problem(), std::nullopt);
        EXPECT_EQ(sent("GET", handoffPath).size(), 1u) << "the project was fetched a second time";
        EXPECT_TRUE(handoff.handoffProgress().empty());
        standIn->release();
        model.reset();
    }
}

TEST_F(HandoffTakeInTest, TakingBackAProjectSentBackBringsItHome) {
    storeAwayProject();
    makeHandoffModel();
    BoardHandoff& handoff = model->handoff();
    sendPackage(returned(), "Changed there");
    finish(handoff.checkOtherMac());
    // One entry for a package of three boards: what waits is counted by project.
    ASSERT_EQ(handoff.waitingBoards().size(), 1u);
    // Board 2 is a sub-board, yet the whole project comes home. As a newer state is waiting,
    // taking back brings that in place instead of just clearing the mark on the old boards.
    finish(handoff.takeBack(id(2)));
    EXPECT_EQ(ids(), (std::vector{id(4), id(1), id(2), id(6), id(5)}));
    EXPECT_FALSE(model->isAway(id(1)));
    EXPECT_TRUE(handoff.waitingBoards().empty());
    EXPECT_EQ(model->problem(), std::nullopt);
}

}  // namespace
