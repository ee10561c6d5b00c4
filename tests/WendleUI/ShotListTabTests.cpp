// The Shots tab over a real model and store, offscreen: rows and tiles typed
// in, chips and menus clicked, scenes emptied, rows made as they come near.
#include "ShotListTabTest.h"
#include "WendleUI/Colours/PlanningPalette.h"

#include <QTimer>
#include <cmath>

using namespace wendle;
using namespace PlanningFixture;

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
    // "Add a shot" is filled with the accent, its words clear on the fill.
    {
        auto* add = view->emptyState()->findChild<QPushButton*>(QStringLiteral("emptyAddShot"));
        ASSERT_TRUE(add);
        const QImage face = add->grab().toImage();
        const auto luminance = [](const QColor& c) {
            const auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
            return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
        };
        const double fill = luminance(face.pixelColor(face.width() - 6, face.height() / 2));
        double contrast = 1;
        // The words, past the symbol and inside the edge.
        for (int x = face.width() * 35 / 100; x < face.width() * 90 / 100; ++x) {
            for (int y = face.height() * 3 / 10; y < face.height() * 7 / 10; ++y) {
                const double ink = luminance(face.pixelColor(x, y));
                contrast = std::max(contrast, (std::max(ink, fill) + 0.05) / (std::min(ink, fill) + 0.05));
            }
        }
        EXPECT_GE(contrast, 3.0) << "white words on a washed-out blue";
    }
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

// Return on a button of the tab that has the keyboard presses it, as Space and a click do.
namespace {
ShotRow* firstRow(const ShotListView& v) { return qobject_cast<ShotRow*>(v.scenes().at(0)->shown().at(0)); }
StoryTile* secondTile(const ShotListView& v) { return qobject_cast<StoryTile*>(v.scenes().at(0)->shown().at(1)); }
}  // namespace

TEST_F(ShotListTabTest, ReturnPressesTheButtonWithTheKeyboard) {
    makeModel({plannedBoard(1, QStringLiteral("Pier"), {2, 1})});
    open(1);
    const auto scenes = [&] { return model->board(id(1))->scenes.size(); };
    const auto shot = [&](std::size_t i) { return model->board(id(1))->scenes.at(0).shots.at(i); };
    struct Case {
        const char* button;
        QAbstractButton* (*of)(const wendle::ShotListView&);
        std::function<bool()> pressed;
    };
    const Case cases[] = {
        {"Add a shot to Scene 2", [](const wendle::ShotListView& v) -> QAbstractButton* { return v.scenes().at(1)->addButton(); },
         [&] { return model->shots().addShot() && model->shots().addShot()->scene == 1; }},
        {"a row's tick", [](const wendle::ShotListView& v) -> QAbstractButton* { return firstRow(v)->tick(); },
         [&] { return shot(0).done; }},
        {"a row's Must", [](const wendle::ShotListView& v) -> QAbstractButton* { return firstRow(v)->chip(); },
         [&] { return shot(0).mustHave; }},
        {"Storyboard", [](const wendle::ShotListView& v) { return v.storyboardButton(); }, [&] { return view->storyboard(); }},
        {"a tile's tick", [](const wendle::ShotListView& v) -> QAbstractButton* { return secondTile(v)->tick(); },
         [&] { return shot(1).done; }},
        {"a tile's Must", [](const wendle::ShotListView& v) -> QAbstractButton* { return secondTile(v)->chip(); },
         [&] { return shot(1).mustHave; }},
        {"Table", [](const wendle::ShotListView& v) { return v.tableButton(); }, [&] { return !view->storyboard(); }},
        {"Add shot", [](const wendle::ShotListView& v) -> QAbstractButton* { return v.addShotButton(); },
         [&] { return model->shots().addShot().has_value(); }},
        {"Add scene", [](const wendle::ShotListView& v) -> QAbstractButton* { return v.addSceneButton(); },
         [&] { return scenes() == 3u; }},
        {"Copy as CSV", [](const wendle::ShotListView& v) -> QAbstractButton* { return v.copyButton(); },
         [&] { return QApplication::clipboard()->text() == ShotList::csv(model->board(id(1))->scenes); }},
        {"Add a scene", [](const wendle::ShotListView& v) -> QAbstractButton* { return v.footButton(); },
         [&] { return scenes() == 4u; }},
    };
    QApplication::clipboard()->clear();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        settle();
        QAbstractButton* button = c.of(*view);
        ASSERT_TRUE(button->isVisible() && button->isEnabled());
        ASSERT_FALSE(c.pressed());
        button->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(button->hasFocus());
        QTest::keyClick(button, Qt::Key_Return);
        EXPECT_TRUE(c.pressed());
        model->shots().setAddShot(std::nullopt);
    }
}

