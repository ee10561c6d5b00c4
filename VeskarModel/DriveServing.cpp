#include "VeskarModel/AppModel.h"

// What a plugged-in drive's work reaches of the model (Drives/DriveServices.h):
// the model's pools, what of a drive changed, and what its watching, getting
// to know and eject hand on to.

std::vector<DriveRecord> AppModel::workingDrives() const {
    onModelThread();
    return driveList_.workingDrives();
}

std::vector<DriveRecord> AppModel::connectedWorking() const {
    onModelThread();
    return driveList_.connectedWorking();
}

std::optional<DriveRecord> AppModel::drive(const std::optional<QString>& id) const {
    onModelThread();
    return driveList_.drive(id);
}

QThreadPool& AppModel::backgroundPool() { return background_; }

QThreadPool& AppModel::readPool() { return utility_; }

QThreadPool& AppModel::userPool() { return userInitiated_; }

Date AppModel::knowToday() const { return knowToday_(); }

std::shared_ptr<BackgroundGate> AppModel::gate() const { return gateKeeper_.gate(); }

const KeptSettings& AppModel::keptSettings() const { return kept_; }

void AppModel::changeKeptSettings(const std::function<void(KeptSettings&)>& edit) { changeKept(edit); }

GettingToKnow& AppModel::gettingToKnow() {
    onModelThread();
    return gettingToKnow_;
}

const GettingToKnow& AppModel::gettingToKnow() const {
    onModelThread();
    return gettingToKnow_;
}

AppModel::Task AppModel::letGoOfBackups(const QString& drive) { return backupRunner_->letGoOf(drive); }

void AppModel::cardEjecting(const QString& card, bool ejecting) {
    if (const auto at = cards_.find(card); at != cards_.end()) at->second->setEjecting(ejecting);
}

void AppModel::drivePartChanged(const QString&, DrivePart part) {
    switch (part) {
    case DrivePart::busy: return announce(Field::busy);
    case DrivePart::gettingToKnow: return announce(Field::gettingToKnow);
    case DrivePart::fingerprinting: return announce(Field::fingerprinting);
    case DrivePart::settling: return announce(Field::settlingBackups);
    }
}

bool AppModel::cardsSettling() const { return cards_.any(&CardSession::verifyJob); }

double AppModel::watchMinInterval() const { return watchMinInterval_; }

void AppModel::readQuietly(const QString& id, const QString& mountPoint) {
    addToChain([this, id, mountPoint] { return scanVolume(id, mountPoint, DriveRole::working, true); });
}

void AppModel::readInChain(const QString& id, const QString& mountPoint, DriveRole role) {
    setBusy(id, QStringLiteral("Waiting\u2026"));
    addToChain([this, id, mountPoint, role] { return scanVolume(id, mountPoint, role, false); });
}

void AppModel::requestCheck2() {
    onModelThread();
    backupCheck_.request();
}

void AppModel::backupResultsChanged() {
    announce(Field::backupMarks);
    announce(Field::check2);
}

BackupCheck& AppModel::backupCheck() {
    onModelThread();
    return backupCheck_;
}
