/*
 * Cuts text into words and brings a word into the form that is looked up. wordAt searches the
 * result of words, so both agree on where a word lies. Positions must come from the spans, never
 * from checkable's result, which can be shorter than the word it was given.
 */
#include "WendleUI/Spelling/SpellingText.h"

namespace wendle {

namespace {

bool isApostrophe(QChar c) { return c == QLatin1Char('\'') || c == QChar(0x2019); }
bool inWord(QChar c) { return c.isLetter() || c.isMark(); }
bool marksCode(QChar c) { return c.isDigit() || c == QLatin1Char('_') || c == QLatin1Char('@') || c == QLatin1Char('/'); }

}  // namespace

std::vector<SpellingText::Span> SpellingText::words(QStringView text) {
    std::vector<Span> out;
    const int n = int(text.size());
    int i = 0;
    while (i < n) {
        if (text[i].isSpace()) {
            ++i;
            continue;
        }
        // One stretch without white space: all its words, or none when it is code.
        int end = i;
        bool code = false;
        for (; end < n && !text[end].isSpace(); ++end) {
            if (marksCode(text[end])) code = true;
        }
        while (i < end) {
            if (!inWord(text[i])) {
                ++i;
                continue;
            }
            // For 'don't' in single quotes the opening quote is skipped above, the inner
            // apostrophe stays because a letter follows it, and the closing one ends the word:
            // start 1, length 5.
            const int start = i;
            while (i < end && (inWord(text[i]) || (isApostrophe(text[i]) && i + 1 < end && text[i + 1].isLetter()))) ++i;
            if (!code) out.push_back({start, i - start});
        }
    }
    return out;
}

std::optional<SpellingText::Span> SpellingText::wordAt(QStringView text, int offset) {
    for (const Span& span : words(text)) {
        if (offset >= span.start && offset <= span.start + span.length) return span;
        if (span.start > offset) break;
    }
    return std::nullopt;
}

QString SpellingText::checkable(QStringView word) {
    QString out = word.toString().normalized(QString::NormalizationForm_C);
    out.replace(QChar(0x2019), QLatin1Char('\''));
    return out;
}

}  // namespace wendle