// Return on a menu button of a row or a scene that has the keyboard opens its
// menu, as Space does; a choice from the menu opened so is the row's.
TEST_F(ShotListTabTest, ReturnOpensTheMenuOfTheButtonWithTheKeyboard) {
    makeModel({plannedBoard(1, QStringLiteral("Pier"), {2, 1})});
    open(1);
    const auto stored = [&] { return model->board(id(1))->scenes.at(0).shots.at(0); };
    const struct {
        const char* button;
        std::function<QToolButton*()> of;
        QString pick;
    } cases[] = {
        {"framing", [&] { return row(0, 0)->framingButton(); }, QStringLiteral("Wide")},
        {"movement", [&] { return row(0, 0)->movementButton(); }, QStringLiteral("Static")},
        {"scene", [&] { return scene(0)->header()->menuButton(); }, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        QToolButton* menuButton = c.of();
        ASSERT_TRUE(menuButton->isVisible());
        // (The offscreen platform leaves a closed menu the active window.)
        menuButton->window()->activateWindow();
        ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == menuButton->window(); }));
        menuButton->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(menuButton->hasFocus());
        QMenu* opened = nullptr;
        QTimer::singleShot(0, [&] {
            opened = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!opened) return;
            QAction* chosen = nullptr;
            for (QAction* a : opened->actions())
                if (a->text() == c.pick) chosen = a;
            opened->close();
            if (chosen) chosen->trigger();
        });
        QTest::keyClick(menuButton, Qt::Key_Return);
        settle();
        EXPECT_EQ(opened, menuButton->menu());
    }
    EXPECT_EQ(stored().framing, Framing::wide);
    EXPECT_EQ(stored().movement, Movement::staticShot);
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

