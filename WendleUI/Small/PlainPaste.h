#pragma once

class QGraphicsTextItem;
class QKeyEvent;

namespace wendle {

// Pastes and drops into the text item take plain text only: other programs'
// HTML (fonts, tables, pictures named by a path, which the text control would
// read from disk to lay them out) never reaches its document.
void keepPastesPlain(QGraphicsTextItem& item);

// For a field of one line: a paste key (Ctrl+V, Shift+Insert) puts the
// clipboard's text in on one line, each line break a space. False: not a paste key.
bool pasteOnOneLine(QGraphicsTextItem& item, const QKeyEvent& event);

// For a field of one line: whatever puts line breaks in (a drop, a middle-click
// or context-menu paste, an input method) has each turned into a space at
// once, before anyone listening to the document after this call reads it.
void keepOnOneLine(QGraphicsTextItem& item);

}  // namespace wendle
