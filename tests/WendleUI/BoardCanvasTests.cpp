#include "PlanningFixture.h"

#include "WendleCore/Layout/SectionFrames.h"
#include "WendleModel/Cards/BoardCards.h"
#include "WendleModel/Lines/BoardLines.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/ShotGrids.h"
#include "WendleUI/Canvas/BoardTitleItem.h"
#include "WendleUI/Canvas/CardItem.h"
#include "WendleUI/Canvas/LineItem.h"
#include "WendleUI/Canvas/SectionItem.h"
#include "WendleUI/Canvas/GridTile.h"
#include "WendleUI/Canvas/ViewBackdrop.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPointingDevice>
#include <QRegion>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <array>
#include <cmath>

using namespace wendle;
using namespace PlanningFixture;

namespace {

FreeCard note(int n, double x, double y, const QString& text = QStringLiteral("Shot list ideas")) {
    return FreeCard(id(n), FreeKind::note, x, y, 200, text);
}

// A canvas in a window beside a text field, showing board 1.
class CanvasTest : public PlanningTest {
protected:
    BoardCanvas& open(const Board& board, QSize size = {800, 600}) {
        WendleModel& m = makeModel({board});
        m.setScreen(WendleModel::Screen::board(board.id));
        window = std::make_unique<QWidget>();
        auto* column = new QVBoxLayout(window.get());
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        field = new QLineEdit(window.get());
        column->addWidget(field);
        canvas = new BoardCanvas(m, window.get());
        column->addWidget(canvas, 1);
        showAt(*window, size + QSize(0, field->sizeHint().height()));
        canvas->showBoard(board.id);
        canvas->setFocus();
        settle();
        return *canvas;
    }
    QWidget* port() const { return canvas->viewport(); }
    void wheel(QPointF at, QPoint pixels, QPoint angle, Qt::KeyboardModifiers mods = {}) {
        QWheelEvent event(at, port()->mapToGlobal(at), pixels, angle, Qt::NoButton, mods, Qt::NoScrollPhase, false);
        QApplication::sendEvent(port(), &event);
    }
    void pinch(Qt::NativeGestureType type, QPointF at, double value) {
        QNativeGestureEvent event(type, QPointingDevice::primaryPointingDevice(), 2, at, at, port()->mapToGlobal(at), value,
                                  QPointF());
        QApplication::sendEvent(port(), &event);
    }
    void mouse(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held, Qt::KeyboardModifiers mods = {}) {
        QMouseEvent event(type, at, port()->mapToGlobal(at), button, held, mods);
        QApplication::sendEvent(port(), &event);
    }
    void drag(QPointF from, QPointF to, Qt::MouseButton button) {
        mouse(QEvent::MouseButtonPress, from, button, button);
        mouse(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, button);
        mouse(QEvent::MouseMove, to, Qt::NoButton, button);
        mouse(QEvent::MouseButtonRelease, to, button, Qt::NoButton);
    }
    const Board& shown() const { return *model->boardHandle(id(1)); }
    const FreeCard* card(int n) const {
        for (const FreeCard& c : shown().free)
            if (c.id == id(n)) return &c;
        return nullptr;
    }