// The setup typed or pasted loses the spaces of any script at its ends, as
// every trimmed name does: a setup that looks blank stores none.
TEST_F(ShotListTabTest, ASetupIsTrimmedOfEverySpaceAtItsEnds) {
    makeModel({plannedBoard(1, QStringLiteral("Pier"), {1})});
    open(1);
    PlainField* setup = row(0, 0)->field(ShotColumns::setup);
    const auto stored = [&] { return model->board(id(1))->scenes.at(0).shots.at(0).setup; };
    const struct {
        const char* typed;
        std::optional<QString> kept;
    } cases[] = {
        {"\u00A0\u00A0", std::nullopt},
        {"\u3000", std::nullopt},
        {"\u2009a\u202Fb\u00A0\t", QStringLiteral("A\u202FB")},
        {"\u3000c ", QStringLiteral("C")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        clickAt(setup, {5, setup->height() / 2});
        setup->selectAll();
        QTest::keyClick(setup, Qt::Key_Backspace);
        setup->insert(QString::fromUtf8(c.typed));
        EXPECT_EQ(stored(), c.kept);
        QTest::keyClick(setup, Qt::Key_Return);
        EXPECT_EQ(setup->text(), c.kept.value_or(QString()));
    }
}

// Typing in a description writes the text as it stands: its no-break spaces,
// line separators and lines stay what they are, in the row and the tile alike.
TEST_F(ShotListTabTest, ADescriptionTypedInKeepsItsSpecialSpacesAndLines) {
    const QString kept = QStringLiteral("Pan\u00A0: 10\u00A0h\u2028then\nthe pier");
    Board b = plannedBoard(1, QStringLiteral("Pier"), {1});
    b.scenes[0].shots[0].summary = kept;
    makeModel({b});
    const auto stored = [&] { return model->board(id(1))->scenes.at(0).shots.at(0).summary; };
    for (const bool storyboard : {false, true}) {
        SCOPED_TRACE(storyboard ? "tile" : "row");
        model->shots().updateShot(id(1100), id(1), [&](Shot& s) { s.summary = kept; });
        QSettings().setValue(QLatin1String(ShotListView::kViewKey), storyboard);
        open(1);
        ShotDescription* description =
            storyboard ? scene(0)->tile(id(1100))->description() : row(0, 0)->description();
        clickAt(description->viewport(), {5, 5});
        description->moveCursor(QTextCursor::End);
        QTest::keyClicks(description->viewport(), QStringLiteral("!"));
        EXPECT_EQ(stored(), kept + u'!');
        description->textCursor().insertText(QStringLiteral("\u00A0ok"));
        EXPECT_EQ(stored(), kept + QStringLiteral("!\u00A0ok"));
    }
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
    EXPECT_TRUE(next->handle()->hasFocus());
    // And back again.
    QTest::keyClick(next->handle(), Qt::Key_Backtab);
    EXPECT_TRUE(setup->hasFocus());
    // A stand-in reached backwards hands the focus to its row's last field.
    ShotStandIn* behind = scene(0)->standIn(shots.shots.back().id);
    ASSERT_NE(behind, nullptr);
    behind->setFocus(Qt::BacktabFocusReason);
    ShotRow* lastRow = scene(0)->row(shots.shots.back().id);
    ASSERT_NE(lastRow, nullptr);
    EXPECT_TRUE(lastRow->field(ShotColumns::setup)->hasFocus());
}

namespace {

// Where Tab from a widget goes.
QWidget* tabFrom(QWidget* from) {
    from->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(from->hasFocus());
    QTest::keyClick(from, Qt::Key_Tab);
    return QApplication::focusWidget();
}

}  // namespace

// Tab follows the rows in the order shown: a shot added to the end of a
// scene, or moved within it, is reached where its row now stands.
TEST_F(ShotListTabTest, TabFollowsRowsAddedAndMoved) {
    makeModel({plannedBoard(1, QStringLiteral("Pier"), {2, 2})});
    open(1);
    settle();
    const QUuid added = model->shots().addShot(Board::blankShot(), 0, id(1));
    settle();
    ShotRow* made = scene(0)->row(added);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(tabFrom(row(0, 1)->field(ShotColumns::setup)), made->handle()) << "the added row after the one above it";
    // The first shot moved behind the second: Tab from the second's last field reaches it.
    const QUuid first = model->board(id(1))->scenes.at(0).shots.at(0).id;
    const QUuid second = model->board(id(1))->scenes.at(0).shots.at(1).id;
    model->shots().moveShot(first, second, true, id(1));
    settle();
    ASSERT_EQ(model->board(id(1))->scenes.at(0).shots.at(1).id, first);
    EXPECT_EQ(tabFrom(scene(0)->row(second)->field(ShotColumns::setup)), scene(0)->row(first)->handle());
    EXPECT_EQ(tabFrom(scene(0)->row(first)->field(ShotColumns::setup)), made->handle());
    // The same on the storyboard: from a tile's last stop, its chip, to the added tile's frame.
    QTest::mouseClick(view->storyboardButton(), Qt::LeftButton);
    settle();
    ASSERT_TRUE(scene(0)->storyboard());
    const QUuid more = model->shots().addShot(Board::blankShot(), 0, id(1));
    settle();
    ASSERT_NE(scene(0)->tile(more), nullptr);
    EXPECT_EQ(tabFrom(scene(0)->tile(added)->chip()), scene(0)->tile(more)->frame());
}

// Tab goes from the tab's own buttons through the scenes in the order shown
// to "Add a scene" under them, also after a scene comes back with Undo.
TEST_F(ShotListTabTest, TabGoesThroughTheScenesInOrderToAddAScene) {
    makeModel({plannedBoard(1, QStringLiteral("Pier"), {1, 1})});
    open(1);
    settle();
    const auto inOrder = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(tabFrom(view->copyButton()), scene(0)->header()->titleField());
        EXPECT_EQ(tabFrom(scene(0)->addButton()), scene(1)->header()->titleField());
        EXPECT_EQ(tabFrom(scene(1)->addButton()), view->footButton());
    };
    inOrder("as shown");
    model->shots().removeScene(model->board(id(1))->scenes.at(0).id, id(1));
    settle();
    model->undo();
    settle();
    ASSERT_EQ(view->scenes().size(), 2u);
    inOrder("the first scene back");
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

TEST_F(ShotListTabTest, TheKeyboardReachesAShotsFrameAndItsPictureMenu) {
    makeModel({plannedBoard(1, QStringLiteral("Pier"), {2})});
    open(1);
    const QUuid first = model->board(id(1))->scenes.at(0).shots.at(0).id;
    ShotRow* shown = row(0, 0);
    auto* well = shown->findChild<ShotFrame*>();
    ASSERT_NE(well, nullptr);
    // Tab goes from the tick to the frame well, which shows it has the keyboard.
    shown->tick()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(shown->tick()->hasFocus());
    QTest::keyClick(shown->tick(), Qt::Key_Tab);
    ASSERT_TRUE(well->hasFocus());
    // Return opens the picture menu; its first item asks for a picture of the board for this shot.
    QTest::keyClick(well, Qt::Key_Return);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), QStringLiteral("shotFrameMenu"));
    QStringList items;
    for (QAction* action : menu->actions()) items << action->text();
    EXPECT_EQ(items, (QStringList{ShotImageMenu::chooseFromBoard(), ShotImageMenu::uploadNew()}));
    menu->actions().at(0)->trigger();
    menu->close();
    ASSERT_TRUE(model->shots().shotImagePick());
    EXPECT_EQ(model->shots().shotImagePick()->shotID, first);
    // The menu key opens the same menu.
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(4, 4), well->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(well, &key);
    menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), QStringLiteral("shotFrameMenu"));
    menu->close();
    // A click on the well still picks the shot; it does not take the keyboard.
    well->clearFocus();
    clickAt(well, {10, 10});
    EXPECT_EQ(model->pickedShot(), first);
    EXPECT_FALSE(well->hasFocus());

    // A storyboard tile's big well takes Tab and Space too.
    view->setStoryboard(true);
    StoryTile* tile = scene(0)->tile(model->board(id(1))->scenes.at(0).shots.at(1).id);
    ASSERT_NE(tile, nullptr);
    auto* big = tile->findChild<ShotFrame*>();
    ASSERT_NE(big, nullptr);
    big->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(big->hasFocus());
    QTest::keyClick(big, Qt::Key_Space);
    menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), QStringLiteral("shotFrameMenu"));
    menu->close();
}

