#include "VeskarModel/ModelCore.h"
#include "VeskarModel/ModelSettings.h"
#include "VeskarModel/Sorting/DownloadsWatch.h"

// What the first-run intro (Setup/IntroFlow) reaches of the model, its changes
// announced as the model's fields, and the pop-ups held while the set-up window
// shows the intro or a folder set-up.

namespace {
const QString introDoneSetting = QStringLiteral("intro.done");
}

bool ModelCore::introDone() const {
    onModelThread();
    return kept_.introDone;
}

void ModelCore::markIntroDone() {
    changeKept([](KeptSettings& k) { k.introDone = true; });
    // A failed write is logged; the intro counts as done for this run.
    writeSettingsLater([](Catalog& catalog) { ModelSettings::write(catalog, introDoneSetting, QStringLiteral("yes")); });
    openAtLogin_.switchOn();
    downloadsWatch_->start();
}

std::shared_ptr<const VolumeFacts> ModelCore::sharedVolumeFacts() const { return facts_; }

auto ModelCore::takeUpWorking(const PendingDrive& drive, std::function<bool()> setUpWanted, std::function<void()> then)
    -> Task {
    return roleKeeping_.takeUp(DriveRole::working, drive, true, std::move(then), std::move(setUpWanted));
}

void ModelCore::holdLayout(const QString& drive, const FolderTemplate& layout) {
    sheetFacts_.holdLayout(drive, layout);
}

void ModelCore::introChanged(IntroFlow::Part part) {
    switch (part) {
    case IntroFlow::Part::step: announce(Field::intro); return;
    case IntroFlow::Part::morePage: announce(Field::introMorePage); return;
    case IntroFlow::Part::computerPicked: announce(Field::introComputerPicked); return;
    case IntroFlow::Part::pick: announce(Field::introPick); return;
    case IntroFlow::Part::chosen: announce(Field::introChosen); return;
    case IntroFlow::Part::notificationsOK: announce(Field::notificationsOK); return;
    case IntroFlow::Part::offered: announce(Field::introOffered); return;
    }
}
