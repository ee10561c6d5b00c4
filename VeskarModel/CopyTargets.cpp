#include "VeskarModel/AppModel.h"
#include "VeskarModel/ModelFailure.h"

#include "Common/Text.h"
#include "VeskarCore/Catalog/CatalogThreadGuard.h"
#include "VeskarCore/Drives/WorkingDrive.h"

#include <algorithm>
#include <exception>

// Which working drive a card is copied to and checked against, and the user's
// pick (another drive with room is the card's session's: CardSession::roomElsewhere).

namespace {


std::vector<DriveRecord> byName(std::vector<DriveRecord> list) {
    std::stable_sort(list.begin(), list.end(),
                     [](const DriveRecord& a, const DriveRecord& b) { return Text::plainLess(a.name, b.name); });
    return list;
}

std::optional<DriveRecord> withId(const std::vector<DriveRecord>& list, const std::optional<QString>& id) {
    if (!id) return std::nullopt;
    const auto found = std::find_if(list.begin(), list.end(), [&](const DriveRecord& d) { return d.uuid == *id; });
    if (found == list.end()) return std::nullopt;
    return *found;
}

}  // namespace

std::optional<DriveRecord> AppModel::workingDrive() const {
    onModelThread();
    const std::vector<DriveRecord> plugged = connectedWorking();
    if (auto chosen = withId(plugged, copyTargetChoice_)) return chosen;
    if (!plugged.empty()) return plugged.front();
    const std::vector<DriveRecord> all = workingDrives();
    if (auto chosen = withId(all, copyTargetChoice_)) return chosen;
    const std::vector<DriveRecord> sorted = byName(all);
    if (sorted.empty()) return std::nullopt;
    return sorted.front();
}

std::optional<DriveRecord> AppModel::target(const std::optional<QString>& card) const {
    onModelThread();
    if (card) {
        if (const auto chosen = cards_.value(*card, &CardSession::cardTarget); chosen) {
            if (auto d = withId(connectedWorking(), chosen->uuid)) return d;
        }
    }
    return workingDrive();
}

void AppModel::chooseCopyTarget(const QString& driveId, const std::optional<QString>& card) {
    onModelThread();
    if (!withId(connectedWorking(), driveId)) return;
    // Stored off this thread, in the order picked: the last pick is the one kept.
    writeSettingsLater([id = driveId](Catalog& catalog) {
        try {
            WorkingDrive::setLastCopyTarget(id, catalog);
        } catch (const std::exception&) {
            ModelFailure::passedOver(QStringLiteral("keeping the copy target ") + id);
            // The pick holds for this run.
        }
    });
    copyTargetChoice_ = driveId;
    if (!card) {
        emit modelChanged();
        recheckCards();
        return;
    }
    cards_.open(*card).pickTarget(driveId);
}

std::vector<Check1::Target> AppModel::pluggedTargets(const QString& card) const {
    onModelThread();
    const std::optional<DriveRecord> t = target(card);
    if (!t) return {};
    const auto mount = mounts().find(t->uuid);
    if (mount == mounts().end()) return {};
    std::vector<Check1::Target> list{{t->uuid, mount->second}};
    for (const DriveRecord& d : connectedWorking()) {
        if (d.uuid == t->uuid) continue;
        if (const auto m = mounts().find(d.uuid); m != mounts().end()) list.push_back({d.uuid, m->second});
    }
    return list;
}

std::vector<Check1::Target> AppModel::checkTargets(const QString& card) const {
    onModelThread();
    std::vector<Check1::Target> list = pluggedTargets(card);
    if (!list.empty()) return list;
    std::vector<DriveRecord> drives;
    for (const DriveRecord& d : workingDrives()) {
        if (!d.isComputerFolder()) drives.push_back(d);
    }
    drives = byName(std::move(drives));
    if (drives.empty()) return {};
    const std::optional<DriveRecord> t = target(card);
    auto first = t ? std::find_if(drives.begin(), drives.end(), [&](const DriveRecord& d) { return d.uuid == t->uuid; })
                   : drives.end();
    if (first == drives.end()) first = drives.begin();
    list.push_back({first->uuid, std::nullopt});
    for (auto d = drives.begin(); d != drives.end(); ++d) {
        if (d != first) list.push_back({d->uuid, std::nullopt});
    }
    return list;
}

Check1Result::Waiting AppModel::previewWaiting() const {
    onModelThread();
    const std::vector<DriveRecord> all = workingDrives();
    if (all.empty()) return Check1Result::Waiting::noWorkingDrive;
    const bool reachable = std::any_of(all.begin(), all.end(), [this](const DriveRecord& d) {
        return !d.isComputerFolder() || mounts().contains(d.uuid);
    });
    return reachable ? Check1Result::Waiting::workingDrive : Check1Result::Waiting::computerFolderMissing;
}
