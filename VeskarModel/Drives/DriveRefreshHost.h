#pragma once
#include "Common/Tasks.h"
#include "VeskarCore/Catalog/Catalog.h"

#include <QString>
#include <QThreadPool>
#include <functional>
#include <map>

class DriveSession;

// What reading the drives and mounts again needs of the rest of the program,
// and nothing more: the catalog for use off the GUI thread, the pool the read
// runs on, tracking a job, the drive's session to keep its mount in, and the
// model's own steps once new drives and mounts are published. The model
// implements it; DriveRefresh reaches the program only through it.
class DriveRefreshHost {
public:
    virtual Catalog& catalog() const = 0;
    virtual QThreadPool& userPool() = 0;
    // Runs a job as a tracked task (idle() waits for it).
    virtual Tasks::Task trackJob(std::function<Tasks::Task()> job) = 0;
    // The drive's session, opened when it has none.
    virtual DriveSession& driveSession(const QString& id) = 0;
    // New drives and mounts were published; `before`: where each drive was mounted until then.
    virtual void drivesLanded(const std::map<QString, QString>& before) = 0;

protected:
    DriveRefreshHost() = default;
    ~DriveRefreshHost() = default;
    DriveRefreshHost(const DriveRefreshHost&) = delete;
    DriveRefreshHost& operator=(const DriveRefreshHost&) = delete;
};
