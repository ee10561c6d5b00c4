// The board canvas hidden in the middle of one of its own drags (the board
// screen turned to its shot list from the keyboard) hears no release: back on
// the board, the drag is gone, everything is drawn where the board holds it,
// and the next press and drag on the empty board moves, sizes and lifts nothing.
#include "PlanningFixture.h"

#include "WendleUI/Board/BoardView.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleModel/Lines/BoardLines.h"
#include "WendleUI/Canvas/LineItem.h"
#include "WendleUI/Canvas/PictureTile.h"
#include "WendleUI/Canvas/SectionItem.h"
#include "WendleUI/Canvas/SectionTextItem.h"
#include "WendleUI/Canvas/SectionWriting.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace wendle;
using namespace PlanningFixture;

namespace {

const QString kHiddenGoal = QStringLiteral("goal");

// A references section of two pictures at (100, 100), 600 × 400; a brief
// section at (100, 600) with its goal box placed by hand; a line on its own
// from (1300, 100) to (1500, 300), picked. The board screen shows it.
class CanvasHiddenMidDragTest : public PlanningTest {
protected:
    void open() {
        view.reset();
        dragsRun = 0;
        Storage store(dir.path() + QStringLiteral("/store"), dir.path());
        QImage picture(60, 40, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "JPG");
        const auto item = [&](int n) { return MediaItem(id(n), store.saveMedia(jpeg, QStringLiteral("jpg")), 1.5, {}, false); };
        Board b = board(1, QStringLiteral("Launch film"), LayoutKind::blank);
        BoardSection refs(id(51), SectionKind::references, QStringLiteral("References"), {item(61), item(62)});
        refs.x = 100;
        refs.y = 100;
        refs.width = 600;
        refs.height = 400;
        BoardSection brief(id(82), SectionKind::brief, QStringLiteral("Brief"));
        brief.x = 100;
        brief.y = 600;
        brief.width = 1000;
        brief.height = 800;
        brief.boxes = std::map<QString, BoxFrame>{{kHiddenGoal, BoxFrame{0, 0, 200, 100, 1}}};
        b.sections = {refs, brief};
        b.scenes.clear();
        b.lines = {Line(id(32), std::nullopt, std::nullopt, 1300, 100, 1500, 300)};
        WendleModel& m = makeModel({b});
        m.setScreen(WendleModel::Screen::board(b.id));
        view = std::make_unique<BoardView>(m);
        showAt(*view, {1100, 760});
        view->showBoard(b.id);
        canvas().setDragRunner([this](QDrag&) { ++dragsRun; });
        settle();
        m.setSelection(id(32));
        settle();
    }
    BoardCanvas& canvas() const { return *view->canvas(); }
    BoardScene& scene() const { return canvas().boardScene(); }
    QPoint at(QPointF boardPoint) const { return canvas().mapFromScene(boardPoint); }
    void mouse(QEvent::Type type, QPoint where) {
        QWidget* port = canvas().viewport();
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(where), port->mapToGlobal(QPointF(where)), Qt::LeftButton, held, {});
        QApplication::sendEvent(port, &event);
        settle();
    }
    // What is drawn of everything a drag could move or size.
    struct Drawn {
        bool sectionLive = false;
        QRectF goal;
        QPointF lineEnd;
        bool operator==(const Drawn&) const = default;
        friend void PrintTo(const Drawn& d, std::ostream* os) {
            *os << "section live " << d.sectionLive << ", goal at " << d.goal.x() << "," << d.goal.y() << " "
                << d.goal.width() << "x" << d.goal.height() << ", line end at " << d.lineEnd.x() << "," << d.lineEnd.y();
        }
    };
    Drawn drawn() const {
        return {scene().sectionItem(id(51))->moving(), scene().writing().place(id(82), kHiddenGoal)->sceneFrame(),
                scene().lineItem(id(32))->drawnEnds().second};
    }

    std::unique_ptr<BoardView> view;
    int dragsRun = 0;
};

}  // namespace

