#include "Harness.h"
#include "WendleModel/Removals/FileRemovals.h"
#include "WendleModel/SubBoards/SubBoards.h"
#include "WendleModel/Sharing/BoardSharing.h"
#include "WendleModel/Trash/BoardTrash.h"

#include <QThread>
#include <functional>
#include <mutex>

using namespace wendle;
using namespace WendleHarness;

namespace {

class DeletingBoardTest : public ModelTest {
protected:
    void startWith(std::vector<Board> boards) {
        WendleModel::Setup s = setup();
        s.shareServer = [m = mutex, r = requests] {
            return ShareServer(QUrl("https://share.example"), true, [m, r](const ShareServer::Request& req) {
                std::lock_guard lock(*m);
                *r << QString::fromLatin1(req.method) + u' ' + req.url.path();
                return ShareServer::Reply{204, {}, false};
            });
        };
        storeBoards(boards);
        store = openStore();
        model = std::make_unique<WendleModel>(store, std::move(s));
    }
    // The boards as they stand.
    std::vector<Board> current() const {
        std::vector<Board> now;
        for (const auto& b : model->boards()) now.push_back(*b);
        return now;
    }
    // Deletes board `n`, then undoes, redoes and undoes again, checking each state.
    void deleteAndGoBackAndForth(int n, const std::function<void(const char*)>& deleted,
                                 const std::function<void(const char*)>& undone) {
        model->subBoards().deleteBoard(id(n));
        deleted("deleted");
        model->undo();
        undone("undone");
        model->redo();
        deleted("redone");
        model->undo();
        undone("undone again");
    }
    int asked() const {
        std::lock_guard lock(*mutex);
        return requests->size();
    }
    std::shared_ptr<std::mutex> mutex = std::make_shared<std::mutex>();
    std::shared_ptr<QStringList> requests = std::make_shared<QStringList>();
};

}  // namespace

// A project with sub-boards (listed before their parents too) goes whole in
// one home undo step; its links are revoked and switched off; a board card
// opening one of them elsewhere loses its link; undo brings the project back
// whole, its links still off.
TEST_F(DeletingBoardTest, ABoardGoesWithItsSubBoardsAndLinks) {
    Board project = board(1);
    project.share = ShareState();
    project.share->link = ShareLink(id(77), "secret", time.now);
    project.phone = PhoneLink("token", time.now);
    project.sections = {BoardSection(id(700), SectionKind::moodboard, "M",
                                     {MediaItem(id(500), "P1.jpg", 1, std::nullopt, false)})};
    Board other = board(5);
    FreeCard opener(id(610), FreeKind::board, 0, 0);
    opener.link = id(3);
    other.free = {opener};
    startWith({board(3, 2), board(2, 1), project, board(4, 1), other});
    model->setScreen(WendleModel::Screen::board(id(3)));

    model->subBoards().deleteBoard(id(1));
    EXPECT_EQ(model->boards().size(), 1u);
    EXPECT_FALSE(model->board(id(5))->free[0].link);
    EXPECT_EQ(model->screen(), WendleModel::Screen::home());
    EXPECT_TRUE(model->removals().pending().count("P1.jpg"));
    std::vector<PendingSwitchOff> queued = model->sharing().switchOffs().switchingOff();
    ASSERT_EQ(queued.size(), 2u);
    const QUrl server(QStringLiteral("https://share.example"));  // each kept with the server it goes to
    EXPECT_EQ(queued[0], PendingSwitchOff(PendingSwitchOff::Kind::clientLink, id(77), id(1), time.now, server));
    EXPECT_EQ(queued[1], PendingSwitchOff(PendingSwitchOff::Kind::phoneLink, id(1), id(1), time.now, server));
    ASSERT_TRUE(waitFor([&] { return asked() >= 1; }));  // the client link's switch-off went out

    model->undo();
    ASSERT_EQ(model->boards().size(), 5u);
    const Board back = *model->board(id(1));
    ASSERT_TRUE(back.share && back.share->link);
    EXPECT_TRUE(back.share->link->revoked);
    EXPECT_TRUE(back.phone->revoked);
    EXPECT_EQ(model->board(id(3))->parent, id(2));
}

