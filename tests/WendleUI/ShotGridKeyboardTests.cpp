// The shot grid by keyboard: Tab reaches the scenes' headings, their add
// buttons and the tiles, each of which takes its keys.
#include "ShotGridTest.h"

using namespace wendle;
using namespace PlanningFixture;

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
    EXPECT_EQ(model->pickedSection(), std::optional<QUuid>(id(51))) << "first the section, by its strip";
    EXPECT_EQ(scene().focusItem(), nullptr);
    press(Qt::Key_Tab);
    ASSERT_TRUE(tile(81)->hasFocus());
    EXPECT_EQ(model->selection(), std::nullopt);
    EXPECT_EQ(model->pickedSection(), std::nullopt);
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

// Return on a tile picks its shot, and Return on the picked shot types in its
// description, as a click there does; Return ends the typing and leaves the
// keyboard on the tile.
TEST_F(ShotGridTest, ReturnOnAPickedTileTypesInItsDescription) {
    open({gridScene(80, "Kitchen", {gridShot(81, "Close on hands")})});
    canvas->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(waitFor([&] { return canvas->hasFocus(); }));
    const auto press = [&](Qt::Key key) {
        QTest::keyClick(QApplication::focusWidget(), key);
        settle();
    };
    press(Qt::Key_Tab);  // the section
    press(Qt::Key_Tab);
    ASSERT_TRUE(tile(81)->hasFocus());
    press(Qt::Key_Return);
    EXPECT_EQ(model->pickedShot(), std::optional<QUuid>(id(81)));
    press(Qt::Key_Return);
    EXPECT_EQ(model->activeBox(), std::optional<ActiveBox>(ActiveBox{id(51), ShotGridKeys::shotKey(id(81)), true}));
    ASSERT_NE(scene().shotGrids().editor(), nullptr);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(", slowly"));
    press(Qt::Key_Return);
    EXPECT_EQ(stored(81)->summary, QStringLiteral("Close on hands, slowly"));
    EXPECT_FALSE(model->activeBox().has_value());
    EXPECT_TRUE(tile(81)->hasFocus()) << "the keyboard back on the tile";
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
    press(Qt::Key_Tab);
    ASSERT_EQ(model->pickedSection(), std::optional<QUuid>(id(51))) << "the section before its scenes";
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
    // The keyboard is back on the title, and goes on from there.
    EXPECT_TRUE(canvas->hasFocus());
    EXPECT_EQ(scene().focusItem(), grid()->headings()[0]->keyStops()[0]) << "the keyboard back on the renamed title";
    press(Qt::Key_Tab);
    EXPECT_EQ(scene().focusItem(), grid()->headings()[0]->keyStops()[1]);
    // Escape ends the typing the same way.
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    press(Qt::Key_Return);
    ASSERT_NE(scene().shotGrids().editor(), nullptr);
    press(Qt::Key_Escape);
    EXPECT_FALSE(model->activeBox().has_value());
    EXPECT_EQ(scene().focusItem(), grid()->headings()[0]->keyStops()[0]);

    ASSERT_TRUE(tabTo(grid()->keyStops()[1]));
    press(Qt::Key_Escape);
    EXPECT_EQ(scene().focusItem(), nullptr);
    EXPECT_EQ(model->pickedSection(), std::optional<QUuid>(id(51)));
}

// The keyboard stays with its scene when the scenes above it change: a scene
// removed (by Undo, or on the other Mac) leaves the focus on the same scene's
// title, and one coming back above it does too; a scene gone takes it away.
TEST_F(ShotGridTest, TheKeyboardStaysWithItsSceneWhenTheScenesChange) {
    open({gridScene(80, "Kitchen", {gridShot(81, "Hands")}), gridScene(90, "Hall", {gridShot(91, "Door")}),
          gridScene(100, "Yard", {gridShot(101, "Gate")})});
    canvas->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(waitFor([&] { return canvas->hasFocus(); }));
    const auto titleOf = [&](const QUuid& sceneID) -> QGraphicsItem* {
        for (SceneHeadingItem* h : grid()->headings())
            if (h->shown().scene == sceneID) return h->keyStops().front();
        return nullptr;
    };
    for (int i = 0; i < 12 && scene().focusItem() != titleOf(id(90)); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        settle();
    }
    ASSERT_EQ(scene().focusItem(), titleOf(id(90)));
    model->shots().removeScene(id(80), id(1));
    settle();
    ASSERT_EQ(grid()->headings().size(), 2u);
    EXPECT_EQ(scene().focusItem(), titleOf(id(90))) << "still on the hall";
    model->undo();
    settle();
    ASSERT_EQ(grid()->headings().size(), 3u);
    EXPECT_EQ(scene().focusItem(), titleOf(id(90))) << "the kitchen back above it";
    model->shots().removeScene(id(90), id(1));
    settle();
    EXPECT_EQ(scene().focusItem(), nullptr) << "not on the scene after it";
}

// Tab in a description being typed goes on to type in the next field of the
// grid, Shift+Tab back, round from the last to the first (as in a card's
// fields); no tab is ever typed into a description or a scene's title.
TEST_F(ShotGridTest, TabInADescriptionGoesOnToTheNextFieldAndTypesNoTab) {
    open({gridScene(80, "Kitchen", {gridShot(81, "Hands"), gridShot(82, "Wide")}),
          gridScene(90, "Hall", {gridShot(91, "Door")})});
    const auto typing = [&](const QString& key) {
        return model->activeBox() == std::optional<ActiveBox>(ActiveBox{id(51), key, true}) &&
               scene().shotGrids().editor() && scene().shotGrids().editor()->hasFocus();
    };
    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        settle();
    };
    clickDescription(81);
    ASSERT_TRUE(typing(ShotGridKeys::shotKey(id(81))));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" close"));
    press(Qt::Key_Tab);
    EXPECT_TRUE(typing(ShotGridKeys::shotKey(id(82)))) << "on to the next shot";
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" shot"));
    press(Qt::Key_Tab);
    EXPECT_TRUE(typing(ShotGridKeys::sceneKey(id(90)))) << "on to the next scene's title";
    press(Qt::Key_Tab);
    EXPECT_TRUE(typing(ShotGridKeys::shotKey(id(91))));
    press(Qt::Key_Tab);
    EXPECT_TRUE(typing(ShotGridKeys::sceneKey(id(80)))) << "round to the first field";
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(typing(ShotGridKeys::shotKey(id(91)))) << "Shift+Tab goes back";
    press(Qt::Key_Return);
    EXPECT_FALSE(model->activeBox().has_value());
    EXPECT_EQ(stored(81)->summary, QStringLiteral("Hands close"));
    EXPECT_EQ(stored(82)->summary, QStringLiteral("Wide shot"));
    EXPECT_EQ(stored(91)->summary, QStringLiteral("Door"));
    EXPECT_EQ(shown().scenes[0].title, QStringLiteral("Kitchen"));
    EXPECT_EQ(shown().scenes[1].title, QStringLiteral("Hall"));
}
