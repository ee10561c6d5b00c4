#pragma once

class QGraphicsTextItem;

namespace wendle {

// Pastes and drops into the text item take plain text only: other programs'
// HTML (fonts, tables, pictures named by a path, which the text control would
// read from disk to lay them out) never reaches its document.
void keepPastesPlain(QGraphicsTextItem& item);

// For a field of one line: whatever puts line breaks in (a paste by key, by
// the field's menu or a middle click, an input method) has each run of them
// turned into one space at once, in the same edit step, before anyone
// listening to the document after this call reads it.
void keepOnOneLine(QGraphicsTextItem& item);

}  // namespace wendle
