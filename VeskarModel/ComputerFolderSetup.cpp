#include "VeskarModel/ModelCore.h"

#include "VeskarCore/Checks/Mounts.h"
#include "VeskarModel/Flow.h"
#include "VeskarModel/MessageWords.h"

#include <algorithm>

// Folders on this computer as working drives: the form is an object of its
// own (Setup/ComputerFolderForm); taking a made folder up is the model's, and
// ends the intro when it showed.

ComputerFolderForm& ModelCore::computerFolders() const { return *computerForm_; }

void ModelCore::computerFormClosed() {
    if (!introFlow_->intro() && !setup_->folderSetup()) hooks_.windows.closeSetup();
}

void ModelCore::computerFormChanged(ComputerFolderForm::Part part) {
    switch (part) {
    case ComputerFolderForm::Part::shown: announce(Field::computerSetup); return;
    case ComputerFolderForm::Part::name: announce(Field::computerName); return;
    case ComputerFolderForm::Part::place: announce(Field::computerPlace); return;
    case ComputerFolderForm::Part::error: announce(Field::computerError); return;
    // The intro offers this computer beside the volumes, with its room.
    case ComputerFolderForm::Part::space: announce(Field::introOffered); return;
    }
}

void ModelCore::computerFolderMade(const QString& given) {
    onModelThread();
    // The folder's drive is published once the drives are read again off this thread.
    refreshThen([this, id = given] { computerFolderListed(id); });
}

void ModelCore::computerFolderListed(const QString& id) {
    const std::optional<DriveRecord> record = drive(id);
    if (!record) {
        // Made, but the drives as read again do not hold it (the catalog
        // failed meanwhile): the form stays and says so. The folder is listed,
        // so a later read of the drives takes it up.
        const std::optional<ComputerFolders::Root> root = ComputerFolders::rootId(id);
        computerForm_->setComputerError(MessageWords::notReadBack(root ? root->name() : id));
        if (introFlow_->intro()) introFlow_->computerFolderNotTakenUp();
        return;
    }
    if (const auto mount = mounts().find(id); mount != mounts().end()) roleKeeping_.startNow(*record, mount->second);
    recheckCards();
    setSelection(id);
    const bool duringIntro = introFlow_->intro().has_value();
    // Left meanwhile (the window closed, or the intro gone back to its drive
    // page): the folder is kept, and no set-up comes up in place of where the
    // user went.
    const bool awaited = duringIntro ? introFlow_->intro() == IntroFlow::IntroStep::computerFolder
                                     : computerForm_->computerSetup();
    if (!awaited) {
        if (duringIntro) introFlow_->computerFolderNotTakenUp();
        return;
    }
    computerForm_->setComputerSetup(false);
    // The intro shows until the folder's set-up opens.
    setup_->startFolderSetupThen(*record, false, [this, duringIntro, id] {
        if (!duringIntro) return;
        introFlow_->computerFolderTakenUp(id);
    });
}

// Opening the popover looks at the folders on this computer again.
void ModelCore::checkComputerFolders() {
    onModelThread();
    std::vector<DriveRecord> folders;
    for (const DriveRecord& d : workingDrives()) {
        if (d.isComputerFolder()) folders.push_back(d);
    }
    if (folders.empty()) return;
    // Whether the folders mounted before are still there is read off this
    // thread: a home folder that is slow to answer never holds the window.
    struct FolderLooks {
        std::vector<DriveRecord> mounted;
        bool anyGone = false;
    };
    FolderLooks looks;
    for (const DriveRecord& d : folders) {
        if (mounts().contains(d.uuid)) looks.mounted.push_back(d);
    }
    if (!looks.mounted.empty()) {
        trackJob([this, looks = std::move(looks)] {
            return Flow<FolderLooks>(this, readPool(), QStringLiteral("looking at the folders on this computer"), looks)
                .step(
                    [](FolderLooks& l, const WorkContext&) {
                        l.anyGone = std::any_of(l.mounted.begin(), l.mounted.end(),
                                                [](const DriveRecord& d) { return !Mounts::currentMount(d); });
                    })
                .when([](FolderLooks& l) { return l.anyGone; },
                      [this](auto& gone) { gone.await([this](FolderLooks&) { return drivesGone(); }); })
                .start();
        });
    }
    std::vector<DriveRecord> away;
    for (const DriveRecord& d : folders) {
        if (!mounts().contains(d.uuid)) away.push_back(d);
    }
    if (away.empty()) return;
    // The folders not there before are looked for with the drives read off this thread.
    refreshThen([this, away] {
        for (const DriveRecord& d : away) {
            const auto mount = mounts().find(d.uuid);
            if (mount == mounts().end()) continue;
            roleKeeping_.startNow(d, mount->second);
            recheckCards();
        }
    });
}
