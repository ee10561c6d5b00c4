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

bool darkPanel(const QString& currentDesktop, std::optional<uint> colourScheme) {
    for (const QString& part : currentDesktop.split(u':', Qt::SkipEmptyParts)) {
        if (part.compare(QStringLiteral("GNOME"), Qt::CaseInsensitive) == 0) return true;
    }
    return colourScheme == 1u;
}

bool darkPanelNow() {
    std::optional<uint> scheme;
    if (const auto value = portal(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme")))
        scheme = value->toUInt();
    return darkPanel(qEnvironmentVariable("XDG_CURRENT_DESKTOP"), scheme);
}

bool reduceMotion() {
    static const bool off = [] {
        const auto value = portal(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations"));
        return value && value->typeId() == QMetaType::Bool && !value->toBool();
    }();
    return off;
}

}  // namespace DesktopSettings
