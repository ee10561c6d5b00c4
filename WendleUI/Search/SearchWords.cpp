/*
 * Holds the search panel's wording; rowName joins its parts with a colon, so "Card" and "Paint"
 * give "Card: Paint".
 */
#include "WendleUI/Search/SearchWords.h"

namespace wendle::SearchWords {

QString searchThisBoard() { return QStringLiteral("Search this board"); }
QString nothingFound() { return QStringLiteral("Nothing found"); }
QString closeSearch() { return QStringLiteral("Close search"); }
QString rowName(const QString& kind, const QString& text) { return kind + QStringLiteral(": ") + text; }

}  // namespace wendle::SearchWords
