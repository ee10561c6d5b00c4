#include "VeskarModel/ModelCore.h"

// What the model keeps of the cards' copies (their steps are the card's
// session's, Cards/CardCopy.cpp; the drives' copy turns are Cards/CopyTurns'):
// reading a drive again once its copies ended, stopping every copy and
// whether anything copies.

void ModelCore::rescanAfterCopies(const QString& id) {
    onModelThread();
    // Copies still write to it: the last to end reads it.
    if (const DriveSession* session = findDriveSession(id); session && session->copyingTo()) return;
    const auto mount = mounts().find(id);
    const std::optional<DriveRecord> record = drive(id);
    if (mount == mounts().end() || !record || record->role != DriveRole::working) return;
    driveSession(id).markRead(now());
    addToChain([this, id, path = mount->second] { return scanVolume(id, path, DriveRole::working, true); });
}

void ModelCore::stopAllCopies() {
    onModelThread();
    QStringList cards;
    for (const auto& [card, progress] : cards_.values(&CardSession::copying)) cards << card;
    for (const QString& card : cards) {
        if (CardSession* session = cards_.session(card)) session->stopCopy();
    }
    if (sorting_->progress()) sorting_->stopCopy();
}

bool ModelCore::copyRunning() {
    onModelThread();
    return cards_.any(&CardSession::copying) || sorting_->progress().has_value();
}

// The copy clocks follow `copying`.
void ModelCore::copyingChanged() {
    for (auto& [card, session] : cards_) {
        if (!session->copying()) session->dropCopyClock();
    }
}
