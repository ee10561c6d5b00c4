// The free cards' pill and menus on the board screen over a real model and
// store, offscreen: the pill's tools by kind, Delete on the card acted on and
// the marked ones, the menus by kind, colours, arranging and the menu keys.
#include "FreeCardTest.h"

#include "WendleModel/DocumentCards/BoardDocuments.h"
#include "WendleUI/Colours/ColourPanel.h"
#include "WendleUI/Colours/DesktopColours.h"

#include <QColorDialog>
#include <QContextMenuEvent>
#include <QScopeGuard>
#include <QTest>
#include <QWindow>
#include <set>

using namespace wendle;
using namespace PlanningFixture;

TEST_F(FreeCardTest, ThePillHasTheKindsToolsAndStaysAwayWhileTyping) {
    FreeCard still = freeCard(4, FreeKind::image, 100, 400);
    still.media = MediaItem(QUuid::createUuid(), QStringLiteral("a.jpg"), 1.5, std::nullopt, false);
    FreeCard loop = still;
    loop.id = id(5);
    loop.x = 400;
    loop.media->isLoop = true;
    open({freeCard(1, FreeKind::note, 100, 100), freeCard(2, FreeKind::talent, 400, 100),
          freeCard(3, FreeKind::swatch, 700, 100), still, loop, freeCard(6, FreeKind::image, 700, 400),
          freeCard(7, FreeKind::video, 100, 700), freeCard(8, FreeKind::file, 400, 700)});
    const std::vector<std::pair<int, std::vector<Tool>>> table{
        {1, {Tool::type, Tool::colour, Tool::remove}},
        {2, {Tool::pastePhoto, Tool::type, Tool::colour, Tool::remove}},
        {3, {Tool::type, Tool::remove}},
        {4, {Tool::pastePhoto, Tool::type, Tool::crop, Tool::remove}},
        {5, {Tool::pastePhoto, Tool::type, Tool::remove}},
        {6, {Tool::pastePhoto, Tool::type, Tool::remove}},
        {7, {Tool::type, Tool::remove}},
        // A document has nothing to type in.
        {8, {Tool::colour, Tool::remove}},
    };
    CardPill& pill = *canvas().boardScene().pill();
    for (const auto& [n, tools] : table) {
        model->setSelection(id(n));
        settle();
        EXPECT_TRUE(pill.isVisible()) << n;
        EXPECT_EQ(pill.tools(), tools) << n;
    }
    // Its buttons act on the card: typing, and the photo from the clipboard.
    model->setSelection(id(2));
    settle();
    click(pillButton(Tool::pastePhoto));
    EXPECT_EQ(hooked, QStringList{QStringLiteral("paste 2")});
    click(pillButton(Tool::type));
    EXPECT_EQ(model->editing(), id(2));
    EXPECT_FALSE(pill.isVisible());
}

TEST_F(FreeCardTest, DeleteRemovesTheCardActedOnAndTheMarkedOnesOnlyWithIt) {
    for (const bool actedOnIsMarked : {false, true}) {
        SCOPED_TRACE(actedOnIsMarked);
        open({freeCard(1, FreeKind::note, 100, 100), freeCard(2, FreeKind::note, 400, 100),
              freeCard(3, FreeKind::note, 700, 100)});
        // The pill's Delete.
        model->setSelection(id(1));
        model->setMarked(actedOnIsMarked ? std::set<QUuid>{id(1), id(2)} : std::set<QUuid>{id(2), id(3)});
        if (!actedOnIsMarked) model->setSelection(id(1));
        settle();
        ASSERT_TRUE(canvas().boardScene().pill()->isVisible());
        click(pillButton(Tool::remove));
        EXPECT_FALSE(card(1));
        EXPECT_EQ(card(2) == nullptr, actedOnIsMarked);
        EXPECT_TRUE(card(3));
        model->undo();
        settle();
        // The menu's Delete on a card that is not the selection.
        model->setSelection(std::nullopt);
        model->setMarked(actedOnIsMarked ? std::set<QUuid>{id(3), id(2)} : std::set<QUuid>{id(1), id(2)});
        settle();
        menuTexts([&] { canvas().cardMenu(id(3), &canvas())->popup(QPoint(10, 10)); }, QStringLiteral("Delete"));
        EXPECT_FALSE(card(3));
        EXPECT_EQ(card(2) == nullptr, actedOnIsMarked);
        EXPECT_TRUE(card(1));
    }
}

