#include "VeskarModel/AppModel.h"

// The card copy (its steps are the card's session's, Cards/CardSessionCopy.cpp), the
// drives copies write to, stopping a copy and whether anything copies.

void AppModel::copy(const QString& card, bool skipClashes) {
    onModelThread();
    // A card without a session has no finished check to copy from.
    if (CardSession* session = cards_.session(card)) session->copy(skipClashes);
}

void AppModel::copyEnded(const QString& drive) {
    onModelThread();
    DriveSession* session = findDriveSession(drive);
    if (!session || !session->copyingTo) return;
    if (*session->copyingTo <= 1)
        session->copyingTo.reset();
    else
        --*session->copyingTo;
}

void AppModel::copyStartedTo(const QString& drive) {
    std::optional<int64_t>& count = driveSession(drive).copyingTo;
    count = count.value_or(0) + 1;
}

bool AppModel::copiesWriteTo(const QString& drive) const {
    const DriveSession* session = findDriveSession(drive);
    return session && session->copyingTo;
}

void AppModel::rescanAfterCopies(const QString& id) {
    onModelThread();
    if (copiesWriteTo(id)) return;
    const auto mount = mounts().find(id);
    const std::optional<DriveRecord> record = drive(id);
    if (mount == mounts().end() || !record || record->role != DriveRole::working) return;
    driveSession(id).markRead(now());
    addToChain([this, id, path = mount->second] { return scanVolume(id, path, DriveRole::working, true); });
}

void AppModel::stopCopy(const QString& card) {
    onModelThread();
    // The card's key stops its other work in the chain; the copy stops through its context.
    stopFlags_.stop(card);
    if (CardSession* session = cards_.session(card)) session->stopCopy();
}

void AppModel::stopAllCopies() {
    onModelThread();
    QStringList cards;
    for (const auto& [card, progress] : cards_.values(&CardSession::copying)) cards << card;
    for (const QString& card : cards) stopCopy(card);
    if (sorting_->progress()) sorting_->stopCopy();
}

bool AppModel::copyRunning() {
    onModelThread();
    return cards_.any(&CardSession::copying) || sorting_->progress().has_value();
}
