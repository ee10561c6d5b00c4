#include "NoteWritingTest.h"

using namespace wendle;
using namespace PlanningFixture;
using Size = RichText::Para::Size;
using TextRun = RichText::Run;
using Para = RichText::Para;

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
