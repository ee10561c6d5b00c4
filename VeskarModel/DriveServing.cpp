/*
 * Gives a drive's work access to the model's lists, pools, gate and settings, and takes back what
 * that work reports. Reads of a volume are queued with addToChain() and end in scanVolume(),
 * either quietly or with a busy text. Reported changes become announcements of fields, and backup
 * matters go on to backupRunner_ or backupCheck_.
 */
#include "VeskarModel/ModelCore.h"

#include <algorithm>

// What a plugged-in drive's work reaches of the model (Drives/DriveServices.h):
// the model's pools, what of a drive changed, and what its watching, getting
// to know and eject hand on to.

std::vector<DriveRecord> ModelCore::workingDrives() const {
    onModelThread();
    return driveList_.workingDrives();
}

std::vector<DriveRecord> ModelCore::connectedWorking() const {
    onModelThread();
    return driveList_.connectedWorking();
}

std::optional<DriveRecord> ModelCore::drive(const std::optional<QString>& id) const {
    onModelThread();
    return driveList_.drive(id);
}

QThreadPool& ModelCore::backgroundPool() { return background_; }

QThreadPool& ModelCore::readPool() { return utility_; }

QThreadPool& ModelCore::userPool() { return userInitiated_; }

// knowToday_ is called on each request, so the day is not held here between calls.
Date ModelCore::knowToday() const { return knowToday_(); }

std::shared_ptr<BackgroundGate> ModelCore::gate() const { return gateKeeper_.gate(); }

const KeptSettings& ModelCore::keptSettings() const { return kept_; }

void ModelCore::changeKeptSettings(const std::function<void(KeptSettings&)>& edit) { changeKept(edit); }

GettingToKnow& ModelCore::gettingToKnow() {
    onModelThread();
    return gettingToKnow_;
}

const GettingToKnow& ModelCore::gettingToKnow() const {
    onModelThread();
    return gettingToKnow_;
}

ModelCore::Task ModelCore::letGoOfBackups(const QString& drive) { return backupRunner_->letGoOf(drive); }

void ModelCore::backupsMayReturn(const QString& drive) { backupRunner_->ejected(drive); }

void ModelCore::backupDriveRead(const QString& drive) {
    trackJob([this, drive] { return backupRunner_->backupDriveRead(drive); });
}

// Calls come in pairs: the stop flag held with true is released with false. gone_ is told in both
// cases, so the two stay in step.
void ModelCore::ejectUnderway(const QString& drive, bool underway) {
    if (underway)
        stopFlags_.hold(drive);
    else
        stopFlags_.release(drive);
    gone_.holdLetGo(drive, underway);
}

void ModelCore::cardEjecting(const QString& card, bool ejecting) {
    // A card without a session is passed over, and none is opened just to mark it as ejecting.
    if (const auto at = cards_.find(card); at != cards_.end()) at->second->setEjecting(ejecting);
}

// The drive's id is not used, because a field is announced as a whole, whichever drive changed.
// The switch has no default, so a DrivePart added later announces nothing until it gets a case
// here.
void ModelCore::drivePartChanged(const QString&, DrivePart part) {
    switch (part) {
    case DrivePart::busy: return announce(Field::busy);
    case DrivePart::gettingToKnow: return announce(Field::gettingToKnow);
    case DrivePart::fingerprinting: return announce(Field::fingerprinting);
    case DrivePart::settling: return announce(Field::settlingBackups);
    }
}

bool ModelCore::cardsSettling() const { return cards_.any(&CardSession::verifyJob); }

double ModelCore::watchMinInterval() const { return watchMinInterval_; }

void ModelCore::readQuietly(const QString& id, const QString& mountPoint) {
    // Owed until it has read the drive: one stopped by a let-go is read again if the drive stays.
    driveSession(id).readAskedFor();
    addToChain([this, id, mountPoint] { return scanVolume(id, mountPoint, DriveRole::working, true); });
}

void ModelCore::checkSafeCardsAgainst(const QString& drive) {
    onModelThread();
    // A drive being let go is looked at again if it stays; its copies are not
    // taken away from a card meanwhile.
    if (asleep() || lettingGo(drive)) return;
    for (const auto& [card, session] : cards_) {
        // Only a safe verdict can be undone by this drive, so cards with another verdict are left
        // alone, as are cards with a copy in flight or no mount.
        if (session->verdict() != CardVerdict::safe || session->copyInFlight() || !mountOf(card)) continue;
        const std::vector<Check1::Target> targets = copyTargets_.checkTargets(card);
        // The card is checked again only if this drive is among its targets; a card checked
        // against other drives keeps its result.
        if (std::any_of(targets.begin(), targets.end(), [&](const Check1::Target& t) { return t.uuid == drive; }))
            trackJob([this, card] { return refreshCardCheck(card); });
    }
}

void ModelCore::readInChain(const QString& id, const QString& mountPoint, DriveRole role) {
    // The text is set before the scan is queued, so the drive shows as waiting while earlier work
    // in the chain runs. readQuietly() sets no such text and passes true as the last argument of
    // scanVolume().
    setBusy(id, QStringLiteral("Waiting\u2026"));
    addToChain([this, id, mountPoint, role] { return scanVolume(id, mountPoint, role, false); });
}

void ModelCore::requestCheck2() {
    onModelThread();
    backupCheck_.request();
}

void ModelCore::backupResultsChanged() {
    announce(Field::backupMarks);
    announce(Field::check2);
}

BackupCheck& ModelCore::backupCheck() {
    onModelThread();
    return backupCheck_;
}
