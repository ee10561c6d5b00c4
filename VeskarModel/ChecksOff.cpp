#include "VeskarModel/ChecksOff.h"

#include "VeskarModel/AppModel.h"
#include "VeskarModel/ModelSettings.h"

bool AppModel::asleep() const {
    onModelThread();
    // A recorder of the tests may still say so on its own.
    if (parts_->asleep()) return true;
    return canSleep_ && asleepSaved_;
}

bool AppModel::canSleep() const {
    onModelThread();
    return canSleep_;
}

bool ChecksOff::readStored(AppModel& model) {
    return ModelSettings::read(*model.catalog_, QString::fromLatin1(setting)) == QStringLiteral("on");
}

bool ChecksOff::canSwitchChecksOff(AppModel& model) {
    return !model.copyRunning() && !model.backupRunner().backingUp();
}

void ChecksOff::store(AppModel& model, bool off) {
    // A failed write is logged; the mode still changes for this run.
    model.writeSettingsLater([off](Catalog& catalog) {
        ModelSettings::write(catalog, QString::fromLatin1(setting),
                             off ? std::optional<QString>(QStringLiteral("on")) : std::nullopt);
    });
}

void ChecksOff::setChecks(AppModel& model, bool on) {
    model.onModelThread();
    if (!model.canSleep_) return;
    const bool wasOff = model.asleep();
    if (wasOff == !on) return;
    if (!on && !canSwitchChecksOff(model)) return;
    store(model, !on);
    model.asleepSaved_ = !on;
    if (on) {
        model.rescanVolumes();
        if (model.introDone()) model.startDownloadsWatch();
    } else {
        quietDown(model);
        model.setSelection(std::nullopt);
    }
    model.announce(AppModel::Field::asleep);
    model.hooks().windows.asleepChanged(!on);
}

void ChecksOff::quietDown(AppModel& model) {
    model.stopAllDriveJobs();
    model.stopDownloadsWatch();
    if (model.sortPrompt()) model.sortPromptNotNow();
    if (model.sort()) {
        model.sortWindowClosed();
        model.hooks().windows.closeSort();
    }
    if (model.intro() || model.folderSetup()) {
        model.cancelSetupScan();
        model.hooks().windows.closeSetup();
        // A card held back for the set-up is looked at afresh when checks come on.
        model.setupWindowClosed(false);
    }
    model.setPopoverForm(std::nullopt);
    model.setNewShootFor(std::nullopt);
    model.setAddToShootFor(std::nullopt);
    model.setAddFolders(std::nullopt);
    model.setRolePrompt(std::nullopt);
    model.setCopyClashes(std::nullopt);
    model.setIgnoreCandidate(std::nullopt);
    model.setShowBackupSetup(false);
}
