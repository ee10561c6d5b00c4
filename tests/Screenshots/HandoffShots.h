#pragma once
#include <QString>
#include <functional>

class QWidget;

// Moving projects between computers: the away banner's three forms on a
// sub-board, Home with boards waiting from the other computer (one being
// brought here), and the two questions.
void handoffStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save);
