// The crop-and-turn sheet over a real model and store: shown by the root view
// for the model's crop request, with real mouse drags, clicks and keys.
#include "PlanningFixture.h"
#include "TabRound.h"
#include "WendleModel/FakePasteboard.h"
#include "WendleModel/HeldPicturePool.h"

#include "WendleUI/Board/BoardView.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/CardItem.h"
#include "WendleModel/Clipboard/BoardClipboard.h"
#include "WendleModel/Pictures/PictureReading.h"
#include "WendleUI/Pictures/CropArea.h"
#include "WendleUI/Pictures/CropSheet.h"
#include "WendleUI/RootView/Presenter.h"
#include "WendleUI/RootView/WendleRootView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSemaphore>
#include <QTest>

using namespace wendle;
using namespace PlanningFixture;

namespace {

QByteArray png(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(0x5A, 0x8F, 0xB8));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class CropSheetTest : public PlanningTest {
protected:
    // The board open with the request given, its sheet shown.
    CropSheet& open(std::function<CropJob()> job, bool missing = false) {
        openBoard(missing);
        model->pictures().setCropJob(job());
        EXPECT_TRUE(waitFor([&] { return sheet() != nullptr; }));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(sheet()));
        if (!missing) {
            EXPECT_TRUE(waitFor([&] { return sheet()->isLoaded(); }));
        }
        return *sheet();
    }
    // The root view over board 1, whose moodboard holds picture 900 (a 400 ×
    // 300 file, or a missing one) and whose image card 600 shows it.
    void openBoard(bool missing = false) {
        const QString file = missing ? QStringLiteral("gone.png")
                                     : Storage(dir.path() + QStringLiteral("/store"), dir.path()).saveMedia(png(400, 300), "png");
        Board b = board(1, "Shoot", LayoutKind::blank);
        BoardSection mood(id(700), SectionKind::moodboard, "Mood");
        mood.items = {MediaItem(id(900), file, 4.0 / 3, std::nullopt, false)};
        b.sections.push_back(mood);
        b.free = {FreeCard(id(600), FreeKind::image, 100, 1200, 300, {}, {}, {}, {}, mood.items[0])};
        WendleModel& m = makeModel({b});
        root = std::make_unique<WendleRootView>(m);
        showAt(*root, {1200, 760});
        m.setScreen(WendleModel::Screen::board(id(1)));
        settle();
    }
    CropSheet* sheet() const { return qobject_cast<CropSheet*>(root->presenter().presented()); }
    static CropJob boardJob() {
        CropJob job;
        job.boardID = id(1);
        job.picture = id(900);
        return job;
    }
    MediaItem stored() const { return model->board(id(1))->sections[0].items[0]; }
    // A real drag: press, moves in small steps, release.
    static void drag(QWidget* w, QPointF from, QPointF by) {
        const QPoint a = from.toPoint();
        QTest::mousePress(w, Qt::LeftButton, {}, a);
        for (int i = 1; i <= 8; ++i) QTest::mouseMove(w, a + (by * i / 8).toPoint());
        QTest::mouseRelease(w, Qt::LeftButton, {}, a + by.toPoint());
    }
    static void expectBox(const CropSheet& s, std::vector<double> box) {
        const Rect& c = s.editing().crop();
        EXPECT_NEAR(c.x, box[0], 1e-3);
        EXPECT_NEAR(c.y, box[1], 1e-3);
        EXPECT_NEAR(c.width, box[2], 1e-3);
        EXPECT_NEAR(c.height, box[3], 1e-3);
    }

    std::unique_ptr<WendleRootView> root;
};

}  // namespace

