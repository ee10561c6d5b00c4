#pragma once
#include <QDBusConnection>
#include <QString>
#include <QVariant>
#include <optional>

// What the desktop says about its look, read from the settings portal
// (org.freedesktop.portal.Settings) on the session bus.
namespace DesktopSettings {

// One portal setting; nothing when there is no portal or no such key.
std::optional<QVariant> portal(const QString& group, const QString& key,
                               const QDBusConnection& bus = QDBusConnection::sessionBus());

// Whether the panel the tray sits on is dark: GNOME's top bar always is;
// elsewhere the portal's colour scheme (1: prefers dark) decides, and
// without one the panel counts as light.
bool darkPanel(const QString& currentDesktop, std::optional<uint> colourScheme);
// The same for this session (XDG_CURRENT_DESKTOP and the portal).
bool darkPanelNow();

// The desktop turned its animations off (GNOME's enable-animations).
bool reduceMotion();

}  // namespace DesktopSettings
