// The shot list drawn in a shots section: tiles and scene headings picked,
// focused and typed in with real clicks and keys, photos dropped on tiles,
// and the grid as a client sees it.
#include "PlanningFixture.h"

#include "WendleCore/Layout/ShotGrid.h"
#include "WendleModel/Shots/BoardShots.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/FieldEditor.h"
#include "WendleUI/Canvas/SectionItem.h"
#include "WendleUI/Canvas/ShotGrids.h"
#include "WendleUI/ShotGrid/FrameButtonStyle.h"
#include "WendleUI/ShotGrid/SceneHeadingItem.h"
#include "WendleUI/ShotGrid/ShotGridButton.h"
#include "WendleUI/ShotGrid/ShotGridItem.h"
#include "WendleUI/ShotGrid/ShotGridKeys.h"
#include "WendleUI/ShotGrid/ShotGridWords.h"
#include "WendleUI/ShotGrid/ShotImageMenu.h"
#include "WendleUI/ShotGrid/ShotPicture.h"
#include "WendleUI/ShotGrid/ShotTileItem.h"

#include <QAccessible>
#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <cstdlib>

using namespace wendle;
using namespace PlanningFixture;

namespace {

Shot gridShot(int n, const QString& summary, std::optional<MediaItem> frame = std::nullopt) {
    Shot shot = Board::blankShot();
    shot.id = id(n);
    shot.summary = summary;
    shot.frame = std::move(frame);
    return shot;
}

ShotScene gridScene(int n, const QString& title, std::vector<Shot> shots) {
    ShotScene scene;
    scene.id = id(n);
    scene.title = title;
    scene.shots = std::move(shots);
    return scene;
}

// A blank board holding one shots section (51) at 100, 100, on a canvas in a window.
class ShotGridTest : public PlanningTest {
protected:
    void open(std::vector<ShotScene> scenes) {
        Board b = board(1, QStringLiteral("Shoot"), LayoutKind::blank);
        BoardSection shots(id(51), SectionKind::shots, QStringLiteral("Shot list"));
        shots.x = 100;
        shots.y = 100;
        shots.width = 900;
        shots.height = 700;
        b.sections = {shots};
        b.scenes = std::move(scenes);
        ShotList::renumber(b.scenes);
        WendleModel& m = makeModel({b});
        m.setScreen(WendleModel::Screen::board(b.id));
        canvas = std::make_unique<BoardCanvas>(m);
        showAt(*canvas, {1300, 900});
        canvas->showBoard(b.id);
        canvas->activateWindow();
        canvas->setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(canvas.get()));
        settle();
        m.setZoom(1);
        m.setCamera({550, 450});
        settle();
    }
    BoardScene& scene() const { return canvas->boardScene(); }
    ShotGridItem* grid() const { return scene().shotGrids().grid(id(51)); }
    ShotTileItem* tile(int shot) const { return grid() ? grid()->tile(id(shot)) : nullptr; }
    // The view rendered into a picture over black: what nothing drew over stays black.
    QImage drawn() const {
        QImage image(canvas->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        QPainter p(&image);
        canvas->render(&p, QRectF(image.rect()), canvas->viewport()->rect());
        return image;
    }
    // The mean difference of the channels of two pictures of one size.
    static double meanDifference(const QImage& x, const QImage& y) {
        double sum = 0;
        for (int row = 0; row < x.height(); ++row)
            for (int col = 0; col < x.width(); ++col) {
                const QRgb a = x.pixel(col, row), c = y.pixel(col, row);
                sum += std::abs(qRed(a) - qRed(c)) + std::abs(qGreen(a) - qGreen(c)) + std::abs(qBlue(a) - qBlue(c));
            }
        return sum / (3.0 * x.width() * x.height());
    }
    const Board& shown() const { return *model->boardHandle(id(1)); }
    const Shot* stored(int shot) const {
        for (const ShotScene& s : shown().scenes)
            for (const Shot& one : s.shots)
                if (one.id == id(shot)) return &one;
        return nullptr;
    }
    void clickAt(QPointF scenePoint) {
        const QPoint at = canvas->mapFromScene(scenePoint);
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
            QMouseEvent event(type, at, canvas->viewport()->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
            QApplication::sendEvent(canvas->viewport(), &event);
        }
        settle();
    }
    static QPointF centreOf(const QGraphicsItem& item, const QRectF& local) { return item.mapToScene(local.center()); }
    void clickPicture(int shot) { clickAt(centreOf(*tile(shot), tile(shot)->pictureArea())); }
    void clickDescription(int shot) { clickAt(centreOf(*tile(shot), tile(shot)->descriptionArea())); }
    MediaItem storedPicture(const QString& name) {
        const QString path = dir.path() + u'/' + name;
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        EXPECT_TRUE(image.save(path, "JPEG"));
        return MediaItem(QUuid::createUuid(), path, 4.0 / 3.0, std::nullopt, false);
    }
    QString file(const QString& name, const QByteArray& bytes) {
        const QString path = dir.path() + u'/' + name;
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return path;
    }
    // Drags the files over a scene point and lets go there; whether the drop was taken.
    bool dropAt(QPointF scenePoint, const QList<QUrl>& urls) {
        QWidget* port = canvas->viewport();
        const QPoint at = canvas->mapFromScene(scenePoint);
        QMimeData files;
        files.setUrls(urls);
        QDragEnterEvent enter(at, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(port, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(port, &move);
        QDropEvent drop(at, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(port, &drop);
        return drop.isAccepted();
    }

    std::unique_ptr<BoardCanvas> canvas;
};

}  // namespace

TEST(ShotTileBadge, ReadsTheNumberAsAWholeNumber) {
    const std::vector<std::pair<QString, QString>> cases = {
        {"7", "07"}, {"07", "07"}, {"+7", "07"}, {"12A", "00"}, {"A", "00"}, {"", "00"}, {"123", "123"}, {"-3", "-3"}};
    for (const auto& [number, badge] : cases) EXPECT_EQ(ShotTileItem::badge(number), badge) << number.toStdString();
}

TEST(ShotPictureLook, ACropShowsWholeAnUncroppedFrameFillsAndPressedButtonsAreDarker) {
    const QRectF area(0, 0, 400, 300);
    MediaItem frame(QUuid::createUuid(), QStringLiteral("f.jpg"), 1, std::nullopt, false);
    EXPECT_EQ(ShotPicture::placed(area, QSizeF(100, 100), frame), QRectF(0, -50, 400, 400));
    frame.edits = PictureEdits(0, false, std::vector<double>{0, 0, 0.5, 0.5});
    EXPECT_EQ(ShotPicture::placed(area, QSizeF(100, 100), frame), QRectF(50, 0, 300, 300));
    EXPECT_NEAR(FrameButtonStyle::fill(false).alphaF(), 0.55, 0.01);
    EXPECT_NEAR(FrameButtonStyle::fill(true).alphaF(), 0.75, 0.01);
    EXPECT_EQ(QSizeF(FrameButtonStyle::kWidth, FrameButtonStyle::kHeight), QSizeF(24, 22));
}

TEST_F(ShotGridTest, TheSummaryGivesWayToTilesPlacedByTheSharedGeometry) {
    open({gridScene(80, "Kitchen", {gridShot(81, "Close on hands"), gridShot(82, "")})});
    ASSERT_NE(grid(), nullptr);
    ASSERT_EQ(grid()->tiles().size(), 2u);
    const ShotGrid::Layout layout = ShotGrid::layout({2}, 900, 700 - SectionItem::kStrip - ShotGrid::kButtonRow);
    EXPECT_EQ(tile(81)->pos(), QPointF(layout.tiles[0].minX(), layout.tiles[0].minY()));
    EXPECT_EQ(tile(81)->shown().size, QSizeF(layout.tiles[0].w(), layout.tiles[0].h()));
    EXPECT_EQ(tile(81)->accessibleName(), QStringLiteral("Shot 01: Close on hands"));
    // One scene: no heading; the add row 10 under the lowest tile.
    EXPECT_TRUE(grid()->headings().empty());
    EXPECT_EQ(grid()->addRowAt().y(), layout.tiles[0].maxY() + 10);
}

TEST_F(ShotGridTest, AFirstClickFocusesAFramedPictureDeleteTakesItASecondClickPicks) {
    open({gridScene(80, "Kitchen", {gridShot(81, "Hands"), gridShot(82, "Door")})});
    const MediaItem picture = storedPicture("frame.jpg");
    model->update(id(1), [&](Board& b) { b.scenes[0].shots[0].frame = picture; });
    settle();
    clickPicture(81);
    const ActiveBox focused{id(51), ShotGridKeys::frameKey(id(81)), false};
    ASSERT_EQ(model->activeBox(), std::optional<ActiveBox>(focused));
    EXPECT_TRUE(tile(81)->controlsShown()) << "the controls show without the pointer";
    EXPECT_FALSE(model->pickedShot().has_value());
    clickPicture(81);
    EXPECT_EQ(model->pickedShot(), std::optional<QUuid>(id(81)));
    EXPECT_TRUE(tile(81)->shown().picked);
    EXPECT_FALSE(model->activeBox().has_value());

    clickPicture(81);  // focused again, then Delete
    ASSERT_EQ(model->activeBox(), std::optional<ActiveBox>(focused));
    QTest::keyClick(canvas->viewport(), Qt::Key_Delete);
    settle();
    EXPECT_FALSE(stored(81)->frame.has_value());
    EXPECT_FALSE(model->activeBox().has_value());
    EXPECT_TRUE(stored(82) != nullptr) << "the shot stays";

    // An empty well picks at once.
    clickPicture(82);
    EXPECT_EQ(model->pickedShot(), std::optional<QUuid>(id(82)));
}

TEST_F(ShotGridTest, ADescriptionClickOpensItsEditorAndTypingIsOneStep) {
    standTheModelsTimeStill();
    open({gridScene(80, "Kitchen", {gridShot(81, "")}), gridScene(90, "Hall", {gridShot(91, "Door")})});
    const std::size_t before = undoSteps(*model, 1);
    clickDescription(81);
    ASSERT_EQ(model->activeBox(), std::optional<ActiveBox>(ActiveBox{id(51), ShotGridKeys::shotKey(id(81)), true}));
    ASSERT_NE(scene().shotGrids().editor(), nullptr);
    EXPECT_EQ(tile(81)->descriptionArea().height(), 70);
    EXPECT_TRUE(scene().shotGrids().editor()->hasFocus());
    QTest::keyClicks(canvas->viewport(), QStringLiteral("ab"));
    settle();
    EXPECT_EQ(stored(81)->summary, QStringLiteral("ab"));
    EXPECT_EQ(undoSteps(*model, 1), before + 1);
    // A click inside the editor keeps the typing.
    FieldEditor* editor = scene().shotGrids().editor();
    clickAt(editor->mapToScene(editor->boundingRect().center()));
    EXPECT_EQ(model->activeBox(), std::optional<ActiveBox>(ActiveBox{id(51), ShotGridKeys::shotKey(id(81)), true}));
    EXPECT_EQ(scene().shotGrids().editor(), editor);

    // A heading's title typed in, then a tile picked: the typing ends.
    SceneHeadingItem* second = grid()->headings().at(1);
    clickAt(centreOf(*second, second->titleRect()));
    ASSERT_EQ(model->activeBox(), std::optional<ActiveBox>(ActiveBox{id(51), ShotGridKeys::sceneKey(id(90)), true}));
    QTest::keyClicks(canvas->viewport(), QStringLiteral("!"));
    settle();
    EXPECT_EQ(shown().scenes[1].title, QStringLiteral("Hall!"));
    clickAt(centreOf(*tile(91), tile(91)->badgeRect()));
    EXPECT_EQ(model->pickedShot(), std::optional<QUuid>(id(91)));
    EXPECT_FALSE(model->activeBox().has_value());
    settle();
    EXPECT_EQ(scene().shotGrids().editor(), nullptr);
    EXPECT_FALSE(second->shown().typing);
}

TEST_F(ShotGridTest, ReturnEndsAHeadingsTitle) {
    open({gridScene(80, "", {}), gridScene(90, "Hall", {})});
    SceneHeadingItem* first = grid()->headings().at(0);
    clickAt(centreOf(*first, first->titleRect()));
    QTest::keyClicks(canvas->viewport(), QStringLiteral("Yard"));
    QTest::keyClick(canvas->viewport(), Qt::Key_Return);
    settle();
    EXPECT_EQ(shown().scenes[0].title, QStringLiteral("Yard"));
    EXPECT_FALSE(model->activeBox().has_value());
}

TEST_F(ShotGridTest, HeadingMenusNameWhatGoesAndRemoveAtOnce) {
    open({gridScene(80, "One", {gridShot(81, "a")}), gridScene(83, "Three", {gridShot(84, "b"), gridShot(85, "c"), gridShot(86, "d")}),
          gridScene(87, "", {})});
    ASSERT_EQ(grid()->headings().size(), 3u);
    // An empty scene keeps its space: its heading stands 40 below the one before when that one is empty too.
    const std::vector<QString> labels = {"Remove Scene and Its Shot", "Remove Scene and Its 3 Shots", "Remove Scene"};
    for (std::size_t i = 0; i < labels.size(); ++i) {
        SceneHeadingItem* heading = grid()->headings().at(i);
        std::unique_ptr<QMenu> menu(scene().shotGrids().menuAt(centreOf(*heading, heading->labelRect()), canvas.get()));
        ASSERT_TRUE(menu);
        ASSERT_EQ(menu->actions().size(), 1);
        EXPECT_EQ(menu->actions().at(0)->text(), labels[i]);
    }
    SceneHeadingItem* middle = grid()->headings().at(1);
    std::unique_ptr<QMenu> menu(scene().shotGrids().menuAt(centreOf(*middle, middle->labelRect()), canvas.get()));
    menu->actions().at(0)->trigger();
    settle();
    ASSERT_EQ(shown().scenes.size(), 2u);
    EXPECT_EQ(shown().scenes[1].id, id(87));
    // The add row stands 10 under the lowest frame.
    double lowest = 0;
    for (ShotTileItem* t : grid()->tiles()) lowest = std::max(lowest, t->pos().y() + t->shown().size.height());
    for (SceneHeadingItem* h : grid()->headings()) lowest = std::max(lowest, h->pos().y() + h->shown().size.height());
    EXPECT_EQ(grid()->addRowAt().y(), lowest + 10);
}

TEST_F(ShotGridTest, AddingAShotToABoardWithoutScenesIsTwoSteps) {
    open({});
    ASSERT_NE(grid(), nullptr);
    EXPECT_EQ(grid()->addRowAt().y(), 10);
    const std::size_t before = undoSteps(*model, 1);
    clickAt(grid()->mapToScene(grid()->addShotRect().center()));
    ASSERT_EQ(shown().scenes.size(), 1u);
    EXPECT_EQ(shown().scenes[0].title, QStringLiteral("Scene 1"));
    ASSERT_EQ(shown().scenes[0].shots.size(), 1u);
    EXPECT_EQ(shown().scenes[0].shots[0].angle, QStringLiteral("Eye level"));
    EXPECT_EQ(undoSteps(*model, 1), before + 2);
    EXPECT_FALSE(model->pickedShot().has_value());
    clickAt(grid()->mapToScene(grid()->addSceneRect().center()));
    EXPECT_EQ(shown().scenes.size(), 2u);
}

TEST_F(ShotGridTest, ReadOnlyShowsWhatAClientSeesAndNothingReacts) {
    open({gridScene(80, "Empty", {gridShot(81, "")}), gridScene(83, "Kitchen", {gridShot(84, "Hands"), gridShot(85, " ")}),
          gridScene(86, "Hall", {gridShot(87, "Door")})});
    scene().showSheet(model->boardHandle(id(1)));
    settle();
    ASSERT_NE(grid(), nullptr);
    // The blank shots and the scene left empty are gone; labels count the scenes shown.
    ASSERT_EQ(grid()->tiles().size(), 2u);
    EXPECT_EQ(tile(81), nullptr);
    EXPECT_EQ(tile(85), nullptr);
    ASSERT_EQ(grid()->headings().size(), 2u);
    EXPECT_EQ(grid()->headings().at(1)->shown().scene, id(86));
    EXPECT_EQ(grid()->headings().at(1)->shown().index, 1);
    EXPECT_TRUE(grid()->addShotRect().isNull());
    EXPECT_TRUE(grid()->headings().at(0)->addRect().isNull());
    const std::size_t before = undoSteps(*model, 1);
    clickAt(centreOf(*tile(84), tile(84)->pictureArea()));
    clickAt(centreOf(*tile(84), tile(84)->descriptionArea()));
    EXPECT_FALSE(model->activeBox().has_value());
    EXPECT_FALSE(model->pickedShot().has_value());
    EXPECT_EQ(scene().shotGrids().menuAt(centreOf(*tile(84), tile(84)->pictureArea()), canvas.get()), nullptr);
    EXPECT_EQ(tile(84)->spotAt(tile(84)->badgeRect().center()), ShotTileItem::Spot::none);
    EXPECT_EQ(undoSteps(*model, 1), before);
}

TEST_F(ShotGridTest, PhotosDroppedOnAPictureTakeTheFirstPhotoByName) {
    open({gridScene(80, "Kitchen", {gridShot(81, "Hands")})});
    const QString pdf = file("notes.pdf", "%PDF-1.4\n%%EOF\n");
    const QImage portrait = [] {
        QImage image(300, 600, QImage::Format_RGB32);
        image.fill(Qt::darkRed);
        return image;
    }();
    const QString jpeg = dir.path() + QStringLiteral("/tall.jpg");
    ASSERT_TRUE(portrait.save(jpeg, "JPEG"));
    const QPointF picture = centreOf(*tile(81), tile(81)->pictureArea());

    // A PDF alone is refused.
    EXPECT_FALSE(dropAt(picture, {QUrl::fromLocalFile(pdf)}));
    settle();
    EXPECT_FALSE(stored(81)->frame.has_value());

    EXPECT_TRUE(dropAt(picture, {QUrl::fromLocalFile(pdf), QUrl::fromLocalFile(jpeg)}));
    ASSERT_TRUE(waitFor([&] { return stored(81)->frame.has_value(); }));
    const MediaItem frame = *stored(81)->frame;
    ASSERT_TRUE(frame.edits && frame.edits->crop) << "the starting crop";
    EXPECT_NEAR(frame.aspect, 4.0 / 5.0, 0.01);

    // A text file named as a photo: the message, and the frame kept.
    const QString fake = file("x.jpg", "not a picture at all");
    EXPECT_TRUE(dropAt(picture, {QUrl::fromLocalFile(fake)}));
    ASSERT_TRUE(waitFor([&] { return model->problem().has_value(); }));
    EXPECT_EQ(*model->problem(), QStringLiteral("That file isn't a photo Veskar Wendle can read."));
    EXPECT_EQ(stored(81)->frame, std::optional<MediaItem>(frame));
    EXPECT_FALSE(tile(81)->dropOn());
}

TEST_F(ShotGridTest, TheTileMenusOfferThePictureChoicesAndDeleteShot) {
    open({gridScene(80, "Kitchen", {gridShot(81, "Hands"), gridShot(82, "Door")})});
    auto texts = [](QMenu& menu) {
        QStringList all;
        for (QAction* a : menu.actions())
            if (!a->isSeparator()) all << a->text();
        return all;
    };
    std::unique_ptr<QMenu> picture(scene().shotGrids().menuAt(centreOf(*tile(81), tile(81)->pictureArea()), canvas.get()));
    ASSERT_TRUE(picture);
    EXPECT_EQ(texts(*picture), QStringList({"Choose Image from the Board…", "Upload a New Image…"}));
    picture->actions().at(0)->trigger();
    ASSERT_TRUE(model->shots().shotImagePick().has_value());
    EXPECT_EQ(model->shots().shotImagePick()->shotID, id(81));
    EXPECT_NEAR(model->shots().shotImagePick()->shape, 4.0 / 3.0, 1e-9);
    model->shots().setShotImagePick(std::nullopt);

    std::unique_ptr<QMenu> words(scene().shotGrids().menuAt(centreOf(*tile(82), tile(82)->descriptionArea()), canvas.get()));
    ASSERT_TRUE(words);
    EXPECT_EQ(texts(*words), QStringList({"Delete Shot"}));
    words->actions().at(0)->trigger();
    settle();
    EXPECT_EQ(stored(82), nullptr);
    EXPECT_EQ(tile(82), nullptr);
}

TEST_F(ShotGridTest, TilesAndHeadingsAreTheCanvasAccessibleChildren) {
    open({gridScene(80, "Kitchen", {gridShot(81, "Close on hands")}), gridScene(90, "Hall", {gridShot(91, "Door")})});
    QAccessibleInterface* board = QAccessible::queryAccessibleInterface(canvas.get());
    ASSERT_NE(board, nullptr);
    QStringList names;
    QAccessibleInterface* tileChild = nullptr;
    for (int i = 0; i < board->childCount(); ++i) {
        QAccessibleInterface* child = board->child(i);
        names << child->text(QAccessible::Name);
        if (child->text(QAccessible::Name) == QStringLiteral("Shot 02: Door")) tileChild = child;
    }
    EXPECT_EQ(names, QStringList({"Shot list", "SCENE 1: Kitchen", "Shot 01: Close on hands", "SCENE 2: Hall", "Shot 02: Door"}));
    ASSERT_NE(tileChild, nullptr);
    tileChild->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    settle();
    EXPECT_EQ(model->pickedShot(), std::optional<QUuid>(id(91)));
    EXPECT_TRUE(tileChild->state().selected);
}

// The keyboard reaches each editable tile with Tab, after the section and
// before the cards below it: the tile is ringed, Return or Space picks its
// shot, the menu key opens its menu, Escape goes back to the section.
TEST_F(ShotGridTest, TabReachesTheTilesWhichTakeTheirKeys) {
    open({gridScene(80, "Kitchen", {gridShot(81, "Close on hands"), gridShot(82, "Wide")})});
    model->update(id(1), [](Board& b) {
        b.free.push_back(FreeCard(id(11), FreeKind::note, 300, 1200, 200, QStringLiteral("After")));
    });
    settle();
    canvas->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(waitFor([&] { return canvas->hasFocus(); }));
    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        settle();
    };
    const QImage plain = drawn();
    press(Qt::Key_Tab);
    ASSERT_TRUE(tile(81)->hasFocus());
    EXPECT_EQ(model->selection(), std::nullopt);
    EXPECT_GT(meanDifference(plain, drawn()), 0) << "the tile shows it has the keyboard";
    press(Qt::Key_Return);
    EXPECT_EQ(model->pickedShot(), std::optional<QUuid>(id(81)));
    press(Qt::Key_Tab);
    ASSERT_TRUE(tile(82)->hasFocus());
    EXPECT_FALSE(tile(81)->hasFocus());
    press(Qt::Key_Space);
    EXPECT_EQ(model->pickedShot(), std::optional<QUuid>(id(82)));

    press(Qt::Key_F10, Qt::ShiftModifier);
    QMenu* menu = nullptr;
    ASSERT_TRUE(waitFor([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; }));
    QStringList entries;
    for (QAction* a : menu->actions()) entries << a->text();
    EXPECT_EQ(entries, QStringList({ShotImageMenu::chooseFromBoard(), ShotImageMenu::uploadNew()})) << "the picture's menu";
    QTest::keyClick(menu, Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return QApplication::activePopupWidget() == nullptr && canvas->hasFocus(); }));
    EXPECT_TRUE(tile(82)->hasFocus()) << "the keyboard stays on the tile";

