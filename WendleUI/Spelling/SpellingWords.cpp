/*
 * Gives the spelling menu its texts, each looked up on every call through Qt's translation in the
 * context "Spelling".
 */
#include "WendleUI/Spelling/SpellingWords.h"

#include <QCoreApplication>

namespace wendle::SpellingWords {

QString addToDictionary() { return QCoreApplication::translate("Spelling", "Add to Dictionary"); }
QString noSuggestions() { return QCoreApplication::translate("Spelling", "No Suggestions"); }
QString lookingForSuggestions() { return QCoreApplication::translate("Spelling", "Looking for Suggestions…"); }

}  // namespace wendle::SpellingWords
