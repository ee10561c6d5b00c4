/*
 * Settles the target in two layers: a card's own target from its session wins while that drive is
 * plugged in, and otherwise the shared pick in choice_ goes through workingDrive(). The lists of
 * check targets build on that answer and put it first where they can. A pick takes effect in
 * memory at once while its catalog write is handed to write_, and then either changed() is emitted
 * or the card's session takes over.
 */
#include "VeskarModel/CopyTargets.h"

#include "VeskarCore/Drives/WorkingDrive.h"
#include "VeskarModel/Cards/CardSessions.h"
#include "VeskarModel/Drives/DriveList.h"
#include "VeskarModel/ModelFailure.h"

#include <QThread>

#include <algorithm>
#include <exception>
#include <utility>

namespace {

std::vector<DriveRecord> copyTargetsByName(std::vector<DriveRecord> list) {
    // Stable, so drives that compare equal keep the order they came in and the first one does not
    // vary between calls.
    std::stable_sort(list.begin(), list.end(), DriveList::shownBefore);
    return list;
}

std::optional<DriveRecord> copyTargetWithId(const std::vector<DriveRecord>& list, const std::optional<QString>& id) {
    if (!id) return std::nullopt;
    const auto found = std::find_if(list.begin(), list.end(), [&](const DriveRecord& d) { return d.uuid == *id; });
    if (found == list.end()) return std::nullopt;
    return *found;
}

}  // namespace

CopyTargets::CopyTargets(const DriveList& drives, const DriveSessions& plugged, CardSessions& cards, WriteSettings write,
                         QObject* parent)
    : QObject(parent), drives_(drives), plugged_(plugged), cards_(cards), write_(std::move(write)) {}

std::optional<DriveRecord> CopyTargets::workingDrive() const {
    onThread();
    const std::vector<DriveRecord> plugged = drives_.connectedWorking();
    if (auto chosen = copyTargetWithId(plugged, choice_)) return chosen;
    if (!plugged.empty()) return plugged.front();
    const std::vector<DriveRecord> all = drives_.workingDrives();
    if (auto chosen = copyTargetWithId(all, choice_)) return chosen;
    const std::vector<DriveRecord> sorted = copyTargetsByName(all);
    if (sorted.empty()) return std::nullopt;
    return sorted.front();
}

std::optional<DriveRecord> CopyTargets::target(const std::optional<QString>& card) const {
    onThread();
    if (card) {
        if (const auto chosen = cards_.value(*card, &CardSession::cardTarget); chosen) {
            // An own target that is unplugged is passed over but left in the session here, so it
            // counts again if the drive comes back.
            if (auto d = copyTargetWithId(drives_.connectedWorking(), chosen->uuid)) return d;
        }
    }
    return workingDrive();
}

void CopyTargets::choose(const QString& drive, const std::optional<QString>& card) {
    onThread();
    if (!copyTargetWithId(drives_.connectedWorking(), drive)) return;
    // Whether the card was checked against that drive already: its own check
    // says so where it has one (a card following the drive in use may have
    // been checked against another, before an earlier pick moved it); else
    // where it would go, asked before the pick moves the drive in use.
    const Check1Result* checked = card ? cards_.value(*card, &CardSession::check1) : nullptr;
    const std::optional<DriveRecord> before = card && !checked ? target(card) : std::nullopt;
    // A card checked against A gives false for a pick of B, even when B is already the drive in
    // use. An unchecked card is judged by target(); asked after choice_ is set, that would name B
    // for a card without a plugged-in target of its own, and give true for a drive it was not
    // going to.
    const bool wasTarget = checked ? checked->targetUUID == drive : before && before->uuid == drive;
    // Stored off this thread, in the order picked: the last pick is the one kept.
    write_([id = drive](Catalog& catalog) {
        try {
            WorkingDrive::setLastCopyTarget(id, catalog);
        } catch (const std::exception&) {
            ModelFailure::passedOver(QStringLiteral("keeping the copy target ") + id);
            // The pick holds for this run.
        }
    });
    // A pick for one card moves the shared choice too, so other cards without a plugged-in target
    // of their own follow it, though changed() is not emitted then.
    choice_ = drive;
    if (!card) {
        emit changed();
        return;
    }
    cards_.open(*card).pickTarget(drive, wasTarget);
}

std::vector<Check1::Target> CopyTargets::pluggedTargets(const QString& card) const {
    onThread();
    const std::optional<DriveRecord> t = target(card);
    if (!t) return {};
    const std::optional<QString> mount = drives_.mountOf(t->uuid);
    // Without a mount for the target the whole list stays empty, because callers rely on the
    // target being first.
    if (!mount) return {};
    std::vector<Check1::Target> list{{t->uuid, *mount}};
    for (const DriveRecord& d : drives_.connectedWorking()) {
        if (d.uuid == t->uuid) continue;
        if (const std::optional<QString> m = drives_.mountOf(d.uuid)) list.push_back({d.uuid, *m});
    }
    return list;
}

std::vector<Check1::Target> CopyTargets::checkTargets(const QString& card) const {
    onThread();
    std::vector<Check1::Target> list = pluggedTargets(card);
    if (!list.empty()) return list;
    std::vector<DriveRecord> drives;
    for (const DriveRecord& d : drives_.workingDrives()) {
        if (!d.isComputerFolder()) drives.push_back(d);
    }
    drives = copyTargetsByName(std::move(drives));
    if (drives.empty()) return {};
    const std::optional<DriveRecord> t = target(card);
    auto first = t ? std::find_if(drives.begin(), drives.end(), [&](const DriveRecord& d) { return d.uuid == t->uuid; })
                   : drives.end();
    // The target is missing from this list when it is a folder on this computer, filtered out
    // above; the first by name then leads. With A, B and C and target B, the result is B, A, C,
    // each without a mount.
    if (first == drives.end()) first = drives.begin();
    list.push_back({first->uuid, std::nullopt});
    for (auto d = drives.begin(); d != drives.end(); ++d) {
        if (d != first) list.push_back({d->uuid, std::nullopt});
    }
    return list;
}

Check1Result::Waiting CopyTargets::previewWaiting() const {
    onThread();
    const std::vector<DriveRecord> all = drives_.workingDrives();
    if (all.empty()) return Check1Result::Waiting::noWorkingDrive;
    const SessionValues<QString> mounts{plugged_, &DriveSession::mount};
    const bool reachable = std::any_of(all.begin(), all.end(), [&mounts](const DriveRecord& d) {
        // A drive that is not a computer folder counts even while unplugged, so
        // computerFolderMissing is the answer only when all working drives are computer folders
        // and none is mounted.
        return !d.isComputerFolder() || mounts.contains(d.uuid);
    });
    return reachable ? Check1Result::Waiting::workingDrive : Check1Result::Waiting::computerFolderMissing;
}

void CopyTargets::restore(std::optional<QString> drive) {
    onThread();
    choice_ = std::move(drive);
}

bool CopyTargets::forget(const QString& drive) {
    onThread();
    // With no pick held, the comparison is unequal as well, so the answer is false and nothing
    // changes.
    if (choice_ != drive) return false;
    choice_.reset();
    return true;
}

void CopyTargets::onThread() const {
    // Checked only in builds with Qt's assertions on; elsewhere callers must keep to the owning
    // thread themselves, as choice_ has no lock.
    Q_ASSERT_X(QThread::currentThread() == thread(), "CopyTargets", "used off the thread that owns it");
}
