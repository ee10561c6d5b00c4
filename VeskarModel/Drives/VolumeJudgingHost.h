#pragma once
#include "Common/Date.h"
#include "Common/Tasks.h"
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Catalog/Records.h"
#include "VeskarCore/Drives/DriveScope.h"
#include "VeskarModel/VolumeFacts.h"

#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <functional>
#include <memory>
#include <optional>

class DriveSession;

// What judging a mounted volume needs of the rest of the program, and nothing
// more: the catalog and the volume facts for use off the GUI thread, the pool
// its looks run on, the drive scope, whether checks are off, the plug-in
// notes' queue, a drive's session and its read in the job chain, the card
// sessions' part of a card plugged in afresh or sharing an id, and the
// pop-up. The model implements it; VolumeJudging reaches the program only
// through it. Everything here is called on the GUI thread.
class VolumeJudgingHost {
public:
    using Task = Tasks::Task;

    virtual Catalog& catalog() const = 0;
    virtual QThreadPool& userPool() = 0;
    virtual std::shared_ptr<const VolumeFacts> sharedVolumeFacts() const = 0;
    virtual DriveScope scope() const = 0;
    virtual bool asleep() const = 0;
    virtual Date now() const = 0;
    // Runs a job as a tracked task (the model's idle waits for it).
    virtual Task trackJob(std::function<Task()> job) = 0;
    // Writes settings off the GUI thread, one at a time in the order asked for.
    virtual Task writeSettingsLater(std::function<void(Catalog&)> write) = 0;

    // Where the drive is mounted as the drives and mounts last published have
    // it; none while they have it nowhere.
    virtual std::optional<QString> mountOf(const QString& id) const = 0;
    // The drive's session, opened when it has none.
    virtual DriveSession& openDrive(const QString& id) = 0;
    // Reads a card or working drive in the job chain (a stop asked for the drive skips it).
    virtual void readInTurn(const QString& drive, const QString& mountPoint, DriveRole role) = 0;
    // A card plugged in afresh: the check its session still holds goes.
    virtual void dropLastCheck(const QString& card) = 0;
    // The card shares its id with another plugged-in volume (its read stops
    // and its session goes), or no longer does (its session goes).
    virtual void twinCard(const QString& id, bool shared) = 0;
    // Brings the popover up about the key now, or holds it while the set-up window shows.
    virtual void popUpOrHold(const QString& key) = 0;
    // Volumes told unmounted while their look was on its way: what the look
    // left for them is cleaned up after again (it landed after the clean-up).
    virtual void goneWhileLooked(const QStringList& mountPoints) = 0;

protected:
    VolumeJudgingHost() = default;
    ~VolumeJudgingHost() = default;
    VolumeJudgingHost(const VolumeJudgingHost&) = delete;
    VolumeJudgingHost& operator=(const VolumeJudgingHost&) = delete;
};