TEST_F(FreeCardTest, MenusByKindAndColoursForThisCardOrTheMarkedOnes) {
    FreeCard loop = freeCard(4, FreeKind::image, 100, 400);
    loop.media = MediaItem(QUuid::createUuid(), QStringLiteral("a.gif"), 1.5, std::nullopt, true);
    // A shot card linked to a shot: the photo it takes frames the shot.
    FreeCard linked = freeCard(6, FreeKind::shot, 700, 400);
    linked.shot = QUuid::createUuid();
    open({freeCard(1, FreeKind::note, 100, 100), freeCard(2, FreeKind::note, 400, 100), freeCard(3, FreeKind::note, 700, 100),
          loop, freeCard(5, FreeKind::image, 400, 400), linked, freeCard(7, FreeKind::shot, 1000, 400)});
    const auto menuOf = [&](int n) {
        QMenu* menu = canvas().cardMenu(id(n), &canvas());
        QStringList texts;
        for (QAction* a : menu->actions()) texts << (a->isSeparator() ? QStringLiteral("—") : a->text());
        delete menu;
        return texts;
    };
    EXPECT_EQ(menuOf(4), (QStringList{QStringLiteral("Paste photo"), QStringLiteral("Make shot"), QStringLiteral("—"),
                                      QStringLiteral("Delete")}));
    EXPECT_EQ(menuOf(5), (QStringList{QStringLiteral("Paste photo"), QStringLiteral("—"), QStringLiteral("Delete")}));
    EXPECT_TRUE(menuOf(6).contains(QStringLiteral("Paste photo")));
    EXPECT_TRUE(menuOf(7).contains(QStringLiteral("Paste photo")));
    EXPECT_EQ(menuOf(1), (QStringList{QStringLiteral("—"), QStringLiteral("Card colour"), QStringLiteral("—"), QStringLiteral("Delete")}));
    model->setMarked({id(1), id(2)});
    EXPECT_EQ(menuOf(1), (QStringList{QStringLiteral("—"), QStringLiteral("Align"), QStringLiteral("Distribute"),
                                      QStringLiteral("—"), QStringLiteral("Card colour"), QStringLiteral("—"),
                                      QStringLiteral("Delete")}));
    EXPECT_FALSE(menuOf(3).contains(QStringLiteral("Align")));

    // The menu colours the marked cards when this one is among them, in one step of its own.
    canvas().cardActions().colour(canvas().cardActions().colourTargets(id(1)), QStringLiteral("sage"));
    EXPECT_EQ(card(1)->fill, QStringLiteral("sage"));
    EXPECT_EQ(card(2)->fill, QStringLiteral("sage"));
    EXPECT_FALSE(card(3)->fill);
    EXPECT_EQ(model->colours().lastFill(), QStringLiteral("sage"));
    canvas().cardActions().colour(canvas().cardActions().colourTargets(id(3)), QStringLiteral("mist"));
    EXPECT_EQ(card(3)->fill, QStringLiteral("mist"));
    EXPECT_EQ(card(2)->fill, QStringLiteral("sage"));
    model->undo();
    EXPECT_FALSE(card(3)->fill);
    EXPECT_EQ(card(2)->fill, QStringLiteral("sage"));

    // The Menu key and Shift+F10 open the picked card's menu.
    model->setMarked({});
    model->setSelection(id(5));
    canvas().setFocus();
    for (const auto& [key, mods] : {std::pair{Qt::Key_Menu, Qt::NoModifier}, {Qt::Key_F10, Qt::ShiftModifier}}) {
        const QStringList texts = menuTexts([&, key = key, mods = mods] { QTest::keyClick(&canvas(), key, mods); });
        EXPECT_TRUE(texts.contains(QStringLiteral("Delete"))) << key;
    }
}