    std::unique_ptr<QWidget> window;
    QLineEdit* field = nullptr;
    BoardCanvas* canvas = nullptr;
};

Board blankBoard(std::vector<FreeCard> cards = {}) {
    Board b = board(1, QStringLiteral("Launch film"), LayoutKind::blank);
    b.sections.clear();
    b.free = std::move(cards);
    return b;
}

TEST_F(CanvasTest, TheSceneFollowsTheBoardByDifference) {
    Board b = board(1, QStringLiteral("Launch film"));
    b.free = {note(11, 300, 1300), note(12, 600, 1300), note(13, 900, 1300)};
    b.lines = {Line(id(21), id(11), id(12), 500, 1350, 600, 1350)};
    BoardCanvas& c = open(b);
    BoardScene& scene = c.boardScene();
    const SectionFrameMap frames = sectionFrames(b.sections, b);
    ASSERT_FALSE(b.sections.empty());
    for (const BoardSection& section : b.sections) {
        SectionItem* item = scene.sectionItem(section.id);
        ASSERT_NE(item, nullptr);
        const Rect frame = frames.value(section.id);
        EXPECT_EQ(item->frame(), QRectF(frame.minX(), frame.minY(), frame.w(), frame.h()));
    }
    CardItem* kept = scene.cardItem(id(11));
    CardItem* edited = scene.cardItem(id(12));
    ASSERT_TRUE(kept && edited && scene.cardItem(id(13)) && scene.lineItem(id(21)));
    EXPECT_EQ(scene.titleItem()->toPlainText(), QStringLiteral("Launch film"));

    const QString longText = QStringLiteral("A much longer note that wraps over several lines of the card's face. ").repeated(4);
    model->cards().updateCard(id(12), id(1), [&](FreeCard& f) { f.text = longText; });
    model->update(id(1), [](Board& board) { board.free.erase(board.free.begin() + 2); });
    const QUuid added = model->cards().addCard(FreeKind::note, Point{1200, 1400}, id(1));
    EXPECT_EQ(scene.cardItem(id(11)), kept);
    EXPECT_EQ(scene.cardItem(id(12)), edited);
    EXPECT_EQ(edited->card().text, longText);
    EXPECT_GT(scene.heights().value(id(12)), scene.heights().value(id(11)));
    EXPECT_EQ(scene.cardItem(id(13)), nullptr);
    ASSERT_NE(scene.cardItem(added), nullptr);
    EXPECT_TRUE(scene.cardItem(added)->picked());
    EXPECT_FALSE(kept->picked());
}

TEST_F(CanvasTest, WheelsPinchesAndDragsWriteOnlyTheCamera) {
    BoardCanvas& c = open(blankBoard());  // 1600 × 1100 of content, an 800 × 600 view
    ASSERT_EQ(c.viewport()->size(), QSize(800, 600));
    const QPointF middle(400, 300), right(600, 400);
    struct Case {
        const char* name;
        double zoom;
        std::function<void()> act;
        double zoomAfter;
        Point cameraAfter;  // from (500, 500)
    };
    const double z25 = std::exp(0.1), notchZoom = std::exp(0.04);
    // Ctrl+trackpad at zoom 1 about (600, 400): the board point (700, 600) stays under the pointer.
    const Point kept{700 - 200 / z25, 600 - 100 / z25};
    const Case cases[] = {
        {"touchpad at 50 %", 0.5, [&] { wheel(middle, {10, -4}, {0, 0}); }, 0.5, {480, 508}},
        {"a notch down at 100 %", 1, [&] { wheel(middle, {}, {0, -120}); }, 1, {500, 512}},
        {"Shift turns a notch sideways", 1, [&] { wheel(middle, {}, {0, -120}, Qt::ShiftModifier); }, 1, {512, 500}},
        {"far left and up stop at -1200", 1, [&] { wheel(middle, {100000, 100000}, {0, 0}); }, 1, {-1200, -1200}},
        {"far right and down stop at the content", 1, [&] { wheel(middle, {-100000, -100000}, {0, 0}); }, 1, {1600, 1100}},
        {"Ctrl and a touchpad zoom about the pointer", 1, [&] { wheel(right, {0, 25}, {0, 0}, Qt::ControlModifier); }, z25, kept},
        {"Ctrl and a notch", 1, [&] { wheel(middle, {}, {0, 120}, Qt::ControlModifier); }, notchZoom, {500, 500}},
        {"Ctrl at the most stays put", 2, [&] { wheel(right, {0, 40}, {0, 0}, Qt::ControlModifier); }, 2, {500, 500}},
        {"a pinch stops at 2",
         0.5,
         [&] {
             pinch(Qt::BeginNativeGesture, middle, 0);
             pinch(Qt::ZoomNativeGesture, middle, 5);
             pinch(Qt::EndNativeGesture, middle, 0);
         },
         2,
         {500, 500}},
        {"a pinch stops at 0.15",
         0.5,
         [&] {
             pinch(Qt::BeginNativeGesture, middle, 0);
             pinch(Qt::ZoomNativeGesture, middle, -0.9);
             pinch(Qt::EndNativeGesture, middle, 0);
         },
         0.15,
         {500, 500}},
        {"Space and a drag at 200 %",
         2,
         [&] {
             QTest::keyPress(canvas, Qt::Key_Space);
             drag({100, 100}, {160, 40}, Qt::LeftButton);
             QTest::keyRelease(canvas, Qt::Key_Space);
         },
         2,
         {470, 530}},
        {"a middle drag at 200 %", 2, [&] { drag({100, 100}, {160, 40}, Qt::MiddleButton); }, 2, {470, 530}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        model->setZoom(k.zoom);
        model->setCamera({500, 500});
        const std::size_t undo = undoSteps(*model, 1);
        k.act();
        EXPECT_NEAR(model->zoom(), k.zoomAfter, 1e-9);
        EXPECT_NEAR(model->camera().x, k.cameraAfter.x, 1e-9);
        EXPECT_NEAR(model->camera().y, k.cameraAfter.y, 1e-9);
        EXPECT_EQ(undoSteps(*model, 1), undo);
        EXPECT_FALSE(c.spaceHeld());
    }
    // The view itself draws what the model says: the camera at the view's middle.
    model->setZoom(0.5);
    model->setCamera({321, 123});
    const QPointF shownMiddle = c.mapToScene(QPoint(400, 300));
    EXPECT_NEAR(shownMiddle.x(), 321, 2.0);
    EXPECT_NEAR(shownMiddle.y(), 123, 2.0);
    EXPECT_TRUE(shown().free.empty());
}

TEST_F(CanvasTest, ScrollingReachesWhatTheBoardGrewTo) {
    open(blankBoard());
    model->setZoom(1);
    model->cards().addCard(FreeKind::note, Point{3000, 2000}, id(1));
    model->setCamera({1000, 1000});
    wheel({400, 300}, {-100000, -100000}, {0, 0});
    EXPECT_GT(model->camera().x, 3000);
    EXPECT_GT(model->camera().y, 2000);
}

TEST_F(CanvasTest, KeysActOnThePickUnlessTextIsTypedOrADialogIsOpen) {
    BoardCanvas& c = open(blankBoard({note(11, 300, 300), note(12, 700, 300)}));
    struct Case {
        const char* name;
        std::function<void()> where;
        bool taken;
    };
    QDialog* dialog = nullptr;
    const Case cases[] = {
        {"on the canvas", [&] { c.setFocus(); }, true},
        {"in a text field", [&] { field->setFocus(); }, false},
        {"in the board's title",
         [&] {
             c.setFocus();
             c.boardScene().setFocusItem(c.boardScene().titleItem());
         },
         false},
        {"under a dialog",
         [&] {
             dialog = new QDialog(window.get());
             dialog->setModal(true);
             dialog->show();
             ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
         },
         false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        model->setSelection(id(11));
        k.where();
        settle();
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : canvas;
        const FreeCard before = *card(11);
        QTest::keyClick(target, Qt::Key_Right);
        QTest::keyClick(target, Qt::Key_Down, Qt::ShiftModifier);
        ASSERT_NE(card(11), nullptr);
        EXPECT_EQ(card(11)->x, before.x + (k.taken ? 1 : 0));
        EXPECT_EQ(card(11)->y, before.y + (k.taken ? 10 : 0));
        QTest::keyClick(target, Qt::Key_Backspace);
        EXPECT_EQ(card(11) == nullptr, k.taken);
        if (k.taken) model->undo();
        model->setSelection(id(11));
        QTest::keyClick(target, Qt::Key_Escape);
        EXPECT_EQ(model->selection().has_value(), !k.taken);
        if (dialog) {
            delete dialog;
            dialog = nullptr;
        }
    }
    // Delete takes marked cards too, and nothing at all is left alone.
    c.setFocus();
    model->setMarked({id(11), id(12)});
    QTest::keyClick(canvas, Qt::Key_Delete);
    EXPECT_TRUE(shown().free.empty());
    const std::size_t undo = undoSteps(*model, 1);
    QTest::keyClick(canvas, Qt::Key_Delete);
    EXPECT_EQ(undoSteps(*model, 1), undo);
}

TEST_F(CanvasTest, TheTitleIsTypedOnTheBoard) {
    BoardCanvas& c = open(blankBoard());
    BoardTitleItem* title = c.boardScene().titleItem();
    model->setZoom(0.5);
    model->setCamera({500, 300});
    const QRectF where = title->sceneBoundingRect();
    EXPECT_NEAR(where.bottom(), shown().titlePoint().y + BoardTitleItem::kHeight, 1);
    const QPoint at = c.mapFromScene(where.center());
    mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    ASSERT_TRUE(title->typing());
    QTest::keyClick(canvas, Qt::Key_End);
    QTest::keyClicks(canvas, QStringLiteral(" 2"));
    QTest::keyClick(canvas, Qt::Key_Return);
    EXPECT_EQ(shown().title, QStringLiteral("Launch film 2"));
    EXPECT_FALSE(title->typing());
}

TEST_F(CanvasTest, TheFirstShowingFitsTheBoardAndLaterSizesOnlyRecordTheFit) {
    struct Case {
        QSize view;
        double fit;
    };
    // An empty board is 1600 × 1100: (776 / 1600) floored, at most 1, at least 0.15.
    const Case cases[] = {{{800, 600}, 0.48}, {{2400, 1600}, 1.0}, {{200, 150}, 0.15}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.view.width());
        BoardCanvas& c = open(blankBoard(), k.view);
        ASSERT_EQ(c.viewport()->size(), k.view);
        EXPECT_DOUBLE_EQ(model->viewport().fitZoom(), k.fit);
        EXPECT_DOUBLE_EQ(model->zoom(), k.fit);
        EXPECT_EQ(model->camera(), (Point{800, 550}));
        window.reset();
        model.reset();
    }
    BoardCanvas& c = open(blankBoard(), {800, 600});
    model->setCamera({100, 100});
    window->resize(1200, 900);
    settle();
    EXPECT_GT(model->viewport().fitZoom(), 0.48);
    EXPECT_DOUBLE_EQ(model->zoom(), 0.48);
    EXPECT_EQ(model->camera(), (Point{100, 100}));
    c.showBoard(id(1));
    EXPECT_EQ(model->camera(), (Point{100, 100}));
}

TEST_F(CanvasTest, RealFilesDropped) {
    BoardCanvas& c = open(blankBoard());
    model->setZoom(1);
    model->setCamera({800, 550});
    const QString movie = dir.filePath(QStringLiteral("clip.mov"));
    const QString photo = dir.filePath(QStringLiteral("frame.png"));
    QFile m(movie);
    ASSERT_TRUE(m.open(QIODevice::WriteOnly));
    m.write("not really a movie");
    m.close();
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(photo));
    const auto drop = [&](const QList<QUrl>& urls, QPointF at) {
        QMimeData data;
        data.setUrls(urls);
        // The drop goes where the drag was let in.
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(c.viewport(), &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent event(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(c.viewport(), &event);
    };
    drop({QUrl::fromLocalFile(photo), QUrl::fromLocalFile(movie)}, {400, 300});
    EXPECT_EQ(calls->names, QStringList{QStringLiteral("startVideo clip.mov hero")});
    settle();
    EXPECT_TRUE(shown().free.empty());

    drop({QUrl::fromLocalFile(photo)}, {500, 350});
    ASSERT_TRUE(waitFor([&] { return shown().free.size() == 1; }));
    const FreeCard& made = shown().free.front();
    EXPECT_EQ(made.kind, FreeKind::image);
    EXPECT_NEAR(made.x + made.width / 2, 900, 1);  // centred under the drop point (800 + 100)
}

TEST_F(CanvasTest, ClicksRubberBandAndDoubleClicksOnTheEmptyBoard) {
    BoardCanvas& c = open(blankBoard({note(11, 300, 300), note(12, 600, 300), note(13, 300, 700)}));
    model->setZoom(1);
    model->setCamera({600, 500});  // board (200, 200) is view (0, 0)
    // A band from board (250, 250) to (850, 450) meets the two upper cards.
    drag({50, 50}, {650, 250}, Qt::LeftButton);
    EXPECT_EQ(model->marked(), (std::set<QUuid>{id(11), id(12)}));
    EXPECT_FALSE(c.boardScene().items().isEmpty());

    // A click on the empty board clears every pick.
    const auto click = [&](QPointF at) {
        mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    };
    model->setPickedSection(id(40));
    model->setMarked({id(11)});
    model->setSelection(id(12));
    click({700, 500});
    EXPECT_FALSE(model->selection() || model->editing() || model->activeBox() || model->pickedSection() || model->pickedShot());
    EXPECT_TRUE(model->marked().empty());
    // A click on a card picks it.
    click({150, 150});
    EXPECT_EQ(model->selection(), id(11));

    // A double-click writes a new note there.
    mouse(QEvent::MouseButtonPress, {700, 500}, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, {700, 500}, Qt::LeftButton, Qt::NoButton);
    mouse(QEvent::MouseButtonDblClick, {700, 500}, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, {700, 500}, Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(shown().free.size(), 4u);
    const FreeCard& added = shown().free.back();
    EXPECT_EQ(added.kind, FreeKind::note);
    EXPECT_EQ(model->selection(), added.id);
    EXPECT_EQ(model->editing(), added.id);
    EXPECT_NEAR(added.y, 700, 40);
}

TEST_F(CanvasTest, LineModeDrawsALine) {
    BoardCanvas& c = open(blankBoard({note(11, 300, 300), note(12, 700, 300)}));
    model->setZoom(1);
    model->setCamera({600, 500});
    model->lines().setLineMode(true);
    EXPECT_EQ(c.viewport()->cursor().shape(), Qt::CrossCursor);
    drag({150, 150}, {550, 152}, Qt::LeftButton);
    ASSERT_EQ(shown().lines.size(), 1u);
    const Line& line = shown().lines.front();
    EXPECT_EQ(line.from, id(11));
    EXPECT_EQ(line.to, id(12));
    EXPECT_EQ(line.y2, 350);  // snapped level
    EXPECT_FALSE(model->lines().lineMode());
    EXPECT_NE(c.boardScene().lineItem(line.id), nullptr);
}

TEST_F(CanvasTest, AssistiveProgramsSeeSectionsAndCardsAndTabMovesThroughCards) {
    Board b = board(1, QStringLiteral("Launch film"));
    b.free = {note(13, 900, 1500, QStringLiteral("Third")), note(11, 300, 1310, QStringLiteral("First")),
              note(12, 700, 1290, QStringLiteral("Second"))};
    BoardCanvas& c = open(b);
    QAccessibleInterface* board = QAccessible::queryAccessibleInterface(&c);
    ASSERT_NE(board, nullptr);
    // Each section, the shots section followed by its shots' tiles.
    int sections = int(b.sections.size());
    for (const BoardSection& section : b.sections) sections += int(c.boardScene().shotGrids().readingOrder(section.id).size());
    ASSERT_EQ(board->childCount(), sections + 3);
    EXPECT_EQ(board->child(0)->role(), QAccessible::Grouping);
    EXPECT_EQ(board->child(0)->text(QAccessible::Name), b.sections.front().title);
    QStringList names;
    for (int i = sections; i < sections + 3; ++i) {
        EXPECT_EQ(board->child(i)->role(), QAccessible::ListItem);
        EXPECT_EQ(board->indexOfChild(board->child(i)), i);
        names << board->child(i)->text(QAccessible::Name);
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Third")}));
    QAccessibleInterface* second = board->child(sections + 1);
    EXPECT_FALSE(second->state().selected);
    second->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(model->selection(), id(12));
    EXPECT_TRUE(second->state().selected);
    const QRect onScreen = second->rect();
    const QPoint cardAt = c.viewport()->mapToGlobal(c.mapFromScene(QPointF(800, 1350)));
    EXPECT_TRUE(onScreen.contains(cardAt) || second->state().offscreen);

    model->setSelection(std::nullopt);
    c.setFocus();
    std::vector<std::optional<QUuid>> picked;
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        picked.push_back(model->selection());
    }
    EXPECT_EQ(picked, (std::vector<std::optional<QUuid>>{id(11), id(12), id(13), std::nullopt}));
    EXPECT_FALSE(c.hasFocus());
    c.setFocus();
    model->setSelection(id(13));
    QTest::keyClick(canvas, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(model->selection(), id(12));
}

// The view's pixels, at a pixel ratio.
QImage rendered(BoardCanvas& canvas, double dpr) {
    QImage image((QSizeF(canvas.viewport()->size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    canvas.render(&painter, QRectF(QPointF(0, 0), canvas.viewport()->size()), canvas.viewport()->rect());
    return image;
}

TEST_F(CanvasTest, TheGridStaysOnItsLatticeAndADarkBackdropDarkensTheContent) {
    BoardCanvas& c = open(blankBoard({note(11, 300, 300, QString())}));
    // Far from the content, where only the backdrop shows.
    for (const double dpr : {1.0, 2.0}) {
        for (const double zoom : {1.0, 1.7}) {
            SCOPED_TRACE(dpr * 10 + zoom);
            model->setZoom(zoom);
            model->setCamera({-1200, -1200});
            const QImage image = rendered(c, dpr);
            const QRgb page = image.pixel(int(11 * dpr), int(11 * dpr));
            for (const int cell : {0, 1, 5, 17}) {
                EXPECT_NE(image.pixel(int(cell * 22 * dpr), int(cell * 22 * dpr)), page) << cell;
                EXPECT_EQ(image.pixel(int((cell * 22 + 11) * dpr), int(cell * 22 * dpr)), page) << cell;
            }
        }
    }
    EXPECT_FALSE(c.boardScene().look().dark);
    model->setZoom(1);
    model->setCamera({400, 350});  // the card's middle, board (400, 360), near the view's middle
    const QPoint face = c.mapFromScene(QPointF(400, 400));
    const QColor light = c.grab().toImage().pixelColor(face);
    model->update(id(1), [](Board& b) {
        b.backdrop = QStringLiteral("#102030");
        b.grid = Palette::Grid::lines;
    });
    EXPECT_TRUE(c.boardScene().look().dark);
    const QImage dark = c.grab().toImage();
    EXPECT_LT(dark.pixelColor(face).lightnessF(), 0.3);
    EXPECT_GT(light.lightnessF(), 0.8);
    // The lines grid on the dark backdrop: every 24 points, over the backdrop's colour.
    model->setCamera({-1200, -1200});
    const QImage lines = c.grab().toImage();
    EXPECT_EQ(lines.pixelColor(12, 12), QColor(0x10, 0x20, 0x30));
    EXPECT_NE(lines.pixelColor(24, 12), QColor(0x10, 0x20, 0x30));
}

// The backdrop is drawn band by band from a strip of the grid's rows: any
// part of the view, at any offset, shows what the grid's brush laid from the
// view's corner shows there, and nothing is drawn outside the parts asked for.
TEST(ViewBackdropTest, EveryPartShowsTheGridAsLaidFromTheViewsCorner) {
    const QSize view(301, 203);
    const QColor fill(0xF2, 0xF2, 0xF4), colour(0, 0, 0, 60);
    const QRect hole(37, 41, 120, 95);  // as a shot tile in view would leave
    for (const Palette::Grid grid : {Palette::Grid::dots, Palette::Grid::lines, Palette::Grid::none}) {
        for (const double dpr : {1.0, 2.0}) {
            SCOPED_TRACE(int(grid) * 10 + int(dpr));
            QImage laid(view * dpr, QImage::Format_RGB32);
            laid.setDevicePixelRatio(dpr);
            laid.fill(fill);
            if (const QPixmap tile = gridTile(grid, colour, dpr); !tile.isNull()) {
                QPainter p(&laid);
                p.fillRect(QRect(QPoint(0, 0), view), QBrush(tile));
            }
            ViewBackdrop backdrop;
            backdrop.follow(fill, grid, colour, view.width(), dpr);
            QImage drawn(view * dpr, QImage::Format_RGB32);
            drawn.setDevicePixelRatio(dpr);
            drawn.fill(Qt::red);
            {
                QPainter p(&drawn);
                for (const QRect& part : QRegion(QRect(QPoint(0, 0), view)) - QRegion(hole)) backdrop.paint(p, part);
            }
            const QRect holeInPixels(hole.topLeft() * dpr, hole.size() * dpr);
            int wrong = 0;
            for (int y = 0; y < drawn.height(); ++y)
                for (int x = 0; x < drawn.width(); ++x) {
                    const QRgb want = holeInPixels.contains(x, y) ? QColor(Qt::red).rgb() : laid.pixel(x, y);
                    wrong += drawn.pixel(x, y) != want;
                }
            EXPECT_EQ(wrong, 0);
        }
    }
}

// While the zoom moves, faces are drawn otherwise than at rest; once it rests,
// the window (its backing store, repainted step by step) must show what a
// fresh drawing of the whole view shows, in and out, into the grey bars and
// up to the largest zoom.
TEST_F(CanvasTest, AZoomThatRestsLeavesTheWindowAsAFreshDrawingWouldShowIt) {
    std::vector<FreeCard> cards;
    for (int i = 0; i < 12; ++i)
        cards.push_back(note(20 + i, 40 + (i % 4) * 230, 60 + (i / 4) * 170,
                             QStringLiteral("Card %1: a line of planning words that wraps").arg(i)));
    BoardCanvas& c = open(blankBoard(cards));
    model->setZoom(1);
    model->setCamera({480, 300});
    settle();  // the zoom reached the view
    ASSERT_TRUE(waitFor([&] { return c.atRest(); }));
    settle();
    QWidget* port = canvas->viewport();
    // The viewport's part of the window as shown, in device pixels. The
    // offscreen screen's grab of a window holds as many device pixels as the
    // window has points: at scale 2, the view's top left quarter.
    const double dpr = port->devicePixelRatioF();
    const QRect area(port->mapTo(window.get(), QPoint(0, 0)) * dpr, port->size() * dpr);
    const QRect seen = area & QRect(QPoint(0, 0), window->size());
    const auto shownNow = [&] {
        return port->screen()->grabWindow(window->winId()).toImage().copy(seen).convertToFormat(QImage::Format_RGB32);
    };
    // Pixels that differ visibly between the window and a fresh drawing of the
    // view. The view's border pixels are left out: a face cut by the edge is
    // cached only as far as the view, and its hairline may fall on either side.
    const auto stale = [&] {
        const QImage shown = shownNow();
        const QImage fresh = port->grab().toImage().copy(seen.translated(-area.topLeft()));
        if (shown.size() != fresh.size()) return -1;
        const QImage a = shown.convertToFormat(QImage::Format_RGB32), b = fresh.convertToFormat(QImage::Format_RGB32);
        int count = 0;
        for (int y = 1; y + 1 < a.height(); ++y)
            for (int x = 1; x + 1 < a.width(); ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                if (std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))}) > 24)
                    ++count;
            }
        return count;
    };
    ASSERT_EQ(stale(), 0);
    // While the zoom moves, the faces are pictures scaled into place, less
    // sharp than at rest: the 8 × 8 blocks of the window whose mean colour
    // changes visibly at the rest, as a face of the wrong size or place
    // leaves them, are counted.
    const auto blocksApart = [](const QImage& a, const QImage& b) {
        int count = 0;
        for (int top = 0; top + 8 <= a.height(); top += 8)
            for (int left = 0; left + 8 <= a.width(); left += 8) {
                std::array<int, 3> sum{};
                for (int y = top; y < top + 8; ++y)
                    for (int x = left; x < left + 8; ++x) {
                        const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                        sum[0] += qRed(p) - qRed(q);
                        sum[1] += qGreen(p) - qGreen(q);
                        sum[2] += qBlue(p) - qBlue(q);
                    }
                if (std::max({std::abs(sum[0]), std::abs(sum[1]), std::abs(sum[2])}) > 40 * 64) ++count;
            }
        return count;
    };
    // Ctrl+touchpad strokes about a card, each step repainted before the
    // next: out into grey bars, in to the largest zoom, and back out a little.
    const QPointF at = c.viewportPoint({300, 150});
    for (const auto& [pixels, steps] : {std::pair(-60, 6), std::pair(60, 10), std::pair(-60, 3)}) {
        SCOPED_TRACE(pixels * steps);
        for (int i = 0; i < steps; ++i) {
            wheel(at, {0, pixels}, {0, pixels * 2}, Qt::ControlModifier);
            settle();
        }
        const QImage moving = shownNow();
        ASSERT_TRUE(waitFor([&] { return c.atRest(); }));
        settle();
        EXPECT_EQ(stale(), 0) << model->zoom();
        EXPECT_EQ(blocksApart(moving, shownNow()), 0) << model->zoom();
    }
}

}  // namespace
