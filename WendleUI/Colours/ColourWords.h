#pragma once
#include <QString>

namespace wendle {

// The sentences of the colour menus.
namespace ColourWords {

// The item that makes a card plain again.
QString white();
// The item that takes the card surface away.
QString noCard();
// An item's label with the mark of the chosen one.
QString chosen(const QString& label);

}  // namespace ColourWords
}  // namespace wendle