// A project that a card in another project's trash opens (its board went its
// own way with the card), a board below it that a card of that other project
// opens too: Undo on Home brings back the project, its board and every link
// between them as they were, in the store as well; Redo deletes them again and
// a second Undo brings them back again. The trashed card, put back, opens the
// project once more.
TEST_F(DeletingBoardTest, UndoOnHomeBringsBackTheLinksOfTheCardsThatOpenedTheProject) {
    Board keeper = board(1);
    FreeCard below(id(611), FreeKind::board, 0, 0);
    below.link = id(3);
    keeper.free = {below};
    TrashItem trashed;
    trashed.id = id(800);
    trashed.deleted = time.now;
    trashed.card = FreeCard(id(610), FreeKind::board, 40, 40);
    trashed.card->link = id(2);
    keeper.trash = std::vector<TrashItem>{trashed};
    Board project = board(2);
    FreeCard inside(id(612), FreeKind::board, 0, 0);
    inside.link = id(3);
    project.free = {inside};
    startWith({keeper, project, board(3, 2)});
    const std::vector<Board> before = current();
    ASSERT_EQ(before.size(), 3u);
    const auto asBefore = [&](const char* step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(current(), before);
        const std::vector<Board> stored = storedBoards();
        ASSERT_EQ(stored.size(), 3u) << "the store file";
        EXPECT_EQ(stored[0].free[0].link, id(3));
        ASSERT_TRUE(stored[0].trash && stored[0].trash->front().card);
        EXPECT_EQ(stored[0].trash->front().card->link, id(2));
        EXPECT_EQ(stored[1].free[0].link, id(3));
        EXPECT_EQ(stored[2].parent, id(2));
    };
    const auto deleted = [&](const char* step) {
        SCOPED_TRACE(step);
        ASSERT_EQ(model->boards().size(), 1u);
        EXPECT_FALSE(model->board(id(1))->free[0].link) << "the card on the board lets go";
        EXPECT_EQ(storedBoards().size(), 1u) << "the store file";
    };

    deleteAndGoBackAndForth(2, deleted, asBefore);

    model->setScreen(WendleModel::Screen::board(id(1)));
    model->trash().restore(trashed.id, id(1));
    EXPECT_EQ(model->board(id(2))->parent, id(1)) << "the card back on its board opens the project";
}

// A board card that opens another project directly (it came back from the
// trash while that project was on the other computer): Redo of the project's
// deletion on Home takes the project and the card's link away again, in the
// store as well, and Undo brings both back once more.
TEST_F(DeletingBoardTest, RedoOnHomeDeletesAgainTheProjectACardOpensDirectly) {
    Board keeper = board(1);
    FreeCard opener(id(610), FreeKind::board, 0, 0);
    opener.link = id(2);
    keeper.free = {opener};
    startWith({keeper, board(2)});
    const auto undone = [&](const char* step) {
        SCOPED_TRACE(step);
        ASSERT_EQ(model->boards().size(), 2u);
        EXPECT_EQ(model->board(id(1))->free[0].link, id(2));
        const std::vector<Board> stored = storedBoards();
        ASSERT_EQ(stored.size(), 2u) << "the store file";
        EXPECT_EQ(stored[0].free[0].link, id(2));
    };
    const auto deleted = [&](const char* step) {
        SCOPED_TRACE(step);
        ASSERT_EQ(model->boards().size(), 1u);
        EXPECT_FALSE(model->board(id(2)));
        EXPECT_FALSE(model->board(id(1))->free[0].link) << "the card lets go";
        const std::vector<Board> stored = storedBoards();
        ASSERT_EQ(stored.size(), 1u) << "the store file";
        EXPECT_FALSE(stored[0].free[0].link);
    };

    deleteAndGoBackAndForth(2, deleted, undone);
}

// A sub-board is deleted with its own children only, filed under its project.
TEST_F(DeletingBoardTest, ASubBoardGoesUnderItsProject) {
    Board parent = board(1);
    FreeCard opener(id(610), FreeKind::board, 0, 0);
    opener.link = id(2);
    parent.free = {opener};
    startWith({parent, board(2, 1), board(3, 2), board(4, 1)});
    model->setScreen(WendleModel::Screen::board(id(4)));
    model->subBoards().deleteBoard(id(2));
    EXPECT_EQ(model->boards().size(), 2u);
    EXPECT_FALSE(model->board(id(1))->free[0].link);
    EXPECT_EQ(model->screen(), WendleModel::Screen::board(id(4)));
    EXPECT_EQ(undoSteps(*model, WendleModel::UndoScope::home()), 0u);
    EXPECT_EQ(undoSteps(*model, WendleModel::UndoScope::of(id(1))), 1u);
    model->undo();
    EXPECT_EQ(model->boards().size(), 4u);
    EXPECT_EQ(model->board(id(1))->free[0].link, id(2));
}

