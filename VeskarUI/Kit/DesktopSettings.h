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

// The XFCE panel's own "Dark mode" (its settings channel "xfce4-panel",
// "/panels/dark-mode"), asked of the desktop's settings service (xfconfd) on
// the bus; nothing where there is no such service or setting.
std::optional<bool> xfcePanelDarkMode(const QDBusConnection& bus = QDBusConnection::sessionBus());

// Whether the panel the tray sits on is dark: a panel that says it is dark
// (XFCE's dark mode) is; GNOME's top bar always is; elsewhere the portal's
// colour scheme (1: prefers dark) decides, and without one the panel counts
// as light.
bool darkPanel(const QString& currentDesktop, std::optional<uint> colourScheme,
               std::optional<bool> panelDarkMode = std::nullopt);
// The same for this session (XDG_CURRENT_DESKTOP, XFCE's panel setting there,
// and the portal).
bool darkPanelNow();

// The desktop turned its animations off (GNOME's enable-animations).
bool reduceMotion();

}  // namespace DesktopSettings
