#include "WendleUI/Small/UndoStepEnd.h"

#include <QTextCursor>
#include <QTextDocument>

namespace wendle {

namespace {

// The last of a step's changes, one that undoes and redoes nothing: the
// document joins typing only to a step ending with characters put in.
class StepEnd final : public QAbstractUndoItem {
public:
    void undo() override {}
    void redo() override {}
};

}  // namespace

void closeUndoStep(QTextCursor& step) {
    if (QTextDocument* document = step.document(); document && document->isUndoRedoEnabled())
        document->appendUndoItem(new StepEnd);
}

}  // namespace wendle
