#pragma once
#include <QString>
#include <QStringList>

namespace wendle::WritingChars {

// Whitespace: the Unicode space separators and the tab.
bool isWhitespace(char32_t c);
// Line breaks: U+000A to U+000D, U+0085 and the line and paragraph separators.
bool isLineBreak(char32_t c);
bool isWhitespaceOrBreak(char32_t c);
// Whether the character at `i` has a combining mark (or a joiner) right after
// it: the two are one character (" \u0301" is no blank), which a trim keeps
// whole. A tab or a line break is a character alone.
bool carriesMark(const QString& s, qsizetype i);

// The text without whitespace at both ends (line breaks stay).
QString trimSpace(const QString& s);
// The text without whitespace and line breaks at both ends.
QString trimSpaceAndBreaks(const QString& s);
// The text without the characters `strip` holds at both ends.
QString trimWhere(const QString& s, bool (*strip)(char32_t));

// The text split at every character `at` holds, empty pieces kept.
QStringList splitAtAny(const QString& s, const QString& at);

}  // namespace wendle::WritingChars
