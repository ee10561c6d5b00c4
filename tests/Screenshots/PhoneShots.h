#pragma once
#include <QString>
#include <functional>

class QWidget;

// The shot list's phone panel (off, starting, adding the board, live, out of
// date, sending, failed, offline, switching off) over an in-process share service.
void phonePanelStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save);