// A board picture: "Free" first, 1:1 fits a centred box, the box drags and
// stops at the edge, turning left fits the box to the turned picture, and
// Return stores the edits with the aspect they give and closes the sheet.
TEST_F(CropSheetTest, ABoardPictureIsCroppedTurnedAndStored) {
    CropSheet& s = open(boardJob);
    EXPECT_EQ(s.windowTitle(), QStringLiteral("Crop and turn"));
    EXPECT_EQ(s.doneButton()->text(), QStringLiteral("Done"));
    EXPECT_TRUE(s.choiceButton(0)->isChecked());
    EXPECT_EQ(s.choiceButton(0)->text(), QStringLiteral("Free"));
    EXPECT_FALSE(s.area()->preview().isNull());

    QTest::mouseClick(s.choiceButton(1), Qt::LeftButton);
    expectBox(s, {0.125, 0, 0.75, 1});
    const QRectF shown = s.area()->shownRect();
    EXPECT_NEAR(shown.width(), 440 * 4.0 / 3, 0.5);

    drag(s.area(), s.area()->boxRect().center(), {6, 0});  // under the 10-point start
    expectBox(s, {0.125, 0, 0.75, 1});
    drag(s.area(), s.area()->boxRect().center(), {400, 0});
    expectBox(s, {0.25, 0, 0.75, 1});

    QTest::mouseClick(s.turnLeftButton(), Qt::LeftButton);
    EXPECT_EQ(s.editing().turns(), 3);
    expectBox(s, {0, 0.125, 1, 0.75});
    EXPECT_EQ(s.area()->preview().size(), QSize(300, 400));

    QTest::keyClick(&s, Qt::Key_Return);
    EXPECT_FALSE(model->pictures().cropJob());
    ASSERT_TRUE(waitFor([&] { return stored().edits.has_value(); }));
    EXPECT_EQ(stored().edits->turns, 3);
    EXPECT_EQ(*stored().edits->crop, (std::vector<double>{0, 0.125, 1, 0.75}));
    EXPECT_NEAR(stored().aspect, 1.0, 1e-9);
    EXPECT_TRUE(waitFor([&] { return root->presenter().presented() == nullptr; }));
}

// A corner handle drag with "Free" keeps the opposite corner; arrow keys move
// the box and Shift with an arrow sizes it; Escape stores nothing.
TEST_F(CropSheetTest, HandlesAndKeysMoveTheBoxAndEscapeStoresNothing) {
    CropSheet& s = open(boardJob);
    const QRectF box = s.area()->boxRect();
    drag(s.area(), box.topLeft() + QPointF(2, 2), {box.width() / 2, box.height() / 2});
    expectBox(s, {0.5, 0.5, 0.5, 0.5});

    s.area()->setFocus();
    QTest::keyClick(s.area(), Qt::Key_Left);
    QTest::keyClick(s.area(), Qt::Key_Up, Qt::ControlModifier);
    expectBox(s, {0.49, 0.4, 0.5, 0.5});
    QTest::keyClick(s.area(), Qt::Key_Right, Qt::ShiftModifier);
    expectBox(s, {0.49, 0.4, 0.51, 0.5});

    QTest::mouseClick(s.resetButton(), Qt::LeftButton);
    expectBox(s, {0, 0, 1, 1});
    QTest::mouseClick(s.flipButton(), Qt::LeftButton);
    EXPECT_TRUE(s.editing().flipped());

    QTest::keyClick(&s, Qt::Key_Escape);
    EXPECT_TRUE(waitFor([&] { return !model->pictures().cropJob() && root->presenter().presented() == nullptr; }));
    EXPECT_FALSE(stored().edits);
}

