// The Shots tab over a real model and store, offscreen: rows and tiles typed
// in, ticks, chips and menus clicked, shots dragged with real drag events.
#include "PlanningFixture.h"
#include "TickService.h"

#include "WendleCore/Production/ShootDays.h"
#include "WendleModel/Shots/BoardShots.h"
#include "WendleModel/SystemPasteboard.h"
#include "WendleUI/ShotList/MustChip.h"
#include "WendleUI/ShotList/PlainField.h"
#include "WendleUI/ShotList/SceneAddButton.h"
#include "WendleUI/ShotList/SceneBlock.h"
#include "WendleUI/ShotList/SceneHeader.h"
#include "WendleUI/ShotList/ShotDescription.h"
#include "WendleUI/ShotList/ShotDrop.h"
#include "WendleUI/ShotList/ShotDropZones.h"
#include "WendleUI/ShotList/ShotFrame.h"
#include "WendleUI/ShotList/ShotListView.h"
#include "WendleUI/ShotList/ShotListWords.h"
#include "WendleUI/ShotList/ShotMenu.h"
#include "WendleUI/ShotList/ShotProgressStrip.h"
#include "WendleUI/ShotList/ShotRow.h"
#include "WendleUI/ShotList/ShotStandIn.h"
#include "WendleUI/ShotList/ShotTick.h"
#include "WendleUI/ShotList/StoryTile.h"
#include "WendleUI/Small/WeekdayWarning.h"

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

using namespace wendle;
using namespace PlanningFixture;

namespace {

Shot plannedShot(int n, bool done = false) {
    Shot s;
    s.id = id(1000 + n);
    s.summary = QStringLiteral("Shot %1").arg(n);
    s.framing = Framing::medium;
    s.movement = Movement::handheld;
    s.angle = QStringLiteral("Eye level");
    s.lens = QStringLiteral("35mm");
    s.fps = QStringLiteral("25");
    s.done = done;
    return s;
}

// Scenes of the given sizes; shots numbered across them, `done` the shot numbers ticked.
Board plannedBoard(int n, const QString& title, std::vector<int> sizes, std::set<int> done = {}) {
    Board b = board(n, title);
    b.scenes.clear();
    int shot = 0;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        ShotScene scene;
        scene.id = id(n * 100 + int(i));
        scene.title = QStringLiteral("Scene title %1").arg(i + 1);
        for (int k = 0; k < sizes[i]; ++k, ++shot) scene.shots.push_back(plannedShot(n * 100 + shot, done.count(shot + 1) > 0));
        b.scenes.push_back(scene);
    }
    ShotList::renumber(b.scenes);
    return b;
}

QUuid shotOf(const WendleModel& model, int board, std::size_t scene, std::size_t shot) {
    return model.board(id(board))->scenes.at(scene).shots.at(shot).id;
}

std::vector<QUuid> idsOf(const ShotScene& scene) {
    std::vector<QUuid> out;
    for (const Shot& s : scene.shots) out.push_back(s.id);
    return out;
}