    press(Qt::Key_Escape);
    EXPECT_FALSE(tile(82)->hasFocus());
    EXPECT_EQ(model->pickedSection(), std::optional<QUuid>(id(51)));
    EXPECT_EQ(model->pickedShot(), std::nullopt);
    press(Qt::Key_Tab);
    EXPECT_TRUE(tile(81)->hasFocus()) << "Tab goes on from the section";
    press(Qt::Key_Tab);
    EXPECT_TRUE(tile(82)->hasFocus());
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    EXPECT_EQ(scene().focusItem(), grid()->keyStops().back()) << "then the grid's add row";
    press(Qt::Key_Tab);
    EXPECT_EQ(model->selection(), std::optional<QUuid>(id(11))) << "then on to the cards";
    EXPECT_EQ(scene().focusItem(), nullptr);
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(tile(82)->hasFocus());

    // A framed picture's menu key reaches what its buttons do: crop and remove.
    const MediaItem picture = storedPicture("frame.jpg");
    model->update(id(1), [&](Board& b) { b.scenes[0].shots[1].frame = picture; });
    settle();
    press(Qt::Key_Menu);
    ASSERT_TRUE(waitFor([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; }));
    entries.clear();
    for (QAction* a : menu->actions()) entries << (a->isSeparator() ? QStringLiteral("—") : a->text());
    EXPECT_EQ(entries, QStringList({ShotImageMenu::chooseFromBoard(), ShotImageMenu::uploadNew(), ShotImageMenu::crop(),
                                    QStringLiteral("—"), ShotImageMenu::remove()}));
    menu->setActiveAction(menu->actions().constLast());
    QTest::keyClick(menu, Qt::Key_Return);
    EXPECT_TRUE(waitFor([&] { return stored(82) && !stored(82)->frame; }));
    // The shot itself goes with Return, then Delete (which asks first: it has a description).
    ASSERT_TRUE(waitFor([&] { return QApplication::activePopupWidget() == nullptr && canvas->hasFocus(); }));
    EXPECT_TRUE(tile(82)->hasFocus());
    press(Qt::Key_Return);
    EXPECT_EQ(model->pickedShot(), std::optional<QUuid>(id(82)));
    press(Qt::Key_Delete);
    EXPECT_EQ(model->shots().askDeleteShot(), std::optional<QUuid>(id(82)));
}

