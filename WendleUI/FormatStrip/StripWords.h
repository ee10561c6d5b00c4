#pragma once
#include <QString>

// The format strip's sentences.
namespace wendle::StripWords {

// "CARD" for one card, else the count and "CARDS".
QString cardsTitle(long long count);
QString text();
QString done();
QString stopTypingHelp();
QString backToToolsHelp();
QString textColour();
QString textColourHelp();
QString cardColour();
QString anyColour();
QString fillWheelHelp();
// The colour pop tile's name: "Colours" while typing, "Colour" for picked cards.
QString colours(bool typing);
QString highlight();
QString usual();
QString none();
// The colour panel's title for a column: each word capitalised, then " colour".
QString panelTitle(const QString& columnTitle);
// The text tools' names, in the strip's order.
QString toolName(int index);

}  // namespace wendle::StripWords
