#pragma once
#include <QString>

class QTextDocument;

namespace wendle {

// The text of a plain editor's document as typed: its own characters,
// no-break spaces and line separators kept, a line feed between its lines.
// (Its plain text would give a space for each no-break space and a line feed
// for each line separator.)
QString typedText(const QTextDocument& document);

}  // namespace wendle
