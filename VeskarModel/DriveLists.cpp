/*
 * Picks drives out of drives_ by role and by whether mounts() holds their uuid. The lists are
 * copies, so one a caller holds does not follow later changes. filtered() keeps the order of
 * drives_, and a sort by name or by last sight goes on top where a list needs one. Single lookups,
 * by uuid or by name, answer with an empty optional when nothing fits.
 */
#include "VeskarModel/AppModel.h"

#include "Common/Text.h"

#include <algorithm>

// Drive lists and lookups, computed from `drives` and `mounts` on every read.
// Every sort is stable, so drives that compare equal keep their catalog order.

namespace {

std::vector<DriveRecord> byNamePlain(std::vector<DriveRecord> list) {
    std::stable_sort(list.begin(), list.end(),
                     [](const DriveRecord& a, const DriveRecord& b) { return Text::plainLess(a.name, b.name); });
    return list;
}

std::vector<DriveRecord> byNameAsBrowsers(std::vector<DriveRecord> list) {
    std::stable_sort(list.begin(), list.end(), [](const DriveRecord& a, const DriveRecord& b) {
        // The comparison has three outcomes, and only a negative one means less. Counting 0 as
        // less too would break the strict ordering that std::stable_sort requires.
        return Text::browserCompare(a.name, b.name) < 0;
    });
    return list;
}

template <class Keep>
std::vector<DriveRecord> filtered(const std::vector<DriveRecord>& drives, Keep keep) {
    std::vector<DriveRecord> out;
    std::copy_if(drives.begin(), drives.end(), std::back_inserter(out), keep);
    return out;
}

}  // namespace

std::vector<DriveRecord> AppModel::workingDrives() const {
    onModelThread();
    return filtered(drives_, [](const DriveRecord& d) { return d.role == DriveRole::working; });
}

std::vector<DriveRecord> AppModel::connectedWorking() const {
    onModelThread();
    return byNamePlain(
        filtered(drives_, [this](const DriveRecord& d) { return d.role == DriveRole::working && isMounted(d); }));
}

std::vector<DriveRecord> AppModel::unpluggedWorking() const {
    onModelThread();
    return byNamePlain(
        filtered(drives_, [this](const DriveRecord& d) { return d.role == DriveRole::working && !isMounted(d); }));
}

std::vector<DriveRecord> AppModel::backups() const {
    onModelThread();
    return byNameAsBrowsers(filtered(drives_, [](const DriveRecord& d) { return d.role == DriveRole::backup; }));
}

// Stops at the first backup drive and copies no records, so it is cheaper than asking whether
// backups() is empty. Plugged in or not makes no difference.
bool AppModel::hasBackupDrives() const {
    onModelThread();
    return std::any_of(drives_.begin(), drives_.end(), [](const DriveRecord& d) { return d.role == DriveRole::backup; });
}

std::vector<DriveRecord> AppModel::connectedCards() const {
    onModelThread();
    return filtered(drives_, [this](const DriveRecord& d) { return d.role == DriveRole::card && isMounted(d); });
}

// Backup drives are left out even when mounted.
std::vector<DriveRecord> AppModel::pluggedIn() const {
    onModelThread();
    return filtered(drives_, [this](const DriveRecord& d) {
        return (d.role == DriveRole::card || d.role == DriveRole::working) && isMounted(d);
    });
}

std::vector<DriveRecord> AppModel::recentCards() const {
    onModelThread();
    std::vector<DriveRecord> cards =
        filtered(drives_, [this](const DriveRecord& d) { return d.role == DriveRole::card && !isMounted(d); });
    std::stable_sort(cards.begin(), cards.end(),
                     [](const DriveRecord& a, const DriveRecord& b) { return a.lastSeen > b.lastSeen; });
    // Three or more cards are cut to the two seen last: five become two, while a list of two, one
    // or none stays whole.
    if (cards.size() >= 3) cards.resize(2);
    return cards;
}

AppModel::ByDrive<QString> AppModel::backupMounts() const {
    onModelThread();
    ByDrive<QString> found;
    for (const DriveRecord& d : drives_) {
        if (d.role != DriveRole::backup) continue;
        // A backup drive that is not mounted gets no entry, so a missing key means not plugged in,
        // never an empty path.
        if (const auto mount = mounts().find(d.uuid); mount != mounts().end()) found[d.uuid] = mount->second;
    }
    return found;
}

std::optional<DriveRecord> AppModel::drive(const std::optional<QString>& id) const {
    onModelThread();
    // No id and an id that is not in the list give the same empty answer, so an unset selection
    // can be passed in as it is.
    if (!id) return std::nullopt;
    const auto found = std::find_if(drives_.begin(), drives_.end(), [&](const DriveRecord& d) { return d.uuid == *id; });
    if (found == drives_.end()) return std::nullopt;
    return *found;
}

std::optional<QString> AppModel::drivesNamed(const QString& name) const {
    onModelThread();
    const std::vector<DriveRecord> named =
        filtered(drives_, [&](const DriveRecord& d) { return Text::same(d.name, name); });
    const std::vector<DriveRecord> plugged = filtered(named, [this](const DriveRecord& d) { return isMounted(d); });
    // A single plugged-in drive wins over unplugged ones of the same name. With two drives of one
    // name, one plugged in gives that one's uuid; both or neither plugged in gives nothing, as the
    // name does not tell them apart.
    if (plugged.size() == 1) return plugged.front().uuid;
    if (named.size() == 1) return named.front().uuid;
    return std::nullopt;
}

bool AppModel::isMounted(const DriveRecord& drive) const {
    onModelThread();
    return mounts().contains(drive.uuid);
}
