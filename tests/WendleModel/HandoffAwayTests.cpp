/*
 * Checks what the model says about boards that have been sent to another computer, without any
 * transfer taking place. A board counts as away through a mark of its own or through the project
 * above it, and the tests follow that rule through parents, missing parents and cycles. They also
 * cover how waiting listings are looked up, how the mark is set and saved, what the handoff
 * announces, where its key comes from and the sentence shown for each kind of failure.
 */
#include "Harness.h"

#include "WendleModel/Handoff/BoardHandoff.h"
#include "WendleSync/ShareServer.h"

#include <stdexcept>

using namespace wendle;
using namespace WendleHarness;

namespace {

// Adds two helpers to the model tests: a recorder for the handoff's announcements and a board that
// carries an away mark.
class HandoffAwayTest : public ModelTest {
protected:
    // Every field the handoff announces, in order.
    std::shared_ptr<std::vector<BoardHandoff::Field>> heard(BoardHandoff& handoff) {
        // Shared between the caller and the connected lambda. The connection lasts as long as the
        // handoff does, so a list local to the caller could be gone when a later announcement
        // arrives.
        auto fields = std::make_shared<std::vector<BoardHandoff::Field>>();
        QObject::connect(&handoff, &BoardHandoff::changed, &handoff,
                         [fields](BoardHandoff::Field f) { fields->push_back(f); });
        return fields;
    }

    Board away(int n, std::optional<int> parent = std::nullopt) {
        Board b = board(n, parent);
        b.away = BoardAway{Date::fromReference(790'000'000.5)};
        return b;
    }
};

}  // namespace

