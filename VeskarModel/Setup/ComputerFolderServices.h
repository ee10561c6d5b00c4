#pragma once
#include "Common/Tasks.h"
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Drives/DriveScope.h"
#include "VeskarModel/Hooks.h"

#include <QString>
#include <QThreadPool>
#include <functional>

// What the form that makes a folder on this computer a working drive needs of
// the rest of the program, and nothing more: the catalog for use off the GUI
// thread, the pool its writes and reads run on, the hooks (the folder picker,
// the set-up window), which drives the program looks at, and the step that
// takes a made folder up. The model implements it; the form reaches the
// program only through it. Everything here is called on the GUI thread.
class ComputerFolderServices {
public:
    using Task = Tasks::Task;

    virtual Catalog& catalog() const = 0;
    virtual QThreadPool& setupPool() = 0;
    // Runs a job as a tracked task (the model's idle waits for it).
    virtual Task trackJob(std::function<Task()> job) = 0;
    virtual ModelHooks& hooks() = 0;
    virtual DriveScope scope() const = 0;
    // Checks are switched off: no folder on this computer is taken up.
    virtual bool asleep() const = 0;
    // The folder was made or taken up (its pseudo drive's id): the program takes it up.
    virtual void computerFolderMade(const QString& id) = 0;
    // The form closed: the set-up window goes unless the intro or a folder set-up still shows in it.
    virtual void computerFormClosed() = 0;

protected:
    ComputerFolderServices() = default;
    ~ComputerFolderServices() = default;
    ComputerFolderServices(const ComputerFolderServices&) = delete;
    ComputerFolderServices& operator=(const ComputerFolderServices&) = delete;
};
