#include "VeskarModel/AppModel.h"

#include <utility>

// Opening a drive's session (one ends with its drive: Drives/DrivesGone).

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

bool AppModel::isTwin(const QString& id) const { return volumeMarks_.isTwin(id); }

bool AppModel::isFreshMount(const QString& id) const { return volumeMarks_.isFresh(id); }

bool AppModel::dropFreshMount(const QString& id) { return volumeMarks_.takeFresh(id); }

bool AppModel::dropOtherDrive(const QString& key) { return volumeMarks_.unlist(key); }
