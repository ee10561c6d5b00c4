#pragma once
#include <QDBusConnection>
#include <QString>
#include <functional>

class AppModel;

// The hooks a desktop program fills in when it starts: notifications through the
// desktop's notification service, and open at login as an autostart entry.
namespace ShellHooks {

struct Powers {
    QString program;              // the program's path, for the autostart entry
    std::function<void()> beep;   // sounds instead of a notification's own while the popover shows
    QDBusConnection bus = QDBusConnection::sessionBus();
    // A click on a card's notification (from the server that showed it).
    std::function<void(const QString& card)> clicked;
};

// The four notification hooks always; open at login except in the fake drive
// scope, where it stays off and untouched. The hooks hold what they use
// weakly: once the model is gone they do nothing.
void install(AppModel& model, Powers powers);

}  // namespace ShellHooks
