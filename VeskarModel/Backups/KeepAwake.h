#pragma once
#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QString>
#include <optional>

// Keeping the computer from sleeping while backups run on mains power: an
// "idle" inhibitor of systemd-logind, held as long as its descriptor is open.
// Both questions block on the system bus, so they are asked off the GUI thread.
namespace KeepAwake {

// The reason the inhibitor shows (systemd-inhibit --list).
inline const QString reason = QStringLiteral("Backing up to a backup drive");

// Where the questions go: the system bus and the kernel's power supplies;
// tests point both elsewhere.
struct Where {
    QDBusConnection bus = QDBusConnection::systemBus();
    QString powerSupplies = QStringLiteral("/sys/class/power_supply");
};
// The place used by the backup runner (tests replace it).
Where& where();

// On mains power: UPower's OnBattery when UPower answers, else a Mains
// supply's "online"; with no answer at all, true.
bool onPower(const Where& where);
// Takes the inhibitor; none when logind refused it or is not there (logged).
std::optional<QDBusUnixFileDescriptor> inhibit(const Where& where);

}  // namespace KeepAwake
