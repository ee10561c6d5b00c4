#include "PlanningFixture.h"

#include "WendleModel/Cards/BoardCards.h"
#include "WendleModel/Formatting/BoardFormatting.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/CardItem.h"
#include "WendleUI/Canvas/NoteEditing.h"
#include "WendleUI/RichText/RichEditor.h"
#include "WendleUI/RichText/TextLooks.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGraphicsSceneDragDropEvent>
#include <QTextCursor>
#include <QMimeData>
#include <QSet>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QVBoxLayout>

using namespace wendle;
using namespace PlanningFixture;
using Size = RichText::Para::Size;
using TextRun = RichText::Run;
using Para = RichText::Para;

namespace {

TextRun plain(const QString& t) { return TextRun(t, {}, {}, {}, {}, {}, {}); }

// A blank board with one note, on a canvas in a window, the note being written.
class NoteWritingTest : public PlanningTest {
protected:
    RichEditor& write(const QString& text, std::optional<RichText> rich = std::nullopt) {
        canvas.reset();
        model.reset();
        Board b = board(1, QStringLiteral("Launch film"), LayoutKind::blank);
        b.sections.clear();
        FreeCard note(id(10), FreeKind::note, 100, 100, 240, text);
        note.rich = std::move(rich);
        b.free = {note};
        WendleModel& m = makeModel({b});
        m.setScreen(WendleModel::Screen::board(b.id));
        canvas = std::make_unique<BoardCanvas>(m);
        showAt(*canvas, {900, 700});
        canvas->showBoard(b.id);
        canvas->activateWindow();
        canvas->setFocus();
        EXPECT_TRUE(QTest::qWaitForWindowActive(canvas.get()));
        settle();
        model->setZoom(1);
        model->setCamera({300, 250});
        settle();
        const QPoint at = canvas->mapFromScene(QPointF(110, 120));
        mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
        mouse(QEvent::MouseButtonDblClick, at, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
        EXPECT_EQ(model->editing(), id(10));
        RichEditor* editor = editorNow();
        EXPECT_NE(editor, nullptr);
        // The caret to the end of the note.
        QTest::keyClick(canvas.get(), Qt::Key_End, Qt::ControlModifier);
        return *editor;
    }
    RichEditor* editorNow() const { return canvas->boardScene().notes().editor(); }
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button) {
        QMouseEvent event(type, at, canvas->viewport()->mapToGlobal(at), button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button), Qt::NoModifier);
        QApplication::sendEvent(canvas->viewport(), &event);
    }
    void type(const QString& text) { QTest::keyClicks(canvas.get(), text); }
    void key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(canvas.get(), key, mods); }
    const FreeCard& note() const { return model->boardHandle(id(1))->free.front(); }
    RichText stored() const { return note().rich.value_or(RichText::fromPlain(note().text)); }

    std::unique_ptr<BoardCanvas> canvas;
};

}  // namespace

// "# ", "## ", "- " and "[ ] " at the start of a paragraph; a space anywhere
// else is a space.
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        write("");
        type(QString::fromUtf8(c.typed));
        EXPECT_EQ(stored(), c.stored);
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

    // A board undo ends the writing and shows the text from before.
    type("s");
    model->undo();
    EXPECT_FALSE(model->editing());
    EXPECT_EQ(note().text, QStringLiteral("note"));
}

// Another program's HTML (a picture named by a local path, a table, a font)
// lands as plain text in the typing looks.
TEST_F(NoteWritingTest, PastingTakesPlainText) {
    write("x");
    auto* data = new QMimeData;
    data->setHtml(QStringLiteral("<table><tr><td><font face='Comic Sans MS' size='7'>Big</font></td></tr></table>"
                                 "<img src='file:///usr/share/pixmaps/debian-logo.png'>"));
    data->setText(QStringLiteral("Big\nday"));
    QApplication::clipboard()->setMimeData(data);
    key(Qt::Key_B, Qt::ControlModifier);
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(stored(), RichText({Para({}, {}, {plain("x"), TextRun("Big", true, {}, {}, {}, {}, {})}),
                                  Para({}, {}, {TextRun("day", true, {}, {}, {}, {}, {})})}));
    const QTextDocument& document = *editorNow()->document();
    EXPECT_FALSE(document.toHtml().contains(QStringLiteral("img")));
    EXPECT_FALSE(document.toHtml().contains(QStringLiteral("Comic")));
}

