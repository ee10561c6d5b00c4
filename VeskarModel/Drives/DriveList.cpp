/*
 * Answers which drives there are, which are plugged in and how they are ordered, by joining the
 * records (role, name, last seen) with the sessions (mount, twin mark) on the drive's id. Nearly
 * every plugged-in test goes through mountOf, which hides the mount of a twin that is not a card;
 * pluggedAsTwin is the way to see such a drive. Lists are copies, in record order unless a
 * function sorts them.
 */
#include "VeskarModel/Drives/DriveList.h"

#include "Common/Text.h"
#include "VeskarCore/Checks/Check1Preview.h"

#include <algorithm>
#include <iterator>

namespace {

// The stable sort keeps drives with equal names in record order, so they don't swap places between
// calls.
std::vector<DriveRecord> drivesByNamePlain(std::vector<DriveRecord> list) {
    std::stable_sort(list.begin(), list.end(), DriveList::shownBefore);
    return list;
}

std::vector<DriveRecord> drivesByNameAsBrowsers(std::vector<DriveRecord> list) {
    std::stable_sort(list.begin(), list.end(), DriveList::shownBeforeAsBrowsers);
    return list;
}

template <class Keep>
std::vector<DriveRecord> drivesWhere(const std::vector<DriveRecord>& drives, Keep keep) {
    std::vector<DriveRecord> out;
    std::copy_if(drives.begin(), drives.end(), std::back_inserter(out), keep);
    return out;
}

}  // namespace

// Gives none for a drive without a session or without a mount. A twin gets its mount only if its
// record says card: a working or backup twin, or one with no record, counts as not mounted, which
// keeps work from being sent to it.
std::optional<QString> DriveList::mountOf(const QString& id) const {
    const auto at = sessions_.find(id);
    if (at == sessions_.end()) return std::nullopt;
    // A card keeps its mount: its own work looks at the twin mark and reads neither card.
    if (at->second->twin()) {
        const std::optional<DriveRecord> record = drive(id);
        if (!record || record->role != DriveRole::card) return std::nullopt;
    }
    return at->second->mount();
}

bool DriveList::isMounted(const DriveRecord& drive) const { return mountOf(drive.uuid).has_value(); }

// Reads the session's mount directly, because mountOf would give none for a working twin. It is
// true for a twin card as well.
bool DriveList::pluggedAsTwin(const QString& id) const {
    const auto at = sessions_.find(id);
    return at != sessions_.end() && at->second->twin() && at->second->mount();
}

std::vector<DriveRecord> DriveList::workingDrives() const {
    return drivesWhere(records_, [](const DriveRecord& d) { return d.role == DriveRole::working; });
}

std::vector<DriveRecord> DriveList::connectedWorking() const {
    return drivesByNamePlain(
        drivesWhere(records_, [this](const DriveRecord& d) { return d.role == DriveRole::working && isMounted(d); }));
}

std::vector<DriveRecord> DriveList::unpluggedWorking() const {
    return drivesByNamePlain(
        drivesWhere(records_, [this](const DriveRecord& d) {
            // Having no mount from mountOf is not enough: a working twin has none either, yet it
            // is plugged in and would be listed here without the second test.
            return d.role == DriveRole::working && !isMounted(d) && !pluggedAsTwin(d.uuid);
        }));
}

std::vector<DriveRecord> DriveList::backups() const {
    return drivesByNameAsBrowsers(drivesWhere(records_, [](const DriveRecord& d) { return d.role == DriveRole::backup; }));
}

// Counts backup drives by their records, so an unplugged one is enough for true.
bool DriveList::hasBackupDrives() const {
    return std::any_of(records_.begin(), records_.end(), [](const DriveRecord& d) { return d.role == DriveRole::backup; });
}

std::vector<DriveRecord> DriveList::connectedCards() const {
    return drivesWhere(records_, [this](const DriveRecord& d) { return d.role == DriveRole::card && isMounted(d); });
}

// Backup drives are left out even when mounted. A twin card needs no test of its own, since
// mountOf still gives its mount.
std::vector<DriveRecord> DriveList::pluggedIn() const {
    return drivesWhere(records_, [this](const DriveRecord& d) {
        // A working drive beside a clone of it is plugged in, though no work goes to it.
        return (d.role == DriveRole::card && isMounted(d)) ||
               (d.role == DriveRole::working && (isMounted(d) || pluggedAsTwin(d.uuid)));
    });
}

std::vector<DriveRecord> DriveList::recentCards() const {
    std::vector<DriveRecord> cards =
        drivesWhere(records_, [this](const DriveRecord& d) { return d.role == DriveRole::card && !isMounted(d); });
    // Latest seen first; the cut below relies on this order.
    std::stable_sort(cards.begin(), cards.end(),
                     [](const DriveRecord& a, const DriveRecord& b) { return a.lastSeen > b.lastSeen; });
    // With five unplugged cards the two seen last remain; one or two cards are kept as they are.
    if (cards.size() >= 3) cards.resize(2);
    return cards;
}

std::map<QString, QString> DriveList::backupMounts() const {
    std::map<QString, QString> found;
    for (const DriveRecord& d : records_) {
        if (d.role != DriveRole::backup) continue;
        // A backup twin gets no entry, as mountOf gives none for it.
        if (const std::optional<QString> mount = mountOf(d.uuid)) found[d.uuid] = *mount;
    }
    return found;
}

QString DriveList::shownName(const DriveRecord& drive) { return Check1::placeName(drive, drive.role); }

QString DriveList::shownNameOpening(const DriveRecord& drive) { return Check1::placeNameOpening(drive, drive.role); }

bool DriveList::shownBefore(const DriveRecord& a, const DriveRecord& b) {
    return Text::plainLess(shownName(a), shownName(b));
}

bool DriveList::shownBeforeAsBrowsers(const DriveRecord& a, const DriveRecord& b) {
    // The three-way result becomes a strict "less than", as the sort requires: equal names must
    // give false both ways round.
    return Text::browserCompare(shownName(a), shownName(b)) < 0;
}

std::optional<DriveRecord> DriveList::drive(const std::optional<QString>& id) const {
    if (!id) return std::nullopt;
    const auto found = std::find_if(records_.begin(), records_.end(), [&](const DriveRecord& d) { return d.uuid == *id; });
    if (found == records_.end()) return std::nullopt;
    return *found;
}

// A single plugged-in match wins, then a single match overall. Of two drives with the same name,
// the one plugged in is returned; with both plugged in, or neither, the name is ambiguous and the
// answer is none.
std::optional<QString> DriveList::drivesNamed(const QString& name) const {
    const std::vector<DriveRecord> named = drivesWhere(records_, [&](const DriveRecord& d) { return Text::same(d.name, name); });
    const std::vector<DriveRecord> plugged = drivesWhere(named, [this](const DriveRecord& d) { return isMounted(d); });
    if (plugged.size() == 1) return plugged.front().uuid;
    if (named.size() == 1) return named.front().uuid;
    return std::nullopt;
}
