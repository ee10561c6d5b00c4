#pragma once
#include <QString>

namespace wendle {

// Whether a user-perceived character is numeric in Unicode's sense: its first
// code point has a numeric type (decimal digits of every script, but also
// fractions, Roman numerals, circled and CJK numbers). Wider than QChar::isNumber
// for characters beyond the first plane, and one rule for every caller.
bool isNumeric(const QString& character);

}  // namespace wendle
