#pragma once
#include <QString>
#include <functional>

class QWidget;

// The tray icon in each state on light and dark panels, the orb's moods, the
// new-downloads nudge and the top-panel snippet, each handed to `save`. The
// application's palette decides light or dark (`suffix` names it).
void trayStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save);
