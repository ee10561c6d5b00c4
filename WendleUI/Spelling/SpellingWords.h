#pragma once
#include <QString>

namespace wendle {

// Every sentence of the spelling menu.
namespace SpellingWords {

QString addToDictionary();
// Shown, greyed, in place of suggestions when the dictionaries have none.
QString noSuggestions();
// Shown, greyed, where the suggestions come while they are looked up.
QString lookingForSuggestions();

}  // namespace SpellingWords

}  // namespace wendle