TEST_F(CanvasHiddenMidDragTest, ItLetsGoOfTheDragAndTheNextDragElsewhereFinishesNothing) {
    struct Case {
        const char* name;
        std::function<QPointF(BoardScene&)> press;  // board point
        QPoint step;                                             // each of three moves, view points
    };
    const std::vector<Case> cases = {
        {"section moved by its strip", [](BoardScene&) { return QPointF(140, 110); }, {40, 30}},
        {"section sized by its corner", [](BoardScene&) { return QPointF(700, 500); }, {40, 30}},
        {"box moved by its body",
         [](BoardScene& s) { return s.writing().place(id(82), kHiddenGoal)->sceneFrame().topLeft() + QPointF(60, 18); },
         {40, 30}},
        {"line end by its handle", [](BoardScene& s) { return s.lineItem(id(32))->drawnEnds().second; }, {40, 30}},
        // A picture pressed, not yet moved far enough to lift out of its tile.
        {"picture tile pressed", [](BoardScene& s) { return s.pictureTile(id(61))->sceneBoundingRect().center(); },
         {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        const Board before = *model->boardHandle(id(1));
        const std::size_t steps = undoSteps(*model, 1);
        const Drawn still = drawn();
        const QPoint from = at(c.press(scene()));
        mouse(QEvent::MouseButtonPress, from);
        for (const int step : {1, 2, 3}) mouse(QEvent::MouseMove, from + c.step * step);
        if (!c.step.isNull()) {
            ASSERT_NE(drawn(), still) << "the drag is under way";
        }
        model->setTab(WendleModel::BoardTab::shots);
        settle();
        ASSERT_FALSE(canvas().isVisible());
        model->setTab(WendleModel::BoardTab::board);
        settle();
        // A box let go of settles back from its lifted look.
        EXPECT_TRUE(QTest::qWaitFor([&] { return drawn() == still; }, 5000)) << ::testing::PrintToString(drawn());
        const QPoint empty = at({1000, 300});
        mouse(QEvent::MouseButtonPress, empty);
        mouse(QEvent::MouseMove, empty + QPoint(60, 40));
        mouse(QEvent::MouseButtonRelease, empty + QPoint(60, 40));
        EXPECT_EQ(*model->boardHandle(id(1)), before);
        EXPECT_EQ(undoSteps(*model, 1), steps);
        EXPECT_EQ(dragsRun, 0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return drawn() == still; }, 5000)) << ::testing::PrintToString(drawn());
    }
}

// Hidden while a rubber band is stretched, or while a line is being drawn in
// line mode, the canvas lets go of both (of the band also when Escape or the
// window leaving cuts it short): back on the board the pointer moved
// without its button stretches no band, a click on the empty board picks
// nothing, the release draws no line and line mode is off.
TEST_F(CanvasHiddenMidDragTest, ItLetsGoOfTheRubberBandAndOfLineMode) {
    const auto hideAndBack = [&] {
        model->setTab(WendleModel::BoardTab::shots);
        settle();
        ASSERT_FALSE(canvas().isVisible());
        model->setTab(WendleModel::BoardTab::board);
        settle();
        ASSERT_TRUE(canvas().isVisible());
    };
    const QPointF empty(1250, 450);
    // Hidden, or cut short while shown (Escape, the window leaving).
    const auto escape = [&] { QTest::keyClick(&canvas(), Qt::Key_Escape); };
    const auto deactivate = [&] {
        QEvent away(QEvent::WindowDeactivate);
        QApplication::sendEvent(&canvas(), &away);
    };
    for (const auto& [name, cut] : std::vector<std::pair<const char*, std::function<void()>>>{
             {"rubber band hidden", hideAndBack}, {"rubber band, Escape", escape}, {"rubber band, window left", deactivate}}) {
        SCOPED_TRACE(name);
        open();
        const QPoint from = at(empty);
        mouse(QEvent::MouseButtonPress, from);
        for (const int step : {1, 2, 3}) mouse(QEvent::MouseMove, from - QPoint(15, 15) * step);
        ASSERT_NO_FATAL_FAILURE(cut());
        // Over the line with no button held, then a click where the band began.
        QWidget* port = canvas().viewport();
        const QPoint over = at({1550, 50});
        QMouseEvent move(QEvent::MouseMove, QPointF(over), port->mapToGlobal(QPointF(over)), Qt::NoButton, Qt::NoButton, {});
        QApplication::sendEvent(port, &move);
        settle();
        mouse(QEvent::MouseButtonPress, from);
        mouse(QEvent::MouseButtonRelease, from);
        EXPECT_EQ(model->selection(), std::nullopt);
        EXPECT_TRUE(model->marked().empty());
    }
    {
        SCOPED_TRACE("line mode");
        open();
        const Board before = *model->boardHandle(id(1));
        model->lines().setLineMode(true);
        const QPoint from = at(empty);
        mouse(QEvent::MouseButtonPress, from);
        for (const int step : {1, 2, 3}) mouse(QEvent::MouseMove, from + QPoint(0, 30) * step);
        ASSERT_NO_FATAL_FAILURE(hideAndBack());
        EXPECT_FALSE(model->lines().lineMode());
        mouse(QEvent::MouseButtonRelease, from + QPoint(0, 90));
        EXPECT_EQ(*model->boardHandle(id(1)), before) << "no line drawn";
    }
}