void sendDrag(QWidget* zone, QEvent::Type type, QPoint at, const QMimeData& data) {
    if (type == QEvent::DragEnter) {
        QDragEnterEvent event(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(zone, &event);
    } else {
        QDragMoveEvent event(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(zone, &event);
    }
}

void sendLeave(QWidget* zone) {
    QDragLeaveEvent event;
    QApplication::sendEvent(zone, &event);
}

void sendDrop(QWidget* zone, QPointF at, const QString& text) {
    QMimeData data;
    data.setText(text);
    sendDrag(zone, QEvent::DragEnter, at.toPoint(), data);
    QDropEvent drop(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(zone, &drop);
}

void clickAt(QWidget* widget, QPoint at) { QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at); }

class ShotListTabTest : public PlanningTest {
protected:
    // The view choice is kept in settings of this test's own: test programs run side by side.
    void SetUp() override {
        PlanningTest::SetUp();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    }
    void TearDown() override {
        view.reset();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }

    ShotListView& open(int board, QSize size = {1400, 900}) {
        model->setScreen(WendleModel::Screen::board(id(board)));
        view = std::make_unique<ShotListView>(*model, id(board), pasteboard, [](const QString&) { return QString(); });
        showAt(*view, size);
        return *view;
    }
    SceneBlock* scene(std::size_t i) const { return view->scenes().at(i); }
    ShotRow* row(std::size_t sceneIndex, std::size_t shot) const {
        return scene(sceneIndex)->row(model->board(view->board())->scenes.at(sceneIndex).shots.at(shot).id);
    }

    std::shared_ptr<SystemPasteboard> pasteboard = std::make_shared<SystemPasteboard>(QApplication::clipboard());
    std::unique_ptr<ShotListView> view;
};

}  // namespace

TEST(ShotDropTest, SidesAndPayloads) {
    const QUuid shot = id(7);
    struct Case {
        const char* name;
        QPointF at;
        QSizeF size;
        bool vertical;
        ShotDropTarget expected;
    };
    const Case cases[] = {
        {"row middle", {10, 20}, {900, 40}, true, ShotDropTarget::before(shot)},
        {"row a point lower", {10, 21}, {900, 40}, true, ShotDropTarget::after(shot)},
        {"row top", {10, 0}, {900, 40}, true, ShotDropTarget::before(shot)},
        {"tile middle", {115, 300}, {230, 20}, false, ShotDropTarget::before(shot)},
        {"tile right half", {116, 0}, {230, 20}, false, ShotDropTarget::after(shot)},
        {"unmeasured tile past 0", {0.5, 0}, {0, 0}, false, ShotDropTarget::after(shot)},
        {"unmeasured tile at 0", {0, 0}, {0, 0}, false, ShotDropTarget::before(shot)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShotDrop::effective(ShotDropTarget::before(shot), c.at, c.size, c.vertical), c.expected);
        // A zone's `after` target splits the same way: only the id counts.
        EXPECT_EQ(ShotDrop::effective(ShotDropTarget::after(shot), c.at, c.size, c.vertical), c.expected);
    }
    EXPECT_EQ(ShotDrop::effective(ShotDropTarget::start(2), {0, 99}, {0, 0}, true), ShotDropTarget::start(2));
    EXPECT_EQ(ShotDrop::effective(ShotDropTarget::end(1), {500, 0}, {10, 10}, true), ShotDropTarget::end(1));
    EXPECT_FALSE(ShotDropTarget::before(shot) == ShotDropTarget::after(shot));
    EXPECT_FALSE(ShotDropTarget::start(1) == ShotDropTarget::end(1));

    const QString payload = ShotDrop::payload(shot);
    EXPECT_EQ(payload, QStringLiteral("veskar-wendle-shot:00000000-0000-4000-8000-000000000007"));
    EXPECT_EQ(payload.size(), 19 + 36);
    const QUuid mixed = QUuid::fromString(QStringLiteral("A1B2C3D4-0000-4000-8000-00000000ABCD"));
    EXPECT_EQ(ShotDrop::payload(mixed).mid(19), QStringLiteral("A1B2C3D4-0000-4000-8000-00000000ABCD"));
    EXPECT_EQ(ShotDrop::parse(QStringLiteral("veskar-wendle-shot:a1b2c3d4-0000-4000-8000-00000000abcd")), mixed);
    for (const char* refused : {"veskar-wendle-shot:a1b2c3d4-0000-4000-8000-00000000abc", "veskar-wendle-shot:",
                                "veskar-wendle-shot:{a1b2c3d4-0000-4000-8000-00000000abcd}",
                                "veskar-wendle-shot:a1b2c3d4-0000-4000-8000-00000000abcd\n",
                                " veskar-wendle-shot:a1b2c3d4-0000-4000-8000-00000000abcd", "A shot of the pier",
                                "veskar-wendle-shot:zzb2c3d4-0000-4000-8000-00000000abcd"}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(ShotDrop::parse(QString::fromLatin1(refused)));
    }
}

TEST_F(ShotListTabTest, ShotsDroppedLandWhereTheMarkerShows) {
    makeModel({plannedBoard(1, QStringLiteral("Pier"), {3, 1, 0})});
    open(1);
    const QUuid a0 = shotOf(*model, 1, 0, 0), a1 = shotOf(*model, 1, 0, 1), a2 = shotOf(*model, 1, 0, 2);
    const QUuid b0 = shotOf(*model, 1, 1, 0);
    ShotDropZones& drops = view->drops();

    // Over a row: its upper half marks the gap in front, its lower half the one behind.
    QMimeData dragged;
    dragged.setText(ShotDrop::payload(a0));
    ShotRow* middle = row(0, 1);
    sendDrag(middle, QEvent::DragEnter, {30, 2}, dragged);
    EXPECT_EQ(drops.dropAt(), ShotDropTarget::before(a1));
    sendDrag(middle, QEvent::DragMove, {30, middle->height() - 2}, dragged);
    EXPECT_EQ(drops.dropAt(), ShotDropTarget::after(a1));
    // Another zone claims the marker before this one hears the drag leave: the other marker stays.
    ShotRow* last = row(0, 2);
    sendDrag(last, QEvent::DragEnter, {30, 2}, dragged);
    EXPECT_EQ(drops.dropAt(), ShotDropTarget::before(a2));
    drops.left(middle);
    EXPECT_EQ(drops.dropAt(), ShotDropTarget::before(a2));
    sendLeave(last);
    EXPECT_FALSE(drops.dropAt());

    // Its own row, at the exact middle and a point lower: nothing moves, no undo step.
    const std::size_t steps = undoSteps(*model, 1);
    for (double dy : {0.0, 1.0}) sendDrop(middle, {30, middle->height() * 0.5 + dy}, ShotDrop::payload(a1));
    EXPECT_EQ(idsOf(model->board(id(1))->scenes.at(0)), (std::vector<QUuid>{a0, a1, a2}));
    EXPECT_EQ(undoSteps(*model, 1), steps);
    EXPECT_FALSE(drops.dropAt());

    // Exactly the middle of a row lands in front of it, one point lower behind it; lower case parses.
    sendDrop(row(0, 1), {30, row(0, 1)->height() * 0.5}, ShotDrop::payload(a2).toLower());
    EXPECT_EQ(idsOf(model->board(id(1))->scenes.at(0)), (std::vector<QUuid>{a0, a2, a1}));
    EXPECT_EQ(undoSteps(*model, 1), steps + 1);
    sendDrop(scene(0)->row(a1), {30, scene(0)->row(a1)->height() * 0.5 + 1}, ShotDrop::payload(a0));
    EXPECT_EQ(idsOf(model->board(id(1))->scenes.at(0)), (std::vector<QUuid>{a2, a1, a0}));
    EXPECT_EQ(model->board(id(1))->scenes.at(0).shots.at(0).number, QStringLiteral("1"));

    // A malformed id or foreign text shows the marker and changes nothing.
    const Board before = *model->board(id(1));
    for (const QString& text : {QStringLiteral("veskar-wendle-shot:1234"), QStringLiteral("Dawn on the pier")}) {
        QMimeData foreign;
        foreign.setText(text);
        sendDrag(scene(0)->row(a1), QEvent::DragEnter, {30, 2}, foreign);
        EXPECT_EQ(drops.dropAt(), ShotDropTarget::before(a1));
        sendDrop(scene(0)->row(a1), {30, 2}, text);
        EXPECT_EQ(*model->board(id(1)), before);
    }

    // A header makes the shot first of its scene (an empty scene's only shot); an end zone, last.
    sendDrop(scene(2)->header(), {40, 10}, ShotDrop::payload(a1));
    EXPECT_EQ(idsOf(model->board(id(1))->scenes.at(2)), (std::vector<QUuid>{a1}));
    sendDrop(scene(1)->header(), {40, 10}, ShotDrop::payload(a0));
    EXPECT_EQ(idsOf(model->board(id(1))->scenes.at(1)), (std::vector<QUuid>{a0, b0}));
    sendDrop(scene(1)->addButton(), {40, 10}, ShotDrop::payload(a0));
    EXPECT_EQ(idsOf(model->board(id(1))->scenes.at(1)), (std::vector<QUuid>{b0, a0}));
    EXPECT_EQ(idsOf(model->board(id(1))->scenes.at(0)), (std::vector<QUuid>{a2}));
    // The end zone's marker is its scene's end; the header's, its start.
    QMimeData again;
    again.setText(ShotDrop::payload(a2));
    sendDrag(scene(1)->addButton(), QEvent::DragEnter, {5, 5}, again);
    EXPECT_EQ(drops.dropAt(), ShotDropTarget::end(1));
    sendDrag(scene(1)->header(), QEvent::DragEnter, {5, 5}, again);
    EXPECT_EQ(drops.dropAt(), ShotDropTarget::start(1));
}

TEST_F(ShotListTabTest, StoryboardTilesSplitLeftAndRight) {
    makeModel({plannedBoard(1, QStringLiteral("Pier"), {3})});
    open(1);
    QTest::mouseClick(view->storyboardButton(), Qt::LeftButton);
    settle();
    ASSERT_TRUE(scene(0)->storyboard());
    const QUuid a0 = shotOf(*model, 1, 0, 0), a1 = shotOf(*model, 1, 0, 1), a2 = shotOf(*model, 1, 0, 2);
    StoryTile* tile = scene(0)->tile(a1);
    ASSERT_NE(tile, nullptr);
    EXPECT_GE(tile->width(), 230);
    EXPECT_LE(tile->width(), 320);
    QMimeData dragged;
    dragged.setText(ShotDrop::payload(a0));
    sendDrag(tile, QEvent::DragEnter, {4, tile->height() - 4}, dragged);
    EXPECT_EQ(view->drops().dropAt(), ShotDropTarget::before(a1));
    sendDrag(tile, QEvent::DragMove, {tile->width() - 4, 4}, dragged);
    EXPECT_EQ(view->drops().dropAt(), ShotDropTarget::after(a1));
    sendDrop(tile, {tile->width() * 0.5 + 1, 4}, ShotDrop::payload(a0));
    EXPECT_EQ(idsOf(model->board(id(1))->scenes.at(0)), (std::vector<QUuid>{a1, a0, a2}));
    sendDrop(scene(0)->addButton(), {10, 10}, ShotDrop::payload(a1));
    EXPECT_EQ(idsOf(model->board(id(1))->scenes.at(0)), (std::vector<QUuid>{a0, a2, a1}));
}

TEST_F(ShotListTabTest, HeaderCountsCopyAndTheViewChoice) {
    makeModel({plannedBoard(1, QStringLiteral("Pier"), {5, 4, 3}, {2, 3, 7, 12}),
               plannedBoard(2, QString(), {1}), plannedBoard(3, QStringLiteral("Bare"), {})});
    open(1);
    EXPECT_EQ(view->title()->text(), QStringLiteral("Pier"));
    EXPECT_EQ(view->counts()->text(), QStringLiteral("12 shots \u00B7 3 scenes \u00B7 4 done"));
    EXPECT_FALSE(view->emptyState()->isVisible());
    EXPECT_TRUE(view->footButton()->isVisible());
    ASSERT_TRUE(view->copyButton()->isEnabled());
    EXPECT_EQ(view->copyButton()->text(), QStringLiteral("Copy as CSV"));
    EXPECT_EQ(view->copyButton()->toolTip(),
              QStringLiteral("Copies the shot list to paste into LibreOffice Calc, Excel or Google Sheets"));
    QTest::mouseClick(view->copyButton(), Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), ShotList::csv(model->board(id(1))->scenes));
    EXPECT_EQ(view->copyButton()->text(), QStringLiteral("Copied"));
    // "Add shot" opens the sheet for the last scene.
    QTest::mouseClick(view->addShotButton(), Qt::LeftButton);
    ASSERT_TRUE(model->shots().addShot());
    EXPECT_EQ(model->shots().addShot()->scene, 2);
    model->shots().setAddShot(std::nullopt);
    // The choice of storyboard is one for every board.
    QTest::mouseClick(view->storyboardButton(), Qt::LeftButton);
    EXPECT_TRUE(view->storyboard());

    open(1);
    EXPECT_EQ(view->copyButton()->text(), QStringLiteral("Copy as CSV"));
    open(2);
    EXPECT_EQ(view->title()->text(), QStringLiteral("Shot list"));
    EXPECT_EQ(view->counts()->text(), QStringLiteral("1 shot \u00B7 1 scene \u00B7 0 done"));
    EXPECT_TRUE(view->storyboard());
    EXPECT_TRUE(view->storyboardButton()->isChecked());
    EXPECT_TRUE(scene(0)->storyboard());
    open(3);
    EXPECT_EQ(view->counts()->text(), QStringLiteral("0 shots \u00B7 0 scenes \u00B7 0 done"));
    EXPECT_FALSE(view->copyButton()->isEnabled());
    EXPECT_TRUE(view->emptyState()->isVisible());
    EXPECT_FALSE(view->footButton()->isVisible());
    EXPECT_FALSE(view->strip()->isVisible());
    view->emptyState()->findChild<QPushButton*>(QStringLiteral("emptyAddScene"))->click();
    ASSERT_EQ(model->board(id(3))->scenes.size(), 1u);
    EXPECT_FALSE(view->emptyState()->isVisible());
    EXPECT_FALSE(view->copyButton()->isEnabled());
    EXPECT_FALSE(view->strip()->isVisible());

    // A new model on the same settings keeps the storyboard; Table puts it back for everyone.
    view.reset();
    makeModel({plannedBoard(1, QStringLiteral("Pier"), {2})});
    open(1);
    EXPECT_TRUE(view->storyboard());
    QTest::mouseClick(view->tableButton(), Qt::LeftButton);
    EXPECT_FALSE(QSettings().value(QLatin1String(ShotListView::kViewKey)).toBool());
}

