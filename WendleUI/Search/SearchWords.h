#pragma once
#include <QString>

// The board search panel's sentences.
namespace wendle::SearchWords {

// The field's placeholder, and the panel's name for screen readers.
QString searchThisBoard();
QString nothingFound();
// The close button's tip and name.
QString closeSearch();
// A row's name for screen readers: its kind, then its text.
QString rowName(const QString& kind, const QString& text);

}  // namespace wendle::SearchWords
