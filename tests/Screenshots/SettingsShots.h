#pragma once
#include <QString>
#include <functional>

class QWidget;

// The settings window's pages (main fresh and full, each kind of drive page,
// help, backups, the removal question), each handed to `save`. The
// application's palette decides light or dark (`suffix` names it).
void settingsStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save);