// Align and Distribute are offered only where they can act: on two or more
// marked cards lying on the board, not on a card marked with a line (Select
// All marks the lines too) or with a card that sits in a column. Spacing
// needs a card between two others: for two it shows, but cannot be chosen.
TEST_F(FreeCardTest, ArrangeItemsComeOnlyForTwoMarkedLooseCards) {
    FreeCard inColumn = freeCard(3, FreeKind::note, 0, 0);
    inColumn.parent = id(2);
    open({freeCard(1, FreeKind::note, 100, 100), freeCard(2, FreeKind::column, 400, 100), inColumn,
          freeCard(4, FreeKind::note, 700, 100), freeCard(5, FreeKind::note, 1500, 100)});
    model->update(id(1), [](Board& b) { b.lines.push_back(Line(id(9), id(1), id(4), 0, 0, 0, 0)); });
    const auto offersAlign = [&] {
        std::unique_ptr<QMenu> menu(canvas().cardMenu(id(1), &canvas()));
        return submenu(menu.get(), QStringLiteral("Align")) != nullptr;
    };
    struct Case {
        std::set<QUuid> marked;
        bool offered;
        bool spaces;
    };
    const std::vector<Case> table{
        {{id(1), id(9)}, false, false},
        {{id(1), id(3)}, false, false},
        {{id(1), id(4)}, true, false},
        {{id(1), id(3), id(9), id(4)}, true, false},
        {{id(1), id(3), id(4), id(5)}, true, true},
    };
    for (const auto& [marked, offered, spaces] : table) {
        model->setMarked(marked);
        settle();
        EXPECT_EQ(offersAlign(), offered) << marked.size();
        // What is offered acts: the left edges line up.
        if (!offered) continue;
        std::unique_ptr<QMenu> menu(canvas().cardMenu(id(1), &canvas()));
        QMenu* spread = submenu(menu.get(), QStringLiteral("Distribute"));
        ASSERT_NE(spread, nullptr);
        EXPECT_EQ(spread->menuAction()->isEnabled(), spaces) << marked.size();
        if (spaces) {
            for (QAction* a : spread->actions())
                if (a->text() == QStringLiteral("Evenly across")) a->trigger();
            EXPECT_DOUBLE_EQ(card(4)->x, 800) << "the middle card halfway between the others' edges";
            model->undo();
            settle();
        }
        for (QAction* a : submenu(menu.get(), QStringLiteral("Align"))->actions())
            if (a->text() == QStringLiteral("Left edges")) a->trigger();
        EXPECT_DOUBLE_EQ(card(4)->x, 100);
        model->undo();
        settle();
    }
}

