#pragma once
#include <QString>
#include <QStringList>

// The text rules every part of the engine shares, decided once here:
// - Equality: two texts are the same when their NFC forms are equal (canonical
//   equivalence), letter case counting.
// - Ignoring case: NFC forms compared with Qt's locale-free case folding; accents count.
// - Lengths: user-perceived characters (grapheme clusters), never bytes or UTF-16 units.
// - Trimming: spaces and tabs only (Unicode space separators and the tab; line breaks stay).
// - Plain order: NFC forms compared by character codes, so "B" sorts before "a".
// - Browser order: the localised comparison a file browser uses (letter case ignored,
//   runs of digits compared by value: "Project 9" before "Project 10").
namespace Text {

QString nfc(const QString& s);
bool same(const QString& a, const QString& b);
bool sameIgnoringCase(const QString& a, const QString& b);
// The lower-case form used as a key where names are grouped ignoring case.
QString lower(const QString& s);

qsizetype characterCount(const QString& s);
// The user-perceived characters of s, in order.
QStringList characters(const QString& s);
// The first / last n characters (all of s when it is shorter).
QString firstCharacters(const QString& s, qsizetype n);
QString lastCharacters(const QString& s, qsizetype n);
// s without its first / last n characters (empty when it is not longer).
QString droppingFirst(const QString& s, qsizetype n);
QString droppingLast(const QString& s, qsizetype n);

bool isSpaceOrTab(QChar c);
QString trimmed(const QString& s);
// s as one line that reads as its characters are stored: control characters
// (line breaks, tabs, NUL, escapes) and the line and paragraph separators
// become spaces, and the invisible marks that turn the direction of the text
// after them (U+061C, U+200E/F, U+202A to U+202E, U+2066 to U+2069: "gnp.exe"
// shown as "exe.png") are dropped. Nothing else changes.
QString oneLine(const QString& s);

bool plainLess(const QString& a, const QString& b);
void sortPlain(QStringList& names);

int browserCompare(const QString& a, const QString& b);
void sortForBrowser(QStringList& names);

}  // namespace Text
