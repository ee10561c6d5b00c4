#include "PlanningFixture.h"

#include "WendleModel/Cards/BoardCards.h"
#include "WendleUI/Board/BoardView.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/CardFields.h"
#include "WendleUI/Canvas/CardItem.h"
#include "WendleUI/Canvas/CardPill.h"
#include "WendleUI/Canvas/FieldEditor.h"
#include "WendleUI/Canvas/NoteEditing.h"
#include "WendleUI/Colours/ScreenSampler.h"

#include <QApplication>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>
#include <QTextCursor>
#include <QTemporaryDir>
#include <QTimer>

using namespace wendle;
using namespace PlanningFixture;

namespace {

using Tool = CardActions::Tool;

FreeCard freeCard(int n, FreeKind kind, double x, double y, const QString& text = {}) {
    return FreeCard(id(n), kind, x, y, 220, text);
}

// Catches the web addresses the cards open instead of a browser.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

// The board screen over a board of free cards, with every card hook recorded.
class FreeCardTest : public PlanningTest {
protected:
    // `record`: the card hooks record what they are asked; else the board screen's own stay.
    BoardView& open(std::vector<FreeCard> cards, std::vector<Board> more = {}, bool record = true) {
        view.reset();
        hooked.clear();
        Board b = board(1, QStringLiteral("Launch film"), LayoutKind::blank);
        b.sections.clear();
        b.free = std::move(cards);
        more.insert(more.begin(), b);
        WendleModel& m = makeModel(more);
        m.setScreen(WendleModel::Screen::board(b.id));
        view = std::make_unique<BoardView>(m);
        showAt(*view, {1100, 760});
        view->showBoard(b.id);
        if (!record) {
            settle();
            return *view;
        }
        CardHooks hooks;
        for (auto [slot, name] : {std::pair{&hooks.pastePhoto, "paste"}, {&hooks.cropPicture, "crop"}, {&hooks.makeShot, "shot"},
                                  {&hooks.takeColours, "colours"}, {&hooks.chooseColour, "panel"},
                                  {&hooks.sampleColour, "sampler"}, {&hooks.openFile, "file"}, {&hooks.openSubBoard, "board"}})
            *slot = [this, name = QString::fromLatin1(name)](const QUuid& card, const QUuid&) {
                hooked << name + QLatin1Char(' ') + card.toString(QUuid::WithoutBraces).right(1);
            };
        canvas().setCardHooks(hooks);
        settle();
        return *view;
    }
    BoardCanvas& canvas() const { return *view->canvas(); }
    const Board& shown() const { return *model->boardHandle(id(1)); }
    const FreeCard* card(int n) const {
        for (const FreeCard& c : shown().free)
            if (c.id == id(n)) return &c;
        return nullptr;
    }
    // A viewport point over a card, `at` points in from its top left.
    QPoint over(int n, QPointF at = {20, 20}) const {
        const FreeCard* c = card(n);
        return canvas().viewportPoint({c->x + at.x(), c->y + at.y()}).toPoint();
    }
    void mouse(QEvent::Type type, QPoint at, Qt::KeyboardModifiers mods = {}) {
        QWidget* port = canvas().viewport();
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), port->mapToGlobal(QPointF(at)), Qt::LeftButton, held, mods);
        QApplication::sendEvent(port, &event);
        settle();
    }
    void click(QPoint at, Qt::KeyboardModifiers mods = {}) {
        mouse(QEvent::MouseButtonPress, at, mods);
        mouse(QEvent::MouseButtonRelease, at, mods);
    }
    void doubleClick(QPoint at) {
        click(at);
        mouse(QEvent::MouseButtonDblClick, at);
        mouse(QEvent::MouseButtonRelease, at);
    }
    // A viewport point over a card's item (a column's child too), `at` in the card's points.
    QPoint onItem(int n, QPointF at) const {
        return canvas().mapFromScene(canvas().boardScene().cardItem(id(n))->mapToScene(at));
    }
    // A click on the face's first piece with the action.
    void press(int n, const QString& action) {
        const FacePiece* piece = canvas().boardScene().cardItem(id(n))->face().action(action);
        ASSERT_TRUE(piece) << action.toStdString();
        click(onItem(n, piece->rect.center()));
    }
    static QMenu* submenu(QMenu* menu, const QString& title) {
        for (QAction* a : menu->actions())
            if (a->menu() && a->text() == title) return a->menu();
        return nullptr;
    }
    static QStringList texts(QMenu* menu) {
        QStringList shown;
        for (QAction* a : menu->actions()) shown << (a->isSeparator() ? QStringLiteral("—") : a->text());
        return shown;
    }
    QPoint pillButton(Tool tool) const {
        return canvas().mapFromScene(canvas().boardScene().pill()->centreOf(tool));
    }
    // The items of the menu that opens while `openIt` runs, then closed.
    static QStringList menuTexts(const std::function<void()>& openIt, const QString& pick = {}) {
        QStringList texts;
        bool looked = false;
        QTimer::singleShot(0, [&] {
            looked = true;
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return;
            QAction* chosen = nullptr;
            for (QAction* a : menu->actions()) {
                texts << (a->isSeparator() ? QStringLiteral("—") : a->text());
                if (a->text() == pick) chosen = a;
            }
            menu->close();
            if (chosen) chosen->trigger();
        });
        openIt();
        EXPECT_TRUE(waitFor([&] { return looked; })) << "the menu was read";
        settle();
        return texts;
    }

    std::unique_ptr<BoardView> view;
    QStringList hooked;
};

