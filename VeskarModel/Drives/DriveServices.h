#pragma once
#include "Common/Date.h"
#include "Common/Tasks.h"
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Catalog/Records.h"
#include "VeskarModel/BackgroundGate.h"
#include "VeskarModel/Drives/DrivePart.h"
#include "VeskarModel/ModelMessage.h"

#include <QObject>
#include <QString>
#include <QThreadPool>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class BackupCheck;
class GettingToKnow;

// What a plugged-in drive's work needs of the rest of the program, and nothing
// more: the catalog for use off the GUI thread, the pools, the clock, the gate
// the background readers ask before each file, the drives as the latest reads
// found them, getting to know's settings and pauses, and the model's own steps
// a drive's work hands on to (reading the drives again, the backup check, a
// re-read after its files changed, the backups and the volume's going when it
// is ejected). The model implements it; a drive's watching, getting to know,
// fingerprinting, backup read, settling and eject reach the program only
// through it.
//
// Everything here is called on the GUI thread; what a work off it may use is
// what it captured: the catalog and the gate, never this object.
class DriveServices {
public:
    using Task = Tasks::Task;

    // ---- Where the work runs ----
    virtual Catalog& catalog() const = 0;
    // Fingerprinting that runs for hours (a low-priority thread per job), and reads of a whole drive.
    virtual QThreadPool& backgroundPool() = 0;
    virtual QThreadPool& readPool() = 0;
    // Work the user asked for and waits on (an eject).
    virtual QThreadPool& userPool() = 0;
    // Told on the read's thread once a backup read has walked the drive; none: nothing.
    virtual std::function<void(const QString& drive)> backupWalked() const = 0;
    // Where the steps of work that outlasts the session land (an eject ends
    // the session before its last steps).
    virtual QObject* landing() = 0;
    virtual Date now() const = 0;
    // The day getting to know counts back from.
    virtual Date knowToday() const = 0;
    // What the background readers ask before each file.
    virtual std::shared_ptr<BackgroundGate> gate() const = 0;
    // A background job started: the gate is kept in step while jobs run; one ended: at once.
    virtual void keepGateInStep() = 0;
    virtual void syncGate() = 0;

    // ---- The drives as the latest reads found them ----
    virtual std::optional<DriveRecord> drive(const std::optional<QString>& id) const = 0;
    virtual std::vector<DriveRecord> workingDrives() const = 0;
    // Where the volume is mounted; none while it is not.
    virtual std::optional<QString> mountOf(const QString& id) const = 0;
    // The working drive a card copies to and is checked against.
    virtual std::optional<DriveRecord> target(const std::optional<QString>& card) const = 0;
    // Reads the drive mounted there again in its turn on the chain (a card
    // is checked after), saying it waits for its turn meanwhile.
    virtual void readInChain(const QString& drive, const QString& mountPoint, DriveRole role) = 0;
    // The line of a drive's work under way (none: it goes).
    virtual void setBusy(const QString& drive, const std::optional<QString>& text) = 0;
    // Reads the drives and mounts again off the GUI thread, then runs `then` with them published.
    virtual Task refreshThen(std::function<void()> then) = 0;
    // What of the drive changed, once its session told its own listeners.
    virtual void drivePartChanged(const QString& drive, DrivePart part) = 0;

    // ---- Getting to know ----
    // The settings it runs by (how many days back, the whole drives asked
    // for) and the user's pauses; a whole drive known is forgotten there.
    virtual GettingToKnow& gettingToKnow() = 0;
    // A card is being read, checked or copied: background work waits for it.
    virtual bool cardWork() const = 0;
    // Checks are off: no drive is got to know until they come on again.
    virtual bool asleep() const = 0;
    // The drive is being let go (ejected, or its volume about to leave): no work
    // starts on it until the let-go's follow-up takes it back.
    virtual bool lettingGo(const QString& drive) const = 0;

    // ---- Watching ----
    // A card settles: a change waits until the last settle ended.
    virtual bool cardsSettling() const = 0;
    // The least seconds between two reads of a watched drive.
    virtual double watchMinInterval() const = 0;
    // Reads the working drive mounted there again, quietly, as a job of the chain.
    virtual void readQuietly(const QString& drive, const QString& mountPoint) = 0;
    // The plugged-in cards called safe to format against the drive are checked
    // again quietly now, each copy looked at on the drive as it is.
    virtual void checkSafeCardsAgainst(const QString& drive) = 0;

    // ---- Ejecting ----
    // The backups to the drive and from it stop and end (their jobs stay queued).
    // None of them starts again until backupsMayReturn(drive).
    virtual Task letGoOfBackups(const QString& drive) = 0;
    // The drive's eject is over (it went or it stayed): its backups may start again.
    virtual void backupsMayReturn(const QString& drive) = 0;
    // A backup drive was read into the catalog whole: the backups recorded as
    // finished on it keep only what the catalog still finds there.
    virtual void backupDriveRead(const QString& drive) = 0;
    // The volume is about to leave: its drives' work and reads stop; ends once that wait is over.
    virtual Task volumeWillUnmount(const QString& mountPoint) = 0;
    // What the model held for drives no longer plugged in is cleaned up, once the drives were read again.
    virtual Task drivesGone() = 0;
    // A card ejected from here keeps its finished check once it has gone (ejecting: false, it stayed).
    virtual void cardEjecting(const QString& card, bool ejecting) = 0;
    // The drive's eject began (underway) or is over: while it goes on, work
    // asked for the drive is accepted without taking back the eject's stop,
    // and the drive counts as being let go (a copy to it or from it waits for
    // that to be over) from the ask on, before its backups have stopped.
    virtual void ejectUnderway(const QString& drive, bool underway) = 0;

    // ---- The backup check, and what the user is told ----
    // Asked for now, when due, or once the drives were read again (BackupCheck::request, …).
    virtual ::BackupCheck& backupCheck() = 0;
    virtual void tellFailure(const std::exception_ptr& error, const QString& doing, ModelMessage message) = 0;
    virtual void setMessage(ModelMessage message) = 0;

protected:
    DriveServices() = default;
    ~DriveServices() = default;
    DriveServices(const DriveServices&) = delete;
    DriveServices& operator=(const DriveServices&) = delete;
};