// Board cards in another project opening a sub-board, or a board below it:
// deleting the sub-board unlinks them, Undo inside its project links them
// again, the whole list as it was and the store file agreeing, and Redo
// unlinks them once more.
TEST_F(DeletingBoardTest, UndoInsideTheProjectBringsBackTheLinksOfOtherProjects) {
    const auto opener = [&](int card, int opens) {
        FreeCard c(id(card), FreeKind::board, 0, 0);
        c.link = id(opens);
        return c;
    };
    Board project = board(1);
    project.free = {opener(610, 2)};
    Board other = board(3);
    other.free = {opener(611, 5)};
    Board otherBelow = board(4, 3);
    otherBelow.free = {opener(612, 2)};
    startWith({project, board(2, 1), board(5, 2), other, otherBelow});
    const std::vector<Board> before = current();
    // The link of the first card of board `n`, in the store file.
    const auto stored = [&](int n) -> std::optional<QUuid> {
        for (const Board& b : storedBoards())
            if (b.id == id(n)) return b.free.empty() ? std::nullopt : b.free[0].link;
        ADD_FAILURE() << "board " << n << " is not in the store file";
        return std::nullopt;
    };
    const auto asBefore = [&](const char* step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(current(), before);
        EXPECT_EQ(storedBoards().size(), 5u);
        EXPECT_EQ(stored(1), id(2));
        EXPECT_EQ(stored(3), id(5));
        EXPECT_EQ(stored(4), id(2));
    };
    const auto deleted = [&](const char* step) {
        SCOPED_TRACE(step);
        ASSERT_EQ(model->boards().size(), 3u);
        for (const int n : {1, 3, 4}) EXPECT_FALSE(model->board(id(n))->free[0].link) << "board " << n;
        EXPECT_EQ(storedBoards().size(), 3u);
        for (const int n : {1, 3, 4}) EXPECT_FALSE(stored(n)) << "board " << n;
    };
    model->setScreen(WendleModel::Screen::board(id(1)));

    deleteAndGoBackAndForth(2, deleted, asBefore);

    model->setScreen(WendleModel::Screen::board(id(4)));
    model->subBoards().openSubBoard(id(612), id(4));
    EXPECT_EQ(model->screen(), WendleModel::Screen::board(id(2))) << "the card in the other project opens the board";
    EXPECT_EQ(model->boards().size(), 5u);
}

// Deleting a sub-board right after typing on it is a step of its own: undo
// brings the board back as it was typed, and a second undo takes the typing.
TEST_F(DeletingBoardTest, DeletingASubBoardNeverFoldsIntoTyping) {
    Board parent = board(1);
    FreeCard opener(id(610), FreeKind::board, 0, 0);
    opener.link = id(2);
    parent.free = {opener};
    startWith({parent, board(2, 1)});
    model->setScreen(WendleModel::Screen::board(id(2)));
    model->setIsTyping([] { return true; });
    model->update(id(2), [](Board& b) { b.title = QStringLiteral("Typed"); });
    model->subBoards().deleteBoard(id(2));
    ASSERT_FALSE(model->board(id(2)));
    model->setScreen(WendleModel::Screen::board(id(1)));
    model->undo();
    ASSERT_TRUE(model->board(id(2)));
    EXPECT_EQ(model->board(id(2))->title, "Typed");
    model->undo();
    EXPECT_EQ(model->board(id(2))->title, "Board 2");
}

TEST_F(DeletingBoardTest, AnAwayBoardStays) {
    Board project = board(1);
    project.away = BoardAway{time.now};
    startWith({project, board(2, 1)});
    model->subBoards().deleteBoard(id(2));
    EXPECT_EQ(model->problem(), "This board is on your other computer. Take it back first, then delete it.");
    EXPECT_EQ(model->boards().size(), 2u);
    EXPECT_EQ(undoSteps(*model, WendleModel::UndoScope::home()), 0u);
    EXPECT_EQ(undoSteps(*model, WendleModel::UndoScope::of(id(1))), 0u);
}

// A project, a board below it and one below that, their pictures on disk, one
// of them shared with another project: deleted and undone, the tree and every
// picture outlive quitting and reopening; deleted for good, quitting removes
// only the pictures no kept board uses.
TEST_F(DeletingBoardTest, ATreeDeletedAndUndoneKeepsItsPicturesAndDeletedForGoodLeavesTheSharedOnes) {
    QString own, shared;
    {
        Storage earlier(folder(), dir.path());
        own = earlier.saveMedia("own bytes", "jpg");
        shared = earlier.saveMedia("shared bytes", "jpg");
    }
    const auto picture = [](int n, const QString& file) {
        return BoardSection(id(700 + n), SectionKind::moodboard, "M", {MediaItem(id(500 + n), file, 1, std::nullopt, false)});
    };
    const auto opener = [](int card, int opens) {
        FreeCard c(id(card), FreeKind::board, 0, 0);
        c.link = id(opens);
        return c;
    };
    Board project = board(1), below = board(2, 1), furtherBelow = board(3, 2), other = board(4);
    project.free = {opener(610, 2)};
    below.free = {opener(611, 3)};
    below.sections = {picture(1, own)};
    furtherBelow.sections = {picture(2, shared)};
    other.sections = {picture(3, shared)};
    startWith({project, below, furtherBelow, other});
    model->setScreen(WendleModel::Screen::board(id(3)));

    model->subBoards().deleteBoard(id(1));
    EXPECT_EQ(model->screen(), WendleModel::Screen::home());
    model->undo();
    model->appWillTerminate();
    model.reset();
    makeModel();
    ASSERT_EQ(model->boards().size(), 4u);
    EXPECT_EQ(model->subBoards().ancestors(id(3)), (std::vector<QUuid>{id(1), id(2)}));
    EXPECT_TRUE(QFileInfo::exists(store->url(own)));
    EXPECT_TRUE(QFileInfo::exists(store->url(shared)));

    model->subBoards().deleteBoard(id(1));
    model->appWillTerminate();
    model.reset();
    makeModel();
    ASSERT_EQ(model->boards().size(), 1u);
    EXPECT_FALSE(QFileInfo::exists(store->url(own)));
    EXPECT_TRUE(QFileInfo::exists(store->url(shared)));
}
