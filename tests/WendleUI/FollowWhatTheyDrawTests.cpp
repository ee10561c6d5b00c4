// The planning views follow what they draw: an edit inside one board leaves
// the home screen's grid and the scene of another board as they were, while a
// change they show still reaches them.
#include "PlanningFixture.h"

#include "WendleModel/Cards/BoardCards.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/CardItem.h"
#include "WendleUI/HomeView/HomeView.h"
#include "WendleUI/HomeView/ProjectGrid.h"
#include "WendleUI/HomeView/ProjectItems.h"
#include "WendleUI/HomeView/ProjectsPage.h"

#include <QHBoxLayout>
#include <QSignalSpy>

using namespace wendle;
using namespace PlanningFixture;

namespace {

// Projects 1 ("Launch film", note 11) and 2 ("Quay shoot", note 21 and board
// card 22 holding board 3); board 3 ("Props", note 31) inside project 2. One
// window shows the home screen beside the canvas of board 2.
class FollowWhatTheyDrawTest : public PlanningTest {
protected:
    void SetUp() override {
        PlanningTest::SetUp();
        // The model's time stands still at the moment the boards were last
        // edited: a card's "edited" line reads the same before and after an
        // edit however long the run takes, so only what else it shows redraws it.
        const Date at = Date::now();
        modelClock.now = [at] { return at; };
        const auto plain = [at](int n, const char* title, int note) {
            Board b = board(n, QString::fromLatin1(title), LayoutKind::blank);
            b.created = b.edited = at;
            b.sections.clear();
            b.free = {FreeCard(id(note), FreeKind::note, 100, 200, 200, QStringLiteral("First words"))};
            return b;
        };
        Board launch = plain(1, "Launch film", 11);
        Board quay = plain(2, "Quay shoot", 21);
        FreeCard holder(id(22), FreeKind::board, 500, 200, 220);
        holder.link = id(3);
        quay.free.push_back(holder);
        Board props = plain(3, "Props", 31);
        props.parent = id(2);
        WendleModel& m = makeModel({launch, quay, props});
        auto* row = new QHBoxLayout(&window);
        home = new HomeView(m, host, &window);
        canvas = new BoardCanvas(m, &window);
        row->addWidget(home, 1);
        row->addWidget(canvas, 1);
        showAt(window, {1600, 800});
        canvas->showBoard(id(2));
        settle();
    }
    ProjectItems& gridItems() const { return home->projectsPage()->grid()->items(); }
    BoardScene& scene() const { return canvas->boardScene(); }
    void editNote(int card, int onBoard, const QString& text) {
        model->cards().updateCard(id(card), id(onBoard), [&](FreeCard& c) { c.text = text; });
        settle();
    }

    QWidget window;
    HomeView* home = nullptr;
    BoardCanvas* canvas = nullptr;
};

TEST_F(FollowWhatTheyDrawTest, EditingOneCardRedrawsNeitherTheGridNorAnotherBoardsScene) {
    QSignalSpy redrawn(&gridItems(), &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&gridItems(), &QAbstractItemModel::modelReset);
    const int reads = scene().reads();
    const auto holderShows = [this] {
        const auto& inside = scene().cardItem(id(22))->context().inside;
        return inside ? inside->free.size() : std::size_t(0);
    };
    ASSERT_EQ(holderShows(), 1u);

    // A note of project 1 changes: its board is new, its card on the home screen is not.
    editNote(11, 1, QStringLiteral("Rope, lights and a second camera"));
    ASSERT_EQ(model->boardHandle(id(1))->free.front().text, QStringLiteral("Rope, lights and a second camera"));
    EXPECT_EQ(redrawn.count(), 0);
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(scene().reads(), reads);

    // What they draw still reaches them: the project's title redraws its card alone,
    model->update(id(1), [](Board& b) { b.title = QStringLiteral("Launch film, second cut"); });
    settle();
    ASSERT_EQ(redrawn.count(), 1);
    EXPECT_EQ(redrawn.at(0).at(0).value<QModelIndex>().row(), gridItems().rowOf(id(1)));
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(scene().reads(), reads);

    // a card of the board the canvas shows is read there,
    editNote(21, 2, QStringLiteral("Quay at dawn"));
    EXPECT_GT(scene().reads(), reads);
    EXPECT_EQ(scene().cardItem(id(21))->card().text, QStringLiteral("Quay at dawn"));

    // and a change inside the board its board card holds reaches that card.
    const int readsBefore = scene().reads();
    model->update(id(3), [](Board& b) {
        b.free.push_back(FreeCard(id(32), FreeKind::note, 500, 200, 200, QStringLiteral("Second rope")));
    });
    settle();
    EXPECT_GT(scene().reads(), readsBefore);
    EXPECT_EQ(holderShows(), 2u);
    // None of it touched the grid's other rows.
    EXPECT_EQ(redrawn.count(), 1);
}

}  // namespace
