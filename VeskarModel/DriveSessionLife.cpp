#include "VeskarModel/AppModel.h"

#include <utility>

// Opening and ending a drive's session.

DriveSession& AppModel::driveSession(const QString& id) {
    std::unique_ptr<DriveSession>& session = driveSessions_[id];
    if (!session) {
        session = std::make_unique<DriveSession>(id, static_cast<DriveServices&>(*this));
        emit driveOpened(id);
    }
    return *session;
}

const DriveSessions& AppModel::pluggedDrives() const {
    onModelThread();
    return driveSessions_;
}

DriveSession& AppModel::openDrive(const QString& id) {
    onModelThread();
    return driveSession(id);
}

DriveSpace& AppModel::driveSpace() {
    onModelThread();
    return driveSpace_;
}

CardLooks& AppModel::cardLooks() {
    onModelThread();
    return cardLooks_;
}

const KnownDrive* AppModel::known(const QString& id) const {
    onModelThread();
    return knownDrives_.find(id);
}

const DriveSession* AppModel::plugged(const QString& id) const {
    onModelThread();
    return findDriveSession(id);
}

DriveSession* AppModel::plugged(const QString& id) {
    onModelThread();
    return findDriveSession(id);
}

DriveSession* AppModel::findDriveSession(const QString& id) {
    const auto at = driveSessions_.find(id);
    return at == driveSessions_.end() ? nullptr : at->second.get();
}

const DriveSession* AppModel::findDriveSession(const QString& id) const {
    const auto at = driveSessions_.find(id);
    return at == driveSessions_.end() ? nullptr : at->second.get();
}

bool AppModel::endDriveSession(const QString& id) {
    onModelThread();
    const auto at = driveSessions_.find(id);
    if (at == driveSessions_.end()) return false;
    DriveSession& session = *at->second;
    const bool hadJobs = session.backgroundJobs();
    const bool settling = session.settling().has_value();
    const bool knowing = session.gettingToKnow().has_value();
    const bool fingerprinting = session.fingerprinting().has_value();
    const bool listed = session.other().has_value();
    session.endWork();
    // Its busy line goes with it: the work that set it no longer finds it to clear.
    const bool lineGone = session.busy() && !session.endsByItself();
    if (!session.endsByItself()) driveSessions_.erase(at);
    syncGate();
    if (lineGone) announce(Field::busy);
    if (settling) announce(Field::settlingBackups);
    if (knowing) announce(Field::gettingToKnow);
    if (fingerprinting) announce(Field::fingerprinting);
    if (listed) announce(Field::otherDrives);
    return hadJobs;
}

// What the latest reads found of each volume.

auto AppModel::mounts() const -> SessionValues<QString> {
    onModelThread();
    return {driveSessions_, &DriveSession::mount};
}

auto AppModel::otherDrives() const -> SessionValues<OtherDrive> {
    onModelThread();
    return {driveSessions_, &DriveSession::other};
}

// What judging the volumes marked on their sessions (VolumeMarks).

auto AppModel::twins() const -> IdSet {
    onModelThread();
    return volumeMarks_.twins();
}

bool AppModel::isTwin(const QString& id) const { return volumeMarks_.isTwin(id); }

bool AppModel::isFreshMount(const QString& id) const { return volumeMarks_.isFresh(id); }

bool AppModel::dropFreshMount(const QString& id) { return volumeMarks_.takeFresh(id); }

bool AppModel::dropOtherDrive(const QString& key) { return volumeMarks_.unlist(key); }
