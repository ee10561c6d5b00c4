#pragma once
#include <QString>

namespace wendle {

// The planning area's texts compared as Text::same compares them (NFC forms
// equal), through ICU's normaliser, whose time grows with the text's length:
// Qt's own NFC grows with its square for long decomposed text (a pasted page
// of accented or Hangul text stalled every board compare). Two texts compare
// equal exactly when they do by Qt's NFC; the forms themselves can differ
// where Qt 6.4 leaves a composable pair apart (two Chakma-like vowels in a row).
// A lone surrogate stays as written.
QString composed(const QString& text);
bool sameText(const QString& a, const QString& b);

}  // namespace wendle
