#pragma once
#include <QKeySequence>
#include <QList>
#include <QString>
#include <optional>
#include <vector>

class QKeyEvent;

// The board's keys and gestures, in one table: the canvas and the board screen
// take their keys from it, its menus show their keys from it, and the
// shortcuts sheet names its keys from it, so no key is named that does nothing.
namespace wendle::KeyBindings {

enum class Command {
    gesture,  // a pointer gesture, described only
    escape, nudge, shortcuts, writeNote,
    addNext, copy, cut, paste, duplicate, selectAll, deletePicked, undo, redo,
    zoomIn, zoomOut, zoomToFit, pastePlain,
    bold, italic, underline, strike, highlight, title, heading, body, small, bullets, numbers,
    alignLeft, alignRight, alignTop, alignBottom, search,
};

struct Binding {
    Command command = Command::gesture;
    QList<QKeySequence> keys;  // shown, in order
    QList<QKeySequence> also;  // taken too, not shown (Shift for further, the keypad's keys)
    QString gesture;           // the words for a pointer gesture, or what goes before the keys
    QString meaning;
};

struct Group {
    QString title;
    std::vector<Binding> rows;
};

const std::vector<Group>& groups();
// The row of a command.
const Binding& binding(Command command);
// What the sheet shows in the keys column: the gesture, or the keys in the
// desktop's own words, two spaces apart.
QString keysText(const Binding& binding);
// What the sheet shows for a set of keys: the four arrows under one set of
// modifiers as the modifiers and "← → ↑ ↓", else each key in the desktop's own
// words (a minus as "−"), two spaces apart.
QString keysText(const QList<QKeySequence>& keys);

// One line of the keyboard shortcuts sheet: the shown keys of its commands (or
// a pointer gesture's words) and what they do.
struct SheetRow {
    QString keys;
    QString meaning;
};
struct SheetGroup {
    QString title;
    std::vector<SheetRow> rows;
};
// The sheet's groups and lines in order, their keys taken from the table.
const std::vector<SheetGroup>& sheet();

// The command a key press stands for; none for a key of no binding. The
// shortcuts sheet's "/" is also the key pressed with Shift, whichever
// character the layout makes of it ("?" where that is Shift+"/").
std::optional<Command> commandFor(const QKeyEvent& event);
// Every key sequence that has a command, shown or not.
QList<QKeySequence> sequences(Command command);

}  // namespace wendle::KeyBindings