// The arrange submenus line up and space the picked cards of the board in
// front; the colour items are the card colours with the current one marked,
// from the menu and from the pill, which colours only its own card.
TEST_F(FreeCardTest, ArrangeSubmenusAndColourItemsActOnTheRightCards) {
    FreeCard low = freeCard(2, FreeKind::note, 400, 180);
    low.width = 100;
    open({freeCard(1, FreeKind::note, 100, 100), low, freeCard(3, FreeKind::note, 700, 140)});
    model->setSelection(id(1));
    model->setMarked({id(1), id(2), id(3)});
    settle();
    std::unique_ptr<QMenu> menu(canvas().cardMenu(id(1), &canvas()));
    QMenu* align = submenu(menu.get(), QStringLiteral("Align"));
    QMenu* spread = submenu(menu.get(), QStringLiteral("Distribute"));
    ASSERT_TRUE(align && spread);
    EXPECT_EQ(texts(align), (QStringList{QStringLiteral("Left edges"), QStringLiteral("Centres"), QStringLiteral("Right edges"),
                                         QStringLiteral("—"), QStringLiteral("Tops"), QStringLiteral("Middles"),
                                         QStringLiteral("Bottoms")}));
    EXPECT_EQ(texts(spread), (QStringList{QStringLiteral("Evenly across"), QStringLiteral("Evenly down")}));
    const auto choose = [](QMenu* in, const QString& title) {
        for (QAction* a : in->actions())
            if (a->text() == title) a->trigger();
    };
    choose(align, QStringLiteral("Right edges"));
    EXPECT_DOUBLE_EQ(card(1)->x, 700);
    EXPECT_DOUBLE_EQ(card(2)->x, 820);
    EXPECT_DOUBLE_EQ(card(3)->x, 700);
    EXPECT_DOUBLE_EQ(card(2)->y, 180);
    model->undo();
    EXPECT_DOUBLE_EQ(card(1)->x, 100);
    choose(align, QStringLiteral("Tops"));
    EXPECT_DOUBLE_EQ(card(2)->y, 100);
    EXPECT_DOUBLE_EQ(card(3)->y, 100);
    model->undo();
    // Across: the middle card moves to share the gaps evenly (100 + 220 + gap, gap = (920 − 100 − 540) ÷ 2).
    choose(spread, QStringLiteral("Evenly across"));
    EXPECT_DOUBLE_EQ(card(2)->x, 100 + 220 + 140);
    model->undo();

    // The colours: White never marked, the current fill marked, No card after a divider.
    canvas().cardActions().colour({id(1)}, QStringLiteral("sage"));
    menu.reset(canvas().cardMenu(id(1), &canvas()));
    const QStringList colours = texts(submenu(menu.get(), QStringLiteral("Card colour")));
    EXPECT_EQ(colours, (QStringList{QStringLiteral("White"), QStringLiteral("Sand"), QStringLiteral("Butter"),
                                    QStringLiteral("Sage  ✓"), QStringLiteral("Mist"), QStringLiteral("Lilac"),
                                    QStringLiteral("Blush"), QStringLiteral("Stone"), QStringLiteral("Slate"),
                                    QStringLiteral("—"), QStringLiteral("No card")}));
    // The menu's colour goes to every marked card, the pill's to its own card alone.
    choose(submenu(menu.get(), QStringLiteral("Card colour")), QStringLiteral("Mist"));
    for (const int n : {1, 2, 3}) EXPECT_EQ(card(n)->fill, QStringLiteral("mist")) << n;
    model->setSelection(id(1));
    model->setMarked({id(1), id(2), id(3)});
    settle();
    ASSERT_TRUE(canvas().boardScene().pill()->isVisible());
    const QStringList pillColours = menuTexts([&] { click(pillButton(Tool::colour)); }, QStringLiteral("No card"));
    EXPECT_EQ(pillColours.size(), colours.size());
    EXPECT_TRUE(pillColours.contains(QStringLiteral("Mist  ✓")));
    EXPECT_EQ(card(1)->fill, QStringLiteral("none"));
    EXPECT_EQ(card(2)->fill, QStringLiteral("mist"));
    // White makes the card plain again.
    menu.reset(canvas().cardMenu(id(3), &canvas()));
    model->setMarked({});
    choose(submenu(menu.get(), QStringLiteral("Card colour")), QStringLiteral("White"));
    EXPECT_FALSE(card(3)->fill);
}

// A document card opens from the keyboard too: the Menu key on the picked card
// offers "Open Document", which shows the document as a double click does.
TEST_F(FreeCardTest, ADocumentCardOpensFromItsMenu) {
    FreeCard document = freeCard(1, FreeKind::file, 100, 100);
    document.title = QStringLiteral("brief.pdf");
    document.media = MediaItem(QUuid::createUuid(), QStringLiteral("b.pdf"), 1, std::nullopt, false);
    open({document, freeCard(2, FreeKind::note, 400, 100)}, {}, false);
    model->setSelection(id(1));
    canvas().setFocus();
    settle();
    const QStringList texts = menuTexts([&] { QTest::keyClick(&canvas(), Qt::Key_Menu); }, QStringLiteral("Open Document"));
    EXPECT_TRUE(texts.contains(QStringLiteral("Open Document")));
    ASSERT_TRUE(model->documents().openFile());
    EXPECT_EQ(model->documents().openFile()->card, id(1));
    EXPECT_EQ(model->documents().openFile()->boardID, id(1));
    model->documents().setOpenFile(std::nullopt);
    // Only a document's menu offers it.
    model->setSelection(id(2));
    settle();
    EXPECT_FALSE(menuTexts([&] { QTest::keyClick(&canvas(), Qt::Key_Menu); }).contains(QStringLiteral("Open Document")));
}

