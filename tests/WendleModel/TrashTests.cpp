#include "Harness.h"
#include "WendleModel/Cards/BoardCards.h"
#include "WendleModel/Handoff/BoardHandoff.h"
#include "WendleModel/Picking/BoardPicking.h"
#include "WendleModel/Removals/FileRemovals.h"
#include "WendleModel/SubBoards/SubBoards.h"

#include <QFileInfo>

using namespace wendle;
using namespace WendleHarness;

namespace {

MediaItem trashPicture(int n) { return MediaItem(id(500 + n), QStringLiteral("P%1.jpg").arg(n), 1.5, std::nullopt, false); }

FreeCard card(int n, double z = 0) {
    FreeCard c(id(600 + n), FreeKind::note, 10, 20);
    if (z) c.z = z;
    return c;
}

class TrashTest : public ModelTest {
protected:
    // Board 1 holds `trash` and a section with two pictures.
    WendleModel& start(Board b, std::vector<TrashItem> trash) {
        for (TrashItem& t : trash)
            if (t.deleted == Date()) t.deleted = time.now;
        b.trash = std::move(trash);
        b.sections.push_back(BoardSection(id(700), SectionKind::moodboard, "Mood", {trashPicture(1), trashPicture(2)}));
        storeBoards({b, board(2)});
        return makeModel();
    }
    static TrashItem item(int n) {
        TrashItem t;
        t.id = id(800 + n);
        return t;
    }
    Board one() const { return *model->board(id(1)); }
};

}  // namespace

