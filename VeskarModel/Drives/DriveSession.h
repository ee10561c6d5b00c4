#pragma once
#include "Common/Date.h"
#include "Common/Tasks.h"
#include "VeskarCore/Drives/DriveScanner.h"
#include "VeskarCore/Drives/DriveWatcher.h"
#include "VeskarCore/Drives/VolumeClassification.h"
#include "VeskarModel/AppModelRecords.h"
#include "VeskarModel/HeldWork.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// Everything the model holds about one plugged-in drive: what the latest read
// of it found (where it is mounted, how the volume was judged, how it is
// listed when it is no drive to work with), and its own work: its watcher, the
// backup read, getting to know it, fingerprinting it, settling what the backup
// check asks of it, and the copies that write to it. The model keeps one per
// drive id (AppModel::driveSessions_) and reads its fields from them; one goes
// with its drive when the drive is plugged out.
//
// The background jobs the session starts are owned by it: once it is
// destroyed none of their steps lands on the GUI thread. Destroying it ends
// its work (endWork), so nothing of the drive is touched after it.
class DriveSession final : public QObject {
public:
    using Task = Tasks::Task;
    using KnowProgress = DriveScanner::KnowProgress;
    using Samples = std::vector<ModelRecords::Sample>;

    explicit DriveSession(QString id);
    ~DriveSession() override;
    DriveSession(const DriveSession&) = delete;
    DriveSession& operator=(const DriveSession&) = delete;

    const QString& id() const;
    // Where the session's jobs hold their work off the GUI thread.
    HeldWork* held();
    // Stops the watcher, asks the jobs to stop and waits for their work off
    // the GUI thread, then drops all it knew but the work that ends by itself.
    void endWork();
    // Work of the model's that ends by itself and lands here: a backup read
    // (its scan is never stopped), a copy that writes to the drive or waits
    // for its turn.
    bool endsByItself() const;
    // Stops watching its files.
    void stopWatching();
    // Asks its background jobs (getting to know, fingerprinting, settling) to stop.
    void cancelBackgroundJobs();
    // The same, and its backup read: the drive is about to go.
    void cancelJobs();

    // ---- What the latest read found ----
    // Where it is mounted, as the last read of the drives found it (none: not
    // mounted, or not a catalogued drive).
    std::optional<QString> mount;
    // How the volume was judged when it was last seen plugged in.
    std::optional<VolumeClassification> classification;
    // Whether it looks like a card, read off the GUI thread after a refresh
    // when it has no classification (AppModel::readCardLooks).
    struct CardLook {
        QString mount;                 // where it was read
        std::optional<QString> reason; // AppModel::inCardReader, hasCameraFolders, or none
        bool operator==(const CardLook&) const = default;
    };
    std::optional<CardLook> cardLook;
    // The volume as the lists of other drives show it: no role to work by, or
    // it cannot count. A volume without an id has a session of its own keyed
    // "noid:" and its mount point, the line of two volumes sharing an id one
    // keyed "twin:" and the id.
    std::optional<ModelRecords::OtherDrive> other;
    bool freshMount = false;  // mounted while the model runs (not met again); until its first read ends
    bool twin = false;        // another plugged-in volume has its id, so neither is checked
    // Drops what the latest read found (the drive went).
    void forgetSeen();

    // ---- The drive's work under way ----
    // The line of its read or check under way (or waiting for its turn), as
    // the views show it; it goes with the session when the drive is plugged out.
    std::optional<QString> busy;

    // ---- Watching its files ----
    std::unique_ptr<DriveWatcher> watcher;
    std::optional<Date> lastWatchScan;
    bool watchDeferred = false;  // a change came while a card of it was busy
    bool watchPending = false;   // a re-read after a change is on its way

    // ---- Reading a backup drive ----
    std::optional<Task> backupRead;
    bool backupReadAgain = false;

    // ---- Settling what the backup check asks of a working drive ----
    std::optional<KnowProgress> settling;
    std::optional<Task> settleJob;
    std::optional<Date> settleShownAt;
    std::optional<ModelRecords::SettleTry> settleTried;

    // ---- Getting to know a working drive ----
    std::optional<KnowProgress> gettingToKnow;
    std::optional<Task> knowJob;
    std::optional<Samples> knowSamples;
    std::optional<Date> knowShownAt;
    bool knowAgain = false;
    std::optional<Task> knowLanding;  // the refresh after a run, before a run asked meanwhile starts

    // ---- Fingerprinting a backup drive ----
    std::optional<KnowProgress> fingerprinting;
    std::optional<Task> fingerprintJob;
    std::optional<Samples> backupSamples;
    std::optional<Date> backupShownAt;

    // ---- Room on it, read off the GUI thread after each refresh ----
    struct FreeSpace {
        QString mount;                // where it was read
        std::optional<int64_t> free;  // none: the volume could not be read
        bool operator==(const FreeSpace&) const = default;
    };
    std::optional<FreeSpace> freeSpace;

    // ---- Copies to it, one at a time ----
    std::optional<Task> copyTurn;
    std::optional<int64_t> copyTurnId;  // which copy task holds copyTurn
    std::optional<int64_t> copyingTo;   // copies writing to it now

private:
    QString id_;
    HeldWork work_;
};
