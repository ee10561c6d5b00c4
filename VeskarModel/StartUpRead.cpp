#include "VeskarModel/StartUpRead.h"

#include "VeskarCore/Catalog/AppStorage.h"
#include "VeskarCore/Checks/Mounts.h"
#include "VeskarCore/Drives/ComputerFolders.h"
#include "VeskarCore/Drives/VolumeClassification.h"
#include "VeskarCore/Drives/WorkingDrive.h"
#include "VeskarCore/Status/AutoUpdate.h"
#include "VeskarModel/Backups/BackupRunner.h"
#include "VeskarModel/ChecksOff.h"
#include "VeskarModel/Drives/DriveRefresh.h"
#include "VeskarModel/ModelFailure.h"

#include <QThread>
#include <exception>
#include <utility>

StartUpRead StartUpRead::read(std::optional<QString> catalogPath, QThread* modelThread) {
    StartUpRead read;
    read.scope = DriveScopes::chooseAtStartUp();
    Mounts::setAllow(DriveScopes::volumeFilter(read.scope));

    // Whatever judges again the drives an older catalog remembers as cards is
    // in place before the catalog opens (opening migrates it).
    VolumeClassifier::installRoleCarryOver();
    if (!catalogPath && DriveScopes::usesTestCatalog(read.scope)) catalogPath = AppStorage::testCatalogPath();
    // A damaged catalog is kept aside and a fresh one made: the model says so once.
    // One that opens but cannot be read through is told as one that cannot be
    // opened, before anything read from it is believed or written to it: its
    // readers below would pass their failures over and start as if it were empty.
    try {
        if (catalogPath && *catalogPath == AppStorage::testCatalogPath()) AppStorage::ensureDirectory();
        Catalog::Opened opened = Catalog::openSettingAsideDamage(catalogPath);
        opened.catalog->readSmallTables();
        read.catalog = std::move(opened.catalog);
        read.damagedKeptAs = opened.setAside;
    } catch (const std::exception&) {
        read.openFailure = std::current_exception();
        return read;
    }
    // Its changes are told to the model on the model's thread.
    read.catalog->watch().moveToThread(modelThread);
    Catalog& catalog = *read.catalog;

    if (DriveScopes::usesTestHome(read.scope)) ComputerFolders::setHome(AppStorage::testHome());
    // Unread, the list is kept as stored and nothing is saved over it.
    if (const std::exception_ptr unread = ComputerFolders::load(catalog))
        ModelFailure::passedOver(unread, QStringLiteral("reading the folders on this computer Veskar works from"));
    read.checksOff = ChecksOff::storedOff(catalog);
    read.backupChoices = BackupChoices::read(catalog);
    read.sidebar = SidebarSettings::read(catalog);
    read.kept = KeptSettings::read(catalog);
    read.backupJobs = BackupRunner::savedJobs(catalog);
    read.lastCopyTarget = WorkingDrive::lastCopyTarget(catalog);
    read.quietRelaunchMark = AutoUpdate::readQuietRelaunch(catalog);
    read.drives = DriveRefresh::readNow(catalog);
    return read;
}