// With an aspect held, Shift with Up or Down sizes the box by its height as
// Shift with Left or Right does by its width, the aspect kept either way.
TEST_F(CropSheetTest, ShiftWithUpOrDownSizesABoxHeldToAnAspect) {
    CropSheet& s = open(boardJob);
    QTest::mouseClick(s.choiceButton(1), Qt::LeftButton);  // 1:1 on the 400 × 300 picture
    expectBox(s, {0.125, 0, 0.75, 1});
    s.area()->setFocus();
    const auto pixelAspect = [&] {
        const Rect& c = s.editing().crop();
        return c.width * 400 / (c.height * 300);
    };
    QTest::keyClick(s.area(), Qt::Key_Up, Qt::ShiftModifier | Qt::ControlModifier);
    expectBox(s, {0.125, 0, 0.675, 0.9});
    EXPECT_NEAR(pixelAspect(), 1.0, 1e-6);
    QTest::keyClick(s.area(), Qt::Key_Down, Qt::ShiftModifier);
    expectBox(s, {0.125, 0, 0.6825, 0.91});
    EXPECT_NEAR(pixelAspect(), 1.0, 1e-6);
    QTest::keyClick(s.area(), Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_NEAR(s.editing().crop().width, 0.6725, 1e-3);
    EXPECT_NEAR(pixelAspect(), 1.0, 1e-6);
}

// An arrow key tapped while the mouse holds the box leaves the box where the
// mouse has it: the drag goes on from the same press, without a jump.
TEST_F(CropSheetTest, AnArrowKeyDuringAMouseDragLeavesTheBoxWhereTheMouseHasIt) {
    CropSheet& s = open(boardJob);
    QTest::mouseClick(s.choiceButton(1), Qt::LeftButton);  // a 0.75 × 1 box at x 0.125
    const QRectF shown = s.area()->shownRect();
    const QPoint press = s.area()->boxRect().center().toPoint();
    QTest::mousePress(s.area(), Qt::LeftButton, {}, press);
    for (int i = 1; i <= 4; ++i) QTest::mouseMove(s.area(), press - QPoint(15 * i, 0));
    const double held = 0.125 - 60 / shown.width();
    EXPECT_NEAR(s.editing().crop().x, held, 1e-3);
    QTest::keyClick(s.area(), Qt::Key_Right);
    EXPECT_NEAR(s.editing().crop().x, held, 1e-3);
    QTest::mouseMove(s.area(), press - QPoint(70, 0));
    EXPECT_NEAR(s.editing().crop().x, 0.125 - 70 / shown.width(), 1e-3);
    QTest::mouseRelease(s.area(), Qt::LeftButton, {}, press - QPoint(70, 0));
    EXPECT_NEAR(s.editing().crop().x, 0.125 - 70 / shown.width(), 1e-3);
}

// A shot frame with a new picture: its own words and choices, a centred 5:4
// box for a wide picture, and the picture with its edits put on the shot.
TEST_F(CropSheetTest, AShotFrameOffersFrameChoicesAndUsesTheFrame) {
    CropSheet& s = open([this] {
        CropJob job = boardJob();
        job.shot = id(950);
        job.newFrame = stored();
        return job;
    });
    EXPECT_EQ(s.windowTitle(), QStringLiteral("Crop this shot"));
    EXPECT_EQ(s.doneButton()->text(), QStringLiteral("Use This Frame"));
    EXPECT_EQ(s.choiceButton(6)->text(), QStringLiteral("Free"));
    EXPECT_TRUE(s.choiceButton(1)->isChecked());
    expectBox(s, {0.03125, 0, 0.9375, 1});
    Shot shot = Board::blankShot();
    shot.id = id(950);
    model->shots().addShot(shot, 0, id(1));

    QTest::mouseClick(s.doneButton(), Qt::LeftButton);
    EXPECT_FALSE(model->pictures().cropJob());
    const auto frame = [&] { return model->board(id(1))->shots().at(0).frame; };
    ASSERT_TRUE(waitFor([&] { return frame().has_value(); }));
    ASSERT_TRUE(frame()->edits);
    const QString key = frame()->edits->key();
    EXPECT_TRUE(key.startsWith(QStringLiteral("t0f0:0.03")) && key.endsWith(QStringLiteral(",0.0000,0.9375,1.0000")))
        << key.toStdString();
    EXPECT_EQ(frame()->id, id(900));
    EXPECT_NEAR(frame()->aspect, 4.0 / 3 * 0.9375, 1e-3) << "the aspect follows the crop of the 400 × 300 file";
    EXPECT_FALSE(stored().edits) << "the board picture itself is left alone";
}

// Both flavours at the sheet's width: the turn buttons, every aspect choice
// and the buttons each lie whole inside the sheet, none over another, each
// as wide as its label and padding need.
TEST_F(CropSheetTest, EveryControlReadsWholeAndNoneOverlaps) {
    const std::vector<std::function<CropJob()>> jobs{boardJob, [this] {
                                                         CropJob job = boardJob();
                                                         job.shot = id(950);
                                                         job.newFrame = stored();
                                                         return job;
                                                     }};
    for (const auto& job : jobs) {
        CropSheet& s = open(job);
        SCOPED_TRACE(s.windowTitle().toStdString());
        EXPECT_EQ(s.width(), CropSheet::kWidth);
        std::vector<QAbstractButton*> controls{s.turnLeftButton(), s.turnRightButton(), s.flipButton()};
        for (std::size_t i = 0; i < s.editing().choices().size(); ++i) controls.push_back(s.choiceButton(i));
        controls.insert(controls.end(), {s.resetButton(), s.cancelButton(), s.doneButton()});
        std::vector<QRect> frames;
        for (QAbstractButton* b : controls) {
            ASSERT_TRUE(b->isVisible()) << b->text().toStdString();
            const QRect frame(b->mapTo(&s, QPoint(0, 0)), b->size());
            EXPECT_TRUE(s.rect().contains(frame)) << b->text().toStdString();
            EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString() << " is cut";
            if (!b->text().isEmpty()) {
                EXPECT_GT(b->width(), b->fontMetrics().horizontalAdvance(b->text())) << b->text().toStdString();
            }
            frames.push_back(frame);
        }
        for (std::size_t i = 0; i < frames.size(); ++i) {
            for (std::size_t j = i + 1; j < frames.size(); ++j) {
                EXPECT_FALSE(frames[i].intersects(frames[j]))
                    << controls[i]->text().toStdString() << " overlaps " << controls[j]->text().toStdString();
            }
        }
        EXPECT_GT(s.resetButton()->mapTo(&s, QPoint(0, 0)).y(), s.area()->geometry().bottom());
        QTest::keyClick(&s, Qt::Key_Escape);
        ASSERT_TRUE(waitFor([&] { return root->presenter().presented() == nullptr; }));
        root.reset();
    }
}

// A photo dropped on the picture lands while the sheet shows the picture it
// replaced: the box drawn on the old picture is not put on the new one, and
// the user is told the crop was not kept rather than left to think it was.
TEST_F(CropSheetTest, ABoxDrawnOnAReplacedPictureIsNotPutOnItsSuccessor) {
    CropSheet& s = open(boardJob);
    const QString old = stored().file;
    const QString photo = dir.filePath(QStringLiteral("tall.png"));
    QFile file(photo);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(png(300, 600)) > 0);
    file.close();
    const WendleModel::Task replaced = model->pictures().replacePicture(id(900), photo, id(1));
    ASSERT_TRUE(waitFor([&] { return replaced.isFinished(); }));
    ASSERT_NE(stored().file, old);

    QTest::mouseClick(s.choiceButton(1), Qt::LeftButton);
    QTest::mouseClick(s.turnRightButton(), Qt::LeftButton);
    QTest::mouseClick(s.doneButton(), Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] { return root->presenter().presented() == nullptr; }));
    settle();
    EXPECT_FALSE(stored().edits) << "the new photo is shown as it is";
    EXPECT_NEAR(stored().aspect, 0.5, 1e-9);
    EXPECT_EQ(model->problem(), QStringLiteral("That picture changed while you were cropping it, so the crop wasn't kept."));
    EXPECT_TRUE(waitFor([&] { return qobject_cast<QMessageBox*>(root->presenter().presented()) != nullptr; }));
}

