#include "NoteWritingTest.h"

#include "WendleModel/Colours/BoardColours.h"
#include "WendleUI/Colours/ColourPanel.h"
#include "WendleUI/Colours/DesktopColours.h"
#include "WendleUI/Printing/ReadOnlyBoard.h"

#include <QColorDialog>
#include <QContextMenuEvent>
#include <QPointer>
#include <QWindow>
#include <algorithm>
#include <set>
#include <functional>
#include <vector>

using namespace wendle;
using namespace PlanningFixture;
using Size = RichText::Para::Size;
using TextRun = RichText::Run;
using Para = RichText::Para;

namespace {

// The object names of a menu's actions: the text's own are "edit-copy", "edit-paste"...
QStringList actionNames(const QMenu* menu) {
    QStringList names;
    for (const QAction* action : menu->actions()) names << action->objectName();
    return names;
}

// Whether a menu is a card's: its Delete has no object name.
bool isCardMenu(const QMenu* menu) {
    const QList<QAction*> actions = menu->actions();
    return std::any_of(actions.begin(), actions.end(),
                       [](const QAction* a) { return a->objectName().isEmpty() && a->text() == QLatin1String("Delete"); });
}

}  // namespace

// "# ", "## ", "- " and "[ ] " at the start of a paragraph, their space by a
// key or committed by an input method; a space anywhere else is a space.
TEST_F(NoteWritingTest, TypedShortcuts) {
    struct Case {
        const char* typed;
        RichText stored;
    };
    const std::vector<Case> cases{
        {"# Brief", RichText({Para(Size::title, {}, {plain("Brief")})})},
        {"## Cast", RichText({Para(Size::heading, {}, {plain("Cast")})})},
        {"- milk", RichText::fromPlain("\u2022 milk")},
        {"[ ] tape", RichText::fromPlain("\u2610 tape")},
        {"a # b", RichText::fromPlain("a # b")},
        {"word - x", RichText::fromPlain("word - x")},
    };
    for (const bool committed : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.typed << (committed ? ", spaces committed" : ", spaces by key"));
            write("");
            for (const QChar ch : QString::fromUtf8(c.typed)) {
                if (committed && ch == u' ') commit(QStringLiteral(" "));
                else type(QString(ch));
            }
            EXPECT_EQ(stored(), c.stored);
        }
    }
    // The typing after a typed title goes on as title.
    EXPECT_EQ(TextLooks::shared().size, Size::body);
    write("");
    type("# ");
    EXPECT_EQ(TextLooks::shared().size, Size::title);
}

