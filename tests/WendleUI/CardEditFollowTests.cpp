// The scene after a change of the board: a change of some cards' values
// reaches their items alone, and every other change (a shot the face shows, a
// card inside a column, the title, the picks) still reaches what shows it.
#include "PlanningFixture.h"

#include "WendleModel/Cards/BoardCards.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/BoardTitleItem.h"
#include "WendleUI/Canvas/CardItem.h"
#include "WendleUI/Canvas/LineItem.h"

#include <QSignalSpy>
#include <algorithm>

using namespace wendle;
using namespace PlanningFixture;

namespace {

// Notes 11 and 12 joined by line 21, shot card 13 showing shot 31, column 14
// holding note 15, and further notes 16 to 19.
class CardEditFollowTest : public PlanningTest {
protected:
    void SetUp() override {
        PlanningTest::SetUp();
        Board b = board(1, QStringLiteral("Launch film"), LayoutKind::blank);
        b.sections.clear();
        Shot shot = Board::blankShot();
        shot.id = id(31);
        shot.number = QStringLiteral("1");
        shot.summary = QStringLiteral("Hands pull the rope");
        b.scenes = {ShotScene{id(32), QStringLiteral("Quay"), {}, {}, {shot}}};
        const auto note = [](int n, double x, const char* text) {
            return FreeCard(id(n), FreeKind::note, x, 1200, 200, QString::fromLatin1(text));
        };
        b.free = {note(11, 100, "First"), note(12, 500, "Second")};
        FreeCard shotCard(id(13), FreeKind::shot, 900, 1200, 220);
        shotCard.shot = id(31);
        FreeCard column(id(14), FreeKind::column, 1300, 1200, 260, {}, QStringLiteral("Props"));
        FreeCard inside = note(15, 0, "Rope");
        inside.parent = id(14);
        b.free.insert(b.free.end(), {shotCard, column, inside});
        for (int n = 16; n <= 19; ++n) b.free.push_back(note(n, 100 + (n - 16) * 400, "Later"));
        b.free[5].y = b.free[6].y = b.free[7].y = b.free[8].y = 1700;
        b.lines = {Line(id(21), id(11), id(12), 0, 0, 0, 0)};
        WendleModel& m = makeModel({b});
        m.setScreen(WendleModel::Screen::board(b.id));
        canvas = std::make_unique<BoardCanvas>(m);
        showAt(*canvas, {1200, 800});
        canvas->showBoard(b.id);
        settle();
    }
    BoardScene& scene() const { return canvas->boardScene(); }
    CardItem& item(int n) const { return *scene().cardItem(id(n)); }
    void edit(int n, const std::function<void(FreeCard&)>& change) {
        model->cards().updateCard(id(n), id(1), change);
        settle();
    }
    static QStringList faceTexts(const CardItem& item) {
        QStringList out;
        for (const FacePiece& piece : item.face().pieces)
            if (!piece.text.isEmpty()) out << piece.text;
        return out;
    }
    std::unique_ptr<BoardCanvas> canvas;
};

TEST_F(CardEditFollowTest, ACardsEditReachesItsItemItsHeightAndItsLines) {
    const CardItem* second = &item(12);
    const double shortHeight = scene().heights().value(id(11));
    QSignalSpy heights(&scene(), &BoardScene::heightsChanged);
    edit(11, [](FreeCard& c) {
        c.text = QStringLiteral("A first note that has grown long enough to wrap onto many lines of planning words, "
                                "and then some more words so that it is surely taller than it was");
    });
    EXPECT_TRUE(item(11).card().text.startsWith(QStringLiteral("A first note")));
    EXPECT_GT(scene().heights().value(id(11)), shortHeight);
    EXPECT_GT(item(11).laidOutHeight(), shortHeight);
    EXPECT_EQ(heights.count(), 1);

    // A move: the item and the line's end on it follow.
    const double lineStart = scene().lineItem(id(21))->drawnEnds().first.x();
    edit(11, [](FreeCard& c) { c.x += 150; });
    EXPECT_EQ(item(11).pos(), QPointF(250, 1200));
    EXPECT_GT(scene().lineItem(id(21))->drawnEnds().first.x(), lineStart);

    // The cards not edited keep their items, which read the board as it is now.
    EXPECT_EQ(&item(12), second);
    EXPECT_EQ(item(12).context().board, model->boardHandle(id(1)));
    EXPECT_EQ(item(15).context().board, model->boardHandle(id(1)));
}

TEST_F(CardEditFollowTest, ChangesBeyondACardsValueStillReachWhatShowsThem) {
    // The shot the shot card shows.
    model->update(id(1), [](Board& b) { b.scenes[0].shots[0].summary = QStringLiteral("Hands pull the rope taut"); });
    settle();
    EXPECT_TRUE(faceTexts(item(13)).contains(QStringLiteral("Hands pull the rope taut"))) << faceTexts(item(13)).join(u'|').toStdString();

    // A card inside a column, and the column's own title.
    edit(15, [](FreeCard& c) { c.text = QStringLiteral("Rope and tape"); });
    EXPECT_EQ(item(15).card().text, QStringLiteral("Rope and tape"));
    edit(14, [](FreeCard& c) { c.title = QStringLiteral("Props and tools"); });
    EXPECT_TRUE(faceTexts(item(14)).contains(QStringLiteral("Props and tools")));

    // A card and the title in one change.
    model->update(id(1), [](Board& b) {
        b.title = QStringLiteral("Launch film two");
        b.free[6].text = QStringLiteral("Sooner");
    });
    settle();
    EXPECT_EQ(scene().titleItem()->toPlainText(), QStringLiteral("Launch film two"));
    EXPECT_EQ(item(17).card().text, QStringLiteral("Sooner"));

    // A pick and then an edit of the picked card: ring and handle stay.
    model->setSelection(id(16));
    settle();
    edit(16, [](FreeCard& c) { c.text = QStringLiteral("Picked and edited"); });
    EXPECT_TRUE(item(16).picked());
    EXPECT_TRUE(item(16).handleShown());
    EXPECT_EQ(item(16).card().text, QStringLiteral("Picked and edited"));
    EXPECT_FALSE(item(17).picked());

    // Two cards in one change.
    model->update(id(1), [](Board& b) {
        b.free[7].text = QStringLiteral("Eighteen");
        b.free[8].x = 2000;
    });
    settle();
    EXPECT_EQ(item(18).card().text, QStringLiteral("Eighteen"));
    EXPECT_EQ(item(19).pos().x(), 2000);
}

TEST_F(CardEditFollowTest, UndoOfManyCardsBringsEveryItemBack) {
    for (int n : {16, 17, 18, 19}) edit(n, [](FreeCard& c) { c.text = QStringLiteral("Changed"); });
    model->update(id(1), [](Board& b) { b.free.erase(b.free.begin() + 5); });
    settle();
    EXPECT_EQ(scene().cardItem(id(16)), nullptr);
    for (int i = 0; i < 5; ++i) model->undo();
    settle();
    for (int n : {16, 17, 18, 19}) EXPECT_EQ(item(n).card().text, QStringLiteral("Later")) << n;
}

}  // namespace
