// Free cards on the board screen over a real model and store, offscreen:
// clicks pick and then type, double-clicks type with the word selected or
// open what a card holds, fields are typed in and write what they show, and a
// card inside a column answers like any other.
#include "FreeCardTest.h"

#include "WendleModel/Cards/BoardCards.h"
#include "WendleModel/Sharing/BoardSharing.h"
#include "WendleUI/Canvas/CardFields.h"
#include "WendleUI/Canvas/FieldEditor.h"
#include "WendleUI/Canvas/NoteEditing.h"

#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QUrl>
#include <QTextCursor>
#include <set>

using namespace wendle;
using namespace PlanningFixture;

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

// A click on one of several marked cards, let go without a move, picks that
// card alone, as on any card: Delete then takes only it.
TEST_F(FreeCardTest, AClickOnOneOfSeveralMarkedCardsPicksItAlone) {
    open({freeCard(1, FreeKind::note, 100, 100, QStringLiteral("Fog")), freeCard(2, FreeKind::note, 400, 100),
          freeCard(3, FreeKind::note, 700, 100)});
    model->setMarked({id(1), id(2), id(3)});
    settle();
    click(over(2));
    EXPECT_TRUE(model->marked().empty());
    EXPECT_EQ(model->selection(), id(2));
    EXPECT_FALSE(model->editing());
    canvas().setFocus();
    QTest::keyClick(&canvas(), Qt::Key_Delete);
    settle();
    EXPECT_FALSE(card(2));
    EXPECT_TRUE(card(1));
    EXPECT_TRUE(card(3));
    // A press that moves still carries the whole group.
    model->setMarked({id(1), id(3)});
    settle();
    const QPoint from = over(3);
    mouse(QEvent::MouseButtonPress, from);
    mouse(QEvent::MouseMove, from + QPoint(30, 0));
    mouse(QEvent::MouseMove, from + QPoint(60, 0));
    mouse(QEvent::MouseButtonRelease, from + QPoint(60, 0));
    EXPECT_GT(card(1)->x, 100);
    EXPECT_GT(card(3)->x, 700);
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

// Tab and Shift+Tab take the keyboard from one field of the card being typed
// in to the next and back, a list's rows too, and never type a tab: every
// line of a card is reached without the pointer.
TEST_F(FreeCardTest, TabMovesBetweenTheFieldsOfTheCardBeingTypedIn) {
    FreeCard list = freeCard(3, FreeKind::list, 700, 100);
    list.items = {ListItem{QString(), false}};
    open({freeCard(1, FreeKind::place, 100, 100), freeCard(2, FreeKind::heading, 400, 100), list});
    canvas().setFocus();
    model->setSelection(id(1));
    model->setEditing(id(1));
    settle();
    ASSERT_EQ(canvas().boardScene().editors().size(), 2u);
    QTest::keyClicks(&canvas(), QStringLiteral("Quarry"));
    QTest::keyClick(&canvas(), Qt::Key_Tab);
    QTest::keyClicks(&canvas(), QStringLiteral("Gate code 4411"));
    QTest::keyClick(&canvas(), Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClicks(&canvas(), QStringLiteral(" pit"));
    settle();
    EXPECT_EQ(card(1)->title, QStringLiteral("Quarry pit"));
    EXPECT_EQ(card(1)->detail, QStringLiteral("Gate code 4411"));
    EXPECT_EQ(model->editing(), id(1));
    // A list's title, then its rows.
    model->setSelection(id(3));
    model->setEditing(id(3));
    settle();
    QTest::keyClicks(&canvas(), QStringLiteral("Kit"));
    QTest::keyClick(&canvas(), Qt::Key_Tab);
    QTest::keyClicks(&canvas(), QStringLiteral("Tripod"));
    settle();
    EXPECT_EQ(card(3)->title, QStringLiteral("Kit"));
    ASSERT_EQ(card(3)->items.size(), 1u);
    EXPECT_EQ(card(3)->items[0].text, QStringLiteral("Tripod"));
    // A card of one field keeps the keyboard there, with no tab typed.
    model->setSelection(id(2));
    model->setEditing(id(2));
    settle();
    QTest::keyClicks(&canvas(), QStringLiteral("Day"));
    QTest::keyClick(&canvas(), Qt::Key_Tab);
    QTest::keyClicks(&canvas(), QStringLiteral(" one"));
    settle();
    EXPECT_EQ(card(2)->text, QStringLiteral("Day one"));
}

// A card being typed in, dragged by a part of it that is no field, carries
// its fields along: the words typed never stay behind where it was.
TEST_F(FreeCardTest, ACardBeingTypedInCarriesItsFieldsWhileDragged) {
    FreeCard place = freeCard(2, FreeKind::place, 300, 200);
    place.title = QStringLiteral("Quarry");
    open({place});
    model->setSelection(id(2));
    model->setEditing(id(2));
    settle();
    ASSERT_EQ(canvas().boardScene().editors().size(), 2u);
    const FieldEditor& title = *canvas().boardScene().editors().front();
    const QPointF onCard = title.scenePos() - QPointF(300, 200);
    // The place's pin header holds no field.
    const QPoint from = over(2, {110, 30});
    mouse(QEvent::MouseButtonPress, from);
    for (const int step : {1, 2, 3}) mouse(QEvent::MouseMove, from + QPoint(40, 30) * step);
    const CardItem& item = *canvas().boardScene().cardItem(id(2));
    ASSERT_NE(item.pos(), QPointF(300, 200));
    EXPECT_EQ(title.scenePos(), item.pos() + onCard);
    mouse(QEvent::MouseButtonRelease, from + QPoint(120, 90));
    EXPECT_EQ(model->editing(), id(2));
    EXPECT_EQ(title.scenePos(), QPointF(card(2)->x, card(2)->y) + onCard);
}

// Return on a picked card that holds text starts typing in it, as a second
// click does, so a card of fields is typed in without the pointer too.
TEST_F(FreeCardTest, ReturnOnAPickedCardStartsTypingInIt) {
    open({freeCard(1, FreeKind::heading, 100, 100), freeCard(2, FreeKind::link, 400, 100),
          freeCard(3, FreeKind::swatch, 700, 100), freeCard(4, FreeKind::video, 100, 400)});
    canvas().setFocus();
    for (const int n : {1, 2}) {
        SCOPED_TRACE(n);
        click(over(n, {10, 20}));
        ASSERT_EQ(model->selection(), id(n));
        ASSERT_FALSE(model->editing());
        QTest::keyClick(&canvas(), Qt::Key_Return);
        settle();
        ASSERT_EQ(model->editing(), id(n));
        QTest::keyClicks(&canvas(), QStringLiteral("Dawn"));
        settle();
        EXPECT_EQ(n == 1 ? card(1)->text : card(2)->title, QStringLiteral("Dawn"));
        QTest::keyClick(&canvas(), Qt::Key_Escape);
        settle();
    }
    // A swatch's second click leaves it picked, but Return types its name:
    // without the pointer there is no other way to it.
    click(over(3, {10, 20}));
    QTest::keyClick(&canvas(), Qt::Key_Return);
    settle();
    EXPECT_EQ(model->selection(), id(3));
    ASSERT_EQ(model->editing(), id(3));
    QTest::keyClicks(&canvas(), QStringLiteral("Dusk"));
    settle();
    EXPECT_EQ(card(3)->title, QStringLiteral("Dusk"));
    EXPECT_TRUE(card(3)->text.isEmpty());
    // A video holds no text: Return leaves it picked.
    click(over(4, {10, 20}));
    QTest::keyClick(&canvas(), Qt::Key_Return);
    settle();
    EXPECT_EQ(model->selection(), id(4));
    EXPECT_FALSE(model->editing());
}

// Delete is held back only while a field has the keyboard: a double-click
// on a card with nothing to type in (a video) opens no editor, and Delete
// then removes it as it would a card only picked.
TEST_F(FreeCardTest, DeleteAfterADoubleClickRemovesACardWithNothingToType) {
    open({freeCard(1, FreeKind::heading, 100, 100, QStringLiteral("Dawn")), freeCard(2, FreeKind::video, 100, 400)});
    canvas().setFocus();
    doubleClick(over(2, {10, 20}));
    ASSERT_EQ(model->editing(), id(2));
    QTest::keyClick(&canvas(), Qt::Key_Delete);
    settle();
    EXPECT_EQ(card(2), nullptr);
    // In a field, Delete is the field's: it takes a letter, never the card.
    doubleClick(over(1, {10, 20}));
    ASSERT_EQ(model->editing(), id(1));
    QTest::keyClick(&canvas(), Qt::Key_Home);
    QTest::keyClick(&canvas(), Qt::Key_Delete);
    settle();
    ASSERT_NE(card(1), nullptr);
    EXPECT_EQ(card(1)->text, QStringLiteral("awn"));
}

// Another program's HTML pasted into a field (a table, a picture named by a
// path on this computer) lands as its plain text: the picture is never read.
TEST_F(FreeCardTest, AFieldTakesAPasteAsPlainText) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString picture = dir.filePath(QStringLiteral("private.png"));
    QImage pixels(40, 30, QImage::Format_RGB32);
    pixels.fill(Qt::red);
    ASSERT_TRUE(pixels.save(picture));
    open({freeCard(1, FreeKind::heading, 100, 100)});
    canvas().setFocus();
    doubleClick(over(1, {10, 20}));
    ASSERT_EQ(model->editing(), id(1));
    ASSERT_EQ(canvas().boardScene().editors().size(), 1u);
    auto* data = new QMimeData;
    data->setHtml(QStringLiteral("<table><tr><td><font face='Comic Sans MS'>Big</font></td></tr></table><img src='%1'>")
                      .arg(QUrl::fromLocalFile(picture).toString()));
    data->setText(QStringLiteral("Big day"));
    QApplication::clipboard()->setMimeData(data);
    QTest::keyClick(&canvas(), Qt::Key_V, Qt::ControlModifier);
    settle();
    EXPECT_EQ(card(1)->text, QStringLiteral("Big day"));
    const QString html = canvas().boardScene().editors().front()->document()->toHtml();
    EXPECT_FALSE(html.contains(QStringLiteral("img")));
    EXPECT_FALSE(html.contains(QStringLiteral("Comic")));
}

// A card's field is one line: lines pasted into it are joined with spaces.
TEST_F(FreeCardTest, LinesPastedIntoAFieldStayOnOneLine) {
    open({freeCard(1, FreeKind::heading, 100, 100)});
    canvas().setFocus();
    doubleClick(over(1, {10, 20}));
    ASSERT_EQ(model->editing(), id(1));
    QApplication::clipboard()->setText(QStringLiteral("Big\nday\r\nout"));
    QTest::keyClick(&canvas(), Qt::Key_V, Qt::ControlModifier);
    settle();
    EXPECT_EQ(card(1)->text, QStringLiteral("Big day out"));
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

// A shot's description written on several lines (in the shot list or its
// grid) keeps them when its shot card on the board is typed in.
TEST_F(FreeCardTest, AShotCardKeepsTheLinesOfItsShotsDescription) {
    FreeCard shotCard = freeCard(1, FreeKind::shot, 100, 100);
    shotCard.shot = id(70);
    open({shotCard});
    Shot shot = Board::blankShot();
    shot.id = id(70);
    shot.summary = QStringLiteral("Wide of the pier\nDrone at dusk");
    model->update(id(1), [&](Board& b) { b.scenes = {ShotScene{QUuid::createUuid(), {}, {}, {}, {shot}}}; });
    canvas().setFocus();
    model->setSelection(id(1));
    model->setEditing(id(1));
    settle();
    ASSERT_EQ(canvas().boardScene().editors().size(), 1u);
    QTest::keyClick(&canvas(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(&canvas(), QStringLiteral(", low"));
    settle();
    EXPECT_EQ(shown().shots().front().summary, QStringLiteral("Wide of the pier\nDrone at dusk, low"));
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

// The board hands on the heights of the cards inside a column as it draws
// them, and the client's page places those cards in the column's frame as the
// board does: as tall, as wide and as far apart.
TEST_F(FreeCardTest, TheClientsPageTakesAColumnsCardsAsTheBoardDrawsThem) {
    FreeCard column = freeCard(1, FreeKind::column, 100, 100);
    column.title = QStringLiteral("Kit");
    FreeCard fog = freeCard(2, FreeKind::note, 0, 0, QStringLiteral("Fog at dawn"));
    FreeCard tripod = freeCard(3, FreeKind::note, 0, 0, QStringLiteral("Tripod, sandbags and the long lens"));
    fog.parent = tripod.parent = id(1);
    open({column, fog, tripod});
    BoardScene& scene = canvas().boardScene();
    const CardHeights heights = canvas().cardHeights();
    for (int n : {2, 3}) {
        ASSERT_TRUE(scene.cardItem(id(n)));
        EXPECT_EQ(heights.value(id(n), -1), scene.cardItem(id(n))->laidOutHeight()) << n;
    }

    const ShareSnapshot page = model->sharing().shareSnapshot(shown(), heights);
    const auto element = [&](const std::optional<QString>& text, const QString& style) -> const ShareElement* {
        for (const ShareElement& e : page.elements)
            if (e.style == style && e.text == text) return &e;
        return nullptr;
    };
    const ShareElement* box = element(std::nullopt, QStringLiteral("column"));
    const ShareElement* first = element(fog.text, QStringLiteral("note"));
    const ShareElement* second = element(tripod.text, QStringLiteral("note"));
    ASSERT_TRUE(box && first && second);
    const CardItem& fogItem = *scene.cardItem(id(2));
    const CardItem& tripodItem = *scene.cardItem(id(3));
    EXPECT_EQ(first->x - box->x, fogItem.pos().x());
    EXPECT_EQ(first->w, fogItem.card().width);
    EXPECT_EQ(first->h, fogItem.laidOutHeight());
    EXPECT_EQ(second->h, tripodItem.laidOutHeight());
    EXPECT_EQ(second->y - first->y, tripodItem.pos().y() - fogItem.pos().y());
    EXPECT_GT(first->y, box->y);
    EXPECT_LE(second->y + second->h, box->y + box->h) << "inside the column's frame";
}

// Tab reaches the cards inside a column, right after their column and in its
// order, so the keyboard alone picks one and types in it.
TEST_F(FreeCardTest, TabReachesTheCardsInsideAColumn) {
    FreeCard column = freeCard(1, FreeKind::column, 100, 100);
    FreeCard note = freeCard(2, FreeKind::note, 0, 0, QStringLiteral("Fog"));
    FreeCard heading = freeCard(3, FreeKind::heading, 0, 0);
    note.parent = heading.parent = id(1);
    open({column, heading, note, freeCard(4, FreeKind::note, 500, 100)});
    canvas().setFocus();
    settle();
    std::vector<std::optional<QUuid>> picked;
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(&canvas(), Qt::Key_Tab);
        settle();
        picked.push_back(model->selection());
    }
    EXPECT_EQ(picked, (std::vector<std::optional<QUuid>>{id(1), id(3), id(2), id(4)}));
    QTest::keyClick(&canvas(), Qt::Key_Backtab);
    settle();
    ASSERT_EQ(model->selection(), id(2));
    QTest::keyClick(&canvas(), Qt::Key_Return);
    settle();
    EXPECT_EQ(model->editing(), id(2));
}