// Words dragged from another program and let go over the note being written
// go into it where they are let go, as plain text; the board makes no card of
// them. Let go beside the note they make nothing.
TEST_F(NoteWritingTest, TextDroppedOnTheNoteGoesIntoIt) {
    write("Hello");
    QMimeData data;
    data.setHtml(QStringLiteral("<font face='Comic Sans MS'>there</font>"));
    data.setText(QStringLiteral("there"));
    const auto drag = [&](QPoint at) {
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas->viewport(), &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas->viewport(), &move);
        EXPECT_TRUE(move.isAccepted());
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas->viewport(), &drop);
        settle();
    };
    // Beside the note, on the empty board.
    drag(canvas->mapFromScene(QPointF(600, 500)));
    EXPECT_EQ(note().text, QStringLiteral("Hello"));
    // At the note's first line, far to its right: after its last word.
    const QRectF line = editorNow()->sceneBoundingRect();
    drag(canvas->mapFromScene(QPointF(line.right() - 2, line.top() + 4)));
    EXPECT_EQ(note().text, QStringLiteral("Hellothere"));
    EXPECT_EQ(model->boardHandle(id(1))->free.size(), 1u);
    EXPECT_FALSE(editorNow()->document()->toHtml().contains(QStringLiteral("Comic")));
}

// Words picked in the note and dragged within it move: they leave where they
// were, and let go on themselves they stay put.
TEST_F(NoteWritingTest, WordsDraggedWithinTheNoteMove) {
    RichEditor& editor = write("Hello big world");
    QMimeData data;
    data.setText(QStringLiteral("big "));
    const auto drop = [&](QPointF at) {
        QTextCursor picked(editor.document());
        picked.setPosition(6);
        picked.setPosition(10, QTextCursor::KeepAnchor);
        editor.setTextCursor(picked);
        QGraphicsSceneDragDropEvent event(QEvent::GraphicsSceneDrop);
        event.setWidget(canvas->viewport());
        event.setSource(canvas->viewport());
        event.setMimeData(&data);
        event.setScenePos(at);
        event.setPos(editor.mapFromScene(at));
        event.setPossibleActions(Qt::CopyAction | Qt::MoveAction);
        event.setProposedAction(Qt::MoveAction);
        event.setDropAction(Qt::MoveAction);
        canvas->scene()->sendEvent(&editor, &event);
        settle();
    };
    const QRectF line = editor.sceneBoundingRect();
    const QTextLine first = editor.document()->firstBlock().layout()->lineAt(0);
    // On the picked words themselves.
    drop(editor.mapToScene(QPointF(first.cursorToX(8), first.y() + first.height() / 2)));
    EXPECT_EQ(note().text, QStringLiteral("Hello big world"));
    // After the last word.
    drop(QPointF(line.right() - 2, line.top() + 4));
    EXPECT_EQ(note().text, QStringLiteral("Hello worldbig "));
}