// A board card opens from the keyboard too: Shift+F10 on the picked card offers
// "Open Board", which makes the board inside the first time and opens it.
TEST_F(FreeCardTest, ABoardCardOpensFromItsMenu) {
    open({freeCard(1, FreeKind::board, 100, 100), freeCard(2, FreeKind::note, 400, 100)}, {}, false);
    model->setSelection(id(1));
    canvas().setFocus();
    settle();
    const QStringList texts =
        menuTexts([&] { QTest::keyClick(&canvas(), Qt::Key_F10, Qt::ShiftModifier); }, QStringLiteral("Open Board"));
    EXPECT_TRUE(texts.contains(QStringLiteral("Open Board")));
    ASSERT_EQ(model->boards().size(), 2u);
    const Board made = *model->boards().back();
    EXPECT_EQ(made.parent, id(1));
    EXPECT_EQ(card(1)->link, made.id);
    EXPECT_EQ(model->screen(), WendleModel::Screen::board(made.id));
    // Only a board card's menu offers it.
    model->setScreen(WendleModel::Screen::board(id(1)));
    view->showBoard(id(1));
    model->setSelection(id(2));
    canvas().setFocus();
    settle();
    EXPECT_FALSE(menuTexts([&] { QTest::keyClick(&canvas(), Qt::Key_F10, Qt::ShiftModifier); })
                     .contains(QStringLiteral("Open Board")));
}

// Cards marked by a band drawn with the mouse, none picked alone: the Menu key
// opens the menu a secondary click on one of them opens, at the highest of
// them, and its Align items are reached and chosen with the keys.
TEST_F(FreeCardTest, TheMenuKeyOnCardsMarkedByABandOpensTheirMenu) {
    open({freeCard(1, FreeKind::note, 100, 100), freeCard(2, FreeKind::note, 400, 180),
          freeCard(3, FreeKind::note, 700, 600)});
    const QPoint from = canvas().viewportPoint({60, 60}).toPoint();
    const QPoint to = canvas().viewportPoint({660, 300}).toPoint();
    ASSERT_TRUE(canvas().viewport()->rect().contains(QRect(from, to)));
    mouse(QEvent::MouseButtonPress, from);
    mouse(QEvent::MouseMove, (from + to) / 2);
    mouse(QEvent::MouseMove, to);
    mouse(QEvent::MouseButtonRelease, to);
    ASSERT_EQ(model->marked(), (std::set<QUuid>{id(1), id(2)}));
    ASSERT_FALSE(model->selection());

    QWidget* port = canvas().viewport();
    const QStringList clicked = menuTexts([&] {
        QContextMenuEvent event(QContextMenuEvent::Mouse, over(2), port->mapToGlobal(over(2)));
        QApplication::sendEvent(port, &event);
    });
    ASSERT_TRUE(clicked.contains(QStringLiteral("Align")) && clicked.contains(QStringLiteral("Distribute"))) << clicked.join('|').toStdString();

    view->window()->activateWindow();
    canvas().setFocus();
    QTest::keyClick(&canvas(), Qt::Key_Menu);
    ASSERT_TRUE(waitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    EXPECT_EQ(texts(menu), clicked);
    // At the top left of the highest card (its drawn edge lies a little outside).
    EXPECT_LE((menu->pos() - port->mapToGlobal(over(1, {12, 12}))).manhattanLength(), 3) << menu->pos().x() << ", " << menu->pos().y();
    // Down to Align, Right into it (its first item, Left edges), Return.
    QTest::keyClick(menu, Qt::Key_Down);
    ASSERT_EQ(menu->activeAction() ? menu->activeAction()->text() : QString(), QStringLiteral("Align"));
    QTest::keyClick(menu, Qt::Key_Right);
    ASSERT_TRUE(waitFor([menu] { return QApplication::activePopupWidget() != menu; }));
    auto* align = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(align, nullptr);
    ASSERT_EQ(align->activeAction() ? align->activeAction()->text() : QString(), QStringLiteral("Left edges"));
    QTest::keyClick(align, Qt::Key_Return);
    settle();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_DOUBLE_EQ(card(2)->x, 100);
    EXPECT_DOUBLE_EQ(card(2)->y, 180);
    EXPECT_DOUBLE_EQ(card(1)->x, 100);
    EXPECT_DOUBLE_EQ(card(3)->x, 700);
}

// What is marked, without a single pick, gets from the Menu key the menu that
// a secondary click on it opens: marked lines alone their line's menu, and
// cards marked beside a picked section their own menu, not the section's.
TEST_F(FreeCardTest, TheMenuKeyOpensTheMenuOfTheMarkedThingsBeforeAPickedSection) {
    open({freeCard(1, FreeKind::note, 100, 620), freeCard(2, FreeKind::note, 400, 620)});
    model->updateQuietly(id(1), [&](Board& b) {
        b.lines = {Line(id(31), std::nullopt, std::nullopt, 700, 650, 900, 700),
                   Line(id(32), std::nullopt, std::nullopt, 700, 720, 900, 770)};
        BoardSection refs(id(51), SectionKind::references, QStringLiteral("References"));
        refs.x = refs.y = 100;
        refs.width = 800;
        refs.height = 400;
        b.sections = {refs};
    });
    model->setZoom(0.8);
    model->setCamera({500, 450});
    settle();
    QWidget* port = canvas().viewport();
    const auto secondaryClick = [&](QPoint at) {
        return menuTexts([&] {
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, port->mapToGlobal(at));
            QApplication::sendEvent(port, &event);
        });
    };
    const auto menuKey = [&] {
        view->window()->activateWindow();
        canvas().setFocus();
        return menuTexts([&] { QTest::keyClick(&canvas(), Qt::Key_Menu); });
    };
    const QPoint line31 = canvas().viewportPoint({800, 675}).toPoint();
    const QPoint line32 = canvas().viewportPoint({800, 745}).toPoint();

    click(line31, Qt::ShiftModifier);
    click(line32, Qt::ShiftModifier);
    ASSERT_EQ(model->marked(), (std::set<QUuid>{id(31), id(32)}));
    const QStringList lineMenu = secondaryClick(line31);
    ASSERT_TRUE(lineMenu.contains(QStringLiteral("Arrows"))) << lineMenu.join('|').toStdString();
    EXPECT_EQ(menuKey(), lineMenu);

    // The section picked by a click on its strip, then the cards marked by Shift-clicks.
    click(canvas().viewportPoint({140, 110}).toPoint());
    ASSERT_EQ(model->pickedSection(), id(51));
    click(over(1), Qt::ShiftModifier);
    click(over(2), Qt::ShiftModifier);
    ASSERT_EQ(model->marked(), (std::set<QUuid>{id(1), id(2)}));
    EXPECT_FALSE(model->pickedSection()) << "Shift-clicks make the marked cards the pick";
    // A section picked beside them all the same (picking a section keeps the marks).
    model->setPickedSection(id(51));
    const QStringList cardMenu = secondaryClick(over(1));
    ASSERT_TRUE(cardMenu.contains(QStringLiteral("Align"))) << cardMenu.join('|').toStdString();
    EXPECT_EQ(menuKey(), cardMenu);
}