// The same for a shot's frame: a frame put on the shot while the sheet showed
// the one before keeps its own look, and the user hears the crop was not kept.
TEST_F(CropSheetTest, ABoxDrawnOnAReplacedShotFrameIsNotPutOnTheNewFrame) {
    const auto saved = [&](int w, int h) {
        return Storage(dir.path() + QStringLiteral("/store"), dir.path()).saveMedia(png(w, h), "png");
    };
    CropSheet& s = open([&] {
        Shot shot = Board::blankShot();
        shot.id = id(950);
        shot.frame = MediaItem(id(901), saved(400, 300), 4.0 / 3, std::nullopt, false);
        model->shots().addShot(shot, 0, id(1));
        CropJob job = boardJob();
        job.picture = id(901);
        job.shot = id(950);
        return job;
    });
    const auto frame = [&] { return model->board(id(1))->shots().at(0).frame; };
    model->shots().putShotFrame(id(950), MediaItem(id(902), saved(300, 600), 0.5, std::nullopt, false), id(1));
    ASSERT_EQ(frame()->id, id(902));

    QTest::mouseClick(s.turnRightButton(), Qt::LeftButton);
    QTest::mouseClick(s.doneButton(), Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] { return qobject_cast<QMessageBox*>(root->presenter().presented()) != nullptr; }));
    EXPECT_EQ(model->problem(), QStringLiteral("That picture changed while you were cropping it, so the crop wasn't kept."));
    EXPECT_FALSE(frame()->edits) << "the new frame is shown as it is";
    EXPECT_NEAR(frame()->aspect, 0.5, 1e-9);
}

