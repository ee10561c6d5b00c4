#pragma once
#include "WendleCore/Board/FreeCard.h"

#include <QFont>

namespace wendle {

// A note's words as its card shows them while not edited: its plain text, in
// one font. The formatted display takes this place once notes draw their
// formatting.
namespace NoteText {

QString shown(const FreeCard& card);
QFont font();

}  // namespace NoteText
}  // namespace wendle
