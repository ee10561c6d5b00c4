#pragma once
#include "Common/Date.h"
#include "Common/Tasks.h"
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Catalog/Records.h"
#include "VeskarCore/Drives/DriveScope.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarModel/Hooks.h"
#include "VeskarModel/ModelMessage.h"

#include <QObject>
#include <QString>
#include <QThreadPool>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

class CopyTurns;
class SideBySideWindows;
class SortSettings;
class StopFlags;

// What sorting downloads needs of the rest of the program, and nothing more:
// the catalog for use off the GUI thread, the pools, the clock, the hooks,
// whether checks are off, the working drives and where they are mounted, the
// drives' chain its catalogue runs on, and what the user is shown. The model
// implements it; the sort reaches the program only through it. Everything
// here is called on the GUI thread.
class SortHost {
public:
    using Task = Tasks::Task;

    // ---- Where the work runs ----
    virtual Catalog& catalog() const = 0;
    // Listing, planning and binning; the copies (a thread each for a whole copy).
    virtual QThreadPool& checkPool() = 0;
    virtual QThreadPool& copyPool() = 0;
    virtual Date now() const = 0;
    virtual ModelHooks& hooks() = 0;
    virtual DriveScope scope() const = 0;
    virtual bool asleep() const = 0;
    // The wait before each copied file (none: 0).
    virtual std::function<double(int file)> copyPace() const = 0;
    virtual Task addToChain(std::function<Task()> work, const std::optional<QString>& stopKey = std::nullopt) = 0;
    // Where the sort's folders are looked for in the test scope (SortSettings::home).
    virtual const SortSettings& sortSettings() const = 0;

    // ---- The drives ----
    virtual std::optional<DriveRecord> drive(const std::optional<QString>& id) const = 0;
    virtual std::vector<DriveRecord> workingDrives() const = 0;
    virtual std::optional<QString> mountOf(const QString& id) const = 0;
    virtual std::optional<FolderTemplate> driveLayout(const QString& drive) const = 0;
    virtual void setBusy(const QString& drive, const std::optional<QString>& text) = 0;
    // The copies writing to each drive (a copy starts, and ends: CopyTurns::started, ended);
    // the drive's re-read once the copies to it have ended.
    virtual CopyTurns& copyTurns() = 0;
    virtual void rescanAfterCopies(const QString& drive) = 0;
    // The stop keys the copies look at from their own thread: a copy into a
    // drive stops once another volume carries its id (StopFlags::twinKey).
    virtual StopFlags& stopFlags() = 0;
    // Ends once no let-go of the drive (an eject under way, or refused and not
    // yet followed up) is under way: at once when none is.
    virtual Task letGoOver(const QString& id) const = 0;
    // Reads the drives and mounts again off the GUI thread; `then` runs once they landed.
    virtual Task refreshOffThread(std::function<void()> then = {}) = 0;
    // Calls `heard` on this thread, for as long as `listener` lives, each time
    // the drives or where they are mounted change: a drive plugged in, mounted
    // or let go, and the drives read again as every copy into a drive ends,
    // once it has noted the projects it wrote into as worked on.
    virtual void hearDriveNews(QObject* listener, std::function<void()> heard) = 0;
    // Asked as each load of the sort window starts: the load lists nothing
    // until the task given has finished (start-up's sortLoading; none: nothing).
    virtual std::function<Task()> sortLoading() const = 0;

    // ---- What the user is shown ----
    // The sort's window state, its result or its copy's progress changed: the listeners look again.
    enum class SortPart { state, done, progress };
    virtual void sortChanged(SortPart part) = 0;
    virtual void setMessage(ModelMessage message) = 0;
    virtual void tellFailure(const std::exception_ptr& error, const QString& doing, ModelMessage message) = 0;
    // Opens the file-manager windows side by side.
    virtual SideBySideWindows& sideBySide() = 0;

protected:
    SortHost() = default;
    ~SortHost() = default;
    SortHost(const SortHost&) = delete;
    SortHost& operator=(const SortHost&) = delete;
};
