#pragma once
#include "WendleCore/Board/Board.h"

#include <QString>
#include <QUuid>

namespace wendle {

// The room a section's words take, as the place's editor lays them out: the
// same for words typed in and for words written in by a write-up or a brief,
// so that neither hides its end under the place's edge.
namespace SectionWordsRoom {

// How far below a place's top edge its words begin: under the caption.
double wordsTop();
// The height of `text` laid out as the editor lays it out, `width` wide.
double wordsHeight(const QString& text, double width);
// Within a change of the board: the place `key` of the section grows to
// `needs` when it is shorter, a box down (the boxes below it move clear), a
// text panel by its section's height (title strip included).
void grow(Board& board, const QUuid& section, const QString& key, bool panel, double needs);
// Within a change of the board: the words stored under `key` in the section
// get the room typing them gives them. No such section or place: the board
// stays as it is.
void makeRoom(Board& board, const QUuid& section, const QString& key);

}  // namespace SectionWordsRoom
}  // namespace wendle
