#pragma once
#include <QDBusConnection>
#include <QObject>

class AppModel;
class DesktopNotifications;

// The new-downloads prompt as one desktop notification, where the nudge under
// the panel cannot be placed (a Wayland platform the user chose): its title
// and text are the prompt's, and its "Sort" action (or a click on it) accepts
// the prompt. Put away, the notification is withdrawn; closed on the server
// (put away in its list), it puts the prompt away as not now.
class SortPromptNotice : public QObject {
    Q_OBJECT
public:
    static inline const QString key = QStringLiteral("sort-prompt");
    static inline const QString actionTitle = QStringLiteral("Sort");

    SortPromptNotice(AppModel& model, const QDBusConnection& bus, QObject* parent = nullptr);
    void show();
    void hide();

private:
    AppModel& model_;
    DesktopNotifications* notifications_;
};
