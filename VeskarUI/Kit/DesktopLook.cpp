#include "VeskarUI/Kit/DesktopLook.h"

#include "VeskarUI/Kit/DesktopSettings.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QPointer>
#include <utility>

DesktopLook::DesktopLook(const QDBusConnection& bus, QString currentDesktop, QObject* parent)
    : QObject(parent), desktop_(std::move(currentDesktop)) {
    if (!bus.isConnected()) return;
    ask(bus, DesktopSettings::portalRead(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme")),
        [this](const QDBusMessage& reply) {
            const std::optional<QVariant> value = DesktopSettings::portalValue(reply);
            bool known = false;
            const uint scheme = value ? value->toUInt(&known) : 0;
            if (known) colourScheme_ = scheme;
        });
    ask(bus, DesktopSettings::portalRead(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations")),
        [this](const QDBusMessage& reply) {
            const std::optional<QVariant> value = DesktopSettings::portalValue(reply);
            reduceMotion_ = value && value->typeId() == QMetaType::Bool && !value->toBool();
        });
    if (DesktopSettings::desktopIs(desktop_, QStringLiteral("XFCE"))) {
        ask(bus, DesktopSettings::xfcePanelDarkModeRead(),
            [this](const QDBusMessage& reply) { panelDarkMode_ = DesktopSettings::xfcePanelDarkModeValue(reply); });
    }
}

DesktopLook& DesktopLook::session() {
    static QPointer<DesktopLook> look;
    if (!look)
        look = new DesktopLook(QDBusConnection::sessionBus(), qEnvironmentVariable("XDG_CURRENT_DESKTOP"),
                               QCoreApplication::instance());
    return *look;
}

bool DesktopLook::darkPanel() const { return DesktopSettings::darkPanel(desktop_, colourScheme_, panelDarkMode_); }

void DesktopLook::ask(const QDBusConnection& bus, const QDBusMessage& question,
                      std::function<void(const QDBusMessage&)> landed) {
    ++waiting_;
    // The watcher goes with this object: an answer after it is dropped.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(question), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, landed = std::move(landed)](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        --waiting_;
        const bool dark = darkPanel(), still = reduceMotion_;
        landed(w->reply());
        if (darkPanel() != dark || reduceMotion_ != still) emit changed();
    });
}
