#pragma once
#include <QColor>
#include <QSyntaxHighlighter>
#include <QTextCursor>

namespace wendle {

class SpellChecker;

// Underlines every misspelt word of one document with a red wave, in the
// layout only: the text, its formats and its undo steps stay as they are.
// Marking never reads as an edit: the whole document is marked with the
// document's signals held (a highlighter's own pass would announce a change
// of contents, and an editor that stores its text on every change would
// store it again), when it is made, whenever the checker's words change, and
// when it goes, taking every mark away. Typing is marked as it happens.
class SpellingHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    SpellingHighlighter(QTextDocument* document, SpellChecker& checker, const QColor& wave);
    ~SpellingHighlighter() override;
    SpellChecker& checker() const { return checker_; }
    // Marks the words with a wave of this colour from now on (the appearance
    // changed), the ones marked already too.
    void setWave(const QColor& wave);
    // A cursor selecting the misspelt word at `position` of the document (the
    // caret inside it or right after it), or a null cursor.
    QTextCursor misspeltAt(int position) const;

protected:
    void highlightBlock(const QString& text) override;

private:
    void markAll();

    SpellChecker& checker_;
    QTextCharFormat mark_;
};

}  // namespace wendle
