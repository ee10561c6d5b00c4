#pragma once
#include "WendleUI/Small/CopyDrop.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>

namespace wendle {

// A text editor (a line edit, a text edit) that takes words dragged in from
// another program as a copy: told of a move, that program removes them from
// its own document once they are let go here. A drag that offers no copy
// changes nothing; one from within this program keeps its own action.
template <class Editor>
class WordsAsCopy : public Editor {
public:
    using Editor::Editor;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override { wordsAsCopy(event, [&] { Editor::dragEnterEvent(event); }); }
    void dragMoveEvent(QDragMoveEvent* event) override { wordsAsCopy(event, [&] { Editor::dragMoveEvent(event); }); }
    void dropEvent(QDropEvent* event) override { wordsAsCopy(event, [&] { Editor::dropEvent(event); }); }
};

}  // namespace wendle
