#pragma once
#include <QString>
#include <functional>

class QWidget;

// The write-up over a real planning model and store: "Write it up" on a goal
// box, and the sheet writing, written with a check note, and failed because no
// writer is set up.
void writeUpStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save);
