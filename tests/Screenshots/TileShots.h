#pragma once
#include <QString>
#include <functional>

class QWidget;

// A picture section's tiles over a real model and store: the badges (GIF,
// caption, cover, time) with one picture picked, and a picture being dragged
// with its ghost under the pointer.
void tileStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save);