// Tab reaches a scene's title and its "Add a shot" before the scene's tiles,
// and the grid's "Add a shot" and "Add a scene" after the last tile. Each is
// ringed; Return or Space does what a click does; the menu key on a title
// offers the scene's removal; Escape goes back to the section.
TEST_F(ShotGridTest, TabReachesTheScenesHeadingsAndTheAddButtons) {
    open({gridScene(80, "Kitchen", {gridShot(81, "Hands")}), gridScene(90, "Hall", {gridShot(91, "Door")})});
    canvas->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(waitFor([&] { return canvas->hasFocus(); }));
    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        settle();
    };
    ASSERT_EQ(grid()->headings().size(), 2u);
    SceneHeadingItem* kitchen = grid()->headings()[0];
    SceneHeadingItem* hall = grid()->headings()[1];
    ASSERT_EQ(kitchen->keyStops().size(), 2u);
    ASSERT_EQ(grid()->keyStops().size(), 2u);
    const std::vector<QGraphicsItem*> order = {kitchen->keyStops()[0], kitchen->keyStops()[1], tile(81),
                                               hall->keyStops()[0],    hall->keyStops()[1],    tile(91),
                                               grid()->keyStops()[0],  grid()->keyStops()[1]};
    const QImage plain = drawn();
    for (std::size_t i = 0; i < order.size(); ++i) {
        press(Qt::Key_Tab);
        EXPECT_EQ(scene().focusItem(), order[i]) << "stop " << i;
        if (i == 0) {
            EXPECT_GT(meanDifference(plain, drawn()), 0) << "the title shows it has the keyboard";
        }
    }
    // From the section (Escape leads back to it), on with Tab to the stop.
    const auto tabTo = [&](QGraphicsItem* stop) {
        if (scene().focusItem()) press(Qt::Key_Escape);
        for (int i = 0; i < 12 && scene().focusItem() != stop; ++i) press(Qt::Key_Tab);
        return scene().focusItem() == stop;
    };
    const auto shotsIn = [&](std::size_t scene) { return shown().scenes.size() > scene ? shown().scenes[scene].shots.size() : 0u; };

    ASSERT_TRUE(tabTo(kitchen->keyStops()[1]));
    press(Qt::Key_Return);
    EXPECT_EQ(shotsIn(0), 2u) << "the scene's Add a shot";
    ASSERT_TRUE(tabTo(grid()->keyStops()[0]));
    press(Qt::Key_Space);
    EXPECT_EQ(shotsIn(1), 2u) << "the grid's Add a shot goes to the last scene";
    ASSERT_TRUE(tabTo(grid()->keyStops()[1]));
    press(Qt::Key_Return);
    EXPECT_EQ(shown().scenes.size(), 3u) << "Add a scene";

    // The menu key on a title: the scene's removal, chosen with the keys.
    ASSERT_TRUE(tabTo(grid()->headings()[1]->keyStops()[0]));
    press(Qt::Key_Menu);
    QMenu* menu = nullptr;
    ASSERT_TRUE(waitFor([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; }));
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().front()->text(), ShotGridWords::removeScene(2));
    menu->setActiveAction(menu->actions().front());
    QTest::keyClick(menu, Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return shown().scenes.size() == 2u; }));
    EXPECT_EQ(shown().scenes[0].id, id(80));

    // Return on a title types it in; Return there ends the typing.
    ASSERT_TRUE(waitFor([&] { return QApplication::activePopupWidget() == nullptr && canvas->hasFocus(); }));
    ASSERT_TRUE(tabTo(grid()->headings()[0]->keyStops()[0]));
    press(Qt::Key_Return);
    EXPECT_EQ(model->activeBox(), std::optional<ActiveBox>(ActiveBox{id(51), ShotGridKeys::sceneKey(id(80)), true}));
    ASSERT_NE(scene().shotGrids().editor(), nullptr);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" at night"));
    press(Qt::Key_Return);
    EXPECT_EQ(shown().scenes[0].title, QStringLiteral("Kitchen at night"));
    EXPECT_FALSE(model->activeBox().has_value());

    ASSERT_TRUE(tabTo(grid()->keyStops()[1]));
    press(Qt::Key_Escape);
    EXPECT_EQ(scene().focusItem(), nullptr);
    EXPECT_EQ(model->pickedSection(), std::optional<QUuid>(id(51)));
}

