#pragma once

class QGraphicsTextItem;

namespace wendle {

// Pastes and drops into the text item take plain text only: other programs'
// HTML (fonts, tables, pictures named by a path, which the text control would
// read from disk to lay them out) never reaches its document.
void keepPastesPlain(QGraphicsTextItem& item);

}  // namespace wendle
