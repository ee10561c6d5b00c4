#pragma once
#include "Common/Tasks.h"
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Catalog/Records.h"
#include "VeskarCore/Drives/DriveScope.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarModel/AppModelRecords.h"
#include "VeskarModel/Hooks.h"
#include "VeskarModel/SetupRecords.h"
#include "VeskarModel/VolumeFacts.h"

#include <QString>
#include <QThreadPool>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ComputerFolderForm;
class Popover;
class FolderSetupSession;

// What the first-run intro needs of the rest of the program, and nothing more:
// the catalog and the volume facts for use off the GUI thread, the pool its
// reads run on, the hooks (notifications, open at login, the set-up window),
// the drives the model knows, the set-up window's other objects (the folder
// set-up and the computer-folder form), taking a chosen drive up as a working
// drive, and the kept "intro done" setting. The model implements it; the intro
// reaches the program only through it. Everything here is called on the GUI thread.
class IntroServices {
public:
    using Task = Tasks::Task;

    virtual Catalog& catalog() const = 0;
    // The pool of the work the user is waiting for.
    virtual QThreadPool& setupPool() = 0;
    // Where a mount's volume and hardware facts are read, shared with work off this thread.
    virtual std::shared_ptr<const VolumeFacts> sharedVolumeFacts() const = 0;
    virtual DriveScope scope() const = 0;
    virtual ModelHooks& hooks() = 0;
    // Runs a job as a tracked task (the model's idle waits for it).
    virtual Task trackJob(std::function<Task()> job) = 0;

    virtual std::optional<DriveRecord> drive(const std::optional<QString>& id) const = 0;
    virtual std::vector<DriveRecord> workingDrives() const = 0;
    // Takes the volume up as a working drive, named as its volume is; its
    // folder set-up opens only while `setUpWanted` holds once it is taken up.
    // `then` runs on this thread once that ended, taken up or not.
    virtual Task takeUpWorking(const ModelRecords::PendingDrive& drive, std::function<bool()> setUpWanted,
                               std::function<void()> then) = 0;
    // The drive's layout as read just now: held, and the sheets told.
    virtual void holdLayout(const QString& drive, const FolderTemplate& layout) = 0;

    virtual FolderSetupSession& setup() const = 0;
    virtual ComputerFolderForm& computerFolders() const = 0;

    // The kept "intro done" setting; marking it keeps it, writes it off this
    // thread, switches open at login on and starts the Downloads watch.
    virtual bool introDone() const = 0;
    virtual void markIntroDone() = 0;
    // Checks are switched off: the intro, which reaches drives, does not come up.
    virtual bool asleep() const = 0;
    // The menu-bar popover: once the set-up window is free, a pop-up held back for it goes.
    virtual Popover& popover() = 0;

protected:
    IntroServices() = default;
    ~IntroServices() = default;
    IntroServices(const IntroServices&) = delete;
    IntroServices& operator=(const IntroServices&) = delete;
};
