/*
 * Keeps one session per drive id in driveSessions_, which owns them. driveSession() and
 * openDrive() make a missing session, while plugged() and findDriveSession() only look and give
 * null when there is none. mounts() and otherDrives() read from the same sessions, so there is no
 * second list to keep in step.
 */
#include "VeskarModel/ModelCore.h"

#include <utility>

// Opening a drive's session (one ends with its drive: Drives/DrivesGone).

DriveSession& ModelCore::driveSession(const QString& id) {
    // The lookup adds an empty entry for a new id, and the reference lets the new session be
    // stored straight into it.
    std::unique_ptr<DriveSession>& session = driveSessions_[id];
    if (!session) {
        session = std::make_unique<DriveSession>(id, static_cast<DriveServices&>(*this));
        // Emitted after the session is stored, so a listener that asks for this drive finds it.
        emit face_.driveOpened(id);
    }
    return *session;
}

const DriveSessions& ModelCore::pluggedDrives() const {
    onModelThread();
    return driveSessions_;
}

DriveSession& ModelCore::openDrive(const QString& id) {
    onModelThread();
    return driveSession(id);
}

DriveSpace& ModelCore::driveSpace() {
    onModelThread();
    return driveSpace_;
}

CardLooks& ModelCore::cardLooks() {
    onModelThread();
    return cardLooks_;
}

// A known drive is kept whether plugged in or not, so a result here does not mean that the drive
// has a session.
const KnownDrive* ModelCore::known(const QString& id) const {
    onModelThread();
    return knownDrives_.find(id);
}

const DriveSession* ModelCore::plugged(const QString& id) const {
    onModelThread();
    return findDriveSession(id);
}

DriveSession* ModelCore::plugged(const QString& id) {
    onModelThread();
    return findDriveSession(id);
}

DriveSession* ModelCore::findDriveSession(const QString& id) {
    const auto at = driveSessions_.find(id);
    return at == driveSessions_.end() ? nullptr : at->second.get();
}

const DriveSession* ModelCore::findDriveSession(const QString& id) const {
    const auto at = driveSessions_.find(id);
    return at == driveSessions_.end() ? nullptr : at->second.get();
}

// What the latest reads found of each volume.

auto ModelCore::mounts() const -> SessionValues<QString> {
    onModelThread();
    return {driveSessions_, &DriveSession::mount};
}

auto ModelCore::otherDrives() const -> SessionValues<OtherDrive> {
    onModelThread();
    return {driveSessions_, &DriveSession::other};
}

// What judging the volumes marked on their sessions (VolumeMarks).

bool ModelCore::isTwin(const QString& id) const { return volumeMarks_.isTwin(id); }

