#pragma once

class QTextCursor;

namespace wendle {

// Closes the step of an edit that puts characters in (a list's marker, a
// curly quote, pasted words, a spelling put right), from inside it (`step`
// has it open): the document joins words typed right after such a step to it,
// and one Undo would take back both.
void closeUndoStep(QTextCursor& step);

}  // namespace wendle
