#pragma once
#include <QString>
#include <functional>

class QWidget;

// The planning settings' section for the user's other computer, not set up
// and set up, the dialog that shows a new key, the one that takes a key (with
// a text that is none), and the question before forgetting it.
void otherComputerStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save);