TEST_F(NoteWritingTest, ReturnContinuesAndEndsLists) {
    struct Case {
        const char* what;
        QString before;
        QString after;  // after Return and "x"
        int caret = -1;  // in the last line, from its start; the end when none
    };
    const std::vector<Case> cases{
        {"on a bullet the item goes down whole", "\u2022 eggs", "\nx\u2022 eggs", 0},
        {"between a bullet and its space", "\u2022 eggs", "\nx\u2022 eggs", 1},
        {"a ticked item keeps its tick", "\u2611 done", "\nx\u2611 done", 0},
        {"inside a number", "1. milk\n12. tea", "1. milk\n\nx12. tea", 1},
        {"before an item's words", "\u2022 eggs", "\u2022 \n\u2022 xeggs", 2},
        {"a number counts on", "3. milk", "3. milk\n4. x"},
        {"a ticked box continues open", "\u2611 done", "\u2611 done\n\u2610 x"},
        {"a bullet continues", "\u2022 eggs", "\u2022 eggs\n\u2022 x"},
        {"a lone bullet ends the list", "\u2022 ", "x"},
        {"a lone ticked box ends the list", "\u2611 ", "x"},
        {"a lone ticked box ends the list from right after its box", "\u2611 ", "x", 1},
        {"a lone open box ends the list", "1. milk\n\u2610 ", "1. milk\nx"},
        {"right after a ticked box's marker", "\u2611 done", "\u2611 \n\u2610 xdone", 2},
        {"a lone number ends the list", "1. milk\n2. ", "1. milk\nx"},
        {"plain text breaks the line", "plain", "plain\nx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RichEditor& editor = write(c.before);
        if (c.caret >= 0) {
            QTextCursor at = editor.textCursor();
            at.setPosition(editor.document()->lastBlock().position() + c.caret);
            editor.setTextCursor(at);
        }
        key(Qt::Key_Return);
        type("x");
        EXPECT_EQ(note().text, c.after);
    }
    // Words picked from an empty item on are replaced first, then Return acts
    // on the line left: the item still empty ends the list, one given words
    // goes on. Nothing stays picked.
    struct Picked {
        const char* what;
        QString before;
        int from, to;  // the pick, in the whole text
        QString returned, after;  // after Return, and after "x" then
    };
    const std::vector<Picked> picked{
        {"the item left empty ends the list", "\u2022 \nmilk", 2, 7, "", "x"},
        {"the item given words goes on", "1. milk\n2. \ntea", 11, 12, "1. milk\n2. \n3. tea", "1. milk\n2. \n3. xtea"},
    };
    for (const Picked& c : picked) {
        SCOPED_TRACE(c.what);
        RichEditor& editor = write(c.before);
        QTextCursor pick = editor.textCursor();
        pick.setPosition(c.from);
        pick.setPosition(c.to, QTextCursor::KeepAnchor);
        editor.setTextCursor(pick);
        key(Qt::Key_Return);
        EXPECT_EQ(note().text, c.returned);
        EXPECT_FALSE(editor.textCursor().hasSelection());
        type("x");
        EXPECT_EQ(note().text, c.after);
    }
    // The line after a heading starts as body text; after a small line it stays small.
    write("Cast", RichText({Para(Size::heading, {}, {plain("Cast")})}));
    key(Qt::Key_Return);
    type("x");
    EXPECT_EQ(stored(), RichText({Para(Size::heading, {}, {plain("Cast")}), Para({}, {}, {plain("x")})}));
    write("fine", RichText({Para(Size::small, {}, {plain("fine")})}));
    key(Qt::Key_Return);
    type("x");
    EXPECT_EQ(stored(), RichText({Para(Size::small, {}, {plain("fine")}), Para(Size::small, {}, {plain("x")})}));
}

// A click on a tick box ticks it (and a second unticks it) without moving the
// caret; Escape ends the writing and types nothing.
TEST_F(NoteWritingTest, TickBoxesAndEscape) {
    RichEditor& editor = write("\u2610 tape\nmore");
    const int caret = editor.textCursor().position();
    const QRectF first = editor.document()->documentLayout()->blockBoundingRect(editor.document()->begin());
    const QPoint box = canvas->mapFromScene(editor.mapToScene(first.topLeft() + QPointF(3, first.height() / 2)));
    for (const QString& shown : {QStringLiteral("\u2611 tape\nmore"), QStringLiteral("\u2610 tape\nmore")}) {
        mouse(QEvent::MouseButtonPress, box, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, box, Qt::NoButton);
        EXPECT_EQ(note().text, shown);
        EXPECT_EQ(editor.textCursor().position(), caret);
        EXPECT_EQ(model->editing(), id(10));
    }
    // With words picked the box still ticks, the pick stays, and the picked
    // words keep their looks.
    key(Qt::Key_End, Qt::ControlModifier);
    key(Qt::Key_B, Qt::ControlModifier);
    type(" call");
    for (int i = 0; i < 5; ++i) key(Qt::Key_Left, Qt::ShiftModifier);
    const RichText before = stored();
    ASSERT_EQ(before.paras.back().runs.size(), 2u);
    const int anchor = editor.textCursor().anchor(), position = editor.textCursor().position();
    mouse(QEvent::MouseButtonPress, box, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, box, Qt::NoButton);
    EXPECT_EQ(note().text, QStringLiteral("\u2611 tape\nmore call"));
    EXPECT_EQ(stored().paras.back(), before.paras.back());
    EXPECT_EQ(editor.textCursor().anchor(), anchor);
    EXPECT_EQ(editor.textCursor().position(), position);
    mouse(QEvent::MouseButtonPress, box, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, box, Qt::NoButton);
    EXPECT_EQ(stored(), before);
    key(Qt::Key_Backspace);
    EXPECT_EQ(note().text, QStringLiteral("\u2610 tape\nmore"));

    key(Qt::Key_Escape);
    EXPECT_FALSE(model->editing());
    EXPECT_EQ(editorNow(), nullptr);
    EXPECT_EQ(note().text, QStringLiteral("\u2610 tape\nmore"));
    EXPECT_FALSE(canvas->boardScene().cardItem(id(10))->writing());

    // Return on the picked note writes it again, the caret at its end.
    model->setSelection(id(10));
    key(Qt::Key_Return);
    ASSERT_NE(editorNow(), nullptr);
    EXPECT_EQ(editorNow()->textCursor().position(), 11);
    EXPECT_EQ(note().text, QStringLiteral("\u2610 tape\nmore"));
}

// Writing started by a click puts the caret at the clicked character, in any
// paragraph size and at any zoom; started by a double-click, it selects the
// word there. The points come from the editor's own layout, so the shown note
// must lie where the editor then lies.
// A double-click on another card (a picture, a video, a heading's fields)
// leaves no click behind for the note written next: Return on a picked note
// puts the caret at its end, and the words typed go after the note's own
// rather than over a word the old click would pick.
TEST_F(NoteWritingTest, ADoubleClickOnAnotherCardLeavesNoClickForTheNextNote) {
    for (const FreeKind kind : {FreeKind::image, FreeKind::video, FreeKind::heading}) {
        SCOPED_TRACE(int(kind));
        write("Fog at dawn");
        key(Qt::Key_Escape);
        model->update(id(1), [kind](Board& b) { b.free.push_back(FreeCard(id(11), kind, 420, 100, 160)); });
        settle();
        doubleClick(canvas->mapFromScene(QPointF(440, 112)));  // level with the note's words, to their right
        settle();
        ASSERT_EQ(editorNow(), nullptr);

        model->setEditing(std::nullopt);
        model->setSelection(id(10));
        settle();
        key(Qt::Key_Return);
        ASSERT_NE(editorNow(), nullptr);
        EXPECT_FALSE(editorNow()->textCursor().hasSelection()) << editorNow()->textCursor().selectedText().toStdString();
        EXPECT_EQ(editorNow()->textCursor().position(), 11);
        type(" fog");
        EXPECT_EQ(note().text, "Fog at dawn fog");
    }
}

TEST_F(NoteWritingTest, AClickPlacesTheCaretAndADoubleClickPicksTheWord) {
    const RichText text({Para(Size::title, {}, {plain("Brief")}), Para({}, {}, {plain("Fog at dawn, call time")})});
    // A point a third of the way into the character at `position`, mid-line.
    const auto pointAt = [this](int position) {
        const RichEditor& editor = *editorNow();
        const QTextBlock block = editor.document()->findBlock(position);
        const int inBlock = position - block.position();
        const QTextLine line = block.layout()->lineForTextPosition(inBlock);
        const double left = line.cursorToX(inBlock), right = line.cursorToX(inBlock + 1);
        const QPointF top = editor.document()->documentLayout()->blockBoundingRect(block).topLeft();
        return canvas->mapFromScene(editor.mapToScene(top + QPointF(left + (right - left) / 3, line.y() + line.height() / 2)));
    };
    struct Case {
        const char* what;
        double zoom;
        int caret;         // the clicked character
        int word;          // a character of the double-clicked word
        const char* picked;
    };
    const std::vector<Case> cases{
        {"body text", 1, 15, 20, "call"},
        {"a title", 1, 3, 1, "Brief"},
        {"zoomed in", 2, 13, 14, "dawn"},
        {"zoomed out", 0.6, 23, 11, "at"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write(text.plain(), text);
        model->setZoom(c.zoom);
        settle();
        const QPoint clicked = pointAt(c.caret), word = pointAt(c.word);
        key(Qt::Key_Escape);
        ASSERT_EQ(editorNow(), nullptr);

        // A click on the picked note.
        model->setSelection(id(10));
        mouse(QEvent::MouseButtonPress, clicked, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, clicked, Qt::LeftButton);
        ASSERT_NE(editorNow(), nullptr);
        EXPECT_EQ(editorNow()->textCursor().position(), c.caret);
        EXPECT_FALSE(editorNow()->textCursor().hasSelection());
        key(Qt::Key_Escape);

        // A double-click on the note not picked.
        model->setSelection(std::nullopt);
        mouse(QEvent::MouseButtonPress, word, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, word, Qt::LeftButton);
        mouse(QEvent::MouseButtonDblClick, word, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, word, Qt::LeftButton);
        ASSERT_NE(editorNow(), nullptr);
        EXPECT_EQ(editorNow()->textCursor().selectedText(), QString::fromUtf8(c.picked));
        EXPECT_EQ(stored(), text) << "placing the caret changes nothing";
    }
}

// A secondary click on the words being written opens their own menu (cut,
// copy, paste...), wherever the caret was; one on the card around them, the
// card's menu, as on a note not being written.
TEST_F(NoteWritingTest, ASecondaryClickOnTheWordsOpensTheirOwnMenu) {
    RichEditor& editor = write("Fog at dawn");
    const QPointF words = editor.mapToScene(QPointF(20, editor.boundingRect().height() / 2));
    QPointer<QMenu> menu = rightClick(words);
    ASSERT_TRUE(menu) << "a menu opens on the words";
    EXPECT_TRUE(actionNames(menu).contains(QStringLiteral("edit-copy"))) << actionNames(menu).join(u' ').toStdString();
    EXPECT_TRUE(actionNames(menu).contains(QStringLiteral("edit-paste")));
    EXPECT_FALSE(isCardMenu(menu));
    menu->close();
    settle();
    EXPECT_EQ(editorNow(), &editor) << "the writing goes on";

    menu = rightClick(QPointF(104, 104));
    ASSERT_TRUE(menu) << "a menu opens on the card around the words";
    EXPECT_TRUE(isCardMenu(menu));
    EXPECT_FALSE(actionNames(menu).contains(QStringLiteral("edit-paste")));
    menu->close();
    settle();
}

// The Menu key and Shift+F10 open the words' own menu below the caret while
// they are written, wherever the pointer rests, also as the window system
// gives the Menu key (a menu asked of the keyboard, then the key, which goes
// to the menu open by then); once the writing has ended, the card's menu.
TEST_F(NoteWritingTest, TheMenuKeysOpenTheWordsOwnMenuAtTheCaret) {
    RichEditor& editor = write("Fog at dawn");
    key(Qt::Key_Home);
    for (int i = 0; i < 3; ++i) key(Qt::Key_Right);
    QWindow* window = canvas->window()->windowHandle();
    const auto asTheWindowSystemGivesIt = [&] {
        const QPoint pointer = canvas->viewport()->mapTo(canvas->window(), canvas->mapFromScene(QPointF(600, 450)));
        QContextMenuEvent ask(QContextMenuEvent::Keyboard, pointer, window->mapToGlobal(pointer));
        QGuiApplication::sendEvent(window, &ask);
        QTest::keyClick(window, Qt::Key_Menu);
    };
    struct Way {
        const char* what;
        std::function<void()> press;
    };
    const std::vector<Way> ways{
        {"the Menu key", [&] { key(Qt::Key_Menu); }},
        {"Shift+F10", [&] { key(Qt::Key_F10, Qt::ShiftModifier); }},
        {"the Menu key from the window system", asTheWindowSystemGivesIt},
    };
    const auto menuNow = [] { return QPointer<QMenu>(qobject_cast<QMenu*>(QApplication::activePopupWidget())); };
    const auto closeMenu = [&](QMenu* menu) {
        menu->close();
        settle();
        // The offscreen windows hand activation to a menu and keep it: the window takes it back.
        canvas->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(canvas.get()));
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        const QRectF caret = canvas->scene()->inputMethodQuery(Qt::ImCursorRectangle).toRectF();
        ASSERT_FALSE(caret.isNull());
        const QPoint below = canvas->viewport()->mapToGlobal(canvas->mapFromScene(caret.bottomLeft()));
        way.press();
        QPointer<QMenu> menu = menuNow();
        ASSERT_TRUE(menu) << "a menu opens";
        EXPECT_TRUE(actionNames(menu).contains(QStringLiteral("edit-paste"))) << actionNames(menu).join(u' ').toStdString();
        EXPECT_FALSE(isCardMenu(menu));
        EXPECT_LE((menu->pos() - below).manhattanLength(), 2)
            << menu->pos().x() << "," << menu->pos().y() << " for " << below.x() << "," << below.y();
        closeMenu(menu);
        EXPECT_FALSE(menuNow()) << "one menu, closed";
        EXPECT_EQ(editorNow(), &editor) << "the writing goes on";
        EXPECT_EQ(editor.textCursor().position(), 3);
        EXPECT_EQ(note().text, QStringLiteral("Fog at dawn"));
    }

    key(Qt::Key_Escape);
    EXPECT_FALSE(model->editing());
    model->setSelection(id(10));
    settle();
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        way.press();
        QPointer<QMenu> menu = menuNow();
        ASSERT_TRUE(menu) << "a menu opens";
        EXPECT_TRUE(isCardMenu(menu)) << actionNames(menu).join(u' ').toStdString();
        closeMenu(menu);
    }
}

