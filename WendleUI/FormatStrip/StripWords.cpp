/*
 * Hands out the strip's wording as strings made at each call: fixed texts, and a few chosen or
 * shaped by an argument.
 */
#include "WendleUI/FormatStrip/StripWords.h"

#include <QStringList>
#include <array>

namespace wendle::StripWords {

QString cardsTitle(long long count) {
    // Zero and negative counts read "CARD" too; 2 gives "2 CARDS".
    return count < 2 ? QStringLiteral("CARD") : QStringLiteral("%1 CARDS").arg(count);
}
QString text() { return QStringLiteral("TEXT"); }
QString done() { return QStringLiteral("Done"); }
QString stopTypingHelp() { return QStringLiteral("Stop typing (Esc)"); }
QString backToToolsHelp() { return QStringLiteral("Back to the tools"); }
QString textColour() { return QStringLiteral("Text colour"); }
QString textColourHelp() {
    return QStringLiteral("Open the colour wheel for the picked words: pick any colour and watch them change");
}
QString cardColour() { return QStringLiteral("Card colour"); }
QString anyColour() { return QStringLiteral("Any colour"); }
QString fillWheelHelp() { return QStringLiteral("Open the colour wheel for the card: pick any colour and watch it change"); }
QString colours(bool typing) { return typing ? QStringLiteral("Colours") : QStringLiteral("Colour"); }
QString highlight() { return QStringLiteral("Highlight"); }
QString usual() { return QStringLiteral("Usual"); }
QString none() { return QStringLiteral("None"); }

QString panelTitle(const QString& columnTitle) {
    // Skipping empty parts keeps word[0] below valid, since an empty word has no first character.
    // "2 CARDS" becomes "2 cards", then "2 Cards", and comes back as "2 Cards colour".
    QStringList words = columnTitle.toLower().split(u' ', Qt::SkipEmptyParts);
    for (QString& word : words) word[0] = word[0].toUpper();
    return words.join(u' ') + QStringLiteral(" colour");
}

QString toolName(int index) {
    // The position in the array is the index callers pass, so reordering the names relabels the
    // tools. A thirteenth name needs the size raised to compile; an index outside the array gives
    // an empty string.
    static const std::array<const char*, 12> names{"Bold",   "Italic", "Underline", "Strike",  "Title", "Heading",
                                                   "Normal", "Small",  "Bullets",   "Numbers", "Ticks", "Centre"};
    return index >= 0 && index < int(names.size()) ? QString::fromLatin1(names[std::size_t(index)]) : QString();
}

}  // namespace wendle::StripWords