// The Menu key opens the menu of what is picked or marked on the canvas in
// sight: a card scrolled away (the one picked, or the highest of the marked)
// never puts the menu out beside the window or at the screen's edge.
TEST_F(FreeCardTest, TheMenuKeyOpensTheMenuOverTheCanvasWhenTheCardIsOutOfSight) {
    open({freeCard(1, FreeKind::note, 100, 100), freeCard(2, FreeKind::note, 1400, 900)});
    QWidget* port = canvas().viewport();
    const QRect inSight(port->mapToGlobal(QPoint(0, 0)), port->size());
    const auto menuAt = [&] {
        view->window()->activateWindow();
        canvas().setFocus();
        QTest::keyClick(&canvas(), Qt::Key_Menu);
        EXPECT_TRUE(waitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return std::pair(QPoint(), QStringList());
        const std::pair shown(menu->pos(), texts(menu));
        menu->close();
        settle();
        return shown;
    };
    // The camera on the second card: the first lies far up and left, out of sight.
    model->setCamera({1500, 1000});
    settle();
    ASSERT_FALSE(port->rect().intersects(QRect(over(1, {0, 0}), over(1, {220, 120}))));
    ASSERT_TRUE(port->rect().contains(over(2)));

    struct Case {
        const char* what;
        std::function<void()> pick;
    };
    const Case cases[] = {
        {"the card picked", [&] { model->setSelection(id(1)); }},
        {"the marked cards, the highest out of sight", [&] {
             model->setSelection(std::nullopt);
             model->setMarked({id(1), id(2)});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.pick();
        settle();
        const auto [at, items] = menuAt();
        QMenu* own = canvas().cardMenu(id(1), &canvas());
        EXPECT_EQ(items, texts(own)) << "the menu a secondary click on the first card opens";
        delete own;
        EXPECT_TRUE(inSight.contains(at)) << at.x() << ", " << at.y() << " outside " << inSight.x() << ", "
                                          << inSight.y() << " " << inSight.width() << "x" << inSight.height();
        // Of the marked cards, the one in sight carries it, at its corner.
        if (!model->marked().empty()) {
            EXPECT_LE((at - port->mapToGlobal(over(2, {12, 12}))).manhattanLength(), 3) << at.x() << ", " << at.y();
        }
    }
}

// The colour panel opened from a menu walked with keys takes the keyboard,
// and Esc gives it back to the board; opened by a click on the item it floats
// beside the board and leaves the keyboard alone. A swatch's "Choose a
// colour", and the board's own "Any colour…" for its background.
TEST_F(FreeCardTest, TheColourPanelFromAMenuWalkedWithKeysTakesTheKeyboard) {
    open({freeCard(1, FreeKind::swatch, 100, 100)}, {}, false);
    model->colours().setColourHooks(desktopColourHooks());
    QColorDialog* panel = ColourPanel::shared().dialog();
    const auto putAway = qScopeGuard([panel] {
        panel->hide();
        settle();
    });
    QWindow* window = view->window()->windowHandle();
    struct Case {
        std::optional<int> picked;
        QStringList path;  // the items down to the one that opens the panel
    };
    const Case cases[] = {{1, {QStringLiteral("Choose a colour")}},
                          {std::nullopt, {QStringLiteral("Background"), QStringLiteral("Any colour\u2026")}}};
    // The menu that opens from the Menu key, walked down the path: the
    // item reached last, in the menu that holds it.
    const auto walk = [&](const QStringList& path) -> std::pair<QMenu*, QAction*> {
        QMenu* menu = nullptr;
        for (const QString& item : path) {
            if (!waitFor([&] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) && QApplication::activePopupWidget() != menu; }))
                return {};
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            for (int press = 0; press < 40 && (!menu->activeAction() || menu->activeAction()->text() != item); ++press)
                QTest::keyClick(menu->windowHandle(), Qt::Key_Down);
            if (!menu->activeAction() || menu->activeAction()->text() != item) return {};
            if (item != path.back()) QTest::keyClick(menu->windowHandle(), Qt::Key_Right);
        }
        return {menu, menu->activeAction()};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.back().toStdString());
        model->setSelection(c.picked ? std::optional<QUuid>(id(*c.picked)) : std::nullopt);
        settle();
        view->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
        canvas().setFocus(Qt::TabFocusReason);
        QTest::keyClick(window, Qt::Key_Menu);
        const auto [menu, item] = walk(c.path);
        ASSERT_TRUE(item);
        QTest::keyClick(menu->windowHandle(), Qt::Key_Return);
        ASSERT_TRUE(waitFor([&] { return panel->isVisible(); }));
        ASSERT_TRUE(panelKeepsTheKeyboardTillEsc(*panel, canvas()));

        // The same item clicked, twice: the offscreen platform makes every
        // window it shows active (on a desktop the panel comes up without),
        // and the panel, once shown, stays as the opening leaves it.
        const QPoint at = c.picked ? over(*c.picked) : canvas().viewportPoint({600, 500}).toPoint();
        const auto clickThrough = [&] {
            QTest::mouseClick(window, Qt::RightButton, {}, canvas().viewport()->mapTo(view->window(), at));
            QMenu* clicked = nullptr;
            for (const QString& step : c.path) {
                if (!waitFor([&] {
                        return qobject_cast<QMenu*>(QApplication::activePopupWidget()) &&
                               QApplication::activePopupWidget() != clicked;
                    }))
                    return false;
                clicked = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                QAction* action = nullptr;
                for (QAction* a : clicked->actions())
                    if (a->text() == step) action = a;
                if (!action) return false;
                QTest::mouseClick(clicked->windowHandle(), Qt::LeftButton, {}, clicked->actionGeometry(action).center());
            }
            return waitFor([&] { return panel->isVisible() && !QApplication::activePopupWidget(); });
        };
        ASSERT_TRUE(clickThrough());
        view->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
        canvas().setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(clickThrough());
        settle();
        EXPECT_EQ(QApplication::activeWindow(), view->window()) << "a click leaves the keyboard on the board";
        panel->hide();
        settle();
    }
}
