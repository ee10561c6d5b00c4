#pragma once
#include <QDBusMessage>
#include <QString>
#include <QVariant>
#include <optional>

// What the desktop says about its look: the questions put to the settings
// portal (org.freedesktop.portal.Settings) and to XFCE's settings service on
// the session bus, what their answers mean, and which panels count as dark.
// The questions are sent without waiting (DesktopLook).
namespace DesktopSettings {

// Where the portal's settings live on the bus (its SettingChanged signal too).
QString portalPath();
QString portalInterface();
// The portal's Read of one setting, and its value in a reply; nothing for an
// error (no portal, no such key).
QDBusMessage portalRead(const QString& group, const QString& key);
std::optional<QVariant> portalValue(const QDBusMessage& reply);
// A value the portal sent, out of the variants it comes wrapped in.
QVariant unwrapped(QVariant value);

// The XFCE panel's own "Dark mode" (its settings channel "xfce4-panel",
// "/panels/dark-mode"), asked of the desktop's settings service (xfconfd), and
// the answer; nothing where there is no such service or setting.
QDBusMessage xfcePanelDarkModeRead();
std::optional<bool> xfcePanelDarkModeValue(const QDBusMessage& reply);
// Where the settings service lives (its PropertyChanged signal too), whether
// a property it names is the panel's dark mode, and what a value of it says.
QString xfconfPath();
QString xfconfInterface();
bool isXfcePanelDarkMode(const QString& channel, const QString& property);
std::optional<bool> xfcePanelDarkModeOf(QVariant value);

// Whether XDG_CURRENT_DESKTOP (parts split by ':') names that desktop.
bool desktopIs(const QString& currentDesktop, const QString& name);

// Whether the panel the tray sits on is dark: a panel that says it is dark
// (XFCE's dark mode) is; GNOME's top bar always is; elsewhere the portal's
// colour scheme (1: prefers dark) decides, and without one the panel counts
// as light.
bool darkPanel(const QString& currentDesktop, std::optional<uint> colourScheme,
               std::optional<bool> panelDarkMode = std::nullopt);

}  // namespace DesktopSettings
