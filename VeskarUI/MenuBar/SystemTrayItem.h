#pragma once
#include "VeskarUI/MenuBar/StatusItem.h"

#include <QObject>
#include <QSystemTrayIcon>
#include <memory>

class QMenu;

// The tray item on a real desktop (QSystemTrayIcon): a StatusNotifierItem
// where a watcher runs (Plasma, XFCE, GNOME with the AppIndicator extension),
// else the X11 tray. Its menu, which some panels open on any click: "Show
// status", "Open Veskar", "Sort downloads…", "Quit".
class SystemTrayItem : public QObject, public StatusItem {
    Q_OBJECT
public:
    struct Menu {
        std::function<void()> open, sort, quit;
        std::function<void()> status;  // "Show status": the popover; none: no such entry
    };

    explicit SystemTrayItem(Menu menu, QObject* parent = nullptr);
    ~SystemTrayItem() override;

    // A tray to put the item in exists on this desktop.
    static bool trayAvailable();
    // The bus name of the panel's host for StatusNotifierItems.
    static inline const QString statusNotifierWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");

    void setIcon(const QIcon& icon) override;
    void setTexts(const QString& toolTip, const QString& spokenLabel) override;
    void setVisible(bool visible) override;
    bool isVisible() const override;
    QRect geometry() const override;

    QSystemTrayIcon& icon() { return *icon_; }
    QMenu& menu() { return *menu_; }

private:
    // The icon's report of a click: a press reaches `activated` once the
    // events it came with are handled, unless a double-click took it back.
    void iconActivated(QSystemTrayIcon::ActivationReason reason);
    void reportPresses();

    std::unique_ptr<QMenu> menu_;
    QSystemTrayIcon* icon_;
    int pressesWaiting_ = 0;
};