// A picture whose file is gone: the busy area stays, the controls still work,
// and Done stores the edits through the model all the same.
TEST_F(CropSheetTest, AMissingFileKeepsTheSheetUsable) {
    CropSheet& s = open(boardJob, true);
    EXPECT_TRUE(waitFor([&] { return s.isLoaded(); }));
    EXPECT_TRUE(s.area()->preview().isNull());
    QTest::mouseClick(s.turnRightButton(), Qt::LeftButton);
    QTest::mouseClick(s.doneButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return stored().edits.has_value(); }));
    EXPECT_EQ(stored().edits->turns, 1);
    EXPECT_NEAR(stored().aspect, 0.75, 1e-9);
}

// An image card's menu opens the sheet for its picture and takes its colours
// as a swatch row beside it.
TEST_F(CropSheetTest, TheImageCardsMenuReachesTheSheetAndTheColours) {
    openBoard();
    auto* view = qobject_cast<BoardView*>(root->shownPage());
    ASSERT_NE(view, nullptr);
    auto pick = [&](const QString& text) {
        QMenu* menu = view->canvas()->cardMenu(id(600), view->canvas());
        for (QAction* a : menu->actions())
            if (a->text() == text) a->trigger();
        delete menu;
    };
    pick(QStringLiteral("Take colours"));
    ASSERT_TRUE(waitFor([&] { return model->board(id(1))->free.size() == 2; }));
    const FreeCard swatch = model->board(id(1))->free[1];
    EXPECT_EQ(swatch.kind, FreeKind::swatch);
    EXPECT_EQ(swatch.text, QStringLiteral("#5A8FB8"));
    EXPECT_EQ(swatch.x, 430);
    EXPECT_EQ(model->marked(), std::set<QUuid>{swatch.id});

    pick(QStringLiteral("Crop and turn…"));
    ASSERT_TRUE(model->pictures().cropJob());
    EXPECT_EQ(model->pictures().cropJob()->picture, id(900));
    EXPECT_TRUE(waitFor([&] { return sheet() != nullptr && sheet()->isLoaded(); }));
}

