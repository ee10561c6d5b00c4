#pragma once
#include <QString>
#include <functional>

class QWidget;

// The shell's own windows: the quit alert during a copy, the release notes.
void shellStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save);
