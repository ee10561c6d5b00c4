/*
 * Turns the checking mode into a stored setting and a flag in memory, and tells the host when it
 * flips.
 */
#include "VeskarModel/ChecksOff.h"

#include "VeskarModel/ChecksOffHost.h"
#include "VeskarModel/ModelSettings.h"

bool ChecksOff::storedOff(Catalog& catalog) {
    return ModelSettings::read(catalog, QString::fromLatin1(setting)) == QStringLiteral("on");
}

bool ChecksOff::canSwitchChecksOff() { return !host_.somethingWrites(); }

void ChecksOff::store(bool off) {
    // A write the catalog refuses is told; the mode still changes for this run.
    host_.keepSettingLater([off](Catalog& catalog) {
        catalog.setSetting(QString::fromLatin1(setting), off ? std::optional<QString>(QStringLiteral("on")) : std::nullopt);
    });
}

void ChecksOff::setChecks(bool on) {
    if (!host_.canSleep()) return;
    // Asking for on while nothing is asleep compares false with false and returns here.
    if (host_.asleep() == !on) return;
    if (!on && !canSwitchChecksOff()) return;
    store(!on);
    // Set before the host is told, since its asleep() reads this flag.
    off_ = !on;
    host_.checksSwitched(on);
}
