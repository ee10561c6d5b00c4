#pragma once
#include <QString>
#include <functional>

class QWidget;

// The board's trash sheet over a real planning model and store, empty and
// full, the colour panel and the card colour menu.
void trashAndColourStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save);