// While the picture is still being read, the sheet holds the stored edits it
// has not shown yet: Done waits for the picture, so a quick Return neither
// closes the sheet nor throws the stored turn and crop away. Once the picture
// is in, Return stores them as they were.
TEST_F(CropSheetTest, DoneWaitsForThePictureAndKeepsTheStoredEdits) {
    openBoard();
    const PictureEdits earlier(1, false, std::vector<double>{0.1, 0.2, 0.5, 0.6});
    model->updateQuietly(id(1), [&](Board& b) {
        b.sections[0].items[0].edits = earlier;
        b.sections[0].items[0].aspect = earlier.aspect(4.0 / 3);
    });
    // Every picture thread held: the sheet's read waits behind them.
    struct Held {
        QThreadPool& pool = PictureReading::pool();
        QSemaphore gate;
        int threads = pool.maxThreadCount();
        Held() {
            for (int i = 0; i < threads; ++i) pool.start([this] { gate.acquire(); });
        }
        void release() { gate.release(std::exchange(threads, 0)); }
        ~Held() {
            release();
            pool.waitForDone();
        }
    } held;
    model->pictures().setCropJob(boardJob());
    ASSERT_TRUE(waitFor([&] { return sheet() != nullptr; }));
    CropSheet& s = *sheet();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
    EXPECT_FALSE(s.isLoaded());
    EXPECT_FALSE(s.doneButton()->isEnabled());
    QTest::keyClick(&s, Qt::Key_Return);
    QTest::mouseClick(s.doneButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(model->pictures().cropJob()) << "the sheet stays open while its picture is read";
    EXPECT_EQ(stored().edits, earlier);
    EXPECT_TRUE(s.cancelButton()->isEnabled()) << "the sheet can always be left";

    held.release();
    ASSERT_TRUE(waitFor([&] { return s.isLoaded(); }));
    EXPECT_TRUE(s.doneButton()->isEnabled());
    EXPECT_EQ(s.editing().turns(), 1);
    QTest::keyClick(&s, Qt::Key_Return);
    EXPECT_FALSE(model->pictures().cropJob());
    ASSERT_TRUE(waitFor([&] { return root->presenter().presented() == nullptr; }));
    settle();
    EXPECT_EQ(stored().edits, earlier);
    EXPECT_NEAR(stored().aspect, 0.75 * 0.5 / 0.6, 1e-9);
}

// A picture card inside a column lies where the column lays it out, whatever
// place it kept from before it went in: the colours taken from it come in a
// row beside it as it is drawn.
TEST_F(CropSheetTest, ColoursFromAPictureInAColumnComeBesideItWhereItIsDrawn) {
    openBoard();
    model->updateQuietly(id(1), [](Board& b) {
        b.free.push_back(FreeCard(id(601), FreeKind::column, 700, 200, 320));
        b.free[0].parent = id(601);
    });
    auto* view = qobject_cast<BoardView*>(root->shownPage());
    ASSERT_NE(view, nullptr);
    BoardCanvas& canvas = *view->canvas();
    settle();
    CardItem* item = canvas.boardScene().cardItem(id(600));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(waitFor([&] { return item->isVisible() && item->parentItem() != nullptr; }));
    const QPointF drawn = item->scenePos();
    ASSERT_NE(drawn, QPointF(100, 1200)) << "the column places its card";
    model->setSelection(id(600));
    root->window()->activateWindow();
    canvas.setFocus();
    settle();
    QTest::keyClick(&canvas, Qt::Key_Menu);
    settle();
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QAction* take = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == QStringLiteral("Take colours")) take = a;
    ASSERT_NE(take, nullptr);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(take).center());
    ASSERT_TRUE(waitFor([&] { return model->board(id(1))->free.size() == 3; }));
    const FreeCard swatch = model->board(id(1))->free.back();
    EXPECT_EQ(swatch.kind, FreeKind::swatch);
    EXPECT_DOUBLE_EQ(swatch.x, drawn.x() + item->card().width + 30);
    EXPECT_DOUBLE_EQ(swatch.y, drawn.y());
}

