#pragma once
#include "Common/Date.h"
#include "Common/Tasks.h"
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Catalog/Records.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarModel/StopFlags.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <functional>
#include <optional>
#include <vector>

// What a folder set-up needs of the rest of the program, and nothing more: the
// catalog for use off the GUI thread, the pool its reads and writes run on,
// the clock, the drives and where they are mounted, the layouts the model
// holds for each drive, and the set-up window. The model implements it; the
// set-up reaches the program only through it.
//
// Everything here is called on the GUI thread; what a work off it may use is
// what it captured: the catalog, never this object.
class SetupServices {
public:
    using Task = Tasks::Task;

    virtual Catalog& catalog() const = 0;
    // The pool of the work the user is waiting for.
    virtual QThreadPool& setupPool() = 0;
    virtual Date now() const = 0;
    virtual StopFlags& stopFlags() = 0;
    // Runs a job as a tracked task (the model's idle waits for it).
    virtual Task trackJob(std::function<Task()> job) = 0;

    virtual std::vector<DriveRecord> workingDrives() const = 0;
    // Checks are switched off: no drive's folder set-up opens.
    virtual bool asleep() const = 0;
    // Where the drive (or card) is mounted now; none when it is not.
    virtual std::optional<QString> mountOf(const QString& id) const = 0;
    // The drive's layout as held (saved, else the default); none before it was read.
    virtual const FolderTemplate* heldLayout(const QString& drive) const = 0;
    // Reads the layouts of `drives` off this thread and holds them; `then`
    // runs on this thread once they landed.
    virtual Task readLayouts(const QStringList& drives, std::function<void()> then) = 0;
    // The layout was saved for the drive: held now, and everything that shows it told.
    virtual void layoutSaved(const QString& drive, const FolderTemplate& layout) = 0;

    // The set-up window comes up; a finished set-up closes it (unless the
    // intro still shows in it) and lets a held pop-up go.
    virtual void showSetupWindow() = 0;
    virtual void setupFinished() = 0;

protected:
    SetupServices() = default;
    ~SetupServices() = default;
    SetupServices(const SetupServices&) = delete;
    SetupServices& operator=(const SetupServices&) = delete;
};