TEST_F(ShotListTabTest, ATickShowsWhenItHasTheKeyboard) {
    makeModel({plannedBoard(1, QStringLiteral("Pier"), {1})});
    open(1);
    ShotTick* tick = row(0, 0)->tick();
    // The ring's left edge, half way down.
    const QPoint edge(1, tick->height() / 2);
    const QColor blue = Planning::systemBlue(tick->palette());
    const auto isBlue = [&](const QImage& image) {
        const QColor at = image.pixelColor(edge * image.devicePixelRatio());
        return std::abs(at.red() - blue.red()) < 40 && std::abs(at.green() - blue.green()) < 40 &&
               std::abs(at.blue() - blue.blue()) < 40;
    };
    EXPECT_FALSE(isBlue(tick->grab().toImage()));
    tick->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(tick->hasFocus());
    EXPECT_TRUE(isBlue(tick->grab().toImage()));
    // Space ticks it.
    QTest::keyClick(tick, Qt::Key_Space);
    EXPECT_TRUE(model->board(id(1))->scenes.at(0).shots.at(0).done);
}

// The tab's small symbols (a scene's place and day, the strip's phone, the
// empty list's mark) take the colours of dark mode when the desktop turns
// dark while the tab is open, as its words do; drawn once, they stayed in the
// light colours, grey on the dark page.
TEST_F(ShotListTabTest, ItsSymbolsFollowASwitchToDark) {
    makeModel({plannedBoard(1, QStringLiteral("Pier"), {2}), plannedBoard(2, QStringLiteral("Bare"), {})});
    // The colour of a symbol's drawn pixels (half covered or more).
    const auto ink = [](const QLabel* label) {
        const QImage image = label->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        double r = 0, g = 0, b = 0, n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (const QColor c = image.pixelColor(x, y); c.alpha() >= 128) {
                    r += c.red(), g += c.green(), b += c.blue(), ++n;
                }
        return n == 0 ? QColor() : QColor(int(r / n + 0.5), int(g / n + 0.5), int(b / n + 0.5));
    };
    const auto symbols = [](const QWidget* in) {
        std::vector<QLabel*> out;
        for (QLabel* label : in->findChildren<QLabel*>())
            if (!label->pixmap().isNull()) out.push_back(label);
        return out;
    };
    QPalette dark = QApplication::palette();
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Highlight, QColor(10, 132, 255));
    const struct {
        int board;
        std::function<QWidget*()> part;
        std::size_t count;
        QColor expected;
    } cases[] = {
        {1, [&] { return scene(0)->header(); }, 2, Planning::inkSoft().dark},
        {1, [&] { return view->strip(); }, 1, Planning::inkSoft().dark},
        {2, [&] { return view->emptyState(); }, 1, QColor(10, 132, 255)},
    };
    for (const auto& c : cases) {
        open(c.board);
        view->setPalette(dark);
        const std::vector<QLabel*> shown = symbols(c.part());
        ASSERT_EQ(shown.size(), c.count) << c.board;
        for (const QLabel* symbol : shown) {
            const QColor drawn = ink(symbol);
            ASSERT_TRUE(drawn.isValid()) << c.board;
            EXPECT_LE(std::abs(drawn.red() - c.expected.red()) + std::abs(drawn.green() - c.expected.green()) +
                          std::abs(drawn.blue() - c.expected.blue()),
                      9)
                << c.board << ": " << drawn.name().toStdString() << " for " << c.expected.name().toStdString();
        }
    }
}

