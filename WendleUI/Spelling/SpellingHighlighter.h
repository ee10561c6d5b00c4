#pragma once
#include <QColor>
#include <QSyntaxHighlighter>
#include <QTextCursor>

namespace wendle {

class SpellChecker;

// Underlines every misspelt word of one document with a red wave, in the
// layout only: the text, its formats and its undo steps stay as they are.
// It marks again whenever the checker's words change; deleting it takes
// every mark away.
class SpellingHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    SpellingHighlighter(QTextDocument* document, SpellChecker& checker, const QColor& wave);
    SpellChecker& checker() const { return checker_; }
    // A cursor selecting the misspelt word at `position` of the document (the
    // caret inside it or right after it), or a null cursor.
    QTextCursor misspeltAt(int position) const;

protected:
    void highlightBlock(const QString& text) override;

private:
    SpellChecker& checker_;
    QTextCharFormat mark_;
};

}  // namespace wendle
