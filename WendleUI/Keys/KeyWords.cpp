/*
 * Supplies the key table's wording for the two zooms, the whole-board view and the shortcuts
 * sheet.
 */
#include "WendleUI/Keys/KeyWords.h"

namespace wendle::KeyWords {

QString zoomIn() { return QStringLiteral("Zoom in"); }
QString zoomOut() { return QStringLiteral("Zoom out"); }
QString showWholeBoard() { return QStringLiteral("Show whole board"); }
QString showShortcuts() { return QStringLiteral("These shortcuts"); }

}  // namespace wendle::KeyWords
