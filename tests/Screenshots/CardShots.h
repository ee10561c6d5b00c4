#pragma once
#include <QString>
#include <functional>

class QWidget;

// The free cards over a real planning model and store: every kind on an
// editable and a read-only board, a picked card with its tool pill, the board
// screen's add bar and the presets panel, into `folder`.
void freeCardStates(const QString& suffix, const QString& folder,
                    const std::function<void(QWidget&, const QString&)>& save);