TEST_F(ShotListTabTest, RowsAreWrittenInPlace) {
    Board b = plannedBoard(1, QStringLiteral("Pier"), {2});
    b.scenes[0].shots[0].framing = Framing::closeUp;
    makeModel({b});
    open(1);
    ShotRow* first = row(0, 0);
    const QUuid shot = first->shot().id;
    const auto stored = [&] { return model->board(id(1))->scenes.at(0).shots.at(0); };

    // Setup: trimmed and in capitals as it is typed; only spaces store none.
    PlainField* setup = first->field(ShotColumns::setup);
    clickAt(setup, {5, setup->height() / 2});
    QTest::keyClicks(setup, QStringLiteral("a b "));
    EXPECT_EQ(stored().setup, QStringLiteral("A B"));
    QTest::keyClick(setup, Qt::Key_Return);
    EXPECT_EQ(setup->text(), QStringLiteral("A B"));
    EXPECT_FALSE(model->pickedShot());
    setup->selectAll();
    QTest::keyClick(setup, Qt::Key_Backspace);
    QTest::keyClicks(setup, QStringLiteral("  "));
    EXPECT_EQ(stored().setup, std::nullopt);
    QTest::keyClick(setup, Qt::Key_Return);
    EXPECT_EQ(setup->text(), QString());
    EXPECT_EQ(setup->placeholderText(), QStringLiteral("\u2014"));
    // Angle keeps what is typed, spaces too, and empty is empty text.
    PlainField* angle = first->field(ShotColumns::angle);
    angle->selectAll();
    QTest::keyClicks(angle, QStringLiteral(" low "));
    EXPECT_EQ(stored().angle, QStringLiteral(" low "));

    // The description writes every keystroke; a second row is striped.
    clickAt(first->description()->viewport(), {5, 5});
    first->description()->selectAll();
    QTest::keyClicks(first->description()->viewport(), QStringLiteral("Gulls"));
    EXPECT_EQ(stored().summary, QStringLiteral("Gulls"));
    EXPECT_FALSE(first->zebra());
    EXPECT_TRUE(row(0, 1)->zebra());
    EXPECT_FALSE(model->pickedShot());

    // A click on the number picks the shot and ends the typing.
    ASSERT_TRUE(first->description()->hasFocus());
    clickAt(first->number(), {3, 3});
    EXPECT_EQ(model->pickedShot(), shot);
    EXPECT_FALSE(first->description()->hasFocus());
    EXPECT_TRUE(first->picked());
    // A click on the page's own space lets go.
    clickAt(view->scrollArea()->widget(), {2, view->scrollArea()->widget()->height() - 2});
    EXPECT_FALSE(model->pickedShot());

    // The framing menu is titled by the framing and lists every framing in order.
    EXPECT_EQ(first->framingButton()->text(), QStringLiteral("Close-up"));
    QStringList items;
    for (QAction* action : first->framingButton()->menu()->actions()) items << action->text();
    EXPECT_EQ(items, (QStringList{"Extra wide", "Wide", "Medium", "Medium close", "Close-up", "Extreme close", "Still",
                                  "Various"}));
    first->framingButton()->menu()->actions().at(1)->trigger();
    EXPECT_EQ(stored().framing, Framing::wide);
    EXPECT_EQ(first->framingButton()->text(), QStringLiteral("Wide"));
    first->movementButton()->menu()->actions().at(3)->trigger();
    EXPECT_EQ(stored().movement, Movement::dollyBack);

    // The chip and the tick flip their flags; the tick only in its circle.
    QTest::mouseClick(first->chip(), Qt::LeftButton);
    EXPECT_TRUE(stored().mustHave);
    EXPECT_EQ(first->chip()->toolTip(), QStringLiteral("A must-have. Click to make it optional."));
    clickAt(first->tick(), {1, 1});
    EXPECT_FALSE(stored().done);
    clickAt(first->tick(), {9, 9});
    EXPECT_TRUE(stored().done);
    EXPECT_EQ(first->tick()->toolTip(), QStringLiteral("Mark not shot"));

    // Delete on a picked blank shot takes it off at once.
    const QUuid blank = row(0, 1)->shot().id;
    model->shots().updateShot(blank, id(1), [](Shot& s) { s.summary.clear(); });
    clickAt(row(0, 1)->number(), {3, 3});
    QTest::keyClick(view.get(), Qt::Key_Delete);
    EXPECT_EQ(model->board(id(1))->scenes.at(0).shots.size(), 1u);
}

