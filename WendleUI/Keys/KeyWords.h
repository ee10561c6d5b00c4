#pragma once
#include <QString>

// The meanings of the board's keys that menus show as item names too.
namespace wendle::KeyWords {

QString zoomIn();
QString zoomOut();
QString showWholeBoard();
QString showShortcuts();

}  // namespace wendle::KeyWords
