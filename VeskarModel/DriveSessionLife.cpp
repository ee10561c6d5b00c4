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

std::vector<const DriveSession*> AppModel::otherVolumes() const {
    onModelThread();
    std::vector<const DriveSession*> listed;
    for (const auto& [key, session] : driveSessions_)
        if (session->other()) listed.push_back(session.get());
    return listed;
}

auto AppModel::twins() const -> IdSet {
    onModelThread();
    IdSet out;
    for (const auto& [id, session] : driveSessions_) {
        if (session->twin()) out.insert(id);
    }
    return out;
}

bool AppModel::isTwin(const QString& id) const {
    const DriveSession* session = findDriveSession(id);
    return session && session->twin();
}

bool AppModel::isFreshMount(const QString& id) const {
    const DriveSession* session = findDriveSession(id);
    return session && session->freshMount();
}

bool AppModel::dropFreshMount(const QString& id) {
    DriveSession* session = findDriveSession(id);
    return session && session->takeFreshMount();
}

bool AppModel::dropOtherDrive(const QString& key) {
    const auto at = driveSessions_.find(key);
    if (at == driveSessions_.end() || !at->second->other()) return false;
    at->second->setOther(std::nullopt);
    // A volume without an id, or the line of two sharing one, has nothing else.
    if (key.startsWith(QStringLiteral("noid:")) || key.startsWith(QStringLiteral("twin:"))) driveSessions_.erase(at);
    return true;
}
