#include "VeskarModel/ChecksOff.h"

#include "VeskarModel/AppModel.h"
#include "VeskarModel/ModelFailure.h"

#include <utility>

bool AppModel::asleep() {
    onModelThread();
    // A recorder of the tests may still say so on its own.
    if (parts_->asleep()) return true;
    if (!ChecksOff::canSleep) return false;
    const QVariant kept = property(ChecksOff::keptProperty);
    if (kept.isValid()) return kept.toBool();
    bool off = false;
    try {
        off = catalog_->setting(QString::fromLatin1(ChecksOff::setting)) == QStringLiteral("on");
    } catch (const std::exception&) {
        // Unreadable counts as checks on.
        ModelFailure::passedOver(QStringLiteral("reading checks.asleep"));
    }
    setProperty(ChecksOff::keptProperty, off);
    return off;
}

bool ChecksOff::canSwitchChecksOff(AppModel& model) {
    return !model.copyRunning() && !model.backupRunner().backingUp();
}

void ChecksOff::setChecks(AppModel& model, bool on) {
    if (!canSleep) return;
    const bool wasOff = model.asleep();
    if (wasOff == !on) return;
    if (!on && !canSwitchChecksOff(model)) return;
    try {
        model.catalog().setSetting(QString::fromLatin1(setting),
                                   on ? std::nullopt : std::optional<QString>(QStringLiteral("on")));
    } catch (const std::exception&) {
        // The mode still changes for this run.
        ModelFailure::passedOver(QStringLiteral("writing checks.asleep"));
    }
    model.setProperty(keptProperty, !on);
    if (on) {
        model.rescanVolumes();
        if (model.introDone()) model.startDownloadsWatch();
    } else {
        quietDown(model);
    }
    // The views follow the selection (cleared when going off, kept when coming
    // on), so every one of them looks at the mode again.
    model.setSelection(on ? model.selection() : std::nullopt);
    model.hooks().asleepChanged(!on);
}

void ChecksOff::quietDown(AppModel& model) {
    model.stopAllDriveJobs();
    model.stopDownloadsWatch();
    if (model.sortPrompt()) model.sortPromptNotNow();
    if (model.sort()) {
        model.sortWindowClosed();
        model.hooks().closeSort();
    }
    if (model.intro() || model.folderSetup()) {
        // Going quiet pops nothing up: a held pop-up is not let go here.
        auto attention = std::exchange(model.hooks().needsAttention, [](const QString&) {});
        model.cancelSetupScan();
        model.hooks().closeSetup();
        model.setupWindowClosed();
        model.hooks().needsAttention = std::move(attention);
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