TEST_F(FreeCardTest, ClicksPickThenTypeAndDoubleClicksTypeWithTheWordSelected) {
    open({freeCard(1, FreeKind::note, 100, 100, QStringLiteral("Fog at dawn")), freeCard(2, FreeKind::note, 400, 100),
          freeCard(3, FreeKind::swatch, 700, 100)});
    WendleModel& m = *model;
    RichEditor::pendingClick.reset();
    // First click picks, second click types at the point.
    click(over(1));
    EXPECT_EQ(m.selection(), id(1));
    EXPECT_FALSE(m.editing());
    EXPECT_FALSE(RichEditor::pendingClick);
    click(over(1, {30, 24}));
    EXPECT_EQ(m.editing(), id(1));
    // The note's editor took the click's point: the caret is inside the first word's letters.
    EXPECT_FALSE(RichEditor::pendingClick);
    RichEditor* editor = canvas().boardScene().notes().editor();
    ASSERT_TRUE(editor);
    const int caret = editor->textCursor().position();
    EXPECT_GT(caret, 0);
    EXPECT_LT(caret, 4);
    // Another card's click ends the typing.
    click(over(2));
    EXPECT_EQ(m.selection(), id(2));
    EXPECT_FALSE(m.editing());
    // A double-click on a card not picked picks it and types with the word selected.
    doubleClick(over(1, {24, 24}));
    EXPECT_EQ(m.selection(), id(1));
    EXPECT_EQ(m.editing(), id(1));
    editor = canvas().boardScene().notes().editor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->textCursor().selectedText(), QStringLiteral("Fog"));
    // A swatch's second click does not type; its double-click does.
    click(over(3, {20, 200}));
    click(over(3, {20, 200}));
    EXPECT_EQ(m.selection(), id(3));
    EXPECT_FALSE(m.editing());
    // Shift-click marks and unmarks without typing.
    click(over(2), Qt::ShiftModifier);
    EXPECT_EQ(m.marked(), (std::set<QUuid>{id(2), id(3)}));
    click(over(3, {20, 200}), Qt::ShiftModifier);
    EXPECT_EQ(m.marked(), (std::set<QUuid>{id(2)}));
    EXPECT_FALSE(m.editing());
}

TEST_F(FreeCardTest, FieldsAreTypedInOnTheBoardAndReturnEndsTheTyping) {
    FreeCard link = freeCard(2, FreeKind::link, 400, 100);
    open({freeCard(1, FreeKind::heading, 100, 100), link});
    canvas().setFocus();
    doubleClick(over(1, {10, 20}));
    ASSERT_EQ(model->editing(), id(1));
    QTest::keyClicks(&canvas(), QStringLiteral("Dawn"));
    settle();
    EXPECT_EQ(card(1)->text, QStringLiteral("Dawn"));
    QTest::keyClick(&canvas(), Qt::Key_Return);
    settle();
    EXPECT_FALSE(model->editing());
    EXPECT_TRUE(canvas().boardScene().editors().empty());
    // Both of a link's lines are fields; the title takes the keyboard.
    model->setSelection(id(2));
    model->setEditing(id(2));
    settle();
    ASSERT_EQ(canvas().boardScene().editors().size(), 2u);
    QTest::keyClicks(&canvas(), QStringLiteral("Tides"));
    settle();
    EXPECT_EQ(card(2)->title, QStringLiteral("Tides"));
    EXPECT_TRUE(card(2)->detail.isEmpty());
}

