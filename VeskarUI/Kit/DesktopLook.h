#pragma once
#include <QDBusConnection>
#include <QDBusVariant>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

class QDBusMessage;

// The desktop's look as the drawers need it: whether the tray's panel is dark
// and whether the desktop turned its animations off. The settings are asked
// of the bus once, when made, without waiting for the answers: until they
// land a light panel and motion on hold. Later changes (the user's switch, a
// theme that follows the time of day) come as the services' signals, and
// `changed` tells whenever what the look says differs. A desktop that never
// answers leaves the defaults; the GUI thread never waits on the bus.
class DesktopLook : public QObject {
    Q_OBJECT
public:
    // Asks on `bus` (a connection that is not connected: nobody, the defaults
    // hold) for the desktop named like XDG_CURRENT_DESKTOP.
    DesktopLook(const QDBusConnection& bus, QString currentDesktop, QObject* parent = nullptr);
    // This session's (the session bus, XDG_CURRENT_DESKTOP), made on first use
    // on the GUI thread and kept with the application object.
    static DesktopLook& session();

    // The panel counts as dark (DesktopSettings::darkPanel).
    bool darkPanel() const;
    // The desktop turned its animations off (GNOME's enable-animations).
    bool reduceMotion() const { return reduceMotion_; }
    // Every question asked has its answer (or its error).
    bool settled() const { return waiting_ == 0; }

signals:
    void changed();

private slots:
    // The portal's and XFCE's settings services telling of a setting changed.
    void portalSettingChanged(const QString& group, const QString& key, const QDBusVariant& value);
    void xfconfPropertyChanged(const QString& channel, const QString& property, const QDBusVariant& value);

private:
    // Runs `update`, then tells `changed` when what the look says differs.
    void changing(const std::function<void()>& update);
    void takeColourScheme(const std::optional<QVariant>& value);
    void takeAnimations(const std::optional<QVariant>& value);
    void ask(const QDBusConnection& bus, const QDBusMessage& question, std::function<void(const QDBusMessage&)> landed);

    QString desktop_;
    std::optional<uint> colourScheme_;
    std::optional<bool> panelDarkMode_;
    bool reduceMotion_ = false;
    int waiting_ = 0;
};
