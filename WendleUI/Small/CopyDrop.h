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

// An editor's own handling of a drag of words (`base`), taken as a copy when
// the words come from another program: a drag that offers none changes
// nothing, and one taken is never a move.
template <class Event, class Base>
void wordsAsCopy(Event* event, Base&& base) {
    if (!event->source() && !(event->possibleActions() & Qt::CopyAction)) return event->ignore();
    base();
    if (!event->source() && event->isAccepted()) event->setDropAction(Qt::CopyAction);
}

}  // namespace wendle
