#pragma once
#include <QString>
#include <functional>

class QWidget;

// The add-shot sheet over a real planning model and store: a new draft, three
// scenes with the board's pictures and one picked, and the upload well with a
// photo's thumbnail and while a drag hovers.
void addShotStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save);