// A pan draws the tiles in view from opaque pictures of themselves, with no
// backdrop under them: the view must look as it did drawn tile by tile, with
// every pixel drawn, and a changed shot must show its change, not its old picture.
TEST_F(ShotGridTest, TilesDrawnFromTheirPicturesLookAsDrawnAndFollowAChange) {
    open({gridScene(10, QStringLiteral("Quay"), {gridShot(1, QStringLiteral("Hands on the rope")),
                                                 gridShot(2, QStringLiteral("Wide of the harbour"))})});
    ASSERT_NE(tile(2), nullptr);
    // Whether any pixel was left undrawn.
    const auto undrawn = [](const QImage& x) {
        for (int row = 0; row < x.height(); ++row)
            for (int col = 0; col < x.width(); ++col)
                if (x.pixel(col, row) == qRgb(0, 0, 0)) return true;
        return false;
    };
    scene().setCaching(false);
    const QImage direct = drawn();
    EXPECT_EQ(grid()->keptPictures(), 0u) << "nothing kept while the zoom moves";
    scene().setCaching(true);
    const QImage pictured = drawn();
    EXPECT_EQ(grid()->keptPictures(), 2u);
    EXPECT_FALSE(undrawn(direct));
    EXPECT_FALSE(undrawn(pictured)) << "the tiles cover wholly what the backdrop leaves out under them";
    EXPECT_LT(meanDifference(direct, pictured), 0.5);
    model->shots().updateShot(id(1), id(1), [](Shot& s) { s.summary = QStringLiteral("Close on the knot, both hands"); });
    settle();  // the window draws the changed tile anew
    const QImage changed = drawn();
    EXPECT_GT(meanDifference(pictured, changed), 0.001) << "the new words, not the old picture";
    EXPECT_EQ(grid()->keptPictures(), 2u);
}