// Numbers, bullets and tick boxes on the selected paragraphs of the editor:
// the first paragraph decides whether the list goes on or off, a new kind
// replaces the markers there were, and each change is one undo step.
TEST_F(NoteWritingTest, ListsOnTheSelectedParagraphs) {
    write("eggs\n\u2022 milk\ntea\nlater");
    // The first three paragraphs, from inside the first to inside the third
    // (an undo or redo leaves only a caret).
    const auto pickThree = [this] {
        const QTextDocument& document = *editorNow()->document();
        QTextCursor picked = editorNow()->textCursor();
        picked.setPosition(document.findBlockByNumber(0).position() + 1);
        picked.setPosition(document.findBlockByNumber(2).position() + 1, QTextCursor::KeepAnchor);
        editorNow()->setTextCursor(picked);
    };
    struct Step {
        const char* what;
        RichFormatCommand command;
        const char* after;
    };
    const std::vector<Step> steps{
        {"numbers from the top, over the bullet", RichFormatCommand::numbers, "1. eggs\n2. milk\n3. tea\nlater"},
        {"numbers again take them off", RichFormatCommand::numbers, "eggs\nmilk\ntea\nlater"},
        {"bullets on all three", RichFormatCommand::bullets, "\u2022 eggs\n\u2022 milk\n\u2022 tea\nlater"},
        {"bullets again take them off", RichFormatCommand::bullets, "eggs\nmilk\ntea\nlater"},
    };
    QString before = note().text;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        pickThree();
        ASSERT_TRUE(model->formatting().format(step.command));
        EXPECT_EQ(note().text, QString::fromUtf8(step.after));
        // One Undo gives the paragraphs back as they were, one Redo the list again.
        key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(note().text, before);
        key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(note().text, QString::fromUtf8(step.after));
        before = note().text;
    }
    // The first paragraph with numbers decides: bullets take them all off.
    pickThree();
    ASSERT_TRUE(model->formatting().format(RichFormatCommand::numbers));
    ASSERT_TRUE(model->formatting().format(RichFormatCommand::bullets));
    EXPECT_EQ(note().text, QStringLiteral("eggs\nmilk\ntea\nlater"));
    // Tick boxes, the format strip's list.
    editorNow()->apply(RichEdit::of(RichEdit::Kind::ticks));
    EXPECT_EQ(note().text, QStringLiteral("\u2610 eggs\n\u2610 milk\n\u2610 tea\nlater"));
    EXPECT_EQ(model->editing(), id(10));
}

// Looks chosen for the typing at the caret last through a list put on or
// taken off its paragraph, which moves the caret.
TEST_F(NoteWritingTest, TypingLooksOutlastAListChange) {
    const TextRun boldX("x", true, {}, {}, {}, {}, {});
    for (const QString& before : {QStringLiteral("milk"), QStringLiteral("\u2022 milk")}) {
        SCOPED_TRACE(before.toStdString());
        write(before);
        key(Qt::Key_B, Qt::ControlModifier);
        ASSERT_TRUE(model->formatting().format(RichFormatCommand::bullets));
        EXPECT_TRUE(TextLooks::shared().bold);
        type("x");
        const QString after = before == QStringLiteral("milk") ? QStringLiteral("\u2022 milk") : QStringLiteral("milk");
        EXPECT_EQ(stored(), RichText({Para({}, {}, {plain(after), boldX})}));
    }
}

// A selection shows the looks of its start, whichever end moves: a
// selection from a centred title down into plain text reads centred and
// title-sized, the paragraph a Centre or a size would go by.
TEST_F(NoteWritingTest, ASelectionShowsTheLooksOfItsStart) {
    RichEditor& editor = write("Brief\ncall", RichText({Para(Size::title, true, {plain("Brief")}), Para({}, {}, {plain("call")})}));
    for (const auto& [anchor, position] : {std::pair{1, 8}, std::pair{8, 1}}) {
        SCOPED_TRACE(anchor);
        QTextCursor picked = editor.textCursor();
        picked.setPosition(anchor);
        picked.setPosition(position, QTextCursor::KeepAnchor);
        editor.setTextCursor(picked);
        key(Qt::Key_Right, Qt::ShiftModifier);
        key(Qt::Key_Left, Qt::ShiftModifier);
        EXPECT_TRUE(TextLooks::shared().centred);
        EXPECT_EQ(TextLooks::shared().size, Size::title);
    }
}

