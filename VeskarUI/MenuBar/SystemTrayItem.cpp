#include "VeskarUI/MenuBar/SystemTrayItem.h"

#include <QAction>
#include <QMenu>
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
    connect(icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) activated();
    });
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