TEST_F(ShotListTabTest, TilesAndTheShotMenu) {
    Board b = plannedBoard(1, QStringLiteral("Pier"), {3});
    b.scenes[0].shots[1].fps = QStringLiteral("50");
    b.scenes[0].shots[2].lens.clear();
    b.scenes[0].shots[2].talent = QStringLiteral("@maya.on.set");
    b.scenes[0].shots[0].done = b.scenes[0].shots[0].mustHave = true;
    makeModel({b});
    QSettings().setValue(QLatin1String(ShotListView::kViewKey), true);
    open(1);
    const ShotScene shown = model->board(id(1))->scenes.at(0);
    const QString details[] = {QStringLiteral("Medium \u00B7 Handheld \u00B7 35mm"),
                               QStringLiteral("Medium \u00B7 Handheld \u00B7 35mm \u00B7 50 fps"),
                               QStringLiteral("Medium \u00B7 Handheld")};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        StoryTile* tile = scene(0)->tile(shown.shots[i].id);
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->detail()->text(), details[i]);
        EXPECT_EQ(tile->talent()->isVisible(), i == 2);
    }
    StoryTile* tile = scene(0)->tile(shown.shots[1].id);
    EXPECT_EQ(scene(0)->tile(shown.shots[2].id)->talent()->text(), QStringLiteral("@maya.on.set"));
    // The tick's square outside its circle does nothing; its circle ticks.
    clickAt(tile->tick(), {1, 1});
    EXPECT_FALSE(model->board(id(1))->scenes.at(0).shots.at(1).done);
    clickAt(tile->tick(), {11, 11});
    EXPECT_TRUE(model->board(id(1))->scenes.at(0).shots.at(1).done);
    // A click in the description types, a click on the number picks.
    clickAt(tile->description()->viewport(), {5, 5});
    EXPECT_FALSE(model->pickedShot());
    clickAt(tile->number(), {2, 2});
    EXPECT_EQ(model->pickedShot(), shown.shots[1].id);
    EXPECT_TRUE(tile->picked());

    // The menu of a done must-have shot; its Delete takes the shot off at once, Undo brings it back.
    std::unique_ptr<QMenu> menu(ShotMenu::build(*model, id(1), model->board(id(1))->scenes.at(0).shots.at(0), nullptr));
    QStringList items;
    for (QAction* action : menu->actions()) items << (action->isSeparator() ? QStringLiteral("|") : action->text());
    EXPECT_EQ(items, (QStringList{"Mark not shot", "Make optional", "|", "Delete Shot"}));
    std::unique_ptr<QMenu> openMenu(ShotMenu::build(*model, id(1), model->board(id(1))->scenes.at(0).shots.at(2), nullptr));
    EXPECT_EQ(openMenu->actions().at(0)->text(), QStringLiteral("Mark shot"));
    EXPECT_EQ(openMenu->actions().at(1)->text(), QStringLiteral("Mark as must-have"));
    openMenu->actions().at(1)->trigger();
    EXPECT_TRUE(model->board(id(1))->scenes.at(0).shots.at(2).mustHave);
    menu->actions().at(3)->trigger();
    EXPECT_EQ(model->board(id(1))->scenes.at(0).shots.size(), 2u);
    EXPECT_EQ(scene(0)->tile(shown.shots[0].id), nullptr);
    model->undo();
    EXPECT_EQ(model->board(id(1))->scenes.at(0).shots.size(), 3u);
    EXPECT_NE(scene(0)->tile(shown.shots[0].id), nullptr);
    // Ticking a shot that has gone changes nothing.
    model->shots().removeShot(shown.shots[2].id, id(1));
    openMenu->actions().at(0)->trigger();
    EXPECT_EQ(model->board(id(1))->scenes.at(0).shots.size(), 2u);
}