// Looks from the keys and from the model's Format commands, on a selection
// and on the typing point.
TEST_F(NoteWritingTest, FormatKeysAndCommands) {
    write("call ");
    key(Qt::Key_B, Qt::ControlModifier);
    type("time");
    EXPECT_EQ(stored(), RichText({Para({}, {}, {plain("call "), TextRun("time", true, {}, {}, {}, {}, {})})}));
    EXPECT_TRUE(TextLooks::shared().bold);

    key(Qt::Key_Home, Qt::ShiftModifier);
    key(Qt::Key_I, Qt::ControlModifier);
    key(Qt::Key_U, Qt::ControlModifier);
    ASSERT_TRUE(model->formatting().format(RichFormatCommand::title));
    ASSERT_TRUE(model->formatting().format(RichFormatCommand::highlight));
    EXPECT_EQ(stored(), RichText({Para(Size::title, {}, {TextRun("call time", {}, true, true, {}, {}, QString("yellow"))})}))
        << "bold is the title's own";
    EXPECT_FALSE(TextLooks::shared().bold);
    EXPECT_EQ(TextLooks::shared().mark, QString("yellow"));

    // Undo stays in the note: the document's own steps, the note still written.
    key(Qt::Key_Z, Qt::ControlModifier);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(stored(), RichText({Para({}, {}, {TextRun("call ", {}, true, true, {}, {}, {}), TextRun("time", true, true, true, {}, {}, {})})}))
        << "the run's own bold comes back with the body size";
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(stored().paras.front().size, Size::title);
    EXPECT_EQ(model->editing(), id(10));
}

