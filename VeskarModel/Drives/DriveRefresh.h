#pragma once
#include "Common/Tasks.h"
#include "VeskarCore/Catalog/Records.h"
#include "VeskarModel/Drives/DriveSessions.h"
#include "VeskarModel/Drives/DrivesNow.h"
#include "VeskarModel/Drives/RefreshAsk.h"

#include <QObject>
#include <cstdint>
#include <functional>
#include <vector>

class Catalog;
class DriveList;
class DriveRefreshHost;
class KnownDrives;

// Reading the drives (the catalog) and the mounts (the mount table) again, and
// publishing them: the drive list gets the drives, each drive's session where
// it is mounted now. A read runs off the GUI thread, one at a time; asks while
// one runs make one more read after it, not one each, and a read overtaken by
// one asked after it that landed first is dropped. It says what it published
// with `changed`, then tells its host (DriveRefreshHost) what was mounted
// before. The model owns one; it reaches the rest only through its host.
class DriveRefresh final : public QObject {
    Q_OBJECT

public:
    enum class Part { drives, mounts };
    Q_ENUM(Part)

    DriveRefresh(DriveRefreshHost& host, KnownDrives& known, DriveList& list, const DriveSessions& sessions,
                 QObject* parent = nullptr);
    DriveRefresh(const DriveRefresh&) = delete;
    DriveRefresh& operator=(const DriveRefresh&) = delete;

    // The drives the volume filter lets through, and where each is mounted now:
    // reads the mount table and each volume's facts (off the GUI thread unless
    // a caller needs them at once).
    static DrivesNow read(std::vector<DriveRecord> all);
    // The catalog's drives read (none when they cannot be, logged) and then
    // the same, on the calling thread. Never fails.
    static DrivesNow readNow(Catalog& catalog);
    // Reads the catalog and the mount table on this thread and publishes them
    // (start-up's first refresh, and what needs the result at once). Never fails.
    void now();
    // Reads them off this thread. The task ends once drives and mounts read
    // after the ask have landed (a read that began later stands in for it);
    // `then`, when given, runs on this thread in that same landing, right
    // after they are published.
    Tasks::Task offThread(std::function<void()> then = {});
    // The same as a tracked job (idle() waits for it).
    void soon();
    // The same, then runs `then` with the drives and mounts of now published;
    // never once the refresh is gone. The task ends after `then`.
    Tasks::Task then(std::function<void()> then);
    // Publishes drives and mounts as read now.
    void publish(DrivesNow now);
    // Publishes drives and mounts read by the read `readAt` counted (ask()),
    // unless drives of a read asked after it have landed already: false then.
    bool publish(DrivesNow now, int64_t readAt);

    // Counts a read of the drives about to begin: a look at a volume that
    // reads the drives with it counts itself here too, and publishes what it
    // read with the count.
    int64_t ask() { return ++reads_; }
    // Whether a read off this thread runs.
    bool reading() const { return reading_; }
    // How many reads were counted so far, and the count of the one whose drives landed last.
    int64_t asked() const { return reads_; }
    int64_t landed() const { return landedAt_; }

signals:
    void changed(DriveRefresh::Part part);

private:
    void readOffThread();

    DriveRefreshHost& host_;
    KnownDrives& known_;
    DriveList& list_;
    const DriveSessions& sessions_;
    int64_t reads_ = 0;
    int64_t landedAt_ = 0;  // the count of the read whose drives landed last: reads asked before it are older
    bool reading_ = false;
    std::vector<RefreshAsk> asked_;  // asks for the next read off this thread
};
