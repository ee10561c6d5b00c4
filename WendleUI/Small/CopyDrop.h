#pragma once
#include <Qt>

namespace wendle {

// Takes a drop as a copy when it comes from another program: told the drop
// was a move, a file manager (or another program's editor) removes the
// user's own file (or text) once it is let go, and the board only keeps a
// copy of what it reads. A drag within this program keeps the action it
// proposes (a shot moved to its new place, words moved in a note). False,
// and the drop refused, when the other program offers no copy.
template <class Event>
bool acceptAsCopy(Event* event) {
    if (event->source()) {
        event->acceptProposedAction();
        return true;
    }
    if (!(event->possibleActions() & Qt::CopyAction)) {
        event->ignore();
        return false;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
}

}  // namespace wendle