// Tiles just out of view make their pictures ahead, on a thread of their own;
// coming into view they are drawn from them, looking as drawn tile by tile.
TEST_F(ShotGridTest, TilesNearTheViewMakeTheirPicturesAheadThatLookAsDrawn) {
    open({gridScene(10, QStringLiteral("Quay"), {gridShot(1, QStringLiteral("Hands on the rope")),
                                                 gridShot(2, QStringLiteral("Wide of the harbour"))})});
    ASSERT_NE(tile(2), nullptr);
    scene().setCaching(false);
    const QImage direct = drawn();
    scene().setCaching(true);
    // The view's bottom 100 points above the tiles: near the view, not in it.
    const double top = std::min(tile(1)->sceneBoundingRect().top(), tile(2)->sceneBoundingRect().top());
    const double halfHeight = canvas->viewport()->height() / 2.0;
    model->setCamera({550, top - 100 - halfHeight});
    drawn();
    EXPECT_EQ(grid()->keptPictures(), 0u);
    EXPECT_EQ(grid()->preparingPictures(), 2u) << "both are made ahead";
    ASSERT_TRUE(waitFor([&] { return grid()->preparedPictures() == 2u; }));
    model->setCamera({550, 450});
    const QImage ahead = drawn();
    EXPECT_EQ(grid()->keptPictures(), 2u) << "the pictures made ahead are kept";
    EXPECT_EQ(grid()->preparingPictures(), 0u);
    EXPECT_LT(meanDifference(direct, ahead), 0.5);
}
