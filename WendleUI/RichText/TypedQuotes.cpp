/*
 * Picks a curly quote from the typed character and its neighbour alone.
 */
#include "WendleUI/RichText/TypedQuotes.h"

#include <QString>

namespace wendle {

std::optional<QChar> curlyQuote(QChar typed, std::optional<QChar> before) {
    const bool twice = typed == u'"';
    if (!twice && typed != u'\'') return std::nullopt;
    static const QString opensAfter = QStringLiteral("([{\u201C\u2018");
    // The empty case is tested first, so before is read only when set.
    const bool opening = !before || before->isSpace() || opensAfter.contains(*before);
    if (twice) return QChar(opening ? 0x201C : 0x201D);
    return QChar(opening ? 0x2018 : 0x2019);
}

}  // namespace wendle
