#include "VeskarUI/Kit/DesktopSettings.h"

#include <QDBusMessage>
#include <QDBusVariant>

namespace DesktopSettings {

std::optional<QVariant> portal(const QString& group, const QString& key, const QDBusConnection& bus) {
    if (!bus.isConnected()) return std::nullopt;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("Read"));
    call << group << key;
    const QDBusMessage reply = bus.call(call, QDBus::Block, 500);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return std::nullopt;
    // The value comes wrapped in a variant, older portals wrap it twice.
    QVariant value = reply.arguments().first();
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

std::optional<bool> xfcePanelDarkMode(const QDBusConnection& bus) {
    if (!bus.isConnected()) return std::nullopt;
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.xfce.Xfconf"), QStringLiteral("/org/xfce/Xfconf"),
                                                      QStringLiteral("org.xfce.Xfconf"), QStringLiteral("GetProperty"));
    call << QStringLiteral("xfce4-panel") << QStringLiteral("/panels/dark-mode");
    const QDBusMessage reply = bus.call(call, QDBus::Block, 500);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return std::nullopt;
    QVariant value = reply.arguments().first();
    if (value.userType() == qMetaTypeId<QDBusVariant>()) value = value.value<QDBusVariant>().variant();
    if (value.typeId() != QMetaType::Bool) return std::nullopt;
    return value.toBool();
}

namespace {

bool desktopIs(const QString& currentDesktop, const QString& name) {
    for (const QString& part : currentDesktop.split(u':', Qt::SkipEmptyParts)) {
        if (part.compare(name, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

}  // namespace

bool darkPanel(const QString& currentDesktop, std::optional<uint> colourScheme, std::optional<bool> panelDarkMode) {
    if (panelDarkMode == true) return true;
    if (desktopIs(currentDesktop, QStringLiteral("GNOME"))) return true;
    return colourScheme == 1u;
}

bool darkPanelNow() {
    const QString desktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP");
    std::optional<uint> scheme;
    if (const auto value = portal(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme")))
        scheme = value->toUInt();
    const std::optional<bool> panel =
        desktopIs(desktop, QStringLiteral("XFCE")) ? xfcePanelDarkMode() : std::optional<bool>();
    return darkPanel(desktop, scheme, panel);
}

bool reduceMotion() {
    static const bool off = [] {
        const auto value = portal(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations"));
        return value && value->typeId() == QMetaType::Bool && !value->toBool();
    }();
    return off;
}

}  // namespace DesktopSettings
