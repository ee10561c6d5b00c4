/*
 * Character tests and the trims and splits built on them, working on UTF-16 text while judging
 * whole code points. The named trims pass a test to trimWhere(), which joins surrogate pairs
 * before asking it and uses carriesMark() to keep a blank that has a mark on it.
 */
#include "WendleCore/Writing/WritingChars.h"

namespace wendle::WritingChars {

bool isWhitespace(char32_t c) { return c == U'\t' || QChar::category(c) == QChar::Separator_Space; }

bool isLineBreak(char32_t c) {
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool isWhitespaceOrBreak(char32_t c) { return isWhitespace(c) || isLineBreak(c); }

bool carriesMark(const QString& s, qsizetype i) {
    if (i + 1 >= s.size()) return false;
    const QChar::Category own = s[i].category();
    if (own == QChar::Other_Control || own == QChar::Separator_Line || own == QChar::Separator_Paragraph) return false;
    const QChar next = s[i + 1];
    // The zero-width non-joiner and joiner are format characters, not marks, so the category test
    // below would miss them.
    if (next.unicode() == 0x200C || next.unicode() == 0x200D) return true;
    const bool pair = next.isHighSurrogate() && i + 2 < s.size() && s[i + 2].isLowSurrogate();
    const QChar::Category k = QChar::category(pair ? QChar::surrogateToUcs4(next, s[i + 2]) : char32_t(next.unicode()));
    return k >= QChar::Mark_NonSpacing && k <= QChar::Mark_Enclosing;
}

QString trimWhere(const QString& s, bool (*strip)(char32_t)) {
    qsizetype start = 0, end = s.size();
    while (start < end) {
        const bool pair = s[start].isHighSurrogate() && start + 1 < end && s[start + 1].isLowSurrogate();
        const char32_t c = pair ? QChar::surrogateToUcs4(s[start], s[start + 1]) : s[start].unicode();
        // Without the mark test, a leading space with an accent on it would be cut off and leave
        // the accent alone.
        if (!strip(c) || carriesMark(s, start)) break;
        start += pair ? 2 : 1;
    }
    // No mark test is needed from this end: the mark itself comes last, and a test that refuses
    // marks stops there, before reaching its blank.
    while (end > start) {
        const bool pair = s[end - 1].isLowSurrogate() && end - 2 >= start && s[end - 2].isHighSurrogate();
        const char32_t c = pair ? QChar::surrogateToUcs4(s[end - 2], s[end - 1]) : s[end - 1].unicode();
        if (!strip(c)) break;
        end -= pair ? 2 : 1;
    }
    return s.mid(start, end - start);
}

QString trimSpace(const QString& s) { return trimWhere(s, isWhitespace); }

QString trimSpaceAndBreaks(const QString& s) { return trimWhere(s, isWhitespaceOrBreak); }

QStringList splitAtAny(const QString& s, const QString& at) {
    QStringList out;
    qsizetype start = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (at.contains(s[i])) {
            out.push_back(s.mid(start, i - start));
            start = i + 1;
        }
    }
    // The rest is added even when empty: "a,b," split at "," gives "a", "b" and "".
    out.push_back(s.mid(start));
    return out;
}

}  // namespace wendle::WritingChars
