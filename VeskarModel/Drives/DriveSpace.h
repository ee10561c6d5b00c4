#pragma once
#include "Common/Tasks.h"
#include "VeskarModel/Drives/DriveSessions.h"

#include <QObject>
#include <cstdint>
#include <vector>

class DriveServices;

// The free space of the plugged-in working and backup drives, read off the
// GUI thread after each refresh and kept in each drive's session
// (DriveSession::freeSpace), so the drive pages never look at a volume
// themselves. The model owns one (driveSpace()); it reaches the rest only
// through DriveServices, and says with `changed` when any drive's space did.
class DriveSpace final : public QObject {
    Q_OBJECT

public:
    DriveSpace(DriveServices& services, DriveSessions& sessions, QObject* parent = nullptr);
    DriveSpace(const DriveSpace&) = delete;
    DriveSpace& operator=(const DriveSpace&) = delete;

    // Reads the free space of the plugged-in working and backup drives off
    // the GUI thread and keeps it. Only the latest read asked for lands; the
    // task ends once it has.
    Tasks::Task read();

signals:
    // Some plugged-in drive's free space changed.
    void changed();

private:
    void landed(const std::map<QString, DriveSession::FreeSpace>& read);

    DriveServices& services_;
    DriveSessions& sessions_;
    int64_t generation_ = 0;
    std::vector<Tasks::Promise> asked_;  // the tasks of the reads not landed yet
};
