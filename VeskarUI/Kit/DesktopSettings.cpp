#include "VeskarUI/Kit/DesktopSettings.h"

#include <QDBusVariant>

namespace DesktopSettings {

QDBusMessage portalRead(const QString& group, const QString& key) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("Read"));
    call << group << key;
    return call;
}

std::optional<QVariant> portalValue(const QDBusMessage& reply) {
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return std::nullopt;
    // The value comes wrapped in a variant, older portals wrap it twice.
    QVariant value = reply.arguments().first();
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

QDBusMessage xfcePanelDarkModeRead() {
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.xfce.Xfconf"), QStringLiteral("/org/xfce/Xfconf"),
                                                      QStringLiteral("org.xfce.Xfconf"), QStringLiteral("GetProperty"));
    call << QStringLiteral("xfce4-panel") << QStringLiteral("/panels/dark-mode");
    return call;
}

std::optional<bool> xfcePanelDarkModeValue(const QDBusMessage& reply) {
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return std::nullopt;
    QVariant value = reply.arguments().first();
    if (value.userType() == qMetaTypeId<QDBusVariant>()) value = value.value<QDBusVariant>().variant();
    if (value.typeId() != QMetaType::Bool) return std::nullopt;
    return value.toBool();
}

bool desktopIs(const QString& currentDesktop, const QString& name) {
    for (const QString& part : currentDesktop.split(u':', Qt::SkipEmptyParts)) {
        if (part.compare(name, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

bool darkPanel(const QString& currentDesktop, std::optional<uint> colourScheme, std::optional<bool> panelDarkMode) {
    if (panelDarkMode == true) return true;
    if (desktopIs(currentDesktop, QStringLiteral("GNOME"))) return true;
    return colourScheme == 1u;
}

}  // namespace DesktopSettings
