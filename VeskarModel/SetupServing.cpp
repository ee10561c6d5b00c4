#include "VeskarModel/ModelCore.h"


#include <algorithm>

// What the folder set-up reaches of the model (Setup/SetupServices.h): the
// layouts held for each drive and their reads, a saved layout told to every
// view that shows it, and the set-up window it shares with the intro and the
// folders on this computer.

QThreadPool& ModelCore::setupPool() { return userInitiated_; }

const FolderTemplate* ModelCore::heldLayout(const QString& drive) const {
    return knownDrives_.value(drive, &KnownDrive::layout);
}

ModelCore::Task ModelCore::readLayouts(const QStringList& drives, std::function<void()> then) {
    return sheetFacts_.readLayouts(drives, std::move(then));
}

void ModelCore::layoutSaved(const QString& drive, const FolderTemplate& layout) {
    // The sheets show the saved layout at once, and as read back once that lands.
    sheetFacts_.layoutSaved(drive, layout);
    // The cards going to the drive learn its layout, and that it is set up.
    for (const auto& [card, result] : cards_.values(&CardSession::check1)) trackJob([this, card = card] { return cards_.open(card).readFacts(); });
    // Views that read layouts from the catalog read them again.
    emit face_.modelChanged();
}

void ModelCore::showSetupWindow() { hooks_.windows.showSetup(); }

void ModelCore::setupFinished() {
    hooks_.windows.closeSetup();
    popover_.releaseHeld();
}

void ModelCore::setupChanged(FolderSetupSession::Part part) {
    switch (part) {
    case FolderSetupSession::Part::setup: announce(Field::folderSetup); return;
    case FolderSetupSession::Part::scans: announce(Field::setupScansRunning); return;
    }
}

void ModelCore::setupWindowClosed(bool popUpHeld) {
    onModelThread();
    setup_->close();
    if (introFlow_->intro()) introFlow_->setIntro(std::nullopt);
    computerForm_->setComputerSetup(false);
    if (popUpHeld)
        popover_.releaseHeld();
    else
        popover_.forgetHeld();
}
