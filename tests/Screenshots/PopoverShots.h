#pragma once
#include <QString>
#include <functional>

class QWidget;

// The tray popover in each of its states: no card, the role question, each
// card block, the other drives, a message; each handed to `save`.
void popoverStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save);
