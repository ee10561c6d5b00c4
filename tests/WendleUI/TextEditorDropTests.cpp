// Words dragged onto the plain texts written on the board (a section's text,
// a card's field, the board's title) while they are written: another
// program's words come in as a copy, words dragged within the text move, each
// drop one undo step, and the board makes nothing of them.
#include "DragCatcher.h"
#include "PlanningFixture.h"

#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/BoardTitleItem.h"
#include "WendleUI/Canvas/FieldEditor.h"
#include "WendleUI/Canvas/SectionTextEditor.h"
#include "WendleUI/Canvas/SectionTextItem.h"
#include "WendleUI/Canvas/SectionWriting.h"

#include <QApplication>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QWindow>

using namespace wendle;
using namespace PlanningFixture;

namespace {

const QString kSectionBody = QStringLiteral("body");

enum class Writing { section, field, title };

const char* nameOf(Writing what) {
    switch (what) {
    case Writing::section: return "section text";
    case Writing::field: return "card field";
    case Writing::title: return "board title";
    }
    return "";
}

// A board whose idea section, heading card and title all hold the same
// words, on a canvas in a window, one of them being written, the caret at its
// end (none when it could not be written).
class TextEditorDropTest : public PlanningTest {
protected:
    QGraphicsTextItem* write(Writing what, const QString& words) {
        canvas.reset();
        model.reset();
        Board b = board(1, words, LayoutKind::blank);
        b.sections = {BoardSection(id(61), SectionKind::idea, QStringLiteral("Idea"), {}, {{kSectionBody, words}})};
        b.scenes.clear();
        b.free = {FreeCard(id(10), FreeKind::heading, 0, -900, 400, words)};
        canvas = openOnCanvas(b, {1200, 800});
        if (!canvas) return nullptr;
        model->setZoom(0.5);
        QGraphicsTextItem* editor = start(what);
        if (!editor || !editor->hasFocus()) return nullptr;
        QTest::keyClick(canvas.get(), Qt::Key_End, Qt::ControlModifier);
        return editor;
    }
    QGraphicsTextItem* start(Writing what) {
        BoardScene& scene = canvas->boardScene();
        switch (what) {
        case Writing::section: {
            SectionTextItem* place = scene.writing().place(id(61), kSectionBody);
            if (!place) return nullptr;
            const QRectF r = place->sceneFrame();
            look(r.center());
            clickInScene(*canvas, QPointF(r.left() + 40, r.top() + 50));
            return place->editor();
        }
        case Writing::field: {
            look({200, -880});
            const QPoint at = canvas->mapFromScene(QPointF(20, -880));
            for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                      QEvent::MouseButtonRelease}) {
                const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
                QMouseEvent event(type, QPointF(at), canvas->viewport()->mapToGlobal(QPointF(at)), Qt::LeftButton, held, {});
                QApplication::sendEvent(canvas->viewport(), &event);
                settle();
            }
            return scene.editors().empty() ? nullptr : scene.editors().front();
        }
        case Writing::title: {
            BoardTitleItem* title = scene.titleItem();
            look(title->sceneBoundingRect().center());
            clickInScene(*canvas, title->mapToScene(QPointF(4, title->boundingRect().height() / 2)));
            return title;
        }
        }
        return nullptr;
    }
    void look(QPointF at) {
        model->setCamera({at.x(), at.y()});
        settle();
    }
    QString stored(Writing what) const {
        const Board& b = *model->boardHandle(id(1));
        switch (what) {
        case Writing::section: return b.sections.front().text.count(kSectionBody) ? b.sections.front().text.at(kSectionBody) : QString();
        case Writing::field: return b.free.front().text;
        case Writing::title: return b.title;
        }
        return {};
    }
    // A drag over the canvas let go at a scene point, with the keys held
    // (Shift proposes a move, as the desktop does for words dragged within a
    // text): its enter, its move and its drop; the action the drop was taken
    // as, none when refused.
    Qt::DropAction letGo(QPointF scenePoint, const QMimeData& data, Qt::DropActions offered, Qt::KeyboardModifiers keys) {
        const QPoint at = canvas->mapFromScene(scenePoint);
        QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, keys);
        QApplication::sendEvent(canvas->viewport(), &enter);
        QDragMoveEvent move(at, offered, &data, Qt::LeftButton, keys);
        QApplication::sendEvent(canvas->viewport(), &move);
        const bool moveTaken = move.isAccepted();
        QDropEvent drop(QPointF(at), offered, &data, Qt::LeftButton, keys);
        QApplication::sendEvent(canvas->viewport(), &drop);
        settle();
        EXPECT_EQ(moveTaken, drop.isAccepted());
        return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
    }
    // The scene point on the first line of the text, at the caret place `at`.
    static QPointF onLine(const QGraphicsTextItem& editor, int at) {
        const QTextLine first = editor.document()->firstBlock().layout()->lineAt(0);
        return editor.mapToScene(QPointF(first.cursorToX(at), first.y() + first.height() / 2));
    }
    // Where the first line of the text ends, a point in from its right.
    static QPointF lineEnd(const QGraphicsTextItem& editor) {
        const QRectF r = editor.sceneBoundingRect();
        return {r.right() - 1, onLine(editor, 0).y()};
    }
    // One undo step back; the text is left first, as the title shows the
    // stored words only while it is not typed in.
    void undoOnce(QGraphicsTextItem& editor) {
        editor.clearFocus();
        settle();
        model->undo();
        settle();
    }

    std::unique_ptr<BoardCanvas> canvas;
};

