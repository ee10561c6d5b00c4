#include "VeskarModel/ModelCore.h"
#include "VeskarModel/Sorting/DownloadsWatch.h"

// What switching checks off reaches of the model (ChecksOffHost.h), and the
// model's answer to whether checks are off.

bool ModelCore::asleep() const {
    onModelThread();
    // A recorder of the tests may still say so on its own.
    if (parts_->asleep()) return true;
    return canSleep_ && checksOff_.off();
}

bool ModelCore::canSleep() const {
    onModelThread();
    return canSleep_;
}

ChecksOff& ModelCore::checksOff() {
    onModelThread();
    return checksOff_;
}

bool ModelCore::somethingWrites() { return copyRunning() || backupRunner().backingUp(); }

void ModelCore::checksSwitched(bool on) {
    if (on) {
        rescanVolumes();
        if (introDone()) downloadsWatch_->start();
    } else {
        quietDown();
        setSelection(std::nullopt);
    }
    announce(Field::asleep);
    hooks().windows.asleepChanged(!on);
}

void ModelCore::quietDown() {
    gone_.stopAllWork();
    downloadsWatch_->stop();
    if (downloadsWatch_->prompt()) downloadsWatch_->notNow();
    if (sorting_->state()) {
        sorting_->windowClosed();
        hooks().windows.closeSort();
    }
    if (introFlow_->intro() || setup().folderSetup()) {
        setup().cancelSetupScan();
        hooks().windows.closeSetup();
        // A card held back for the set-up is looked at afresh when checks come on.
        setupWindowClosed(false);
    }
    popover_.setForm(std::nullopt);
    shootForms_.setNewShootFor(std::nullopt);
    shootForms_.setAddToShootFor(std::nullopt);
    shootForms_.setAddFolders(std::nullopt);
    roleQuestions_.setAsked(std::nullopt);
    copyOutcomes_.setClashes(std::nullopt);
    copyOutcomes_.setIgnoreCandidate(std::nullopt);
    backupSetupOffer_.setShown(false);
}
