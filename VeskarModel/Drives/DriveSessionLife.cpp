/*
 * Sessions live in one map by drive id: driveSession adds a missing one, while both
 * findDriveSession overloads return null instead. References and pointers handed out dangle once
 * endDriveSession erases the entry.
 */
#include "VeskarModel/AppModel.h"

// Opening and ending a drive's session.

DriveSession& AppModel::driveSession(const QString& id) {
    std::unique_ptr<DriveSession>& session = driveSessions_[id];
    if (!session) session = std::make_unique<DriveSession>(id);
    return *session;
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
    // These flags are copied before endWork and the erase, as `session` may be gone when they are
    // used below.
    const bool hadJobs = session.knowJob || session.fingerprintJob || session.settleJob;
    const bool settling = session.settling.has_value();
    const bool knowing = session.gettingToKnow.has_value();
    const bool fingerprinting = session.fingerprinting.has_value();
    session.endWork();
    // A session that ends by itself stays in the map, so driveSession(id) still returns that same
    // object.
    if (!session.endsByItself()) driveSessions_.erase(at);
    syncGate();
    if (settling) announce(Field::settlingBackups);
    if (knowing) announce(Field::gettingToKnow);
    if (fingerprinting) announce(Field::fingerprinting);
    return hadJobs;
}
