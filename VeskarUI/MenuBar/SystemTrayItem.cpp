#include "VeskarUI/MenuBar/SystemTrayItem.h"

#include <QAction>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QGuiApplication>
#include <QMenu>
#include <QMetaObject>
#include <QPointer>
#include <utility>
#include <QSystemTrayIcon>
#include <cstdlib>
#include <string>
#include <xcb/xcb.h>

namespace {

// A panel's X11 tray holds the selection of one of the screens.
bool x11TrayOwned() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return false;
    const int screens = xcb_setup_roots_length(xcb_get_setup(c));
    bool owned = false;
    for (int n = 0; n < screens && !owned; ++n) {
        const std::string name = "_NET_SYSTEM_TRAY_S" + std::to_string(n);
        xcb_intern_atom_reply_t* atom =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(name.size()), name.c_str()), nullptr);
        if (atom && atom->atom) {
            xcb_get_selection_owner_reply_t* owner =
                xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr);
            owned = owner && owner->owner;
            std::free(owner);
        }
        std::free(atom);
    }
    return owned;
}

bool statusNotifierWatcherRuns() {
    const QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    return bus && bus->isServiceRegistered(SystemTrayItem::statusNotifierWatcher).value();
}

}  // namespace

SystemTrayItem::SystemTrayItem(Menu menu, QObject* parent)
    : QObject(parent), menu_(std::make_unique<QMenu>()), icon_(new QSystemTrayIcon(this)) {
    menu_->setObjectName(QStringLiteral("trayMenu"));
    auto add = [this](const QString& text, const QString& name, std::function<void()> action) {
        QAction* item = menu_->addAction(text);
        item->setObjectName(name);
        connect(item, &QAction::triggered, this, [action = std::move(action)] { action(); });
    };
    if (menu.status) add(QStringLiteral("Show status"), QStringLiteral("trayStatus"), std::move(menu.status));
    add(QStringLiteral("Open Veskar"), QStringLiteral("trayOpen"), std::move(menu.open));
    add(QStringLiteral("Sort downloads…"), QStringLiteral("traySort"), std::move(menu.sort));
    menu_->addSeparator();
    add(QStringLiteral("Quit"), QStringLiteral("trayQuit"), std::move(menu.quit));
    icon_->setContextMenu(menu_.get());
    connect(icon_, &QSystemTrayIcon::activated, this, &SystemTrayItem::iconActivated);
}

void SystemTrayItem::iconActivated(QSystemTrayIcon::ActivationReason reason) {
    // The X11 tray sends a double-click as a press, a press, then the
    // double-click, all from the one second press's events: each press is
    // reported after those events, and the double-click takes back its own
    // press, so the double-click is the one click its first press made.
    if (reason == QSystemTrayIcon::DoubleClick) {
        if (pressesWaiting_ > 0) --pressesWaiting_;
        return;
    }
    if (reason != QSystemTrayIcon::Trigger) return;
    if (pressesWaiting_++ > 0) return;
    QMetaObject::invokeMethod(this, &SystemTrayItem::reportPresses, Qt::QueuedConnection);
}

void SystemTrayItem::reportPresses() {
    // A click may end the program, and this item with it.
    const QPointer<SystemTrayItem> self(this);
    for (int n = std::exchange(pressesWaiting_, 0); n > 0 && self; --n) activated();
}

SystemTrayItem::~SystemTrayItem() {
    delete icon_;
    icon_ = nullptr;
}

bool SystemTrayItem::trayAvailable() {
    // The toolkit settles whether it puts its icons on the D-Bus tray at its
    // first look and keeps that answer for the process: it is asked only once
    // some tray is there, so a watcher that comes later is still taken up.
    if (!statusNotifierWatcherRuns() && !x11TrayOwned()) return false;
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void SystemTrayItem::setIcon(const QIcon& icon) { icon_->setIcon(icon); }

void SystemTrayItem::setTexts(const QString& toolTip, const QString& spokenLabel) {
    // Panels read the tooltip out; the menu carries the longer label.
    icon_->setToolTip(toolTip);
    menu_->setAccessibleName(spokenLabel);
}

void SystemTrayItem::setVisible(bool visible) { icon_->setVisible(visible); }

bool SystemTrayItem::isVisible() const { return icon_->isVisible(); }

QRect SystemTrayItem::geometry() const { return icon_->geometry(); }
