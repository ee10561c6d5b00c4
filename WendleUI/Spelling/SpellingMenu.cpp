#include "WendleUI/Spelling/SpellingMenu.h"

#include "WendleUI/Spelling/SpellChecker.h"
#include "WendleUI/Spelling/SpellingHighlighter.h"
#include "WendleUI/Spelling/SpellingText.h"
#include "WendleUI/Spelling/SpellingWords.h"

#include <QMenu>
#include <QPointer>

namespace wendle {

bool SpellingMenu::offer(QMenu& menu, SpellingHighlighter& highlighter, int position) {
    QTextCursor word = highlighter.misspeltAt(position);
    if (word.isNull()) return false;
    SpellChecker& checker = highlighter.checker();
    const QString misspelt = word.selectedText();
    const QString text = SpellingText::checkable(misspelt);
    QList<QAction*> entries;
    for (const QString& suggestion : checker.suggestions(text)) {
        auto* action = new QAction(suggestion, &menu);
        QObject::connect(action, &QAction::triggered, &menu, [word, misspelt, suggestion]() mutable {
            // A text that came in while the menu was open moved the word away
            // (or took it): the suggestion goes nowhere else.
            if (word.selectedText() != misspelt) return;
            word.insertText(suggestion);
        });
        entries << action;
    }
    if (entries.isEmpty()) {
        auto* none = new QAction(SpellingWords::noSuggestions(), &menu);
        none->setEnabled(false);
        entries << none;
    }
    auto* separator = new QAction(&menu);
    separator->setSeparator(true);
    entries << separator;
    auto* add = new QAction(SpellingWords::addToDictionary(), &menu);
    QObject::connect(add, &QAction::triggered, &menu, [checker = QPointer<SpellChecker>(&checker), text] {
        if (checker) checker->addWord(text);
    });
    entries << add;
    QAction* first = menu.actions().isEmpty() ? nullptr : menu.actions().first();
    menu.insertActions(first, entries);
    if (first) menu.insertSeparator(first);
    return true;
}

}  // namespace wendle
