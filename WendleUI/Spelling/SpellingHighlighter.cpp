/*
 * Asks the checker about each word of a document and underlines the wrong ones. highlightBlock and
 * misspeltAt both cut words with SpellingText and look up their checkable form, so marks and menu
 * go by the same test. A new colour or the checker's changed signal sends markAll over the whole
 * document again.
 */
#include "WendleUI/Spelling/SpellingHighlighter.h"

#include "WendleUI/Spelling/SpellChecker.h"
#include "WendleUI/Spelling/SpellingText.h"

#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextDocument>

namespace wendle {

SpellingHighlighter::SpellingHighlighter(QTextDocument* document, SpellChecker& checker, const QColor& wave)
    : QSyntaxHighlighter(document), checker_(checker) {
    setObjectName(QStringLiteral("spellingHighlighter"));
    mark_.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    mark_.setUnderlineColor(wave);
    connect(&checker_, &SpellChecker::changed, this, &SpellingHighlighter::markAll);
    // At once, which also spares the pass the base class would make later.
    markAll();
}

SpellingHighlighter::~SpellingHighlighter() {
    // Detached here with the signals held, since the base destructor would do it with them live.
    // The document is null when it went first.
    if (QTextDocument* marked = document()) {
        const QSignalBlocker quiet(marked);
        setDocument(nullptr);
    }
}

void SpellingHighlighter::setWave(const QColor& wave) {
    if (mark_.underlineColor() == wave) return;
    mark_.setUnderlineColor(wave);
    markAll();
}

void SpellingHighlighter::markAll() {
    if (QTextDocument* marked = document()) {
        const QSignalBlocker quiet(marked);
        rehighlight();
    }
}

void SpellingHighlighter::highlightBlock(const QString& text) {
    for (const SpellingText::Span& span : SpellingText::words(text)) {
        if (!checker_.isRight(SpellingText::checkable(QStringView(text).mid(span.start, span.length))))
            setFormat(span.start, span.length, mark_);
    }
}

QTextCursor SpellingHighlighter::misspeltAt(int position) const {
    const QTextBlock block = document() ? document()->findBlock(position) : QTextBlock();
    if (!block.isValid()) return {};
    const QString text = block.text();
    const auto span = SpellingText::wordAt(text, position - block.position());
    if (!span || checker_.isRight(SpellingText::checkable(QStringView(text).mid(span->start, span->length)))) return {};
    QTextCursor cursor(block);
    // Spans count from the block's start: a word at 4 of length 3, in a block starting at 20, is
    // selected from 24 to 27.
    cursor.setPosition(block.position() + span->start);
    cursor.setPosition(block.position() + span->start + span->length, QTextCursor::KeepAnchor);
    return cursor;
}

}  // namespace wendle