// A section or box drag cut short while the canvas stays shown (Escape, the
// window leaving, the release heard by another window) is let go of as a
// card's is: nothing is written, the section and box are drawn where the board
// holds them, and the pointer moved on and a click on the empty board move
// nothing.
TEST_F(CanvasHiddenMidDragTest, ASectionOrBoxDragCutShortWritesNothing) {
    const auto escape = [&] { QTest::keyClick(&canvas(), Qt::Key_Escape); };
    const auto deactivate = [&] {
        QEvent away(QEvent::WindowDeactivate);
        QApplication::sendEvent(&canvas(), &away);
    };
    const auto elsewhere = [] {};
    const std::vector<std::pair<const char*, std::function<QPointF(BoardScene&)>>> grips = {
        {"section moved by its strip", [](BoardScene&) { return QPointF(140, 110); }},
        {"section sized by its corner", [](BoardScene&) { return QPointF(700, 500); }},
        {"box moved by its body",
         [](BoardScene& s) { return s.writing().place(id(82), kHiddenGoal)->sceneFrame().topLeft() + QPointF(60, 18); }},
    };
    for (const auto& [cutName, cut] : std::vector<std::pair<const char*, std::function<void()>>>{
             {"Escape", escape}, {"window left", deactivate}, {"release elsewhere", elsewhere}}) {
        for (const auto& [gripName, grip] : grips) {
            SCOPED_TRACE(std::string(gripName) + ", " + cutName);
            open();
            const Board before = *model->boardHandle(id(1));
            const std::size_t steps = undoSteps(*model, 1);
            const Drawn still = drawn();
            const QPoint from = at(grip(scene()));
            mouse(QEvent::MouseButtonPress, from);
            for (const int step : {1, 2, 3}) mouse(QEvent::MouseMove, from + QPoint(40, 30) * step);
            ASSERT_NE(drawn(), still) << "the drag is under way";
            cut();
            QWidget* port = canvas().viewport();
            const QPoint over = at({1000, 300});
            QMouseEvent move(QEvent::MouseMove, QPointF(over), port->mapToGlobal(QPointF(over)), Qt::NoButton, Qt::NoButton, {});
            QApplication::sendEvent(port, &move);
            settle();
            // A box let go of settles back from its lifted look.
            EXPECT_TRUE(QTest::qWaitFor([&] { return drawn() == still; }, 2000)) << ::testing::PrintToString(drawn());
            mouse(QEvent::MouseButtonPress, over);
            mouse(QEvent::MouseButtonRelease, over);
            EXPECT_EQ(*model->boardHandle(id(1)), before);
            EXPECT_EQ(undoSteps(*model, 1), steps);
            EXPECT_EQ(drawn(), still);
        }
    }
}