// Ctrl+B over a selection takes its first character's weight as the one to
// toggle: a title's or heading's face is bold, so bold comes off the body text
// after it; a plain first character makes everything bold.
TEST_F(NoteWritingTest, BoldFollowsTheSelectionsStart) {
    const TextRun bold("call", true, {}, {}, {}, {}, {});
    struct Case {
        const char* what;
        RichText before;
        RichText after;
    };
    const std::vector<Case> cases{
        {"starting in a title",
         RichText({Para(Size::title, {}, {plain("Brief")}), Para({}, {}, {bold})}),
         RichText({Para(Size::title, {}, {plain("Brief")}), Para({}, {}, {plain("call")})})},
        {"starting in a heading",
         RichText({Para(Size::heading, {}, {plain("Cast")}), Para({}, {}, {plain("call"), TextRun(" time", true, {}, {}, {}, {}, {})})}),
         RichText({Para(Size::heading, {}, {plain("Cast")}), Para({}, {}, {plain("call time")})})},
        {"starting in plain body text",
         RichText({Para({}, {}, {plain("call")}), Para(Size::title, {}, {plain("Brief")})}),
         RichText({Para({}, {}, {bold}), Para(Size::title, {}, {plain("Brief")})})},
        {"starting in bold body text",
         RichText({Para({}, {}, {bold, plain(" time")})}),
         RichText({Para({}, {}, {plain("call time")})})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write(c.before.plain(), c.before);
        key(Qt::Key_Home, Qt::ControlModifier);
        key(Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
        key(Qt::Key_B, Qt::ControlModifier);
        EXPECT_EQ(stored(), c.after);
    }
}

// A colour wheel's stream over one selection is one undo step, and one redo.
TEST_F(NoteWritingTest, ColourWheelIsOneUndoStep) {
    RichEditor& editor = write("shot", RichText({Para({}, {}, {TextRun("shot", {}, {}, {}, {}, QString("rust"), {})})}));
    key(Qt::Key_Home, Qt::ShiftModifier);
    for (const char* hex : {"#FF0000", "#00FF00", "#0000FF"}) editor.paintColour(hex);
    EXPECT_EQ(stored().paras.front().runs.front().colour, QString("#0000FF"));
    EXPECT_EQ(TextLooks::shared().colour, QString("#0000FF"));
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(stored().paras.front().runs.front().colour, QString("rust"));
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(stored().paras.front().runs.front().colour, QString("#0000FF"));

    // A new selection starts a new step.
    key(Qt::Key_End);
    key(Qt::Key_Left, Qt::ShiftModifier);
    editor.paintColour("#FFFFFF");
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(stored().paras.front().runs, (std::vector<TextRun>{TextRun("shot", {}, {}, {}, {}, QString("#0000FF"), {})}));
}

// An Undo from the words' menu ends the wheel's run: bold put on after it
// stays when the wheel gives the same selection its next colour.
TEST_F(NoteWritingTest, AnEditAfterAMenuUndoIsNotTakenForTheWheelsStep) {
    RichEditor& editor = write("shot");
    key(Qt::Key_Home, Qt::ShiftModifier);
    editor.paintColour("#FF0000");
    QPointer<QMenu> menu = rightClick(editor.mapToScene(QPointF(10, editor.boundingRect().height() / 2)));
    ASSERT_TRUE(menu);
    QAction* undo = nullptr;
    for (QAction* action : menu->actions())
        if (action->objectName() == QLatin1String("edit-undo")) undo = action;
    ASSERT_NE(undo, nullptr);
    undo->trigger();
    if (menu) menu->close();
    settle();
    ASSERT_EQ(stored().paras.front().runs, (std::vector<TextRun>{plain("shot")})) << "the colour undone";
    key(Qt::Key_A, Qt::ControlModifier);
    key(Qt::Key_B, Qt::ControlModifier);
    editor.paintColour("#00FF00");
    EXPECT_EQ(stored().paras.front().runs,
              (std::vector<TextRun>{TextRun("shot", true, {}, {}, {}, QString("#00FF00"), {})}))
        << "still bold, in the second colour";
}

// The appearance switched while a note is written: the words take the ink of
// the new appearance and the note's own undo history stays. Undo takes back
// the typing and the deleting step by step, Redo puts them back, and whatever
// comes back reads in the ink of now, not of when it was typed.
TEST_F(NoteWritingTest, TheUndoHistoryOutlivesAnAppearanceSwitch) {
    RichEditor& editor = write("note");
    type(" one");
    key(Qt::Key_Home, Qt::ControlModifier);
    key(Qt::Key_Delete);
    ASSERT_EQ(note().text, QStringLiteral("ote one"));
    key(Qt::Key_Right, Qt::ShiftModifier);
    key(Qt::Key_Right, Qt::ShiftModifier);

    const RichInk dark = RichInk::forAppearance(true);
    ASSERT_NE(editor.ink(), dark);
    QPalette colours = canvas->palette();
    colours.setColor(QPalette::Window, QColor(0x1E, 0x1E, 0x1F));
    canvas->setPalette(colours);
    ASSERT_TRUE(waitFor([&] { return editor.ink() == dark; }));
    ASSERT_EQ(editorNow(), &editor) << "the writing goes on in its editor";
    const auto inks = [&] {
        std::set<QRgb> found;
        for (QTextBlock block = editor.document()->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it) found.insert(it.fragment().charFormat().foreground().color().rgba());
        return found;
    };
    const std::set<QRgb> now{dark.ink.rgba()};
    EXPECT_EQ(inks(), now);
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("ote one"));
    EXPECT_EQ(editor.textCursor().selectedText(), QStringLiteral("ot")) << "the caret and its selection stay";

    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(note().text, QStringLiteral("note one")) << "the deleted letter comes back";
    EXPECT_EQ(inks(), now);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(note().text, QStringLiteral("note"));
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(note().text, QStringLiteral("note one"));
    EXPECT_EQ(inks(), now);
    EXPECT_EQ(model->editing(), id(10)) << "all of it in the note's own history";
}

// Typing goes out without coming back in; only a text that differs from the
// one sent reloads the editor, with the caret kept inside the text.
TEST_F(NoteWritingTest, NoReloadEcho) {
    RichEditor& editor = write("note");
    type(" one");
    key(Qt::Key_Left);
    EXPECT_EQ(note().text, QStringLiteral("note one"));
    EXPECT_EQ(editor.reloads(), 0);
    EXPECT_EQ(editor.textCursor().position(), 7);

    model->cards().updateCard(id(10), id(1), [](FreeCard& c) { c.text = QStringLiteral("note"); });
    EXPECT_EQ(editorNow(), &editor);
    EXPECT_EQ(editor.reloads(), 1);
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("note"));
    EXPECT_EQ(editor.textCursor().position(), 4);

    // Words picked towards the end when the text changes: the caret goes to
    // where they began.
    key(Qt::Key_Home);
    key(Qt::Key_Right);
    key(Qt::Key_Right, Qt::ShiftModifier);
    key(Qt::Key_Right, Qt::ShiftModifier);
    model->cards().updateCard(id(10), id(1), [](FreeCard& c) { c.text = QStringLiteral("nope"); });
    EXPECT_EQ(editor.reloads(), 2);
    EXPECT_FALSE(editor.textCursor().hasSelection());
    EXPECT_EQ(editor.textCursor().position(), 1);
    model->cards().updateCard(id(10), id(1), [](FreeCard& c) { c.text = QStringLiteral("note"); });

    // A board undo ends the writing and shows the text from before.
    type("s");
    model->undo();
    EXPECT_FALSE(model->editing());
    EXPECT_EQ(note().text, QStringLiteral("note"));
}

