/*
 * Holds the fixed sentences shown when a board has no boxes, a brief matches none, or a file
 * cannot be read.
 */
#include "WendleModel/Briefs/BriefWords.h"

namespace wendle::BriefWords {

QString noBoxes() { return QStringLiteral("This board has no boxes to fill. Production, Pitch and Story boards do."); }
QString nothingMatched() { return QStringLiteral("Nothing in that brief matched the board's boxes."); }
QString fileUnreadable() { return QStringLiteral("That file couldn't be read. Try copying the text in instead."); }

}  // namespace wendle::BriefWords
