#pragma once

class QMenu;

namespace wendle {

class SpellingHighlighter;

// The spelling entries of a context menu over a misspelt word: up to five
// suggestions, each putting itself in the word's place as one undo step,
// then "Add to Dictionary", in front of the menu's own entries.
class SpellingMenu {
public:
    // Adds the entries when `position` lies in a word the highlighter marks;
    // false, the menu untouched, otherwise.
    static bool offer(QMenu& menu, SpellingHighlighter& highlighter, int position);
};

}  // namespace wendle
