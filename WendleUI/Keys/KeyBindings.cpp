/*
 * Keeps one table of commands and their keys and answers from it both ways: a key press to its
 * command, a command to its keys or their text. groups() builds the table on first use, binding()
 * finds a command's row, and commandFor() searches the same rows for a pressed key. The shortcuts
 * sheet is a second, shorter list that takes its key texts from the table through binding(), while
 * its gesture lines are written out by hand. Both lists are built once and are const, so
 * references to them stay valid while the program runs.
 */
#include "WendleUI/Keys/KeyBindings.h"

#include "WendleUI/Keys/KeyWords.h"
#include "WendleUI/Search/SearchWords.h"

#include <QKeyEvent>

namespace wendle::KeyBindings {

namespace {

// Modifiers are part of a sequence and are compared exactly: Ctrl+Z and Ctrl+Shift+Z are two
// different keys to commandFor().
QKeySequence ctrl(Qt::Key key) { return QKeySequence(Qt::CTRL | key); }
QKeySequence shiftCtrl(Qt::Key key) { return QKeySequence(Qt::CTRL | Qt::SHIFT | key); }
QKeySequence altCtrl(Qt::Key key) { return QKeySequence(Qt::CTRL | Qt::ALT | key); }
QKeySequence altShift(Qt::Key key) { return QKeySequence(Qt::ALT | Qt::SHIFT | key); }

// Window managers take Ctrl+Alt+arrows (workspaces, openbox's desktops):
// align is Alt+Shift+arrows, which desktops leave alone; the other is taken too.
Binding align(Command command, Qt::Key arrow, const QString& meaning) {
    return {command, {altShift(arrow)}, {altCtrl(arrow)}, {}, meaning};
}

// A row without keys: keysText() shows its words instead, and commandFor() passes over it.
Binding gesture(const QString& words, const QString& meaning) { return {Command::gesture, {}, {}, words, meaning}; }

// A row is command, shown keys, keys taken but not shown, gesture words, meaning. Order counts: a
// sequence placed in two rows would reach only the earlier command, and binding() stops at a
// command's first row, so a command's keys belong in one row. Nothing in here may call groups(),
// binding() or sheet(), which would re-enter the table while it is still being built.
std::vector<Group> makeGroups() {
    const QString ctrlText = QKeySequence(Qt::Key_Control).toString(QKeySequence::NativeText);
    const QList<QKeySequence> arrows{QKeySequence(Qt::Key_Left), QKeySequence(Qt::Key_Right), QKeySequence(Qt::Key_Up),
                                     QKeySequence(Qt::Key_Down)};
    QList<QKeySequence> shiftArrows;
    // These go into the nudge row's second list, so Shift+Left gives Command::nudge just as Left
    // does. The command does not tell the two apart; that takes a look at the event's modifiers.
    for (const QKeySequence& arrow : arrows) shiftArrows << QKeySequence(arrow[0].key() | Qt::SHIFT);
    return {
        {QStringLiteral("On the board"),
         {
             gesture(QStringLiteral("Click a card"), QStringLiteral("Pick it")),
             gesture(QStringLiteral("Double-click the board"), QStringLiteral("Write a new note there")),
             gesture(QStringLiteral("Double-click a note"), QStringLiteral("Write in it, from the word clicked")),
             gesture(QStringLiteral("Space + drag"), QStringLiteral("Move around the board")),
             gesture(QStringLiteral("Pinch, or %1 + scroll").arg(ctrlText), QStringLiteral("Zoom")),
             gesture(QStringLiteral("Drag a section's title"), QStringLiteral("Move it, lining up with the others")),
             gesture(QStringLiteral("Drag a section's corner"), QStringLiteral("Make it wider or taller")),
             {Command::nudge, arrows, shiftArrows, {}, QStringLiteral("Nudge what's picked (Shift for further)")},
             {Command::escape, {QKeySequence(Qt::Key_Escape)}, {}, {}, QStringLiteral("Stop typing, then let go of what's picked")},
             {Command::shortcuts, {QKeySequence(Qt::Key_Slash)}, {ctrl(Qt::Key_Slash)}, {}, KeyWords::showShortcuts()},
         }},
        {QStringLiteral("Cards"),
         {
             {Command::writeNote, {QKeySequence(Qt::Key_Return)}, {QKeySequence(Qt::Key_Enter)}, {},
              QStringLiteral("Type in the picked card")},
             {Command::addNext, {ctrl(Qt::Key_Return)}, {ctrl(Qt::Key_Enter)}, {}, QStringLiteral("Another card like this one, underneath")},
             {Command::copy, {ctrl(Qt::Key_C)}, {}, {}, QStringLiteral("Copy")},
             {Command::cut, {ctrl(Qt::Key_X)}, {}, {}, QStringLiteral("Cut")},
             {Command::paste, {ctrl(Qt::Key_V)}, {}, {}, QStringLiteral("Paste (screenshots and links too)")},
             {Command::pastePlain, {shiftCtrl(Qt::Key_V)}, {}, {}, QStringLiteral("Paste text without its looks")},
             {Command::duplicate, {ctrl(Qt::Key_D)}, {}, {}, QStringLiteral("Duplicate")},
             {Command::selectAll, {ctrl(Qt::Key_A)}, {}, {}, QStringLiteral("Pick everything")},
             {Command::deletePicked, {QKeySequence(Qt::Key_Delete), QKeySequence(Qt::Key_Backspace)}, {}, {},
              QStringLiteral("Delete (cards and pictures wait in the Trash for 30 days)")},
             {Command::undo, {ctrl(Qt::Key_Z)}, {}, {}, QStringLiteral("Undo")},
             {Command::redo, {shiftCtrl(Qt::Key_Z)}, {ctrl(Qt::Key_Y)}, {}, QStringLiteral("Redo")},
         }},
        {QStringLiteral("Text in notes"),
         {
             {Command::bold, {ctrl(Qt::Key_B)}, {}, {}, QStringLiteral("Bold")},
             {Command::italic, {ctrl(Qt::Key_I)}, {}, {}, QStringLiteral("Italic")},
             {Command::underline, {ctrl(Qt::Key_U)}, {}, {}, QStringLiteral("Underline")},
             {Command::strike, {shiftCtrl(Qt::Key_X)}, {}, {}, QStringLiteral("Strikethrough")},
             {Command::highlight, {shiftCtrl(Qt::Key_H)}, {}, {}, QStringLiteral("Highlight")},
             {Command::title, {shiftCtrl(Qt::Key_1)}, {}, {}, QStringLiteral("Title")},
             {Command::heading, {shiftCtrl(Qt::Key_2)}, {}, {}, QStringLiteral("Heading")},
             {Command::body, {shiftCtrl(Qt::Key_0)}, {}, {}, QStringLiteral("Normal text")},
             {Command::small, {shiftCtrl(Qt::Key_9)}, {}, {}, QStringLiteral("Small text")},
             // IBus takes Ctrl+Shift+U for typing a character by its code, so
             // Bullets has a second key that reaches the note.
             {Command::bullets, {shiftCtrl(Qt::Key_U), shiftCtrl(Qt::Key_8)}, {}, {}, QStringLiteral("Bullets")},
             {Command::numbers, {shiftCtrl(Qt::Key_O)}, {}, {}, QStringLiteral("Numbers")},
         }},
        {QStringLiteral("Arrange and view"),
         {
             {Command::zoomIn, {ctrl(Qt::Key_Plus)}, {ctrl(Qt::Key_Equal), shiftCtrl(Qt::Key_Plus)}, {}, KeyWords::zoomIn()},
             {Command::zoomOut, {ctrl(Qt::Key_Minus)}, {}, {}, KeyWords::zoomOut()},
             {Command::zoomToFit, {ctrl(Qt::Key_0)}, {}, {}, KeyWords::showWholeBoard()},
             align(Command::alignLeft, Qt::Key_Left, QStringLiteral("Line the picked cards up on their left edges")),
             align(Command::alignRight, Qt::Key_Right, QStringLiteral("Line the picked cards up on their right edges")),
             align(Command::alignTop, Qt::Key_Up, QStringLiteral("Line the picked cards up along their tops")),
             align(Command::alignBottom, Qt::Key_Down, QStringLiteral("Line the picked cards up along their bottoms")),
             {Command::search, {ctrl(Qt::Key_F)}, {}, {}, SearchWords::searchThisBoard()},
         }},
    };
}

}  // namespace

const std::vector<Group>& groups() {
    // Kept from the first call, so the Ctrl word set into the pinch row stays as it was then.
    static const std::vector<Group> table = makeGroups();
    return table;
}

// Takes the first row with the command. Command::gesture is shared by the pointer rows, so asking
// for it gives the first of them, "Click a card".
const Binding& binding(Command command) {
    for (const Group& group : groups())
        for (const Binding& row : group.rows)
            if (row.command == command) return row;
    // A command without a row gets this empty binding, for which keysText() gives an empty string
    // and sequences() an empty list. It is static because a reference to it leaves the function.
    static const Binding none;
    return none;
}

QString keysText(const Binding& binding) {
    // Keys win over words: a row's gesture text is shown only when its list of shown keys is
    // empty, whatever its second list holds.
    if (binding.keys.isEmpty()) return binding.gesture;
    return keysText(binding.keys);
}

QString keysText(const QList<QKeySequence>& keys) {
    // The run must come as left, right, up, down, the order of the nudge row and of the sheet's
    // align line. Another order falls through to the key-by-key form below.
    const QList<Qt::Key> arrows{Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};
    bool fourArrows = keys.size() == 4;
    // Testing fourArrows first ends the loop at a mismatch and keeps a shorter list, or an empty
    // one, from being indexed.
    for (int i = 0; fourArrows && i < 4; ++i)
        fourArrows = keys[i][0].key() == arrows[i] && keys[i][0].keyboardModifiers() == keys[0][0].keyboardModifiers();
    if (fourArrows) {
        const QString arrowsText = QStringLiteral("\u2190 \u2192 \u2191 \u2193");
        const Qt::KeyboardModifiers mods = keys[0][0].keyboardModifiers();
        if (mods == Qt::NoModifier) return arrowsText;
        // The modifiers' own words: the sequence's text without its key.
        QString held = QKeySequence(QKeyCombination(mods, Qt::Key_Left)).toString(QKeySequence::NativeText);
        // Takes off the arrow's name and the plus before it: "Alt+Shift+Left" loses 5 of its 14
        // characters and leaves "Alt+Shift". Both lines must use the same arrow, or the lengths
        // would not agree.
        held.chop(QKeySequence(Qt::Key_Left).toString(QKeySequence::NativeText).size() + 1);
        return held + u' ' + arrowsText;
    }
    QStringList shown;
    for (const QKeySequence& key : keys) {
        QString text = key.toString(QKeySequence::NativeText);
        // Matches a minus that is itself the key, after a modifier: in "Ctrl+-" the last character
        // is replaced and the plus stays.
        if (text.endsWith(QStringLiteral("+-"))) text.replace(text.size() - 1, 1, QChar(0x2212));
        shown << text;
    }
    return shown.join(QStringLiteral("  "));
}

namespace {

// Joins the shown keys in the order of the commands. The four align commands bring one key each
// and so form the run that keysText() shortens to "Alt+Shift ← → ↑ ↓"; copy, cut and paste become
// "Ctrl+C  Ctrl+X  Ctrl+V". A command's unshown keys are left out.
SheetRow keysRow(std::initializer_list<Command> commands, const QString& meaning) {
    QList<QKeySequence> keys;
    for (const Command c : commands) keys += binding(c).keys;
    return {keysText(keys), meaning};
}

SheetRow gestureRow(const QString& words, const QString& meaning) { return {words, meaning}; }

// A modifier in the words the keys of the sheet name it with ("Ctrl", as in "Ctrl+C").
QString heldText(Qt::KeyboardModifier held) {
    // "Ctrl+A" without its last two characters is "Ctrl". The key needs a name of one letter, so
    // that the cut takes just the plus and that letter.
    return QKeySequence(QKeyCombination(held, Qt::Key_A)).toString(QKeySequence::NativeText).chopped(2);
}

// A key changed in makeGroups() shows up here through keysRow(), but a new command does not: it
// needs a line of its own or a place in an existing one. Keys written inside gesture words, such
// as "Space + drag", have to be changed by hand.
std::vector<SheetGroup> makeSheet() {
    const QString ctrlText = heldText(Qt::ControlModifier);
    const QString altText = heldText(Qt::AltModifier);
    return {
        {QStringLiteral("On the board"),
         {
             gestureRow(QStringLiteral("Click a card"), QStringLiteral("Pick it (the left strip shows its colours and styles)")),
             gestureRow(QStringLiteral("Double-click a note"), QStringLiteral("Type, with the word you clicked picked")),
             gestureRow(QStringLiteral("Space + drag"), QStringLiteral("Move around the board")),
             gestureRow(QStringLiteral("Pinch, or %1 + scroll").arg(ctrlText), QStringLiteral("Zoom")),
             // Shift too: many desktops keep Alt + drag for moving windows.
             gestureRow(QStringLiteral("%1 or Shift + drag").arg(altText), QStringLiteral("Leave the card and drag a copy")),
             gestureRow(QStringLiteral("%1 + drag").arg(ctrlText), QStringLiteral("Place freely, without lining up")),
             keysRow({Command::nudge}, QStringLiteral("Nudge what's picked (Shift for further)")),
             gestureRow(QStringLiteral("Drag the corner"), QStringLiteral("Make a card wider or taller")),
             keysRow({Command::escape}, QStringLiteral("Stop typing, then let go of what's picked")),
             keysRow({Command::shortcuts}, QStringLiteral("These shortcuts")),
         }},
        {QStringLiteral("Cards"),
         {
             keysRow({Command::addNext}, QStringLiteral("Another card like this one, underneath")),
             keysRow({Command::copy, Command::cut, Command::paste}, QStringLiteral("Copy, cut, paste (screenshots and links too)")),
             keysRow({Command::duplicate}, QStringLiteral("Duplicate")),
             keysRow({Command::selectAll}, QStringLiteral("Pick everything")),
             keysRow({Command::deletePicked}, QStringLiteral("Delete (it waits in the Trash for 30 days)")),
             keysRow({Command::undo, Command::redo}, QStringLiteral("Undo, redo")),
         }},
        {QStringLiteral("Words"),
         {
             keysRow({Command::bold, Command::italic, Command::underline}, QStringLiteral("Bold, italic, underline")),
             keysRow({Command::strike}, QStringLiteral("Strike")),
             keysRow({Command::highlight}, QStringLiteral("Highlight")),
             keysRow({Command::title, Command::heading, Command::body, Command::small},
                     QStringLiteral("Title, heading, normal, small")),
             keysRow({Command::bullets, Command::numbers}, QStringLiteral("Bullets, numbers")),
             gestureRow(QStringLiteral("# ,  ## ,  - ,  [] "),
                        QStringLiteral("Typed at the start of a line: title, heading, bullet, tick box")),
         }},
        {QStringLiteral("Arrange and view"),
         {
             keysRow({Command::alignLeft, Command::alignRight, Command::alignTop, Command::alignBottom},
                     QStringLiteral("Line up picked cards by their edges")),
             keysRow({Command::search}, SearchWords::searchThisBoard()),
             keysRow({Command::zoomIn, Command::zoomOut, Command::zoomToFit}, QStringLiteral("Zoom in, out, whole board")),
         }},
    };
}

}  // namespace

const std::vector<SheetGroup>& sheet() {
    // Building the sheet calls binding(), which builds the table first if it has not been asked
    // for yet. The dependency must run only this way, from sheet to table.
    static const std::vector<SheetGroup> groups = makeSheet();
    return groups;
}

QList<QKeySequence> sequences(Command command) {
    const Binding& row = binding(command);
    // Shown keys come first: redo gives Ctrl+Shift+Z, then Ctrl+Y.
    return row.keys + row.also;
}

std::optional<Command> commandFor(const QKeyEvent& event) {
    // The table's sequences carry no keypad flag, so it is dropped before comparing. With it,
    // Enter on the keypad would miss the Key_Enter listed for writeNote.
    const Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
    const QKeySequence pressed(QKeyCombination(mods, Qt::Key(event.key())));
    for (const Group& group : groups())
        for (const Binding& row : group.rows) {
            if (row.command == Command::gesture) continue;
            // Shown and unshown keys count alike. Ctrl+Y misses the undo row and is found in
            // redo's second list.
            if (row.keys.contains(pressed) || row.also.contains(pressed)) return row.command;
        }
    // "/" as the layout delivers it with Shift: "?" where "?" is Shift+"/",
    // "/" itself where it is a shifted key.
    const bool slash = event.key() == Qt::Key_Slash || event.key() == Qt::Key_Question;
    // Reached only when the table has no match, so plain "/" and Ctrl+"/" are already answered by
    // the shortcuts row. Shift must be the only modifier left: Ctrl+Shift+"/" gives none.
    if (slash && mods == Qt::ShiftModifier) return Command::shortcuts;
    return std::nullopt;
}

}  // namespace wendle::KeyBindings