// The keystrokes typed in a card's field are one step of the board's undo,
// as typing in a note is; a change made while nothing is typed in is a step
// of its own.
TEST_F(FreeCardTest, TypingInAFieldIsOneUndoStep) {
    open({freeCard(1, FreeKind::heading, 100, 100), freeCard(2, FreeKind::note, 400, 100)});
    canvas().setFocus();
    doubleClick(over(1, {10, 20}));
    ASSERT_EQ(model->editing(), id(1));
    QTest::keyClicks(&canvas(), QStringLiteral("Dawn"));
    settle();
    ASSERT_EQ(card(1)->text, QStringLiteral("Dawn"));
    QTest::keyClick(&canvas(), Qt::Key_Return);
    settle();
    model->cards().updateCard(id(2), id(1), [](FreeCard& c) { c.text = QStringLiteral("moved on"); });
    model->undo();
    EXPECT_TRUE(card(2)->text.isEmpty());
    EXPECT_EQ(card(1)->text, QStringLiteral("Dawn"));
    model->undo();
    EXPECT_TRUE(card(1)->text.isEmpty());
    model->redo();
    EXPECT_EQ(card(1)->text, QStringLiteral("Dawn"));
}

TEST_F(FreeCardTest, DoubleClicksOpenDocumentsAndBoardsInside) {
    open({freeCard(1, FreeKind::file, 100, 100), freeCard(2, FreeKind::board, 400, 100)});
    doubleClick(over(1));
    doubleClick(over(2));
    EXPECT_EQ(hooked, (QStringList{QStringLiteral("file 1"), QStringLiteral("board 2")}));
    EXPECT_FALSE(model->editing());
}

