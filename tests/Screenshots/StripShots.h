#pragma once
#include <QString>
#include <functional>

class QWidget;

// The format strip for a note, for cards and for a box, its colour tile
// open, the board's own menu and the planning Format and Arrange menus.
void stripAndMenuStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save);
