#pragma once
#include "WendleCore/Board/FreeCard.h"

#include <QFont>

namespace wendle {

// A note's words as plain text in one font: the face a column draws for the
// notes inside it, and the placeholder of an empty note. A note on the board
// itself shows its formatted text in place of this one.
namespace NoteText {

QString shown(const FreeCard& card);
QFont font();

}  // namespace NoteText
}  // namespace wendle
