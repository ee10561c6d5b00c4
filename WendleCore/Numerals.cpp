/*
 * Tests the first code point for a Unicode numeric type, joining a surrogate pair before the
 * lookup; an empty string is not numeric.
 */
#include "WendleCore/Numerals.h"

#include <unicode/uchar.h>

namespace wendle {

bool isNumeric(const QString& character) {
    if (character.isEmpty()) return false;
    const char32_t first = character[0].isHighSurrogate() && character.size() > 1
                               ? QChar::surrogateToUcs4(character[0], character[1])
                               : character[0].unicode();
    return u_getIntPropertyValue(static_cast<UChar32>(first), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

}  // namespace wendle
