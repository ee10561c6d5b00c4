/*
 * Finds the editable text that has the keyboard and edits it, mostly by sending it key events.
 * find tries the focus widget itself first and a canvas second, and fills just one member of
 * Target. send takes its receiver from that member, and pastePlain goes through send unless the
 * target is a QTextEdit.
 */
#include "WendleUI/Menus/FocusedText.h"

#include <QApplication>
#include <QClipboard>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace wendle::FocusedText {

namespace {

bool editable(QWidget* widget) {
    if (auto* line = qobject_cast<QLineEdit*>(widget)) return !line->isReadOnly();
    if (auto* box = qobject_cast<QTextEdit*>(widget)) return !box->isReadOnly();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) return !plain->isReadOnly();
    return false;
}

}  // namespace

std::optional<Target> find() {
    QWidget* focus = QApplication::focusWidget();
    if (!focus) return std::nullopt;
    if (editable(focus)) return Target{focus, nullptr};
    // The viewport or the view itself has the keyboard for a canvas.
    QGraphicsView* view = qobject_cast<QGraphicsView*>(focus);
    if (!view && focus->parentWidget()) view = qobject_cast<QGraphicsView*>(focus->parentWidget());
    QGraphicsScene* scene = view ? view->scene() : nullptr;
    QGraphicsItem* item = scene ? scene->focusItem() : nullptr;
    // An item that is no QObject gives null here, and qobject_cast passes null on, so the one test
    // of text covers each missing step above.
    QGraphicsObject* object = item ? item->toGraphicsObject() : nullptr;
    auto* text = qobject_cast<QGraphicsTextItem*>(object);
    if (text && (text->textInteractionFlags() & Qt::TextEditable)) return Target{nullptr, scene};
    return std::nullopt;
}

void send(const Target& target, const QKeySequence& keys) {
    if (keys.isEmpty()) return;
    // Just the first chord is sent: of Ctrl+K, Ctrl+C that is Ctrl+K.
    const QKeyCombination combo = keys[0];
    QKeyEvent press(QEvent::KeyPress, combo.key(), combo.keyboardModifiers());
    QKeyEvent release(QEvent::KeyRelease, combo.key(), combo.keyboardModifiers());
    QObject* receiver = target.widget ? static_cast<QObject*>(target.widget) : target.scene;
    if (!receiver) return;
    // sendEvent delivers before it returns and takes no ownership, so both events can live on the
    // stack.
    QApplication::sendEvent(receiver, &press);
    QApplication::sendEvent(receiver, &release);
}

void pastePlain(const Target& target) {
    // A rich text box would keep the formatting on a normal paste, so its text is inserted
    // directly.
    if (auto* box = qobject_cast<QTextEdit*>(target.widget)) return box->insertPlainText(QApplication::clipboard()->text());
    // Fields hold plain text, and the canvas's texts paste only words.
    send(target, QKeySequence(QKeySequence::Paste));
}

}  // namespace wendle::FocusedText
