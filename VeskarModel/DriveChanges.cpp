#include "VeskarModel/AppModel.h"

#include "VeskarCore/Checks/Mounts.h"

#include <QTimer>
#include <algorithm>

// A watched working drive's files changed: it is read again, spaced by the
// least interval between reads. Changes wait while any card settles (the card
// settler looks at them once the last settle ended) and while copies write to
// the drive.

void AppModel::watchEventArrived(const QString& drive) {
    onModelThread();
    driveChanged(drive);
}

void AppModel::driveChanged(const QString& id) {
    onModelThread();
    const std::optional<DriveRecord> record = drive(id);
    if (record && record->isComputerFolder() && mounts().contains(id) && !Mounts::currentMount(*record)) {
        drivesGone();
        return;
    }
    if (!mounts().contains(id) || copiesWriteTo(id)) return;
    driveSession(id).rescanSoon();
}

bool AppModel::cardsSettling() const { return cards_.any(&CardSession::verifyJob); }

double AppModel::watchMinInterval() const { return watchMinInterval_; }

void AppModel::rescanWatched(const QString& id) {
    const auto mount = mounts().find(id);
    const std::optional<DriveRecord> record = drive(id);
    if (mount == mounts().end() || !record || record->role != DriveRole::working || copiesWriteTo(id)) return;
    driveSession(id).markRead(now());
    addToChain([this, id, path = mount->second] { return scanVolume(id, path, DriveRole::working, true); });
}
