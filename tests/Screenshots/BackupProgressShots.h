#pragma once
#include <QString>
#include <functional>

class QWidget;

// The backup progress window: nothing, a running backup, paused, a job
// waiting for folders; and the backup result alert.
void backupStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save);
