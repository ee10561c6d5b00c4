#pragma once

class QMenu;

namespace wendle {

class SpellingHighlighter;

// The spelling entries of a context menu over a misspelt word, in front of
// the menu's own entries: five rows for the suggestions, then "Add to
// Dictionary". The menu is whole at once: the suggestions are looked up off
// the GUI thread, the first row says so meanwhile, and they land in their
// rows, each putting itself in the word's place as one undo step. The rows
// are kept whatever comes, so no entry moves under the pointer.
class SpellingMenu {
public:
    static constexpr int kRows = 5;
    // Adds the entries when `position` lies in a word the highlighter marks;
    // false, the menu untouched, otherwise.
    static bool offer(QMenu& menu, SpellingHighlighter& highlighter, int position);
};

}  // namespace wendle
