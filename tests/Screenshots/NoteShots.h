#pragma once
#include <QString>
#include <functional>

class QWidget;

// A rich note on the canvas with every paragraph size, lists, colours and
// highlights: being written (with a selection) beside its read-only face,
// and shown read-only alone.
void noteStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save);
