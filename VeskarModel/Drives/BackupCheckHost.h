#pragma once
#include "Common/Date.h"
#include "Common/Tasks.h"
#include "VeskarCore/Catalog/Catalog.h"

#include <QThreadPool>
#include <functional>

// What the backup check needs of the rest of the program, and nothing more:
// the catalog for use off the GUI thread, the pool it runs on, the clock,
// reading the drives again, and the model's own steps that follow a check
// (announcing its results, working out again what is only on this computer,
// settling the backups). The model implements it; BackupCheck reaches the
// program only through it.
class BackupCheckHost {
public:
    virtual Catalog& catalog() const = 0;
    virtual QThreadPool& readPool() = 0;
    virtual Date now() const = 0;
    // Reads the drives and mounts again off the GUI thread, then runs `then` with them published.
    virtual Tasks::Task refreshThen(std::function<void()> then) = 0;
    // The results or marks kept with the working drives changed.
    virtual void backupResultsChanged() = 0;
    // Works out again whether checked cards are only in folders on this computer.
    virtual void refreshOnlyOnComputer() = 0;
    // Starts the settle jobs of the plugged-in working drives that have none.
    virtual void settleBackups() = 0;

protected:
    BackupCheckHost() = default;
    ~BackupCheckHost() = default;
    BackupCheckHost(const BackupCheckHost&) = delete;
    BackupCheckHost& operator=(const BackupCheckHost&) = delete;
};
