#pragma once
#include "Common/Date.h"
#include "Common/Tasks.h"
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Catalog/Records.h"
#include "VeskarCore/Media/Check1Result.h"
#include "VeskarModel/Cards/CardPart.h"
#include "VeskarModel/Drives/DrivePart.h"
#include "VeskarModel/ModelMessage.h"

#include <QFuture>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class StopFlags;

// What the work around drives that leave needs of the rest of the program,
// and nothing more: the pools, the clock, the stop flags, the drives as the
// model has them, the message, tracked jobs and setting writes, reading the
// drives again, a card's check and settling, the backup check and the
// model's own steps when a card or a drive has gone. The model implements
// it; DrivesGone reaches the program only through it.
class DrivesGoneHost {
public:
    virtual QThreadPool& userPool() = 0;
    virtual QThreadPool& readPool() = 0;
    virtual Date now() const = 0;
    virtual StopFlags& stopFlags() = 0;
    virtual std::optional<DriveRecord> drive(const std::optional<QString>& id) const = 0;
    virtual void setMessage(ModelMessage message) = 0;
    virtual Tasks::Task trackJob(std::function<Tasks::Task()> job) = 0;
    virtual Tasks::Task writeSettingsLater(std::function<void(Catalog&)> write) = 0;
    virtual Tasks::Task refreshOffThread(std::function<void()> then = {}) = 0;
    virtual Tasks::Task refreshThen(std::function<void()> then) = 0;
    virtual void refreshSoon() = 0;
    // How many reads of the drives were asked for so far, and the count of
    // the one whose drives landed last (DriveRefresh::ask).
    virtual int64_t drivesReadsAsked() const = 0;
    virtual int64_t drivesReadLanded() const = 0;
    // Brings the background readers' gate in step with the drives' work.
    virtual void syncGate() = 0;
    virtual void drivePartChanged(const QString& drive, DrivePart part) = 0;
    // Backups to the drive or from it stop, so the drive is free to go; their jobs stay queued.
    virtual void backupsLeave(const QString& drive) = 0;
    // While the drive is held (once for each hold), no backup to it or from it starts.
    virtual void holdBackups(const QString& drive, bool held) = 0;
    // The reads of the drive into the catalog under way stop and let go of its volume.
    virtual void stopReadsOf(const QString& drive) = 0;
    // The same for the reads of the volume mounted there (a card's first read
    // runs before it is among the mounts); the drives they read.
    virtual QStringList stopReadsAt(const QString& mountPoint) = 0;
    virtual void requestCheck2() = 0;

    // A card's checks and settling.
    virtual std::vector<Check1::Target> checkTargets(const QString& card) const = 0;
    virtual QFuture<Check1Result> previewOffThread(const QString& card) = 0;
    virtual QFuture<bool> startSettling(const QString& card) = 0;
    virtual Tasks::Task refreshCardCheck(const QString& card) = 0;
    // Reads the volume into the catalog in the chain's turn, showing "Waiting…" until then.
    virtual void readInTurn(const QString& drive, const QString& mountPoint, DriveRole role) = 0;
    virtual void cardChanged(const QString& card, CardPart part) = 0;
    // The card has left: its session goes (with keepVerdict, a finished check's result stays).
    virtual void endCardSession(const QString& card, bool keepVerdict) = 0;

protected:
    DrivesGoneHost() = default;
    ~DrivesGoneHost() = default;
    DrivesGoneHost(const DrivesGoneHost&) = delete;
    DrivesGoneHost& operator=(const DrivesGoneHost&) = delete;
};
