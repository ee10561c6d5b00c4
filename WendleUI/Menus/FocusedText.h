#pragma once
#include <QKeySequence>
#include <optional>

class QGraphicsScene;
class QWidget;

namespace wendle {

// The text the user is typing in, wherever it is: an editable field or text
// box with the keyboard, or an editable text on a canvas (a note, a card's
// field). The Edit commands and Undo belong to it first.
namespace FocusedText {

struct Target {
    QWidget* widget = nullptr;        // a field or text box
    QGraphicsScene* scene = nullptr;  // a canvas whose focused text item is being typed in
};

std::optional<Target> find();
// The key of a standard edit, delivered to the text itself (never a shortcut).
void send(const Target& target, const QKeySequence& keys);
// Pastes the clipboard's words without their looks.
void pastePlain(const Target& target);

}  // namespace FocusedText
}  // namespace wendle
