#include "DragCatcher.h"
#include "NoteWritingTest.h"
#include "WendleModel/ClipboardText.h"
#include "WendleModel/WendleWords.h"
#include "WendleUI/RichText/RichDocument.h"

#include <QTextDocumentFragment>
#include <QWindow>
#include <functional>

using namespace wendle;
using namespace PlanningFixture;
using Size = RichText::Para::Size;
using TextRun = RichText::Run;
using Para = RichText::Para;

namespace {

// Words from another program dragged over the canvas to `at` and let go
// there, as a copy: whether the drop was taken. Its enter and moves are.
bool dropFromAnotherProgram(BoardCanvas& canvas, QMimeData& data, QPoint at) {
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas.viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas.viewport(), &move);
    EXPECT_TRUE(move.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas.viewport(), &drop);
    return drop.isAccepted();
}

// A scene point on the caret place `position` of the editor's text.
QPointF sceneAt(RichEditor& editor, int position) {
    const QTextBlock block = editor.document()->findBlock(position);
    const QRectF box = editor.document()->documentLayout()->blockBoundingRect(block);
    const QTextLine line = block.layout()->lineForTextPosition(position - block.position());
    return editor.mapToScene(box.topLeft() + QPointF(line.cursorToX(position - block.position()), line.y() + line.height() / 2));
}

// The words from `from` to `to` picked, dragged by the note itself (offering
// them as its text machinery does) and let go at a scene point on it.
void dropPickedWords(BoardCanvas& canvas, RichEditor& editor, int from, int to, QPointF at) {
    QTextCursor picked(editor.document());
    picked.setPosition(from);
    picked.setPosition(to, QTextCursor::KeepAnchor);
    editor.setTextCursor(picked);
    QMimeData data;
    data.setText(picked.selection().toPlainText());
    QGraphicsSceneDragDropEvent event(QEvent::GraphicsSceneDrop);
    event.setWidget(canvas.viewport());
    event.setSource(canvas.viewport());
    event.setMimeData(&data);
    event.setScenePos(at);
    event.setPos(editor.mapFromScene(at));
    event.setPossibleActions(Qt::CopyAction | Qt::MoveAction);
    event.setProposedAction(Qt::MoveAction);
    event.setDropAction(Qt::MoveAction);
    canvas.scene()->sendEvent(&editor, &event);
}

// Each run of a document: its text and its looks.
std::vector<std::pair<QString, QTextCharFormat>> runsOf(const QTextDocument& document) {
    std::vector<std::pair<QString, QTextCharFormat>> runs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) runs.emplace_back(it.fragment().text(), it.fragment().charFormat());
    return runs;
}

}  // namespace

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