TEST_F(ShotListTabTest, ScenesAskBeforeTheirShotsGo) {
    Board b = plannedBoard(1, QStringLiteral("Pier"), {3, 0, 2}, {1, 4, 5});
    // 18 Nov 2025 is a Tuesday.
    b.scenes[0].day = QStringLiteral("Wed 18 Nov 2025");
    b.scenes[2].day = QStringLiteral("Tue 18 Nov 2025");
    makeModel({b});
    open(1);
    EXPECT_EQ(scene(0)->header()->numberLabel()->text(), QStringLiteral("Scene 1 \u00B7"));
    EXPECT_EQ(scene(0)->header()->doneLabel()->text(), QStringLiteral("1 of 3 done"));
    EXPECT_FALSE(scene(1)->header()->doneLabel()->isVisible());
    EXPECT_EQ(scene(2)->header()->doneLabel()->text(), QStringLiteral("2 of 2 done"));
    const std::optional<QString> mismatch = ShootDays::weekdayMismatch(b.scenes[0].day, b.created);
    ASSERT_TRUE(mismatch);
    EXPECT_TRUE(scene(0)->header()->warning()->isVisible());
    EXPECT_EQ(scene(0)->header()->warning()->text(), WeekdayWarning(*mismatch).shown());
    EXPECT_EQ(scene(0)->header()->warning()->toolTip(), WeekdayWarning::help());
    EXPECT_FALSE(scene(2)->header()->warning()->isVisible());
    EXPECT_TRUE(scene(1)->emptyLine()->isVisible());
    EXPECT_EQ(scene(1)->emptyLine()->text(), QStringLiteral("No shots in this scene yet."));
    EXPECT_EQ(scene(2)->addButton()->text(), QStringLiteral("Add a shot to Scene 3"));

    // Typing a title writes it; a scene with shots asks before it goes, Cancel leaves the board.
    QTest::keyClick(scene(0)->header()->titleField(), Qt::Key_End);
    QTest::keyClicks(scene(0)->header()->titleField(), QStringLiteral("!"));
    EXPECT_EQ(model->board(id(1))->scenes.at(0).title, QStringLiteral("Scene title 1!"));
    const Board before = *model->board(id(1));
    scene(0)->header()->menuButton()->menu()->findChild<QAction*>(QStringLiteral("removeScene"))->trigger();
    QMessageBox* box = view->removeQuestion();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("Remove this scene?"));
    EXPECT_EQ(box->informativeText(), QStringLiteral("Its shots come off the shot list too. You can undo this (Ctrl+Z)."));
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    QStringList buttons;
    for (QAbstractButton* button : box->buttons()) buttons << button->text();
    EXPECT_TRUE(buttons.contains(QStringLiteral("Remove scene and 3 shots")));
    for (QAbstractButton* button : box->buttons())
        if (button->text() == QStringLiteral("Cancel")) button->click();
    ASSERT_TRUE(waitFor([&] { return !view->removeQuestion(); }));
    EXPECT_EQ(*model->board(id(1)), before);

    // An empty scene goes at once; the scene after it is numbered anew.
    view->removeScene(before.scenes[1].id);
    EXPECT_FALSE(view->removeQuestion());
    ASSERT_EQ(model->board(id(1))->scenes.size(), 2u);
    EXPECT_EQ(scene(1)->addButton()->text(), QStringLiteral("Add a shot to Scene 2"));
    view->removeScene(before.scenes[2].id);
    ASSERT_NE(view->removeQuestion(), nullptr);
    for (QAbstractButton* button : view->removeQuestion()->buttons())
        if (button->text() == QStringLiteral("Remove scene and 2 shots")) button->click();
    ASSERT_TRUE(waitFor([&] { return model->board(id(1))->scenes.size() == 1; }));
    model->undo();
    EXPECT_EQ(model->board(id(1))->scenes.size(), 2u);
}