// A card colour chosen in the open colour panel a moment after typing in the
// note is an undo step of its own: Undo takes the colour back, not the words,
// and the words typed right after it are their own step too.
TEST_F(NoteWritingTest, APanelColourRightAfterTypingIsItsOwnUndoStep) {
    standTheModelsTimeStill();
    write("note");
    model->colours().setColourHooks(desktopColourHooks());
    model->colours().chooseFill({id(10)}, std::nullopt, std::nullopt, QStringLiteral("Card colour"),
                                QStringLiteral("strip"), id(1));
    type(" typed");
    ASSERT_EQ(note().text, QStringLiteral("note typed"));
    QColorDialog* panel = ColourPanel::shared().dialog();
    panel->setCurrentColor(QColor(255, 0, 0));
    ASSERT_EQ(note().fill, QStringLiteral("#FF0000"));
    // Typing on at once is a step of its own again, not part of the colour's.
    type(" on");
    ASSERT_EQ(note().text, QStringLiteral("note typed on"));

    model->undo();
    EXPECT_EQ(note().text, QStringLiteral("note typed"));
    EXPECT_EQ(note().fill, QStringLiteral("#FF0000")) << "the colour stays";
    model->undo();
    EXPECT_EQ(note().fill, std::nullopt);
    EXPECT_EQ(note().text, QStringLiteral("note typed")) << "the typing stays";
    panel->hide();
    ColourPanel::close(QStringLiteral("strip"));
    settle();
}

// A board drawn for paper (a PDF, the clients' preview, a share sent) has a
// scene of its own; while it lives and after it goes, the note on the canvas
// keeps the model's typing check and Format commands: the typing is one undo
// step, and the Format menu's Italic (as Ctrl+B) styles the words typed after it.
TEST_F(NoteWritingTest, APaperDrawingLeavesTypingToTheCanvas) {
    standTheModelsTimeStill();
    write("Call");
    auto paper = std::make_unique<ReadOnlyBoard>(
        *model, SheetLayout::of(*model->boardHandle(id(1)), model->settings(), canvas->boardScene().heights()));
    type(" at");
    paper.reset();
    type(" six");
    key(Qt::Key_B, Qt::ControlModifier);
    EXPECT_TRUE(model->formatting().format(RichFormatCommand::italic)) << "the note being written takes it";
    type(" sharp");
    EXPECT_EQ(stored(), RichText({Para({}, {}, {plain("Call at six"), TextRun(" sharp", true, true, {}, {}, {}, {})})}));
    model->undo();
    EXPECT_EQ(note().text, QStringLiteral("Call")) << "the typing is one step";
}
