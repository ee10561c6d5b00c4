#include "VeskarUI/MenuBar/SystemTrayItem.h"

#include <QAction>
#include <QMenu>
#include <QMetaObject>
#include <QPointer>
#include <utility>
#include <QSystemTrayIcon>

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

bool SystemTrayItem::trayAvailable() { return QSystemTrayIcon::isSystemTrayAvailable(); }

void SystemTrayItem::setIcon(const QIcon& icon) { icon_->setIcon(icon); }

void SystemTrayItem::setTexts(const QString& toolTip, const QString& spokenLabel) {
    // Panels read the tooltip out; the menu carries the longer label.
    icon_->setToolTip(toolTip);
    menu_->setAccessibleName(spokenLabel);
}

void SystemTrayItem::setVisible(bool visible) { icon_->setVisible(visible); }

bool SystemTrayItem::isVisible() const { return icon_->isVisible(); }

QRect SystemTrayItem::geometry() const { return icon_->geometry(); }