// Three answers are checked for each id. isAway() tells whether the board or the project above it
// is marked, awayProject() gives that project only if it is the marked one, and projectID() climbs
// the parents to the top. Board 3 climbs 3, 2, 1 and finds the mark on 1.
TEST_F(HandoffAwayTest, ABoardIsAwayThroughItsProjectOrItsOwnMark) {
    // Each of these two boards names the other as its parent, so climbing has no natural end. It
    // must still stop, and give 7 as the project from either side.
    Board loopA = board(7, 8);
    Board loopB = board(8, 7);
    // Parent 99 is not stored, so boards 6 and 9 stand as projects themselves. Board 5 is marked
    // while its project 4 is not: it is away, but has no away project.
    storeBoards({away(1), board(2, 1), board(3, 2), board(4), away(5, 4), board(6, 99), away(9, 99), loopA, loopB});
    makeModel();
    const BoardHandoff& handoff = model->handoff();
    const struct {
        const char* what;
        int board;
        bool isAway;
        std::optional<int> awayProject;
        int project;
    } cases[] = {
        {"an away project", 1, true, 1, 1},
        {"a board under it", 2, true, 1, 1},
        {"a board deeper under it", 3, true, 1, 1},
        {"a project here", 4, false, std::nullopt, 4},
        {"a sub-board with a mark of its own", 5, true, std::nullopt, 4},
        {"a missing parent", 6, false, std::nullopt, 6},
        {"a missing parent and a mark", 9, true, 9, 9},
        {"a cycle, its first board standing as a project", 7, false, std::nullopt, 7},
        {"a cycle, from the other", 8, false, std::nullopt, 7},
        {"an unknown id", 50, false, std::nullopt, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(model->isAway(id(c.board)), c.isAway);
        const std::optional<Board> project = handoff.awayProject(id(c.board));
        // Only the ids are compared, with none on both sides where no away project is expected.
        EXPECT_EQ(project ? std::optional(project->id) : std::nullopt,
                  c.awayProject ? std::optional(id(*c.awayProject)) : std::nullopt);
        EXPECT_EQ(handoff.projectID(id(c.board)), id(c.project));
    }
}

// Sub-board 2 has no listing of its own. waiting() goes from 2 to its project 1 and finds the
// listing there.
TEST_F(HandoffAwayTest, AWaitingListingBelongsToTheBoardsProject) {
    storeBoards({board(1), board(2, 1)});
    makeModel();
    BoardHandoff& handoff = model->handoff();
    EXPECT_EQ(handoff.waiting(id(2)), std::nullopt);
    const WaitingBoard here{id(1), QStringLiteral("Spring"), 10, Date::fromReference(1)};
    const WaitingBoard elsewhere{id(77), QStringLiteral("Autumn"), 20, Date::fromReference(2)};
    const auto said = heard(handoff);
    // The listing for board 1 comes second, so a lookup that just took the first entry would fail.
    // Id 77 is no board here and is found under its own id; 78 is neither a board nor listed.
    handoff.setWaitingBoards({elsewhere, here});
    EXPECT_EQ(*said, std::vector{BoardHandoff::Field::waitingBoards});
    EXPECT_EQ(handoff.waiting(id(2)), here);
    EXPECT_EQ(handoff.waiting(id(77)), elsewhere);
    EXPECT_EQ(handoff.waiting(id(78)), std::nullopt);
}

// The mark is kept apart from ordinary edits: it is saved and announced, but leaves the board's
// edited date and its undo steps as they were.
TEST_F(HandoffAwayTest, TheAwayMarkChangesInPlaceWithoutUndoOrStamp) {
    storeBoards({board(1), board(2, 1)});
    makeModel();
    BoardHandoff& handoff = model->handoff();
    const Date edited = model->boardHandle(id(1))->edited;
    // Half a second is part of the date, so the comparison with the stored board also shows that
    // fractions survive saving.
    const BoardAway mark{Date::fromReference(790'000'000.5)};
    int boardsSaid = 0;
    QObject::connect(model.get(), &WendleModel::changed, model.get(), [&boardsSaid] { ++boardsSaid; });

    handoff.setAway(id(1), mark);
    EXPECT_EQ(model->boardHandle(id(1))->away, mark);
    EXPECT_EQ(model->boardHandle(id(1))->edited, edited);
    EXPECT_TRUE(model->isAway(id(2)));
    EXPECT_EQ(undoSteps(*model, WendleModel::UndoScope::of(id(1))), 0u);
    // Saving finishes some time after the call, so the file is read until it shows the mark. The
    // size is checked first because the list may still be too short to index.
    ASSERT_TRUE(waitFor([&] { return storedBoards().size() == 2 && storedBoards()[0].away == mark; }));

    // The same value again: nothing changes, nothing is saved or announced.
    boardsSaid = 0;
    // Comparing the handle, not just the mark, shows that the board was not replaced by an equal
    // one. Id 50 is no board, and marking it must be as quiet as setting the same value.
    const auto handle = model->boardHandle(id(1));
    handoff.setAway(id(1), mark);
    handoff.setAway(id(50), mark);
    EXPECT_EQ(model->boardHandle(id(1)), handle);
    EXPECT_EQ(boardsSaid, 0);

    // Edits are refused while away; the mark itself still clears.
    model->update(id(1), [](Board& b) { b.title = QStringLiteral("Changed"); });
    // The update was refused, so the title is still the one board() gave it.
    EXPECT_EQ(model->boardHandle(id(1))->title, QStringLiteral("Board 1"));
    // Clearing the mark on the project frees sub-board 2 as well, which was away only through it.
    handoff.setAway(id(1), std::nullopt);
    EXPECT_FALSE(model->isAway(id(2)));
    EXPECT_EQ(undoSteps(*model, WendleModel::UndoScope::of(id(1))), 0u);
    ASSERT_TRUE(waitFor([&] { return !storedBoards()[0].away; }));
}

// Progress is kept per board. Assigning none removes that board's entry and leaves the other, and
// each of the three assignments is announced, none merged with the one before.
TEST_F(HandoffAwayTest, ProgressAndQuestionsArePublished) {
    makeModel();
    BoardHandoff& handoff = model->handoff();
    const auto said = heard(handoff);
    handoff.setHandoffProgress(id(1), SendProgress{QStringLiteral("Uploading"), 1, 4});
    handoff.setHandoffProgress(id(2), SendProgress{QStringLiteral("Sealing"), 0, 0});
    EXPECT_EQ(handoff.handoffProgress().size(), 2u);
    handoff.setHandoffProgress(id(1), std::nullopt);
    EXPECT_EQ(handoff.handoffProgress().count(id(1)), 0u);
    handoff.setAskSendAway(id(3));
    handoff.setAskTakeBack(id(4));
    EXPECT_EQ(handoff.askSendAway(), id(3));
    EXPECT_EQ(handoff.askTakeBack(), id(4));
    using F = BoardHandoff::Field;
    EXPECT_EQ(*said, (std::vector{F::handoffProgress, F::handoffProgress, F::handoffProgress, F::askSendAway,
                                  F::askTakeBack}));
}

// Two requests for the lock must call the setup's function twice, and building the model must not
// call it at all: the count ends at exactly 2. A key set up or removed later is therefore noticed
// without a new model.
TEST_F(HandoffAwayTest, TheLockComesFromTheSetupEachTimeItIsAsked) {
    int asked = 0;
    WendleModel::Setup s = setup();
    s.handoffLock = [&asked]() -> std::optional<HandoffLock> {
        ++asked;
        return HandoffLock(QStringLiteral("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"));
    };
    // The model is built here by hand because the setup needs its own `handoffLock`, put in place
    // before the model takes the setup over.
    store = openStore();
    model = std::make_unique<WendleModel>(store, std::move(s));
    const auto one = model->handoff().handoffLock();
    const auto two = model->handoff().handoffLock();
    ASSERT_TRUE(one && two);
    // The two locks are separate objects made from one key, so one opens what the other sealed.
    EXPECT_EQ(two->open(one->seal("x")), "x");
    EXPECT_EQ(asked, 2);
}

// The errors are passed as exception pointers, so the wording has to be chosen by the type thrown.
// An unreadable file is named by the last part of its path only, and an unknown exception has its
// own text put into the general sentence.
TEST(HandoffWording, EveryFailureHasOneSentence) {
    const struct {
        const char* what;
        std::exception_ptr error;
        QString text;
    } cases[] = {
        {"the service", std::make_exception_ptr(ShareServer::Problem(ShareServer::Problem::Kind::busy)),
         ShareServer::Problem(ShareServer::Problem::Kind::busy).message()},
        {"an unreadable file",
         std::make_exception_ptr(HandoffProblem(HandoffProblem::Kind::unreadable, QStringLiteral("/home/ann/clip.mov"))),
         QStringLiteral("Couldn't read \u201cclip.mov\u201d on this computer, so the board stayed here. Check the file "
                        "is still there, then try again.")},
        {"damaged", std::make_exception_ptr(HandoffProblem(HandoffProblem::Kind::damaged)),
         QStringLiteral("The board from your other computer couldn't be opened here, so nothing changed on this "
                        "computer. Try sending it again from there.")},
        {"changed", std::make_exception_ptr(HandoffProblem(HandoffProblem::Kind::changed)),
         QStringLiteral("Something on the board changed while it was being sent, so it stayed here. Try again.")},
        {"too big", std::make_exception_ptr(HandoffProblem(HandoffProblem::Kind::tooBig)),
         QStringLiteral("This board has too much on it to send in one go. Try moving some boards inside it out to "
                        "Home first.")},
        {"no key", std::make_exception_ptr(HandoffProblem(HandoffProblem::Kind::noKey)),
         QStringLiteral("Moving boards needs the key your computers share. Set it up in Veskar Wendle Settings, under "
                        "Your other computer.")},
        {"anything else", std::make_exception_ptr(std::runtime_error("the disk went away")),
         QStringLiteral("Couldn't finish: the disk went away. Nothing was lost; try again.")},
    };
    for (const auto& c : cases) EXPECT_EQ(BoardHandoff::handoffMessage(c.error), c.text) << c.what;
}
