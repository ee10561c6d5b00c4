#include "VeskarModel/ModelCore.h"

#include <utility>

// What judging the volumes (Drives/VolumeJudging) and keeping the drives'
// roles (Drives/RoleKeeping) reach of the model, and the model's members
// other features call them by.

VolumeJudging& ModelCore::volumeJudging() {
    onModelThread();
    return volumeJudging_;
}

const VolumeMarks& ModelCore::volumeMarks() const {
    onModelThread();
    return volumeMarks_;
}

RoleKeeping& ModelCore::roleKeeping() {
    onModelThread();
    return roleKeeping_;
}

ModelCore::Task ModelCore::volumeSeen(const QString& mountPoint, bool alreadyMounted) {
    onModelThread();
    return volumeJudging_.seen(mountPoint, alreadyMounted);
}

void ModelCore::readInTurn(const QString& drive, const QString& mountPoint, DriveRole role) {
    if (role == DriveRole::card) cards_.open(drive).readAskedFor();
    if (role == DriveRole::working) driveSession(drive).readAskedFor();
    // A read asked for while its volume is let go (a look at the volumes that
    // lands late) leaves the let-go's stop in place: it stays owed, and the
    // follow-up reads it in turn once the volume stayed.
    const bool owed = role == DriveRole::card || role == DriveRole::working;
    if (owed && stopFlags_.shouldStop(drive) && !gone_.letGoOver(drive).isFinished()) return;
    setBusy(drive, QStringLiteral("Waiting\u2026"));
    const Task read =
        addToChain([this, drive, mountPoint, role] { return scanVolume(drive, mountPoint, role, false); }, drive);
    volumeReads_.waitsTurn(drive, mountPoint, read);
}

void ModelCore::dropLastCheck(const QString& card) {
    if (cards_.drop(card, &CardSession::dropCheck1)) announce(Field::check1);
}

void ModelCore::goneWhileLooked(const QStringList& mountPoints) {
    trackJob([this, mountPoints] { return gone_.cleanUpAgain(mountPoints); });
}

void ModelCore::twinCard(const QString& id, bool shared) {
    if (shared) {
        // Its read stops: what it found cannot be told apart from the other card's.
        if (CardSession* session = cards_.session(id); session && session->verifyJob()) {
            session->cancelVerifyJob();
            session->dropVerifyJob();
            if (cards_.drop(id, &CardSession::dropReading)) cardChanged(id, CardPart::reading);
            if (cards_.drop(id, &CardSession::dropReadingBytes)) cardChanged(id, CardPart::readingBytes);
        }
        cards_.open(id).newVerifyGeneration();
    }
    endCardSession(id);
    // The card copies writing to a drive sharing its id stop at their next
    // report, and none of what they wrote counts (Cards/CardCopy.cpp).
    if (shared)
        stopFlags_.stop(StopFlags::twinKey(id));
    else
        stopFlags_.clear(StopFlags::twinKey(id));
    // A working or backup drive sharing its id counts as not plugged in (or
    // counts again): its work stops at once as when it goes, and the views,
    // the cards' targets and plans, and the backups follow.
    const std::optional<DriveRecord> record = driveList_.drive(id);
    if (record && (record->role == DriveRole::working || record->role == DriveRole::backup)) {
        if (shared) gone_.stopWorkOn(id);
        announce(Field::mounts);
        replanForMounts();
        setup_->mountsChanged();
        gone_.checkAgainstNewTargets();
    }
}

bool ModelCore::forgetCopyTarget(const QString& drive) { return copyTargets_.forget(drive); }

void ModelCore::checkCardsAgainstNewTargets() {
    onModelThread();
    if (!asleep()) gone_.checkAgainstNewTargets();
}

void ModelCore::offerBackupSetup(const QString& drive) {
    onModelThread();
    setSelection(drive);
    backupSetupOffer_.offer();
}
