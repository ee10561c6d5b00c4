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
    DriveSession& session = driveSession(id);
    if (session.watchPending) return;
    if (cards_.any(&CardSession::verifyJob)) {
        session.watchDeferred = true;
        return;
    }
    session.watchPending = true;
    const Date since = session.lastWatchScan.value_or(distantPast());
    const double delay = std::max(0.0, watchMinInterval_ - (now().sinceReference - since.sinceReference));
    rescanAfterWatch(id, delay);
}

void AppModel::rescanAfterWatch(const QString& id, double delay) {
    QTimer::singleShot(qRound(delay * 1000), this, [this, id] {
        if (DriveSession* session = findDriveSession(id)) session->watchPending = false;
        const auto mount = mounts().find(id);
        const std::optional<DriveRecord> record = drive(id);
        if (mount == mounts().end() || !record || record->role != DriveRole::working || copiesWriteTo(id))
            return;
        driveSession(id).lastWatchScan = now();
        addToChain([this, id, path = mount->second] { return scanVolume(id, path, DriveRole::working, true); });
    });
}
