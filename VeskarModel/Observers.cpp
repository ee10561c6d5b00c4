#include "VeskarModel/AppModel.h"

#include "VeskarCore/Checks/Mounts.h"

// Fields that keep others in step: the copy clocks follow `copying`, opening
// the popover looks at the folders on this computer again, and the drives'
// trees follow the catalog's watch.

void AppModel::copyingChanged() {
    for (auto& [card, session] : cards_) {
        if (!session->copying()) session->dropCopyClock();
    }
}

void AppModel::checkComputerFolders() {
    onModelThread();
    std::vector<DriveRecord> folders;
    for (const DriveRecord& d : workingDrives()) {
        if (d.isComputerFolder()) folders.push_back(d);
    }
    if (folders.empty()) return;
    for (const DriveRecord& d : folders) {
        if (mounts().contains(d.uuid) && !Mounts::currentMount(d)) {
            drivesGone();
            break;
        }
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

void AppModel::listenToCatalog() {
    // Told on the writing thread once the catalog's lock is released: a write
    // of this thread is taken at once, another thread's lands here queued.
    connect(&catalog_->watch(), &CatalogWatch::changed, this, &AppModel::catalogWatchTold);
}

void AppModel::catalogWatchTold(const QString& drive, CatalogChanges what) {
    onModelThread();
    trees_.catalogChanged(drive, what);
    emit catalogChanged(drive, what);
}

DriveTrees& AppModel::trees() {
    onModelThread();
    return trees_;
}
