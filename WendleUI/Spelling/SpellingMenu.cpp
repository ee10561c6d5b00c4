#include "WendleUI/Spelling/SpellingMenu.h"

#include "Common/Log.h"
#include "Common/Tasks.h"
#include "WendleUI/Spelling/SpellChecker.h"
#include "WendleUI/Spelling/SpellingHighlighter.h"
#include "WendleUI/Spelling/SpellingLog.h"
#include "WendleUI/Spelling/SpellingText.h"
#include "WendleUI/Spelling/SpellingWords.h"
#include "WendleUI/Small/UndoStepEnd.h"

#include <QMenu>
#include <QPointer>
#include <QTextDocument>
#include <algorithm>

namespace wendle {

namespace {

// The looks of the character at `index` of the text from `start` on.
QTextCharFormat looksAt(QTextDocument* document, int start, qsizetype index) {
    QTextCursor after(document);
    after.setPosition(start + int(index) + 1);
    return after.charFormat();
}

// Puts the suggestion in the misspelt word's place as one step, changing only
// what differs: the characters the two share at either end stay as they are,
// with their looks, and the new ones take the looks of the first they replace
// (or of the word's character before them, when they only come in between).
void replaceKeepingLooks(const QTextCursor& word, const QString& misspelt, const QString& suggestion) {
    const qsizetype shorter = std::min(misspelt.size(), suggestion.size());
    qsizetype head = 0;
    while (head < shorter && misspelt[head] == suggestion[head]) ++head;
    qsizetype tail = 0;
    while (tail < shorter - head && misspelt[misspelt.size() - 1 - tail] == suggestion[suggestion.size() - 1 - tail]) ++tail;
    // Never between the halves of a surrogate pair.
    if (head > 0 && misspelt[head - 1].isHighSurrogate()) --head;
    if (tail > 0 && misspelt[misspelt.size() - tail].isLowSurrogate()) --tail;
    const int start = word.selectionStart();
    const qsizetype replaced = misspelt.size() - head - tail;
    const QTextCharFormat looks = looksAt(word.document(), start, replaced > 0 || head == 0 ? head : head - 1);
    QTextCursor part(word.document());
    part.setPosition(start + int(head));
    part.setPosition(start + int(head + replaced), QTextCursor::KeepAnchor);
    part.beginEditBlock();
    part.removeSelectedText();
    part.insertText(suggestion.mid(head, suggestion.size() - head - tail), looks);
    closeUndoStep(part);
    part.endEditBlock();
}

// The suggestions put in their rows; a row left over stays, empty. An open
// menu keeps its width, so that a shorter text takes no entry from under the pointer.
void land(QMenu& menu, const QList<QAction*>& rows, const QStringList& suggestions, const QTextCursor& word,
          const QString& misspelt) {
    if (menu.isVisible()) menu.setMinimumWidth(menu.width());
    rows.first()->setText(SpellingWords::noSuggestions());
    for (qsizetype i = 0; i < rows.size() && i < suggestions.size(); ++i) {
        QAction* row = rows[i];
        const QString suggestion = suggestions[i];
        row->setText(suggestion);
        row->setEnabled(true);
        QObject::connect(row, &QAction::triggered, row, [word = QTextCursor(word), misspelt, suggestion]() mutable {
            // A text that came in while the menu was open moved the word away
            // (or took it): the suggestion goes nowhere else.
            if (word.selectedText() != misspelt) return;
            replaceKeepingLooks(word, misspelt, suggestion);
        });
    }
}

}  // namespace

bool SpellingMenu::offer(QMenu& menu, SpellingHighlighter& highlighter, int position) {
    QTextCursor word = highlighter.misspeltAt(position);
    if (word.isNull()) return false;
    SpellChecker& checker = highlighter.checker();
    const QString misspelt = word.selectedText();
    const QString text = SpellingText::checkable(misspelt);
    QList<QAction*> rows;
    for (int i = 0; i < kRows; ++i) {
        auto* row = new QAction(i == 0 ? SpellingWords::lookingForSuggestions() : QString(), &menu);
        row->setEnabled(false);
        rows << row;
    }
    QList<QAction*> entries = rows;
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
    // Lands nowhere once the menu is gone.
    Tasks::whenFinished<QStringList>(&menu, checker.suggest(text, kRows),
                                     [&menu, rows, word, misspelt](const QFuture<QStringList>& found) {
                                         QStringList suggestions;
                                         try {
                                             suggestions = Tasks::resultOf(found);
                                         } catch (...) {
                                             Log::passedOver(lcSpelling(), QStringLiteral("looking for suggestions"));
                                         }
                                         land(menu, rows, suggestions, word, misspelt);
                                     });
    return true;
}

}  // namespace wendle
