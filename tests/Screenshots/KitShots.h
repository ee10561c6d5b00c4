#pragma once
#include <QString>
#include <functional>

class QWidget;

// The kit's pieces on their own: the header rings, the status dots and
// switches, the page blocks (headers, banners, path and folder bars, counting
// and status lines) and the notes, each handed to `save`.
void kitStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save);
