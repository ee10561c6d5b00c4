#pragma once
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Drives/DriveScope.h"
#include "VeskarModel/Backups/BackupChoices.h"
#include "VeskarModel/Backups/BackupJob.h"
#include "VeskarModel/Drives/DrivesNow.h"
#include "VeskarModel/Settings/KeptSettings.h"
#include "VeskarModel/Settings/SidebarSettings.h"

#include <QString>
#include <exception>
#include <memory>
#include <optional>

class QThread;

// What the app model's start-up reads from the disk and the catalog before it
// has a first state: the drive scope (and with it the volume filter and the
// home of the folders on this computer), the catalog opened and migrated, the
// folders on this computer, and the settings, the saved backup queue, the
// last copy target, the quiet relaunch mark and the drives and mounts as first read. It runs on any
// thread, once per model: the program reads it off the GUI thread before the
// model is made and hands it over (AppModel::Setup::readAhead); a model given
// none reads it on its own thread as it starts.
struct StartUpRead {
    DriveScope scope = DriveScope::fake;
    // None when it could not be opened or read through; `openFailure` then
    // says why, and nothing else was read.
    std::unique_ptr<Catalog> catalog;
    std::exception_ptr openFailure;
    std::optional<QString> damagedKeptAs;  // a damaged catalog set aside: where it was kept
    bool checksOff = false;
    SidebarSettings::Stored sidebar;
    BackupChoices backupChoices;
    KeptSettings kept;
    BackupJob::Saved backupJobs;  // the saved backup queue, as stored
    std::optional<QString> lastCopyTarget;
    std::optional<QString> quietRelaunchMark;  // as stored; the model judges it with its clock
    DrivesNow drives;

    // Chooses the scope and reads the rest on the calling thread; the catalog's
    // watch is handed to `modelThread`, where the model that takes it lives.
    // A catalog that cannot be opened, or whose drives and settings cannot be
    // read, is carried in openFailure, never thrown.
    static StartUpRead read(std::optional<QString> catalogPath, QThread* modelThread);
};
