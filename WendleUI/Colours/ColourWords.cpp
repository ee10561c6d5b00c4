/*
 * Supplies the colour menu's fixed texts; a chosen label gets two spaces and a check mark
 * appended.
 */
#include "WendleUI/Colours/ColourWords.h"

namespace wendle::ColourWords {

QString white() { return QStringLiteral("White"); }
QString noCard() { return QStringLiteral("No card"); }
QString chosen(const QString& label) { return label + QStringLiteral("  \u2713"); }

}  // namespace wendle::ColourWords