// A selection that ends where a paragraph begins (Shift+Down from a line's
// start, say) holds none of that paragraph: sizes, centring and lists leave it
// as it is.
TEST_F(NoteWritingTest, ParagraphChangesStopWhereTheSelectionEnds) {
    const auto para = [](const char* text, std::optional<Size> size = {}, std::optional<bool> centred = {}) {
        return Para(size, centred, {plain(text)});
    };
    struct Case {
        const char* what;
        RichEdit edit;
        int from, to;  // the selection in "eggs\nmilk\ntea"
        RichText after;
    };
    const RichEdit title = RichEdit::sized(Size::title);
    const RichEdit centre = RichEdit::of(RichEdit::Kind::centre);
    const RichEdit bullets = RichEdit::of(RichEdit::Kind::bullets);
    const std::vector<Case> cases{
        {"title on the first line", title, 0, 5, RichText({para("eggs", Size::title), para("milk"), para("tea")})},
        {"title from inside the first line", title, 2, 10, RichText({para("eggs", Size::title), para("milk", Size::title), para("tea")})},
        {"title picked upwards", title, 10, 5, RichText({para("eggs"), para("milk", Size::title), para("tea")})},
        {"centre on the first line", centre, 0, 5, RichText({para("eggs", {}, true), para("milk"), para("tea")})},
        {"centre on two lines", centre, 5, 11, RichText({para("eggs"), para("milk", {}, true), para("tea", {}, true)})},
        {"bullets on the first line", bullets, 0, 5, RichText::fromPlain("\u2022 eggs\nmilk\ntea")},
        {"bullets on the line break alone", bullets, 4, 5, RichText::fromPlain("\u2022 eggs\nmilk\ntea")},
        {"a caret where a line begins", bullets, 5, 5, RichText::fromPlain("eggs\n\u2022 milk\ntea")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RichEditor& editor = write("eggs\nmilk\ntea");
        QTextCursor picked(editor.document());
        picked.setPosition(c.from);
        picked.setPosition(c.to, QTextCursor::KeepAnchor);
        editor.setTextCursor(picked);
        editor.apply(c.edit);
        EXPECT_EQ(stored(), c.after);
    }
}

// A note shown on the board and the same note being written draw their words
// in the same pixels: the editor lays the text out as the display did, at the
// same place, so nothing jumps when writing starts or ends.
TEST_F(NoteWritingTest, AShownNoteAndAWrittenNoteLineUpToThePixel) {
    const RichText text({
        Para(Size::title, {}, {plain("Launch film")}),
        Para(Size::heading, true, {plain("Day one")}),
        Para({}, {}, {plain("Fog at "), TextRun("dawn", true, true, {}, {}, QString("teal"), {}),
                      plain(", a long body line that wraps across the card more than once, "),
                      TextRun("call time", {}, {}, true, true, {}, QString("yellow"))}),
        Para({}, {}, {}),
        Para({}, {}, {plain("\u2022 long lens")}),
        Para({}, {}, {plain("\u2611 tape")}),
        Para(Size::small, {}, {plain("small print, "), TextRun("rust", {}, true, {}, {}, QString("rust"), {})}),
    });
    for (const double zoom : {1.0, 2.0}) {
        SCOPED_TRACE(zoom);
        write(text.plain(), text);
        key(Qt::Key_Escape);
        model->setSelection(std::nullopt);
        model->setZoom(zoom);
        settle();
        ASSERT_EQ(editorNow(), nullptr);
        const CardItem& item = *canvas->boardScene().cardItem(id(10));
        const QRect card = canvas->mapFromScene(item.mapToScene(QRectF(0, 0, 240, item.laidOutHeight()))).boundingRect();
        const QImage shown = canvas->viewport()->grab(card).toImage();

        model->setEditing(id(10));
        settle();
        ASSERT_NE(editorNow(), nullptr);
        // Without the keyboard the editor draws no caret.
        editorNow()->clearFocus();
        settle();
        EXPECT_EQ(item.laidOutHeight(), canvas->boardScene().cardItem(id(10))->laidOutHeight());
        const QImage written = canvas->viewport()->grab(card).toImage();
        ASSERT_EQ(shown.size(), written.size());
        // The words are there to compare: far more than the card's ground and edge.
        QSet<QRgb> colours;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) colours.insert(shown.pixel(x, y));
        EXPECT_GT(colours.size(), 20);
        int differing = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) differing += shown.pixel(x, y) != written.pixel(x, y);
        EXPECT_EQ(differing, 0) << "of " << shown.width() * shown.height() << " pixels";
        EXPECT_EQ(stored(), text);
    }
}
