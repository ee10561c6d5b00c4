/*
 * Joins a card's title and text on two lines, with no stray line break when either is empty.
 */
#include "WendleUI/Canvas/NoteText.h"

#include "WendleUI/Small/PlanningLabel.h"

namespace wendle::NoteText {

QString shown(const FreeCard& card) {
    if (card.title.isEmpty()) return card.text;
    if (card.text.isEmpty()) return card.title;
    return card.title + QLatin1Char('\n') + card.text;
}

QFont font() { return planningFont(13); }

}  // namespace wendle::NoteText