// Long words of the user's own, a board's title and a scene's title, place and
// day, keep to the tab's width: the header's buttons and the scene's count and
// menu stay on screen, and the whole title still reads, also one written as a
// file's name, without a space.
TEST_F(ShotListTabTest, LongTitlesKeepTheButtonsAndTheSceneMenuOnScreen) {
    const QString titles[] = {
        QStringLiteral("Harbour launch film for the Northwind ferry company 🚢⚓ with the director's cut, the festival cut "
                       "and the cut for the ferry's own screens"),
        QStringLiteral("harbour_launch_film_northwind_ferry_company_2025_directors_cut_festival_cut_final_v3"),
    };
    for (const QString& name : titles) {
        SCOPED_TRACE(name.toStdString());
        Board b = plannedBoard(1, name, {2}, {1});
        ShotScene& s = b.scenes[0];
        s.title = QStringLiteral("The long quayside walk at first light where Maya meets the harbour master 🌅");
        s.location = QStringLiteral("North pier, berth 14, beside the old customs house and the fish market hall");
        s.day = QStringLiteral("Wednesday 18 November 2025, call time 05:30, wrap by 11:00 at the latest");
        view.reset();
        makeModel({b});
        open(1, {1200, 800});
        settle();
        const QWidget* viewport = view->scrollArea()->viewport();
        const auto onScreen = [&](const QWidget* w) {
            const QRect at(w->mapTo(viewport, QPoint(0, 0)), w->size());
            return viewport->rect().contains(at);
        };
        EXPECT_FALSE(view->scrollArea()->horizontalScrollBar()->isVisible()) << "nothing of the list reaches past the tab";
        for (const QWidget* w : {static_cast<const QWidget*>(view->copyButton()),
                                 static_cast<const QWidget*>(view->addShotButton()),
                                 static_cast<const QWidget*>(view->storyboardButton())})
            EXPECT_TRUE(onScreen(w)) << w->objectName().toStdString();
        SceneHeader* header = scene(0)->header();
        EXPECT_TRUE(onScreen(header->menuButton()));
        EXPECT_TRUE(onScreen(header->doneLabel()));
        EXPECT_EQ(header->doneLabel()->text(), QStringLiteral("1 of 2 done"));
        // The board's title wraps rather than being cut: its words all show.
        QLabel* title = view->title();
        EXPECT_TRUE(onScreen(title));
        const QRect needed = title->fontMetrics().boundingRect(QRect(0, 0, title->contentsRect().width(), 10000),
                                                               Qt::TextWordWrap, title->text());
        EXPECT_LE(needed.width(), title->contentsRect().width());
        EXPECT_LE(needed.height(), title->contentsRect().height());
        EXPECT_EQ(title->text().remove(QChar(0x200B)), name);
    }
}