TEST_F(FreeCardTest, ThePillHasTheKindsToolsAndStaysAwayWhileTyping) {
    FreeCard still = freeCard(4, FreeKind::image, 100, 400);
    still.media = MediaItem(QUuid::createUuid(), QStringLiteral("a.jpg"), 1.5, std::nullopt, false);
    FreeCard loop = still;
    loop.id = id(5);
    loop.x = 400;
    loop.media->isLoop = true;
    open({freeCard(1, FreeKind::note, 100, 100), freeCard(2, FreeKind::talent, 400, 100),
          freeCard(3, FreeKind::swatch, 700, 100), still, loop, freeCard(6, FreeKind::image, 700, 400),
          freeCard(7, FreeKind::video, 100, 700)});
    const std::vector<std::pair<int, std::vector<Tool>>> table{
        {1, {Tool::type, Tool::colour, Tool::remove}},
        {2, {Tool::pastePhoto, Tool::type, Tool::colour, Tool::remove}},
        {3, {Tool::type, Tool::remove}},
        {4, {Tool::pastePhoto, Tool::type, Tool::crop, Tool::remove}},
        {5, {Tool::pastePhoto, Tool::type, Tool::remove}},
        {6, {Tool::pastePhoto, Tool::type, Tool::remove}},
        {7, {Tool::type, Tool::remove}},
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
    // A shot card linked to a shot: its frame is the shot list's, so no photo is offered.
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
    EXPECT_FALSE(menuOf(6).contains(QStringLiteral("Paste photo")));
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

TEST_F(FreeCardTest, FieldsWriteTheShotTheBoardInsideOrTheCard) {
    Board inside = board(2, QStringLiteral("Cut-downs"), LayoutKind::blank);
    FreeCard boardCard = freeCard(1, FreeKind::board, 100, 100);
    boardCard.link = inside.id;
    boardCard.title = QStringLiteral("Own title");
    FreeCard shotCard = freeCard(3, FreeKind::shot, 400, 100, QStringLiteral("Own words"));
    shotCard.shot = id(70);
    open({boardCard, shotCard}, {inside});
    Shot shot = Board::blankShot();
    shot.id = id(70);
    model->update(id(1), [&](Board& b) { b.scenes = {ShotScene{QUuid::createUuid(), {}, {}, {}, {shot}}}; });

    CardFields::write(*model, id(1), id(3), QStringLiteral("text"), QStringLiteral("Hands on the rope"));
    EXPECT_EQ(shown().shots().front().summary, QStringLiteral("Hands on the rope"));
    EXPECT_EQ(card(3)->text, QStringLiteral("Own words"));
    CardFields::write(*model, id(1), id(1), QStringLiteral("title"), QStringLiteral("Socials"));
    EXPECT_EQ(model->boardHandle(id(2))->title, QStringLiteral("Socials"));
    EXPECT_EQ(card(1)->title, QStringLiteral("Own title"));
    settle();
    EXPECT_TRUE(canvas().boardScene().cardItem(id(1))->face().text(QStringLiteral("Socials")));
    // Once the shot is gone the card's own text is written.
    model->update(id(1), [&](Board& b) { b.scenes.clear(); });
    CardFields::write(*model, id(1), id(3), QStringLiteral("text"), QStringLiteral("New words"));
    EXPECT_EQ(card(3)->text, QStringLiteral("New words"));
}

TEST_F(FreeCardTest, FaceButtonsTickRowsAddItemsAndOpenOnlyProfiles) {
    FreeCard list = freeCard(1, FreeKind::list, 100, 100);
    list.items = {ListItem{QStringLiteral("Tape"), false}};
    FreeCard talent = freeCard(2, FreeKind::talent, 400, 100, QStringLiteral("@ana.m"));
    FreeCard bad = freeCard(3, FreeKind::talent, 700, 100, QStringLiteral("javascript:alert(1)"));
    open({list, talent, bad});
    OpenedUrls opened;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &opened, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("javascript"), &opened, "open");
    press(1, QStringLiteral("tick"));
    EXPECT_TRUE(card(1)->items[0].done);
    press(1, QStringLiteral("addItem"));
    EXPECT_EQ(card(1)->items.size(), 2u);
    EXPECT_EQ(model->editing(), id(1));
    press(2, QStringLiteral("openProfile"));
    EXPECT_EQ(opened.urls, QList<QUrl>{QUrl(QStringLiteral("https://www.instagram.com/ana.m/"))});
    EXPECT_FALSE(canvas().boardScene().cardItem(id(3))->face().action(QStringLiteral("openProfile")));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("javascript"));

    // A tick on a row past the end (an undo in between) writes nothing.
    const std::size_t steps = undoSteps(*model, 1);
    CardFields::tickItem(*model, id(1), id(1), 5, true);
    CardFields::writeItem(*model, id(1), id(1), 5, QStringLiteral("Gone"));
    EXPECT_EQ(undoSteps(*model, 1), steps);
    EXPECT_EQ(card(1)->items.size(), 2u);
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

// A card inside a column is a card of its own: clicks pick it and type in it,
// its buttons work, it has its pill and its menu but no handle, and a press
// without a move leaves it in the column.
TEST_F(FreeCardTest, ACardInAColumnAnswersLikeAnyOther) {
    FreeCard column = freeCard(1, FreeKind::column, 100, 100);
    FreeCard note = freeCard(2, FreeKind::note, 0, 0, QStringLiteral("Fog at dawn"));
    FreeCard list = freeCard(3, FreeKind::list, 0, 0);
    list.items = {ListItem{QStringLiteral("Tape"), false}};
    note.parent = list.parent = id(1);
    open({column, note, list});
    BoardScene& scene = canvas().boardScene();
    CardItem* noteItem = scene.cardItem(id(2));
    ASSERT_TRUE(noteItem);
    EXPECT_EQ(noteItem->parentItem(), scene.cardItem(id(1)));
    EXPECT_GT(noteItem->scenePos().y(), 100);

    click(onItem(2, {20, 20}));
    EXPECT_EQ(model->selection(), id(2));
    EXPECT_FALSE(model->editing());
    EXPECT_EQ(card(2)->parent, id(1));
    EXPECT_FALSE(noteItem->handleShown());
    CardPill& pill = *scene.pill();
    EXPECT_TRUE(pill.isVisible());
    EXPECT_EQ(pill.card(), id(2));
    EXPECT_EQ(pill.tools(), (std::vector<Tool>{Tool::type, Tool::colour, Tool::remove}));
    // A second click types in it.
    click(onItem(2, {30, 24}));
    EXPECT_EQ(model->editing(), id(2));
    EXPECT_TRUE(scene.notes().editor());

    // The list inside ticks its row, adds an item and types in its fields.
    press(3, QStringLiteral("tick"));
    EXPECT_TRUE(card(3)->items[0].done);
    press(3, QStringLiteral("addItem"));
    ASSERT_EQ(card(3)->items.size(), 2u);
    EXPECT_EQ(model->editing(), id(3));
    ASSERT_FALSE(scene.editors().empty());
    QTest::keyClicks(&canvas(), QStringLiteral("Gaffer"));
    settle();
    EXPECT_EQ(card(3)->title + card(3)->items[1].text, QStringLiteral("Gaffer"));
    // The column grows with its child.
    const double tall = scene.cardItem(id(1))->laidOutHeight();
    model->cards().updateCard(id(3), id(1), [](FreeCard& c) { c.items.push_back(ListItem{QStringLiteral("Sandbags"), false}); });
    settle();
    EXPECT_GT(scene.cardItem(id(1))->laidOutHeight(), tall);

    // A press and a move drags it out, above every card on the way, its column with it.
    model->setEditing(std::nullopt);
    settle();
    CardItem* columnItem = scene.cardItem(id(1));
    const double columnZ = columnItem->zValue();
    const QPoint from = onItem(3, {30, 6});
    mouse(QEvent::MouseButtonPress, from);
    mouse(QEvent::MouseMove, from + QPoint(60, 0));
    mouse(QEvent::MouseMove, from + QPoint(500, 40));
    EXPECT_EQ(columnItem->zValue(), CardItem::kLiftLayer);
    mouse(QEvent::MouseButtonRelease, from + QPoint(500, 40));
    EXPECT_EQ(columnItem->zValue(), columnZ);
    EXPECT_FALSE(card(3)->parent);
    EXPECT_EQ(card(2)->parent, id(1));
    model->undo();
    settle();
    ASSERT_EQ(card(3)->parent, id(1));

    // Its menu is a card's menu; Delete takes it out of the board.
    std::unique_ptr<QMenu> menu(canvas().cardMenu(id(3), &canvas()));
    ASSERT_TRUE(menu);
    EXPECT_TRUE(texts(menu.get()).contains(QStringLiteral("Card colour")));
    menu.reset();
    menuTexts([&] { canvas().cardMenu(id(2), &canvas())->popup(QPoint(10, 10)); }, QStringLiteral("Delete"));
    EXPECT_FALSE(card(2));
    EXPECT_FALSE(scene.cardItem(id(2)));
    EXPECT_TRUE(card(3));
}

// Face buttons and the resize handle say what they do while the pointer rests on them.
TEST_F(FreeCardTest, FaceButtonsAndTheHandleTellWhatTheyDo) {
    FreeCard linked = freeCard(3, FreeKind::shot, 700, 100);
    linked.shot = id(70);
    open({freeCard(1, FreeKind::swatch, 100, 100, QStringLiteral("#1A2B3C")),
          freeCard(2, FreeKind::talent, 400, 100, QStringLiteral("@ana.m")), linked,
          freeCard(4, FreeKind::shot, 100, 500), freeCard(5, FreeKind::heading, 400, 600)});
    Shot shot = Board::blankShot();
    shot.id = id(70);
    model->update(id(1), [&](Board& b) { b.scenes = {ShotScene{QUuid::createUuid(), {}, {}, {}, {shot}}}; });
    model->setSelection(id(1));
    settle();
    const auto helpOf = [&](int n, const QString& action) {
        const CardItem* item = canvas().boardScene().cardItem(id(n));
        const FacePiece* piece = item->face().action(action);
        return piece ? item->helpAt(piece->rect.center()) : QStringLiteral("(none)");
    };
    const struct {
        int card;
        const char* action;
        const char* help;
    } table[] = {{1, "sampleColour", "Pick a colour from the screen"}, {1, "chooseColour", "Choose a colour"},
                 {2, "openProfile", "Open their Instagram in your browser"}, {3, "openShotList", "Open the shot list"},
                 {4, "openShotList", "On the shot list"}};
    for (const auto& row : table)
        EXPECT_EQ(helpOf(row.card, QString::fromLatin1(row.action)), QString::fromUtf8(row.help)) << row.action;
    // Resting the pointer on a button shows its help.
    CardItem* talent = canvas().boardScene().cardItem(id(2));
    const QPoint link = onItem(2, talent->face().action(QStringLiteral("openProfile"))->rect.center());
    QMouseEvent move(QEvent::MouseMove, QPointF(link), canvas().viewport()->mapToGlobal(QPointF(link)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(canvas().viewport(), &move);
    settle();
    EXPECT_EQ(talent->toolTip(), QStringLiteral("Open their Instagram in your browser"));
    // The handle: wider or taller for a talent card, only wider for a heading.
    for (const auto& [n, help] : {std::pair{2, "Drag to make it wider or taller"}, {5, "Drag to make it wider"}}) {
        model->setSelection(id(n));
        settle();
        const CardItem* item = canvas().boardScene().cardItem(id(n));
        EXPECT_EQ(item->helpAt(QPointF(item->card().width, item->laidOutHeight())), QString::fromLatin1(help)) << n;
    }
    // Without a screen sampler the eyedropper is not there.
    CardHooks hooks;
    hooks.chooseColour = [](const QUuid&, const QUuid&) {};
    canvas().setCardHooks(hooks);
    model->setSelection(id(1));
    settle();
    EXPECT_EQ(helpOf(1, QStringLiteral("sampleColour")), QStringLiteral("(none)"));
    EXPECT_EQ(helpOf(1, QStringLiteral("chooseColour")), QStringLiteral("Choose a colour"));
}

// The swatch's buttons and the Colour tool open the shared colour panel on
// the swatch, whose colours stream into the card.
TEST_F(FreeCardTest, SwatchButtonsAndTheColourToolOpenTheSharedPanel) {
    open({freeCard(1, FreeKind::swatch, 100, 100)}, {}, false);
    std::vector<ColourRequest> asked;
    model->colours().setColourHooks(ColourHooks{[&](ColourRequest request) { asked.push_back(std::move(request)); }, {}});
    press(1, QStringLiteral("chooseColour"));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked.back().title, QStringLiteral("Colour"));
    asked.back().change(QStringLiteral("#FF0000"));
    EXPECT_EQ(card(1)->text, QStringLiteral("#FF0000"));
    // Picked, its corner button opens the panel at the card's colour; the
    // eyedropper shows only where a screen sampler answers.
    model->setSelection(id(1));
    settle();
    const CardFace& face = canvas().boardScene().cardItem(id(1))->face();
    EXPECT_EQ(face.action(QStringLiteral("sampleColour")) != nullptr, ScreenSampler::available());
    press(1, QStringLiteral("chooseColour"));
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked.back().colour, QStringLiteral("#FF0000"));
    // The Colour tool dropped on the board adds a swatch there and opens the panel on it.
    QMimeData data;
    data.setText(QStringLiteral("veskar-wendle-tool:swatch"));
    QWidget* port = canvas().viewport();
    QDragEnterEvent enter(QPoint(600, 400), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(port, &enter);
    QDropEvent dropped(QPointF(600, 400), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(port, &dropped);
    settle();
    ASSERT_EQ(shown().free.size(), 2u);
    ASSERT_EQ(asked.size(), 3u);
    asked.back().change(QStringLiteral("#00FF00"));
    EXPECT_EQ(shown().free.back().text, QStringLiteral("#00FF00"));
}

// A picked video card offers to leave the board; its file stays, and the
// marked cards go with it only when it is one of them.
TEST_F(FreeCardTest, APickedVideoLeavesTheBoardAndItsFileStays) {
    QTemporaryDir folder;
    const QString film = folder.filePath(QStringLiteral("dawn.mov"));
    QFile file(film);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not really a film");
    file.close();
    for (const bool videoIsMarked : {false, true}) {
        SCOPED_TRACE(videoIsMarked);
        FreeCard video = freeCard(1, FreeKind::video, 100, 100);
        video.video = HeroVideo{film, QStringLiteral("dawn.mov"), 12, 16.0 / 9.0, {}};
        open({video, freeCard(2, FreeKind::note, 500, 100), freeCard(3, FreeKind::note, 800, 100)});
        EXPECT_FALSE(canvas().boardScene().cardItem(id(1))->face().action(QStringLiteral("removeVideo")));
        model->setSelection(id(1));
        model->setMarked(videoIsMarked ? std::set<QUuid>{id(1), id(2)} : std::set<QUuid>{id(2), id(3)});
        settle();
        const CardItem* item = canvas().boardScene().cardItem(id(1));
        const FacePiece* remove = item->face().action(QStringLiteral("removeVideo"));
        ASSERT_TRUE(remove);
        EXPECT_EQ(item->helpAt(remove->rect.center()), QStringLiteral("Take the video off the board (the file isn't touched)"));
        press(1, QStringLiteral("removeVideo"));
        EXPECT_FALSE(card(1));
        EXPECT_EQ(card(2) == nullptr, videoIsMarked);
        EXPECT_TRUE(card(3));
        EXPECT_TRUE(QFileInfo::exists(film));
    }
}

}  // namespace

#include "FreeCardTests.moc"
