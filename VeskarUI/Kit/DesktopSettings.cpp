/*
 * Builds the D-Bus messages that ask for a setting and turns replies and signal values into typed
 * answers; nothing here sends a message or keeps changing state. An error or an empty reply comes
 * out as nullopt. darkPanel() then weighs the answers together with the desktop's name.
 */
#include "VeskarUI/Kit/DesktopSettings.h"

#include <QDBusVariant>

namespace DesktopSettings {

namespace {

const QString xfcePanelChannel = QStringLiteral("xfce4-panel");
const QString xfcePanelDarkMode = QStringLiteral("/panels/dark-mode");

}  // namespace

QString portalPath() { return QStringLiteral("/org/freedesktop/portal/desktop"); }

QString portalInterface() { return QStringLiteral("org.freedesktop.portal.Settings"); }

QDBusMessage portalRead(const QString& group, const QString& key) {
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.portal.Desktop"), portalPath(),
                                                      portalInterface(), QStringLiteral("Read"));
    call << group << key;
    return call;
}

// Peels off every layer: a number inside two variants takes two passes, a bare one none.
QVariant unwrapped(QVariant value) {
    // Older portals wrap a value twice.
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

std::optional<QVariant> portalValue(const QDBusMessage& reply) {
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return std::nullopt;
    return unwrapped(reply.arguments().first());
}

QString xfconfPath() { return QStringLiteral("/org/xfce/Xfconf"); }

QString xfconfInterface() { return QStringLiteral("org.xfce.Xfconf"); }

QDBusMessage xfcePanelDarkModeRead() {
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.xfce.Xfconf"), xfconfPath(),
                                                      xfconfInterface(), QStringLiteral("GetProperty"));
    call << xfcePanelChannel << xfcePanelDarkMode;
    return call;
}

bool isXfcePanelDarkMode(const QString& channel, const QString& property) {
    return channel == xfcePanelChannel && property == xfcePanelDarkMode;
}

std::optional<bool> xfcePanelDarkModeOf(QVariant value) {
    // A wrapped value from a reply and the bare one a signal handler passes in both end up as the
    // plain value here.
    if (value.userType() == qMetaTypeId<QDBusVariant>()) value = value.value<QDBusVariant>().variant();
    // The type is checked because toBool() alone would turn a number or a string into an answer.
    if (value.typeId() != QMetaType::Bool) return std::nullopt;
    return value.toBool();
}

std::optional<bool> xfcePanelDarkModeValue(const QDBusMessage& reply) {
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return std::nullopt;
    return xfcePanelDarkModeOf(reply.arguments().first());
}

bool desktopIs(const QString& currentDesktop, const QString& name) {
    // Whole parts are compared, ignoring case: "ubuntu:GNOME" names "gnome", while "GNOME-Classic"
    // alone does not.
    for (const QString& part : currentDesktop.split(u':', Qt::SkipEmptyParts)) {
        if (part.compare(name, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

bool darkPanel(const QString& currentDesktop, std::optional<uint> colourScheme, std::optional<bool> panelDarkMode) {
    // An empty optional equals neither true nor 1, so with nothing known the result is light. A
    // panel mode of false does not settle the matter: with scheme 1 the panel still counts as
    // dark.
    if (panelDarkMode == true) return true;
    if (desktopIs(currentDesktop, QStringLiteral("GNOME"))) return true;
    return colourScheme == 1u;
}

}  // namespace DesktopSettings
