#pragma once
// Writing in a note: a blank board with one note on a canvas in a window,
// the note being written, and the keys, clicks and drops of the user.
#include "PlanningFixture.h"
#include "Support/LogCatcher.h"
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
#include <QInputMethodEvent>
#include <QMenu>
#include <QTextCursor>
#include <QMimeData>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QVBoxLayout>
#include <algorithm>

namespace PlanningFixture {

using namespace wendle;

inline wendle::RichText::Run plain(const QString& t) { return wendle::RichText::Run(t, {}, {}, {}, {}, {}, {}); }

// A blank board with one note, on a canvas in a window, the note being written.
class NoteWritingTest : public PlanningTest {
protected:
    // The text machinery's warnings (a cursor put past the text, say) are faults.
    void TearDown() override {
        for (const LogCatcher::Message& m : log.messages())
            if (m.type == QtWarningMsg && m.text.startsWith(QLatin1String("QText"))) ADD_FAILURE() << m.text.toStdString();
    }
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
        doubleClick(canvas->mapFromScene(QPointF(110, 120)));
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
    // A double-click as the window system gives it. Each release names its
    // button, as the window system's do (one without it leaves the canvas
    // holding the press, dragging the card at the pointer's next move).
    void doubleClick(QPoint at) {
        mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton);
        mouse(QEvent::MouseButtonDblClick, at, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton);
    }
    void type(const QString& text) { QTest::keyClicks(canvas.get(), text); }
    // What an input method sends for a word: the word as it is being composed, then committed.
    void commit(const QString& text) {
        QInputMethodEvent composing(text, {});
        QCoreApplication::sendEvent(QGuiApplication::focusObject(), &composing);
        QInputMethodEvent committed;
        committed.setCommitString(text);
        QCoreApplication::sendEvent(QGuiApplication::focusObject(), &committed);
    }
    // A secondary click at a scene point, as the window system gives it; the menu it opened.
    QMenu* rightClick(QPointF scenePoint) {
        QWidget* port = canvas->viewport();
        const QPoint at = port->mapTo(port->window(), canvas->mapFromScene(scenePoint));
        QTest::mouseClick(port->window()->windowHandle(), Qt::RightButton, {}, at);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }
    void key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(canvas.get(), key, mods); }
    // Paste from the text's own menu, opened by a secondary click on the words.
    void pasteFromTheMenu() { fromTheMenu(QStringLiteral("edit-paste")); }
    // The item of the text's own menu ("edit-copy", "edit-paste"...), opened
    // by a secondary click on the words.
    void fromTheMenu(const QString& item) {
        RichEditor* editor = editorNow();
        ASSERT_TRUE(editor);
        QPointer<QMenu> menu = rightClick(editor->mapToScene(QPointF(4, editor->boundingRect().height() / 2)));
        ASSERT_TRUE(menu) << "the text's menu opens";
        const QList<QAction*> actions = menu->actions();
        const auto found = std::find_if(actions.begin(), actions.end(),
                                        [&](QAction* a) { return a->isEnabled() && a->objectName() == item; });
        ASSERT_NE(found, actions.end()) << "with " << item.toStdString();
        (*found)->trigger();
        if (menu) menu->close();
    }
    const FreeCard& note() const { return model->boardHandle(id(1))->free.front(); }
    RichText stored() const { return note().rich.value_or(RichText::fromPlain(note().text)); }

    std::unique_ptr<BoardCanvas> canvas;
    LogCatcher log;
};

}  // namespace PlanningFixture
