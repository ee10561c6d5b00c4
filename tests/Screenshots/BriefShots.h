#pragma once
#include <QString>
#include <functional>

class QWidget;

// Filling a board from a brief over a real planning model and store: the
// toolbar's "From a brief", the sheet empty, with a file read, reading, and
// the review list with a check note and a replace note.
void briefStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save);
