#pragma once
#include "Common/Date.h"
#include "VeskarCore/Checks/BackupMarks.h"
#include "VeskarCore/Checks/Check2Result.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarModel/Drives/DriveTree.h"
#include "VeskarModel/Setup/AddToFacts.h"

#include <QString>
#include <map>
#include <optional>

// What the model keeps about one catalogued drive, plugged in or not, for as
// long as it runs: what outlasts the drive's session (the work of a drive
// plugged in, DriveSession) because it is about the drive itself. The model
// keeps one per drive id (ModelCore::knownDrives_) and reads its fields from
// them; one that holds nothing goes.
struct KnownDrive {
    // Where the user is on it: the folder its browser shows, relative to its
    // root (none: the top).
    std::optional<QString> browseFolder;
    // The user paused getting to know it (a working drive): the pause holds
    // while it is unplugged and plugged in again, until the user resumes it or
    // asks for the whole drive.
    bool knowPaused = false;
    // Its folder layout as last read (saved, else the default) or saved here,
    // for the shoot sheets and the intro.
    std::optional<FolderTemplate> layout;
    // Its folder tree for the drive browser, built off the GUI thread, and
    // what keeps it up to date (DriveTrees.cpp).
    std::optional<DriveTree> tree;
    DriveTreeUpkeep treeUpkeep;
    // The last backup check's result for it (a working drive) and the marks
    // its browser shows; one check over the catalog answers for every working
    // drive at once (BackupCheck.cpp).
    std::optional<Check2Result> check2;
    std::optional<BackupMarks> backupMarks;
    // What the add-to sheet plans with for each of its projects, by the
    // project's path, as last read (Shoots/SheetFacts).
    std::map<QString, AddToFacts> addToFacts;
    // When it was last seen, as shown since it went, while the catalog's copy
    // is still being written: drives read before the write show it over what
    // they read (Drives/DriveRefresh.cpp).
    std::optional<Date> shownLastSeen;

    bool empty() const {
        return !browseFolder && !knowPaused && !layout && !tree && treeUpkeep == DriveTreeUpkeep{} && !check2 &&
               !backupMarks && addToFacts.empty() && !shownLastSeen;
    }
};

// A value kept of the drive: null while nothing is kept of it, or not that.
template <class T>
const T* knownValue(const KnownDrive* known, std::optional<T> KnownDrive::*field) {
    return known && known->*field ? &*(known->*field) : nullptr;
}
