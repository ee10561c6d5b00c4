#pragma once
#include "Common/Date.h"
#include "Common/Tasks.h"
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Catalog/Records.h"
#include "VeskarModel/ModelMessage.h"
#include "VeskarModel/VolumeFacts.h"

#include <QString>
#include <QThreadPool>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class DriveSession;
class FolderSetupSession;

// What keeping the drives' roles needs of the rest of the program, and
// nothing more: the catalog and the volume facts for use off the GUI thread,
// the pool, the clock, reading the drives again, the drives as read, a
// drive's read in the job chain, and the steps a role brings (the folder
// set-up, the backup offer, the cards checked again, the backup check, a
// volume met again). The model implements it; RoleKeeping reaches the
// program only through it. Everything here is called on the GUI thread.
class RoleKeepingHost {
public:
    using Task = Tasks::Task;

    virtual Catalog& catalog() const = 0;
    virtual QThreadPool& userPool() = 0;
    virtual std::shared_ptr<const VolumeFacts> sharedVolumeFacts() const = 0;
    virtual Date now() const = 0;
    // Runs a job as a tracked task (the model's idle waits for it).
    virtual Task trackJob(std::function<Task()> job) = 0;
    // Writes settings off the GUI thread, one at a time in the order asked for.
    virtual Task writeSettingsLater(std::function<void(Catalog&)> write) = 0;

    // Reads the drives and mounts again off the GUI thread (then runs `then` with them published).
    virtual Task refreshOffThread(std::function<void()> then = {}) = 0;
    virtual Task refreshThen(std::function<void()> then) = 0;
    virtual void refreshSoon() = 0;
    virtual std::optional<DriveRecord> drive(const std::optional<QString>& id) const = 0;
    virtual std::optional<QString> mountOf(const QString& id) const = 0;
    // The drive's session, opened when it has none.
    virtual DriveSession& openDrive(const QString& id) = 0;
    // Reads a card or working drive in the job chain (a stop asked for the drive skips it).
    virtual void readInTurn(const QString& drive, const QString& mountPoint, DriveRole role) = 0;

    virtual void setMessage(ModelMessage message) = 0;
    // Logs the failure once as told and shows the message.
    virtual void tellFailure(const std::exception_ptr& error, const QString& doing, ModelMessage message) = 0;
    virtual void setSelection(std::optional<QString> value) = 0;
    virtual FolderSetupSession& setup() const = 0;
    // Selects the new backup drive and offers the backup set-up (once).
    virtual void offerBackupSetup(const QString& drive) = 0;
    virtual void recheckCards() = 0;
    // Checks again the plugged-in cards whose check targets are not those
    // they were checked against (only those: a card whose read was just asked
    // for is not read twice).
    virtual void checkCardsAgainstNewTargets() = 0;
    // Checks are off: a drive given a role is not read, nor offered anything, until they come on.
    virtual bool asleep() const = 0;
    // The drive is a card no more: its card session ends, and what its check
    // found, planned or was settling goes with it.
    virtual void endCardSession(const QString& card, bool keepVerdict) = 0;
    virtual void requestCheck2() = 0;
    // The drive is no longer a working drive: the copy target chosen last goes
    // with it. Whether it was that choice.
    virtual bool forgetCopyTarget(const QString& drive) = 0;
    // Judges a mounted volume once, as when it was plugged in.
    virtual Task volumeSeen(const QString& mountPoint, bool alreadyMounted) = 0;

protected:
    RoleKeepingHost() = default;
    ~RoleKeepingHost() = default;
    RoleKeepingHost(const RoleKeepingHost&) = delete;
    RoleKeepingHost& operator=(const RoleKeepingHost&) = delete;
};