TEST_F(ShotListTabTest, TheProgressStripFollowsTheTicks) {
    using S = ShotProgressStrip::Segment;
    Board b = plannedBoard(1, QStringLiteral("Pier"), {6, 6}, {2, 3, 7, 12});
    b.phone = PhoneLink(QStringLiteral("token"), Date::now());
    b.phone->sent = Date::now();
    makeModel({b, plannedBoard(2, QStringLiteral("Empty scenes"), {0, 0})});
    open(1);
    ShotProgressStrip* strip = view->strip();
    ASSERT_TRUE(strip->isVisible());
    EXPECT_EQ(strip->count()->text(), QStringLiteral("4 of 12 done"));
    EXPECT_EQ(strip->segments().size(), 12u);
    EXPECT_EQ(strip->segments().at(0), S::next);
    EXPECT_EQ(std::count(strip->segments().begin(), strip->segments().end(), S::next), 1);
    EXPECT_EQ(strip->segments().at(1), S::done);
    EXPECT_LE(strip->barRect().width(), 520);
    EXPECT_TRUE(strip->shared()->isVisible());
    // A tick in the first row moves the blue to the first shot not done.
    clickAt(row(0, 0)->tick(), {9, 9});
    EXPECT_EQ(strip->segments().at(0), S::done);
    EXPECT_EQ(strip->segments().at(3), S::next);
    for (std::size_t i = 0; i < 12; ++i) {
        const QUuid shot = model->board(id(1))->shots().at(i).id;
        if (!model->board(id(1))->shots().at(i).done) model->shots().toggleDone(shot, id(1));
    }
    EXPECT_EQ(strip->count()->text(), QStringLiteral("12 of 12 done \u00B7 that's a wrap"));
    EXPECT_EQ(std::count(strip->segments().begin(), strip->segments().end(), S::done), 12);

    struct Case {
        const char* name;
        std::function<void(Board&)> link;
        bool shared;
    };
    const Case cases[] = {
        {"no link", [](Board& x) { x.phone.reset(); }, false},
        {"switched off", [](Board& x) { x.phone = PhoneLink(QStringLiteral("t"), Date::now()); x.phone->sent = Date::now(); x.phone->revoked = Date::now(); }, false},
        {"never sent", [](Board& x) { x.phone = PhoneLink(QStringLiteral("t"), Date::now()); }, false},
        {"on and sent", [](Board& x) { x.phone = PhoneLink(QStringLiteral("t"), Date::now()); x.phone->sent = Date::now(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model->update(id(1), c.link);
        EXPECT_EQ(strip->shared()->isVisible(), c.shared);
    }
    // No shot: no strip; the first shot brings it back.
    open(2);
    EXPECT_FALSE(view->strip()->isVisible());
    model->shots().addShot(plannedShot(99), 1, id(2));
    EXPECT_TRUE(view->strip()->isVisible());
    EXPECT_EQ(view->strip()->count()->text(), QStringLiteral("0 of 1 done"));
}

TEST_F(ShotListTabTest, ThePhonesTicksAreAskedForOncePerShowing) {
    struct Case {
        const char* name;
        bool online;
        std::function<void(Board&)> link;
        bool asked;
    };
    const auto sent = [](Board& x) {
        x.phone = PhoneLink(QStringLiteral("t"), Date::now());
        x.phone->sent = Date::now();
    };
    const Case cases[] = {
        {"offline", false, sent, false},
        {"link off", true, [&](Board& x) { sent(x); x.phone->revoked = Date::now(); }, false},
        {"never sent", true, [](Board& x) { x.phone = PhoneLink(QStringLiteral("t"), Date::now()); }, false},
        {"no link", true, [](Board&) {}, false},
        {"on and sent", true, sent, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.reset();
        const auto service = TickService::make();
        const bool online = c.online;
        shareServer = [service, online] { return service->server(online); };
        Board b = plannedBoard(1, QStringLiteral("Pier"), {2});
        c.link(b);
        makeModel({b});
        open(1);
        if (c.asked) {
            ASSERT_TRUE(waitFor([&] { return service->fetches() == 1; }));
        }
        open(1);
        if (c.asked) {
            ASSERT_TRUE(waitFor([&] { return service->fetches() == 2; }));
        }
        settle();
        EXPECT_EQ(service->fetches(), c.asked ? 2 : 0);
    }
}

TEST_F(ShotListTabTest, APhotoDroppedOnAFrameWellBecomesTheFrame) {
    makeModel({plannedBoard(1, QStringLiteral("Pier"), {1})});
    open(1);
    ShotFrame* well = row(0, 0)->frame();
    QImage photo(400, 300, QImage::Format_RGB32);
    photo.fill(QColor(20, 120, 140));
    const QString jpeg = dir.path() + QStringLiteral("/dawn.jpg");
    ASSERT_TRUE(photo.save(jpeg, "JPEG"));
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(dir.path() + QLatin1Char('/') + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    const QString notes = write(QStringLiteral("notes.txt"), "call at six");
    const QString brief = write(QStringLiteral("brief.pdf"), "%PDF-1.4\n");

    // A PDF alone is refused and the well stays as it was.
    QMimeData pdfOnly;
    pdfOnly.setUrls({QUrl::fromLocalFile(brief)});
    QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &pdfOnly, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(well, &refused);
    EXPECT_FALSE(well->dropOn());
    QDropEvent refusedDrop(QPointF(10, 10), Qt::CopyAction, &pdfOnly, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(well, &refusedDrop);
    settle();
    EXPECT_FALSE(model->board(id(1))->scenes.at(0).shots.at(0).frame);

    // A text file and a photo: the photo is taken.
    QMimeData both;
    both.setUrls({QUrl::fromLocalFile(notes), QUrl::fromLocalFile(jpeg)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &both, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(well, &enter);
    EXPECT_TRUE(well->dropOn());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &both, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(well, &drop);
    EXPECT_FALSE(well->dropOn());
    ASSERT_TRUE(waitFor([&] { return bool(model->board(id(1))->scenes.at(0).shots.at(0).frame); }));
    EXPECT_TRUE(QFile::exists(model->storage()->url(model->board(id(1))->scenes.at(0).shots.at(0).frame->file)));
}

namespace {
QStringList* shotListTabLog = nullptr;
void keepShotListTabLog(QtMsgType, const QMessageLogContext&, const QString& message) {
    if (shotListTabLog) *shotListTabLog << message;
}
}  // namespace

TEST_F(ShotListTabTest, AFailedTickFetchChangesNothingAndIsLoggedWithItsKind) {
    const auto service = TickService::make();
    service->hold();
    shareServer = [service] { return service->server(); };
    Board b = plannedBoard(1, QStringLiteral("Pier"), {2});
    b.phone = PhoneLink(QStringLiteral("t"), Date::now());
    b.phone->sent = Date::now();
    makeModel({b});
    open(1);
    ASSERT_TRUE(waitFor([&] { return service->fetches() == 1; }));
    const Board before = *model->board(id(1));
    QStringList log;
    shotListTabLog = &log;
    const QtMessageHandler previous = qInstallMessageHandler(keepShotListTabLog);
    service->letGoFailing();
    const bool logged = waitFor([&] { return !log.filter(QStringLiteral("phone ticks not taken")).isEmpty(); });
    qInstallMessageHandler(previous);
    shotListTabLog = nullptr;
    ASSERT_TRUE(logged);
    EXPECT_TRUE(log.filter(QStringLiteral("phone ticks not taken")).first().contains(QStringLiteral("kind")));
    EXPECT_EQ(*model->board(id(1)), before);
    EXPECT_TRUE(view->isVisible());
}

TEST_F(ShotListTabTest, RowsFarDownAreMadeAsTheyComeNearAndTakeTheTyping) {
    makeModel({plannedBoard(1, QStringLiteral("Long"), {60, 60})});
    open(1, {1400, 700});
    settle();
    const ShotScene last = model->board(id(1))->scenes.at(1);
    const QUuid far = last.shots.back().id;
    // The first rows are made; the last one waits in a stand-in as high as its row will be.
    ASSERT_NE(row(0, 0), nullptr);
    ASSERT_EQ(scene(1)->row(far), nullptr);
    ShotStandIn* waiting = scene(1)->standIn(far);
    ASSERT_NE(waiting, nullptr);
    EXPECT_EQ(waiting->height(), ShotRow::heightFor(last.shots.back(), waiting->width()));

    // Scrolled to the end, the last row is made and typing in it writes its shot only.
    QScrollBar* bar = view->scrollArea()->verticalScrollBar();
    bar->setValue(bar->maximum());
    ASSERT_TRUE(waitFor([&] { return scene(1)->row(far) != nullptr; }));
    ShotRow* made = scene(1)->row(far);
    EXPECT_EQ(scene(1)->standIn(far), nullptr);
    EXPECT_EQ(made->shot().number, last.shots.back().number);
    EXPECT_EQ(made->zebra(), (last.shots.size() - 1) % 2 == 1);
    const Board before = *model->board(id(1));
    clickAt(made->description()->viewport(), {5, 5});
    made->description()->selectAll();
    QTest::keyClicks(made->description()->viewport(), QStringLiteral("Last light"));
    EXPECT_EQ(model->board(id(1))->scenes.at(1).shots.back().summary, QStringLiteral("Last light"));
    Board expected = before;
    expected.scenes.at(1).shots.back().summary = QStringLiteral("Last light");
    expected.edited = model->board(id(1))->edited;
    EXPECT_EQ(*model->board(id(1)), expected);
    EXPECT_FALSE(model->pickedShot());
}

TEST_F(ShotListTabTest, TheKeyboardReachesRowsNotMadeYet) {
    makeModel({plannedBoard(1, QStringLiteral("Long"), {80})});
    open(1, {1400, 700});
    settle();
    const ShotScene shots = model->board(id(1))->scenes.at(0);
    // The last row made, and the stand-in after it.
    std::size_t first = 0;
    while (first < shots.shots.size() && scene(0)->row(shots.shots[first].id)) ++first;
    ASSERT_GT(first, 0u);
    ASSERT_LT(first, shots.shots.size());
    ASSERT_NE(scene(0)->standIn(shots.shots[first].id), nullptr);
    PlainField* setup = row(0, first - 1)->field(ShotColumns::setup);
    setup->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(setup->hasFocus());
    // Tab out of the last field of a row goes on to the next row, made as the focus reaches it.
    QTest::keyClick(setup, Qt::Key_Tab);
    ShotRow* next = scene(0)->row(shots.shots[first].id);
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->tick()->hasFocus());
    // And back again.
    QTest::keyClick(next->tick(), Qt::Key_Backtab);
    EXPECT_TRUE(setup->hasFocus());
    // A stand-in reached backwards hands the focus to its row's last field.
    ShotStandIn* behind = scene(0)->standIn(shots.shots.back().id);
    ASSERT_NE(behind, nullptr);
    behind->setFocus(Qt::BacktabFocusReason);
    ShotRow* lastRow = scene(0)->row(shots.shots.back().id);
    ASSERT_NE(lastRow, nullptr);
    EXPECT_TRUE(lastRow->field(ShotColumns::setup)->hasFocus());
}

TEST_F(ShotListTabTest, ADoneShotReadsDimmedAndStillTakesClicks) {
    makeModel({plannedBoard(1, QStringLiteral("Pier"), {2}, {1})});
    open(1);
    ShotRow* done = row(0, 0);
    ShotRow* open = row(0, 1);
    // The veil lies over the done row's cells only, and the pointer goes through it to the tick.
    auto* veil = done->findChild<QWidget*>(QStringLiteral("shotDim"));
    ASSERT_NE(veil, nullptr);
    EXPECT_TRUE(veil->isVisible());
    EXPECT_EQ(open->findChild<QWidget*>(QStringLiteral("shotDim")), nullptr);
    const QPoint tickMiddle = done->tick()->mapTo(done, done->tick()->rect().center());
    EXPECT_TRUE(veil->geometry().contains(veil->parentWidget()->mapFrom(done, tickMiddle)));
    EXPECT_EQ(done->childAt(tickMiddle), done->tick());
    clickAt(done->tick(), {9, 9});
    EXPECT_FALSE(model->board(id(1))->scenes.at(0).shots.at(0).done);
    EXPECT_EQ(done->findChild<QWidget*>(QStringLiteral("shotDim")), nullptr);
}