// A keyboard user reaches every control by Tab, the aspect choices as one
// stop that the arrows go along, and Return presses the control that has the
// keyboard: a turn button turns, Reset resets and Cancel stores nothing.
TEST_F(CropSheetTest, TabReachesEveryControlAndReturnPressesTheOneWithTheKeyboard) {
    CropSheet& s = open(boardJob);
    ASSERT_TRUE(waitFor([&] { return s.area()->hasFocus(); }));
    const std::optional<std::set<QWidget*>> reached = tabRound(s, false, 8);
    ASSERT_TRUE(reached);
    EXPECT_EQ(*reached, (std::set<QWidget*>{s.area(), s.turnLeftButton(), s.turnRightButton(), s.flipButton(),
                                             s.choiceButton(0), s.resetButton(), s.cancelButton(), s.doneButton()}));

    s.choiceButton(0)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(s.choiceButton(0), Qt::Key_Right);
    EXPECT_TRUE(s.choiceButton(1)->hasFocus());
    EXPECT_TRUE(s.choiceButton(1)->isChecked());
    expectBox(s, {0.125, 0, 0.75, 1});

    s.turnRightButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(s.turnRightButton(), Qt::Key_Return);
    EXPECT_EQ(s.editing().turns(), 1);
    s.flipButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(s.flipButton(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(s.editing().flipped());
    s.resetButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(s.resetButton(), Qt::Key_Return);
    EXPECT_EQ(s.editing().turns(), 0);
    EXPECT_FALSE(s.editing().flipped());
    settle();
    ASSERT_EQ(root->presenter().presented(), &s) << "Return on a control leaves the sheet up";
    EXPECT_TRUE(model->pictures().cropJob());

    QTest::mouseClick(s.turnLeftButton(), Qt::LeftButton);
    s.cancelButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(s.cancelButton(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return root->presenter().presented() == nullptr; }));
    settle();
    EXPECT_FALSE(model->pictures().cropJob());
    EXPECT_FALSE(stored().edits) << "Return on Cancel stores nothing";
}

// A card pasted a moment ago has its picture's file still being written: the
// sheet opened on it shows the picture once the file is there, rather than a
// busy area for ever, and its Done waits for it.
TEST_F(CropSheetTest, APictureStillBeingStoredIsShownOnceItsFileIsWritten) {
    openBoard();
    model->setSelection(id(600));
    const auto pasteboard = std::make_shared<FakePasteboard>();
    ASSERT_TRUE(model->clipboard().command(BoardClipboard::Command::copy, pasteboard));
    ASSERT_TRUE(waitFor([&] { return pasteboard->count > 0; }));
    // The picture pool held: the pasted picture's write waits on it, and the sheet's read behind it.
    auto held = std::make_unique<WendleHarness::HeldPicturePool>();
    ASSERT_TRUE(model->clipboard().command(BoardClipboard::Command::paste, pasteboard));
    const FreeCard pasted = model->board(id(1))->free.back();
    ASSERT_TRUE(pasted.media);
    ASSERT_NE(pasted.media->id, id(900));
    ASSERT_FALSE(QFile::exists(model->storage()->url(pasted.media->file))) << "still being written";

    model->pictures().setCropJob([&] {
        CropJob job = boardJob();
        job.picture = pasted.media->id;
        return job;
    }());
    ASSERT_TRUE(waitFor([&] { return sheet() != nullptr; }));
    CropSheet& s = *sheet();
    settle();
    EXPECT_FALSE(s.doneButton()->isEnabled());
    held->release();
    ASSERT_TRUE(waitFor([&] { return s.isLoaded(); }));
    EXPECT_EQ(s.area()->preview().size(), QSize(400, 300)) << "the pasted picture, shown";
    EXPECT_TRUE(s.doneButton()->isEnabled());
}