const Writing kAll[] = {Writing::section, Writing::field, Writing::title};

}  // namespace

// Another program's words let go on the text being written land there as
// plain text, taken as a copy (told of a move, the other program would
// remove its own words), with no sentence about what the board takes, in one
// undo step. A drag that offers no copy changes nothing.
TEST_F(TextEditorDropTest, AnotherProgramsWordsLandInTheTextAsACopy) {
    QMimeData data;
    data.setHtml(QStringLiteral("<font face='Comic Sans MS'>there</font>"));
    data.setText(QStringLiteral("there"));
    for (Writing what : kAll) {
        SCOPED_TRACE(nameOf(what));
        QGraphicsTextItem* written = write(what, QStringLiteral("Hello"));
        ASSERT_TRUE(written);
        QGraphicsTextItem& editor = *written;
        const std::size_t steps = undoSteps(*model, 1);
        EXPECT_EQ(letGo(lineEnd(editor), data, Qt::MoveAction, Qt::NoModifier), Qt::IgnoreAction);
        EXPECT_EQ(stored(what), QStringLiteral("Hello"));
        EXPECT_EQ(letGo(lineEnd(editor), data, Qt::CopyAction | Qt::MoveAction, Qt::ShiftModifier), Qt::CopyAction);
        EXPECT_EQ(stored(what), QStringLiteral("Hellothere"));
        EXPECT_FALSE(editor.document()->toHtml().contains(QStringLiteral("Comic")));
        EXPECT_FALSE(model->problem()) << model->problem()->toStdString();
        EXPECT_EQ(model->boardHandle(id(1))->free.size(), 1u);
        EXPECT_EQ(undoSteps(*model, 1), steps + 1);
        undoOnce(editor);
        EXPECT_EQ(stored(what), QStringLiteral("Hello"));
    }
}

// Words picked in the text and dragged within it (the text's own drag, begun
// by a press on them and a move) move to where they are let go, in one undo
// step.
TEST_F(TextEditorDropTest, WordsDraggedWithinTheTextMoveThere) {
    for (Writing what : kAll) {
        SCOPED_TRACE(nameOf(what));
        QGraphicsTextItem* written = write(what, QStringLiteral("one two three"));
        ASSERT_TRUE(written);
        QGraphicsTextItem& editor = *written;
        QTextCursor picked(editor.document());
        picked.setPosition(4);
        picked.setPosition(8, QTextCursor::KeepAnchor);
        editor.setTextCursor(picked);
        QWindow* window = canvas->window()->windowHandle();
        const QPoint pressAt = canvas->viewport()->mapTo(canvas->window(), canvas->mapFromScene(onLine(editor, 6)));
        DragCatcher drag(canvas->viewport());
        QTest::mousePress(window, Qt::LeftButton, {}, pressAt);
        QTest::mouseMove(window, pressAt + QPoint(0, 40));
        settle();
        ASSERT_TRUE(drag.source);
        ASSERT_EQ(drag.offered.text(), QStringLiteral("two "));
        const std::size_t steps = undoSteps(*model, 1);
        canvas->setDragSource(drag.source);
        EXPECT_EQ(letGo(lineEnd(editor), drag.offered, Qt::CopyAction | Qt::MoveAction, Qt::ShiftModifier), Qt::MoveAction);
        canvas->setDragSource(nullptr);
        QTest::mouseRelease(window, Qt::LeftButton, {}, pressAt + QPoint(0, 40));
        settle();
        EXPECT_EQ(stored(what), QStringLiteral("one threetwo "));
        EXPECT_FALSE(model->problem()) << model->problem()->toStdString();
        EXPECT_EQ(model->boardHandle(id(1))->free.size(), 1u);
        EXPECT_EQ(undoSteps(*model, 1), steps + 1);
        undoOnce(editor);
        EXPECT_EQ(stored(what), QStringLiteral("one two three"));
    }
}

// Words let go in the title that take it past the field's width wrap there,
// as typed ones do.
TEST_F(TextEditorDropTest, ATitleMadeLongByADropWrapsAtTheFieldsWidth) {
    QGraphicsTextItem* title = write(Writing::title, QStringLiteral("Hello"));
    ASSERT_TRUE(title);
    QMimeData data;
    data.setText(QStringLiteral(" and a long day by the harbour with the whole crew"));
    EXPECT_EQ(letGo(lineEnd(*title), data, Qt::CopyAction, Qt::NoModifier), Qt::CopyAction);
    EXPECT_EQ(stored(Writing::title), QStringLiteral("Hello and a long day by the harbour with the whole crew"));
    EXPECT_EQ(title->textWidth(), BoardTitleItem::kMaxWidth);
    EXPECT_LE(title->boundingRect().width(), BoardTitleItem::kMaxWidth);
}
