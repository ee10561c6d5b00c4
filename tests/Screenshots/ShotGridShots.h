#pragma once
#include <QString>
#include <functional>

class QWidget;

// The shot list drawn in a shots section over a real planning model and
// store: two scenes at zoom 1 and 0.5, a tile typed in, a focused frame with
// its controls, the grid read-only, and the image pick sheet with and without
// the board's pictures.
void shotGridStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save);