// A paste into the note takes what a paste on the board takes, counted in
// the clipboard's bytes: one byte more is refused whole with the board's
// sentence, by the paste key or the text's own menu, and the note keeps its
// words and the keyboard; within it the words go in.
TEST_F(NoteWritingTest, APasteIntoTheNoteTakesWhatAPasteOnTheBoardTakes) {
    constexpr qint64 limit = ClipboardText::kLargest;
    const QString euro = QStringLiteral("\u20AC");  // three bytes, one UTF-16 unit
    struct Case {
        const char* what;
        QString text;
        bool byKey;
        bool taken;
    };
    const std::vector<Case> cases{
        {"a few words", QStringLiteral("and more"), true, true},
        {"just over", QString(limit + 1, u'p'), true, false},
        {"three-byte letters just over", euro.repeated(limit / 3 + 1), true, false},
        {"just over, from the menu", QString(limit + 1, u'p'), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.text.toUtf8().size() <= limit, c.taken) << "the case's own size";
        RichEditor& editor = write("paste ");
        QApplication::clipboard()->setText(c.text);
        if (c.byKey) key(Qt::Key_V, Qt::ControlModifier);
        else pasteFromTheMenu();
        settle();
        EXPECT_EQ(note().text.size(), 6 + (c.taken ? c.text.size() : 0));
        EXPECT_TRUE(note().text.startsWith(QStringLiteral("paste ")));
        EXPECT_EQ(model->problem(), c.taken ? std::nullopt : std::optional(WendleWords::tooMuchToPaste()));
        EXPECT_EQ(editorNow(), &editor);
        EXPECT_TRUE(editor.hasFocus()) << "still writing";
    }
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
        dropFromAnotherProgram(*canvas, data, at);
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

// Words let go over the note take no more than a paste into it: past the
// limit in the offer's bytes the drop is refused whole with the paste's
// sentence (the other program keeps its words), and the note keeps its
// words and the keyboard.
TEST_F(NoteWritingTest, TextDroppedOnTheNoteTakesWhatAPasteTakes) {
    RichEditor& editor = write("Hello");
    QMimeData data;
    // Lines of words, one line past the limit (a drop taken in would go in soon).
    data.setText((QStringLiteral("long lens, fog if we get it, two fishermen and a child at dawn.\n"))
                     .repeated(ClipboardText::kLargest / 64 + 1));
    ASSERT_GT(data.text().toUtf8().size(), ClipboardText::kLargest);
    const QRectF line = editor.sceneBoundingRect();
    EXPECT_FALSE(dropFromAnotherProgram(*canvas, data, canvas->mapFromScene(QPointF(line.right() - 2, line.top() + 4))));
    settle();
    EXPECT_EQ(note().text, QStringLiteral("Hello"));
    EXPECT_EQ(model->problem(), WendleWords::tooMuchToPaste());
    EXPECT_EQ(editorNow(), &editor);
    EXPECT_TRUE(editor.hasFocus()) << "still writing";
}

// Words copied or cut from the note, by the keys or the text's own menu, go
// on the clipboard as the note holds them (the text machinery's own copy
// makes a no-break space a space, a line separator a paragraph break, a frame
// mark U+FFFD), so that pasted back they are the same words.
TEST_F(NoteWritingTest, WordsCopiedFromTheNoteAreTheNotesOwn) {
    const QStringList texts{QStringLiteral("10\u00A0km"), QStringLiteral("take\u2028two"), QStringLiteral("a\uFDD0b\uFDD1"),
                            QStringLiteral("\U0001F469\u200D\U0001F4BB\tdone\ntwo")};
    const struct {
        const char* way;
        bool cut;
        std::function<void()> take;
    } ways[] = {{"the copy key", false, [&] { key(Qt::Key_C, Qt::ControlModifier); }},
                {"the cut key", true, [&] { key(Qt::Key_X, Qt::ControlModifier); }},
                {"Copy in the text's menu", false, [&] { fromTheMenu(QStringLiteral("edit-copy")); }},
                {"Cut in the text's menu", true, [&] { fromTheMenu(QStringLiteral("edit-cut")); }}};
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        for (const QString& text : texts) {
            SCOPED_TRACE(text.toStdString());
            write(text);
            key(Qt::Key_A, Qt::ControlModifier);
            w.take();
            EXPECT_EQ(QGuiApplication::clipboard()->text(), text);
            key(Qt::Key_End, Qt::ControlModifier);
            key(Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(note().text, w.cut ? text : text + text);
        }
    }
}

// Words picked in the note and dragged within it move: they leave where they
// were, as the note holds them (the drag offers a no-break space as a space),
// and let go on themselves they stay put.
TEST_F(NoteWritingTest, WordsDraggedWithinTheNoteMove) {
    RichEditor& editor = write(QStringLiteral("Hello big\u00A0world"));
    // On the picked words themselves.
    dropPickedWords(*canvas, editor, 6, 10, sceneAt(editor, 8));
    settle();
    EXPECT_EQ(note().text, QStringLiteral("Hello big\u00A0world"));
    // After the last word.
    dropPickedWords(*canvas, editor, 6, 10, sceneAt(editor, 15));
    settle();
    EXPECT_EQ(note().text, QStringLiteral("Hello worldbig\u00A0"));
    // Words typed on after them are a step of their own.
    type("cat");
    ASSERT_EQ(note().text, QStringLiteral("Hello worldbig\u00A0cat"));
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(note().text, QStringLiteral("Hello worldbig\u00A0"));
}

// Words dragged within the note keep their looks, in the size of the
// paragraph they land in: shown as the note is stored, and as it shows
// loaded anew. One Undo puts them back as they were.
TEST_F(NoteWritingTest, WordsDraggedWithinTheNoteKeepTheirLooks) {
    const QString rust = QStringLiteral("rust"), yellow = QStringLiteral("yellow");
    const TextRun big(QStringLiteral("big"), true, {}, true, {}, rust, yellow);
    const RichText before({Para(Size::title, {}, {plain("Cast")}), Para({}, {}, {plain("call "), big, plain(" now")})});
    struct Case {
        const char* where;
        int at;
        RichText after;
    };
    const std::vector<Case> cases{
        {"to the end of their paragraph", 17,
         RichText({Para(Size::title, {}, {plain("Cast")}), Para({}, {}, {plain("call  now"), big})})},
        {"into the title", 4,
         RichText({Para(Size::title, {}, {plain("Cast"), TextRun(QStringLiteral("big"), {}, {}, true, {}, rust, yellow)}),
                   Para({}, {}, {plain("call  now")})})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        RichEditor& editor = write(before.plain(), before);
        dropPickedWords(*canvas, editor, 10, 13, sceneAt(editor, c.at));
        settle();
        EXPECT_EQ(stored(), c.after);
        QTextDocument anew;
        RichDocument::write(anew, stored(), editor.ink());
        EXPECT_TRUE(runsOf(*editor.document()) == runsOf(anew)) << "shown as loaded anew";
        key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(stored(), before);
    }
}

// Words picked in the note and dragged out of it, let go on the empty board:
// the board makes nothing of them and says nothing; its sentence of what it
// takes is for other programs' drops. The drag is the note's own, started by
// a press on the picked words and a move; the desktop's part (offscreen it
// ends at once) is stood in for.
TEST_F(NoteWritingTest, WordsDraggedOutOfTheNoteOntoTheBoardRaiseNoSentence) {
    RichEditor& editor = write("Hello big world");
    QTextCursor picked(editor.document());
    picked.setPosition(6);
    picked.setPosition(9, QTextCursor::KeepAnchor);
    editor.setTextCursor(picked);
    QWindow* window = canvas->window()->windowHandle();
    const QTextLine first = editor.document()->firstBlock().layout()->lineAt(0);
    const QPointF onBig = editor.mapToScene(QPointF(first.cursorToX(7), first.y() + first.height() / 2));
    const QPoint pressAt = canvas->viewport()->mapTo(canvas->window(), canvas->mapFromScene(onBig));
    DragCatcher drag(canvas->viewport());
    QTest::mousePress(window, Qt::LeftButton, {}, pressAt);
    QTest::mouseMove(window, pressAt + QPoint(0, 40));
    settle();
    ASSERT_TRUE(drag.source);
    ASSERT_EQ(drag.offered.text(), QStringLiteral("big"));
    QMimeData& data = drag.offered;
    const QPoint onBoard = canvas->mapFromScene(QPointF(600, 500));
    const auto letGo = [&](QObject* source) {
        canvas->setDragSource(source);
        QDragEnterEvent enter(onBoard, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas->viewport(), &enter);
        QDragMoveEvent move(onBoard, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas->viewport(), &move);
        QDropEvent drop(QPointF(onBoard), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas->viewport(), &drop);
        canvas->setDragSource(nullptr);
        settle();
    };
    letGo(drag.source);
    QTest::mouseRelease(window, Qt::LeftButton, {}, canvas->viewport()->mapTo(canvas->window(), onBoard));
    EXPECT_FALSE(model->problem()) << model->problem()->toStdString();
    EXPECT_EQ(note().text, QStringLiteral("Hello big world"));
    EXPECT_EQ(model->boardHandle(id(1))->free.size(), 1u);
    // The same words from another program.
    letGo(nullptr);
    EXPECT_EQ(model->problem(), QStringLiteral("Drop photos, a video (MP4 or MOV) or a document (PDF, Word or text)."));
}