// A picture goes back into its section where it stood (at the end when its
// place is gone), or as an image card at the camera when its section is gone.
TEST_F(TrashTest, APictureGoesBackIntoItsSectionOrAsACard) {
    struct Case {
        const char* what;
        std::optional<int> section;
        std::optional<std::int64_t> index;
        std::vector<QString> files;  // the section's pictures afterwards
        bool asCard;
    };
    const std::vector<Case> cases{
        {"at its place", 700, 1, {"P1.jpg", "P9.jpg", "P2.jpg"}, false},
        {"past the end", 700, 7, {"P1.jpg", "P2.jpg", "P9.jpg"}, false},
        {"below zero", 700, -3, {"P9.jpg", "P1.jpg", "P2.jpg"}, false},
        {"no index", 700, std::nullopt, {"P1.jpg", "P2.jpg", "P9.jpg"}, false},
        {"section gone", 701, 0, {"P1.jpg", "P2.jpg"}, true},
        {"no section", std::nullopt, 0, {"P1.jpg", "P2.jpg"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model.reset();
        TrashItem t = item(1);
        t.picture = trashPicture(9);
        if (c.section) t.section = id(*c.section);
        t.index = c.index;
        start(board(1), {t});
        model->setCamera({1000, 500});
        model->trash().restore(t.id, id(1));
        const Board b = one();
        EXPECT_FALSE(b.trash);  // the last item leaves no empty list
        std::vector<QString> files;
        for (const MediaItem& m : b.sections[0].items) files.push_back(m.file);
        EXPECT_EQ(files, c.files);
        ASSERT_EQ(b.free.size(), c.asCard ? 1u : 0u);
        if (c.asCard) {
            EXPECT_EQ(b.free[0].kind, FreeKind::image);
            EXPECT_EQ(b.free[0].x, 850);
            EXPECT_EQ(b.free[0].y, 400);
            EXPECT_EQ(b.free[0].width, 300);
            EXPECT_EQ(b.free[0].media, trashPicture(9));
            EXPECT_FALSE(b.free[0].z);
        }
        EXPECT_EQ(storedBoards()[0], b);
        EXPECT_EQ(undoSteps(*model, WendleModel::UndoScope::of(id(1))), 1u);
    }
}

// A picture whose section is gone, put back while the camera stands near the
// board's corner, comes back on the canvas: the board moves right and down as
// far as the card would reach past 0, and the view follows it; undo takes the
// card and the move back in one step.
TEST_F(TrashTest, APicturePutBackNearTheCornerStaysOnTheCanvas) {
    TrashItem t = item(1);
    t.picture = trashPicture(9);
    t.section = id(701);  // gone
    Board b = board(1);
    b.free = {card(1)};
    start(b, {t});
    const Board before = one();
    model->setScreen(WendleModel::Screen::board(id(1)));
    model->setCamera({100, 60});
    model->trash().restore(t.id, id(1));
    const Board now = one();
    ASSERT_EQ(now.free.size(), 2u);
    // 300 wide at (100 - 150, 60 - 100): from (-50, -40), moved by as much.
    EXPECT_EQ(now.free[1].media, trashPicture(9));
    EXPECT_EQ(now.free[1].x, 0);
    EXPECT_EQ(now.free[1].y, 0);
    EXPECT_EQ(now.free[0].x, 60);
    EXPECT_EQ(now.free[0].y, 60);
    EXPECT_EQ(model->camera(), (Point{150, 100}));
    EXPECT_EQ(storedBoards()[0], now);
    model->undo();
    EXPECT_EQ(one().free, before.free);
    EXPECT_EQ(one().trash, before.trash);
}

// A card comes back on top with the lines whose ends are still there, loose
// when its column is gone; its shot comes back under a new id when the id is
// taken, into a scene that exists; a board card makes its board a child again.
TEST_F(TrashTest, ACardComesBackWithWhatWentWithIt) {
    Board b = board(1);
    b.free = {card(1, 4), card(2)};
    b.lines = {Line(id(900), id(601), id(602), 0, 0, 1, 1)};
    b.scenes = {ShotScene{id(910), "One", {}, {}, {Board::blankShot()}}, ShotScene{id(911), "Two", {}, {}, {}}};
    b.scenes[0].shots[0].id = id(920);

    TrashItem t = item(1);
    t.card = card(3);
    t.card->parent = id(699);  // a column no longer on the board
    t.card->shot = id(920);
    t.card->link = id(2);
    t.shot = Board::blankShot();
    t.shot->id = id(920);  // taken by the shot on the board
    t.scene = 5;
    t.lines = {Line(id(900), id(603), id(601), 0, 0, 1, 1),   // already on the board
               Line(id(901), id(603), id(601), 0, 0, 1, 1),   // both ends there
               Line(id(902), id(603), id(604), 0, 0, 1, 1),   // the other end still in the trash
               Line(id(903), id(603), std::nullopt, 0, 0, 1, 1)};
    TrashItem other = item(2);
    other.card = card(4);
    start(b, {t, other});

    model->trash().restore(t.id, id(1));
    const Board now = one();
    ASSERT_EQ(now.free.size(), 3u);
    const FreeCard& back = now.free[2];
    EXPECT_EQ(back.z, 5);  // above the card at 4
    EXPECT_FALSE(back.parent);
    std::vector<QUuid> lines;
    for (const Line& l : now.lines) lines.push_back(l.id);
    EXPECT_EQ(lines, (std::vector<QUuid>{id(900), id(901), id(903)}));
    ASSERT_EQ(now.scenes[1].shots.size(), 1u);
    const Shot& shot = now.scenes[1].shots[0];
    EXPECT_NE(shot.id, id(920));
    EXPECT_EQ(back.shot, shot.id);
    EXPECT_EQ(shot.number, "2");
    ASSERT_TRUE(now.trash);
    EXPECT_EQ(now.trash->size(), 1u);
    EXPECT_EQ(model->board(id(2))->parent, id(1));
    EXPECT_EQ(storedBoards()[1].parent, id(1));

    // Into a board whose shot list was emptied: "Scene 1" is made for it.
    model.reset();
    Board bare = board(1);
    TrashItem shotCard = item(3);
    shotCard.card = card(5);
    shotCard.shot = Board::blankShot();
    start(bare, {shotCard});
    model->trash().restore(shotCard.id, id(1));
    ASSERT_EQ(one().scenes.size(), 1u);
    EXPECT_EQ(one().scenes[0].title, "Scene 1");
    EXPECT_EQ(one().scenes[0].shots.size(), 1u);
}

// A move that grows the board shifts what is in its trash with the rest: a
// card put back lands where it stood beside what stayed, with its lines; one
// in a column that stayed keeps its place in the column.
TEST_F(TrashTest, ACardPutBackAfterTheBoardGrewStandsWhereItStood) {
    Board b = board(1);
    FreeCard column(id(605), FreeKind::column, 400, 300, 300);
    b.free = {card(1), card(2), column};
    TrashItem loose = item(1);
    loose.card = card(3);
    loose.card->x = 300;
    loose.lines = {Line(id(901), id(603), id(601), 300, 20, 10, 20)};
    TrashItem inColumn = item(2);
    inColumn.card = card(6);
    inColumn.card->parent = id(605);
    start(b, {loose, inColumn});

    model->cards().moveCard(id(602), Point{-50, -40}, std::nullopt, id(1));
    const FreeCard stayed = one().free[0];
    ASSERT_EQ(stayed.id, id(601));
    ASSERT_EQ((Point{stayed.x, stayed.y}), (Point{60, 60})) << "the board grew by (50, 40)";
    model->trash().restore(loose.id, id(1));
    model->trash().restore(inColumn.id, id(1));
    const Board now = one();
    const auto at = [&](int n) {
        const FreeCard* c = now.free.firstWhere([&](const FreeCard& f) { return f.id == id(600 + n); });
        return c ? Point{c->x, c->y} : Point{-1, -1};
    };
    EXPECT_EQ(at(3), (Point{stayed.x + 290, stayed.y}));
    EXPECT_EQ(at(6), (Point{10, 20})) << "inside the column";
    ASSERT_EQ(now.lines.size(), 1u);
    EXPECT_EQ((Point{now.lines[0].x1, now.lines[0].y1}), (Point{stayed.x + 290, stayed.y}));
    EXPECT_EQ((Point{now.lines[0].x2, now.lines[0].y2}), (Point{stayed.x, stayed.y}));
}

// A board card's board goes its own way while the card is in the trash and
// hangs below the card's board again when it is back. Undo and redo across
// either move keep that board, whole, with the pictures it names: it is never
// taken for a board made after the step.
TEST_F(TrashTest, UndoAndRedoAcrossABoardCardKeepItsBoard) {
    Board b = board(1);
    FreeCard opener(id(610), FreeKind::board, 10, 20);
    opener.link = id(2);
    b.free = {opener};
    Board below = board(2);
    below.parent = id(1);
    FreeCard photo(id(611), FreeKind::image, 40, 40);
    photo.media = trashPicture(3);
    below.free = {photo};
    storeBoards({b, below});
    makeModel();
    model->setScreen(WendleModel::Screen::board(id(1)));
    const auto kept = [&](const char* step, std::optional<QUuid> parent) {
        SCOPED_TRACE(step);
        const std::optional<Board> two = model->board(id(2));
        ASSERT_TRUE(two) << "the board the card opens is gone";
        EXPECT_EQ(two->parent, parent);
        EXPECT_EQ(two->free.values(), below.free.values());
        EXPECT_TRUE(two->mediaFiles().count(photo.media->file));
    };

    model->setSelection(opener.id);
    model->picking().deleteSelection(id(1));
    kept("deleted", std::nullopt);
    model->undo();
    kept("undone", id(1));
    model->redo();
    kept("redone", std::nullopt);

    ASSERT_TRUE(one().trash);
    model->trash().restore(one().trash->front().id, id(1));
    kept("restored", id(1));
    model->undo();
    kept("restore undone", std::nullopt);
    model->redo();
    kept("restore redone", id(1));
    EXPECT_EQ(storedBoards().size(), 2u);

    // A board made after a step on Home, its card then deleted: undoing that
    // step keeps it. Deleted itself, it goes again on redo.
    model->setScreen(WendleModel::Screen::home());
    const QUuid other = model->createBoard("Other", "Client", LayoutKind::blank);
    model->setScreen(WendleModel::Screen::board(id(1)));
    const FreeCard second(id(612), FreeKind::board, 300, 20);
    model->update(id(1), [&](Board& one) { one.free.push_back(second); });
    model->subBoards().openSubBoard(second.id, id(1));
    const std::optional<QUuid> made = one().free.back().link;
    ASSERT_TRUE(made && model->board(*made));
    model->setScreen(WendleModel::Screen::board(id(1)));
    model->setSelection(second.id);
    model->picking().deleteSelection(id(1));
    ASSERT_FALSE(model->board(*made)->parent);
    model->setScreen(WendleModel::Screen::home());
    model->undo();
    EXPECT_FALSE(model->board(other)) << "the step undone";
    EXPECT_TRUE(model->board(*made)) << "the board the trashed card opens";
    EXPECT_TRUE(model->board(id(2)));

    model->subBoards().deleteBoard(*made);
    model->undo();
    EXPECT_TRUE(model->board(*made));
    model->redo();
    EXPECT_FALSE(model->board(*made)) << "deleted again";
}

// A board card of another project that opened a board deleted since, trashed
// after the deletion: Undo of the deletion gives the card in the trash its
// link back as it would the card on the board, Redo takes it again, in the
// store file as well; put back, the card opens the board once more. A
// sub-board undone inside its project, and a project undone on Home.
TEST_F(TrashTest, ACardTrashedAfterItsBoardWentGetsItsLinkBackWithUndo) {
    for (const OpenedElsewhere& c : OpenedElsewhere::cases()) {
        SCOPED_TRACE(c.name);
        model.reset();
        storeBoards(c.boards());
        makeModel();
        // The link of the card in board 3's trash, in memory and in the store file.
        const auto trashed = [&](const std::vector<Board>& boards) -> std::optional<QUuid> {
            for (const Board& b : boards)
                if (b.id == id(3) && b.trash && b.trash->size() == 1 && b.trash->front().card)
                    return b.trash->front().card->link;
            ADD_FAILURE() << "board 3 has no card in its trash";
            return std::nullopt;
        };
        const auto linked = [&](const char* step, bool there) {
            SCOPED_TRACE(step);
            EXPECT_EQ(bool(model->board(id(c.deleted))), there);
            const std::optional<QUuid> link = there ? std::optional(id(c.deleted)) : std::nullopt;
            EXPECT_EQ(trashed({*model->board(id(3))}), link);
            EXPECT_EQ(trashed(storedBoards()), link);
        };
        const WendleModel::Screen undoOn = c.onHome ? WendleModel::Screen::home() : WendleModel::Screen::board(id(1));

        model->setScreen(undoOn);
        model->subBoards().deleteBoard(id(c.deleted));
        ASSERT_FALSE(model->board(id(3))->free[0].link);
        model->setScreen(WendleModel::Screen::board(id(3)));
        model->setSelection(id(611));
        model->picking().deleteSelection(id(3));
        linked("trashed", false);

        model->setScreen(undoOn);
        model->undo();
        linked("undone", true);
        model->redo();
        linked("redone", false);
        model->undo();
        linked("undone again", true);

        model->trash().restore(model->board(id(3))->trash->front().id, id(3));
        model->setScreen(WendleModel::Screen::board(id(3)));
        model->subBoards().openSubBoard(id(611), id(3));
        EXPECT_EQ(model->screen(), WendleModel::Screen::board(id(c.deleted))) << "the card put back opens the board";
        EXPECT_EQ(model->boards().size(), 3u);
    }
}

// A board card that opens a board hanging elsewhere than below the card's
// board (a sub-board of another project; the project the card's board itself
// hangs below): trashing the card leaves that board where it hangs, and so do
// putting the card back and Undo and Redo of both.
TEST_F(TrashTest, ABoardCardLeavesABoardHangingElsewhereWhereItHangs) {
    struct Case {
        const char* name;
        int holder;  // the card's board
        int linked;
        std::optional<int> parent;  // the linked board's, throughout
    };
    const std::vector<Case> cases{{"a sub-board of another project", 3, 2, 1}, {"the holder's own project", 2, 1, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model.reset();
        std::vector<Board> boards{board(1), board(2, 1), board(3)};
        FreeCard opener(id(611), FreeKind::board, 10, 20);
        opener.link = id(c.linked);
        boards[c.holder - 1].free = {opener};
        storeBoards(boards);
        makeModel();
        // The card on its board or in the trash, the linked board where it hung.
        const auto hangs = [&](const char* step, bool cardOnBoard) {
            SCOPED_TRACE(step);
            EXPECT_EQ(model->board(id(c.holder))->free.size(), cardOnBoard ? 1u : 0u);
            const std::optional<QUuid> parent = c.parent ? std::optional(id(*c.parent)) : std::nullopt;
            EXPECT_EQ(model->board(id(c.linked))->parent, parent);
            EXPECT_EQ(model->board(id(2))->parent, id(1));
            EXPECT_EQ(model->projects().size(), 2u);
            for (const Board& b : storedBoards()) {
                if (b.id == id(c.linked)) {
                    EXPECT_EQ(b.parent, parent) << "in the boards file";
                }
            }
        };
        model->setScreen(WendleModel::Screen::board(id(c.holder)));
        model->setSelection(id(611));
        model->picking().deleteSelection(id(c.holder));
        hangs("trashed", false);
        ASSERT_TRUE(model->board(id(c.holder))->trash);
        model->trash().restore(model->board(id(c.holder))->trash->front().id, id(c.holder));
        hangs("put back", true);
        model->undo();
        hangs("put back undone", false);
        model->undo();
        hangs("trashing undone", true);
        model->redo();
        hangs("trashing redone", false);
        model->redo();
        hangs("put back redone", true);
    }
}

// "Empty Trash" is one undo step and its files wait for quit, surviving it
// once undo brought them back; the purge by age is no step and undo never
// brings a purged item back. An unknown item changes nothing.
TEST_F(TrashTest, EmptyingIsUndoableAndThePurgeIsNot) {
    TrashItem a = item(1);
    a.picture = trashPicture(7);
    TrashItem b = item(2);
    b.card = card(1);
    b.card->media = trashPicture(8);
    b.deleted = time.now.addingSeconds(10);
    start(board(1), {a, b});
    for (const QString& name : {QStringLiteral("P7.jpg"), QStringLiteral("P8.jpg")}) writeFile("media/" + name, "x");

    model->trash().restore(id(899), id(1));
    EXPECT_EQ(undoSteps(*model, WendleModel::UndoScope::of(id(1))), 0u);

    model->trash().emptyTrash(id(1), std::nullopt, time.now);
    EXPECT_FALSE(one().trash);
    EXPECT_EQ(model->removals().pending(), (std::set<QString>{"P7.jpg", "P8.jpg"}));
    model->setScreen(WendleModel::Screen::board(id(1)));
    model->undo();
    ASSERT_TRUE(one().trash);
    EXPECT_EQ(one().trash->size(), 2u);
    model->appWillTerminate();
    EXPECT_TRUE(QFileInfo::exists(store->url("P7.jpg")));
    EXPECT_TRUE(QFileInfo::exists(store->url("P8.jpg")));

    // The purge: the older item goes for good, also from the undo history.
    model->update(id(1), [](Board& x) { x.title = "changed"; });
    const std::size_t steps = undoSteps(*model, WendleModel::UndoScope::of(id(1)));
    model->trash().emptyTrash(id(1), 30, time.now.addingSeconds(30 * 86400.0 + 1));
    EXPECT_EQ(undoSteps(*model, WendleModel::UndoScope::of(id(1))), steps);
    ASSERT_TRUE(one().trash);
    EXPECT_EQ(one().trash->size(), 1u);
    model->trash().emptyTrash(id(1), 30, b.deleted.addingSeconds(30 * 86400.0));  // exactly 30 days: stays
    EXPECT_EQ(one().trash->size(), 1u);
    model->undo();
    EXPECT_EQ(one().title, "Board 1");
    EXPECT_EQ(one().trash->size(), 1u);
    EXPECT_EQ(one().trash->front().id, b.id);
    model->redo();
    EXPECT_EQ(one().trash->size(), 1u);
}

// A board card put back while the board it opens is on the other computer:
// the card is back, and the board stays a project of its own, so that it
// comes home in place when it is sent back rather than as a copy.
TEST_F(TrashTest, ABoardCardComesBackWithoutTakingInItsAwayBoard) {
    TrashItem t = item(1);
    t.card = card(1);
    t.card->kind = FreeKind::board;
    t.card->link = id(2);
    t.deleted = time.now;
    Board b = board(1);
    b.trash = std::vector<TrashItem>{t};
    Board away = board(2);
    away.away = BoardAway{time.now};
    storeBoards({b, away});
    makeModel();

    model->trash().restore(t.id, id(1));
    ASSERT_EQ(one().free.size(), 1u);
    EXPECT_EQ(one().free[0].link, id(2));
    EXPECT_FALSE(model->board(id(2))->parent);
    EXPECT_EQ(model->handoff().projectID(id(2)), id(2));

    Board back = board(2);
    back.title = QStringLiteral("Changed there");
    model->handoff().takeIn(HandoffPackage(id(2), {back}, {}), {});
    ASSERT_EQ(model->boards().size(), 2u);
    EXPECT_EQ(model->board(id(2))->title, "Changed there");
    EXPECT_FALSE(model->board(id(2))->away);
}

// A damaged boards file set aside at start, the boards opened from the copy:
// the file set aside may hold what this copy has in its trash, put back. The
// start-up purge empties the old trash, but quitting deletes none of the
// pictures it gave up; a picture written this run and used by nothing still goes.
TEST_F(TrashTest, QuittingKeepsPicturesABoardsFileSetAsideMayName) {
    TrashItem old = item(1);
    old.picture = trashPicture(7);
    old.deleted = time.now.addingSeconds(-31 * 86400.0);
    Board b = board(1);
    b.trash = std::vector<TrashItem>{old};
    storeBoards({b});
    writeFile("boards.json.bak", readFile("boards.json"));
    writeFile("boards.json", "not json");

    makeModel();
    writeFile("media/P7.jpg", "x");
    ASSERT_TRUE(store->loadProblem());
    ASSERT_EQ(store->loadProblem()->kind, Storage::LoadProblem::Kind::fileSetAside);
    EXPECT_FALSE(one().trash) << "purged";
    EXPECT_TRUE(model->removals().pending().count("P7.jpg"));
    const QString stray = store->saveMedia("bytes", "jpg");
    model->appWillTerminate();
    EXPECT_TRUE(QFileInfo::exists(store->url("P7.jpg")));
    EXPECT_FALSE(QFileInfo::exists(store->url(stray)));
}
