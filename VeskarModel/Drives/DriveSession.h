#pragma once
#include "Common/Date.h"
#include "Common/Tasks.h"
#include "VeskarCore/Drives/DriveScanner.h"
#include "VeskarCore/Drives/DriveWatcher.h"
#include "VeskarCore/Drives/VolumeClassification.h"
#include "VeskarModel/AppModelRecords.h"
#include "VeskarModel/Drives/DrivePart.h"
#include "VeskarModel/HeldWork.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// Everything the model holds about one plugged-in drive: what the latest read
// of it found (where it is mounted, how the volume was judged, how it is
// listed when it is no drive to work with), and its own work: watching its
// files (DriveSessionWatch.cpp), getting to know it and fingerprinting it
// (DriveSessionKnow.cpp), the backup read and settling what the backup check
// asks of it (DriveSessionBackup.cpp), the copies that write to it, and
// ejecting it (DriveSession.cpp). Views and tests call its verbs. It
// reaches the rest of the program only through the DriveServices it is made
// with. The model keeps one per drive id and hands it out
// (ModelCore::driveSession); one goes with its drive when the drive is plugged
// out.
//
// What of the drive its work changed is told by its own changed(DrivePart)
// signal, for views that show this drive alone; the model then announces the
// field it publishes.
//
// The background jobs the session starts are owned by it: once it is
// destroyed none of their steps lands on the GUI thread. Destroying it ends
// its work (endWork), so nothing of the drive is touched after it.
class DriveServices;

class DriveSession final : public QObject {
    Q_OBJECT

public:
    using Task = Tasks::Task;
    using KnowProgress = DriveScanner::KnowProgress;
    using Samples = std::vector<ModelRecords::Sample>;

    DriveSession(QString id, DriveServices& services);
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
    // Asks its background jobs (getting to know, fingerprinting, settling) to
    // stop; a run of getting to know asked after the one under way is dropped.
    void cancelBackgroundJobs();
    // The same, and its backup read: the drive is about to go. A read asked
    // for while that one ran stays asked for, for the let-go's follow-up.
    void cancelJobs();
    // The same for a drive whose role changes: a read asked for in its old
    // role is forgotten with it.
    void cancelJobsForNewRole();
    // "Check again": a backup drive gets a backup read; a card's target, when
    // plugged in, is read before the card, so the card is checked against a
    // fresh listing of it; a working drive is read. Nothing while it is not mounted.
    void checkAgain();
    // Ejects it: the backups to it and from it stop and end first, then its
    // work and reads, then it is unmounted off the GUI thread and what the
    // model held for the drives that went is cleaned up. A refusal (or no
    // answer) is told as a message. Nothing while it is not mounted.
    Task eject();

    // ---- What the latest read found ----
    // Each value is read through its getter and set by the model's reads of
    // the volumes; setting one announces nothing: the step that set it says
    // what changed.
    // Where it is mounted, as the last read of the drives found it (none: not
    // mounted, or not a catalogued drive).
    const std::optional<QString>& mount() const { return mount_; }
    void setMount(std::optional<QString> at) { mount_ = std::move(at); }
    // How the volume was judged when it was last seen plugged in.
    const std::optional<VolumeClassification>& classification() const { return classification_; }
    void setClassification(std::optional<VolumeClassification> judged) { classification_ = std::move(judged); }
    // Whether it looks like a card, read off the GUI thread after a refresh
    // when it has no classification (Drives/CardLooks).
    struct CardLook {
        QString mount;                 // where it was read
        std::optional<QString> reason; // CardReason::inCardReader, hasCameraFolders, or none
        bool operator==(const CardLook&) const = default;
    };
    const std::optional<CardLook>& cardLook() const { return cardLook_; }
    void setCardLook(std::optional<CardLook> look) { cardLook_ = std::move(look); }
    // The volume as the lists of other drives show it: no role to work by, or
    // it cannot count. A volume without an id has a session of its own keyed
    // "noid:" and its mount point, the line of two volumes sharing an id one
    // keyed "twin:" and the id.
    const std::optional<ModelRecords::OtherDrive>& other() const { return other_; }
    void setOther(std::optional<ModelRecords::OtherDrive> line) { other_ = std::move(line); }
    // Mounted while the model runs (not met again); until its first read ends.
    bool freshMount() const { return freshMount_; }
    void setFreshMount(bool fresh) { freshMount_ = fresh; }
    // Whether it was a fresh mount (it no longer is).
    bool takeFreshMount() { return std::exchange(freshMount_, false); }
    // Another plugged-in volume has its id, so neither is checked.
    bool twin() const { return twin_; }
    void setTwin(bool shared) { twin_ = shared; }
    // Drops what the latest read found (the drive went).
    void forgetSeen();
    // Where it is plugged in: as a drive, else as another drive (none: neither).
    std::optional<QString> pluggedAt() const;
    // Why it looks like a card (CardReason): as judged when it was seen, else
    // as its card look read at the place it is plugged in now; none: it does not.
    std::optional<QString> looksLikeCardBecause() const;

    // ---- The drive's work under way ----
    // The line of its read or check under way (or waiting for its turn), as
    // the views show it; it goes with the session when the drive is plugged out.
    const std::optional<QString>& busy() const { return busy_; }
    // How far the work the line is about has come, in its own units, as that
    // work counts it; none when it does not count (a check, a wait).
    const std::optional<ModelRecords::FileCount>& busyCount() const { return busyCount_; }
    // Whether the line was there before (none: it goes, and its count with it);
    // announces nothing.
    bool setBusy(std::optional<QString> text, std::optional<ModelRecords::FileCount> count = std::nullopt) {
        busyCount_ = text ? std::move(count) : std::nullopt;
        return std::exchange(busy_, std::move(text)).has_value();
    }
    // The same, told as its busy part when it changed.
    void showBusy(std::optional<QString> text, std::optional<ModelRecords::FileCount> count = std::nullopt);
    // A working drive's read was asked for in the chain and has not read it
    // to the end: skipped in its turn, or stopped, while the drive was being
    // let go. A let-go's follow-up reads it again when the drive stays.
    void readAskedFor() { readOwed_ = true; }
    bool readOwed() const { return readOwed_; }
    void readDone() { readOwed_ = false; }

    // ---- Its work (DriveSessionWatch.cpp, DriveSessionKnow.cpp, DriveSessionBackup.cpp) ----
    // Watches its files (one watcher at most, at that mount point), once its folders have been
    // walked off the GUI thread; the watcher's reports reach filesChanged on the GUI thread.
    void watch(const QString& mountPoint);
    bool watched() const { return watcher_ != nullptr; }
    // The start of its watcher under way (none: none is), for the model's idle().
    std::optional<Task> watchStart() const { return watchStart_; }
    // Its files changed: a folder on this computer that is no longer there
    // (looked for off the GUI thread) is cleaned up as gone; else, while it is mounted and no copy writes to
    // it, it is read again soon (rescanSoon).
    void filesChanged();
    // It is read again quietly (DriveServices::readQuietly), spaced by the
    // least interval between reads, on a timer child named "read after a
    // change" (tests start it early); while a card settles the change waits
    // (takeDeferredChange).
    void rescanSoon();
    // Whether a change waited for the cards' settling (it no longer does).
    bool takeDeferredChange();
    // It was read now: the next re-read after a change waits the least interval from here.
    void markRead(Date at);

    // Getting to know a working drive: its recent footage (or all of it, once
    // asked) fingerprinted in the background, giving way to card work through
    // the gate. A start while a job runs gives one more run after it, once the
    // drives were read again after the first.
    void getToKnow(const QString& mountPoint);
    // Stops the run under way and starts getting to know it again, on the
    // mount it has now, once the run has ended (a drive pulled meanwhile is
    // not started again); nothing unless it is a working drive plugged in.
    void getToKnowAgain();
    // Fingerprints a backup drive's files, the copies the backup check waits on first.
    void fingerprint(const QString& mountPoint);
    // Reads a backup drive into the catalog (or, while it is read, once more
    // after), then fingerprints it; every read ends in a backup check.
    void readBackup(const QString& mountPoint);
    // Fingerprints the files the backup check asks of a working drive, but
    // those the last pass tried in vain while the listing has not moved.
    void settle(const QString& mountPoint);
    // What the jobs report on the GUI thread: published as progress at most every 2 s.
    void knowProgressed(int64_t done, int64_t total);
    void fingerprintProgressed(int64_t done, int64_t total);
    void settleProgressed(int64_t done, int64_t total);

    // ---- What its work shows ----
    const std::optional<KnowProgress>& gettingToKnow() const { return gettingToKnow_; }
    const std::optional<KnowProgress>& fingerprinting() const { return fingerprinting_; }
    const std::optional<KnowProgress>& settling() const { return settling_; }
    // Seconds left by the samples of the last two minutes; none without
    // enough of them, while card work holds it back, or (getting to know)
    // while the user paused it.
    std::optional<double> knowTimeLeft() const;
    std::optional<double> fingerprintTimeLeft() const;
    // The lines the drive pages show of that work ("Getting to know …",
    // "Checking against backups · <done> of <total>"); none while none runs.
    std::optional<QString> knowLine() const;
    std::optional<QString> fingerprintLine() const;
    std::optional<QString> settleLine() const;

    // ---- Its jobs ----
    std::optional<Task> knowJob() const { return knowJob_; }
    std::optional<Task> fingerprintJob() const { return fingerprintJob_; }
    std::optional<Task> settleJob() const { return settleJob_; }
    std::optional<Task> backupRead() const { return backupRead_; }
    // The refresh after a run of getting to know, before a run asked meanwhile starts.
    std::optional<Task> knowLanding() const { return knowLanding_; }
    bool knowAgain() const { return knowAgain_; }
    // How many runs of getting to know it started.
    int64_t knowRuns() const { return knowRuns_; }
    // A backup read asked for while one ran: after it, or, when that one was
    // stopped, whenever the drive is next read (a let-go's follow-up reads it).
    bool backupReadAgain() const { return backupReadAgain_; }
    // What the last settle pass tried in vain, while the drive's listing has not moved.
    const std::optional<ModelRecords::SettleTry>& settleTried() const { return settleTried_; }
    // Getting to know, fingerprinting or settling runs.
    bool backgroundJobs() const { return knowJob_ || fingerprintJob_ || settleJob_; }

    // ---- Stand-ins, for previews and tests ----
    enum class Job { knowing, fingerprinting, settling, backupRead };
    // A task standing for the job under way (none: none runs).
    void holdJob(Job job, std::optional<Task> task);
    // Progress shown for the job (none: none shows), announced as its part.
    void showProgress(Job job, std::optional<KnowProgress> progress);

    // ---- Room on it, read off the GUI thread after each refresh ----
    struct FreeSpace {
        QString mount;                // where it was read
        std::optional<int64_t> free;  // none: the volume could not be read
        bool operator==(const FreeSpace&) const = default;
    };
    const std::optional<FreeSpace>& freeSpace() const { return freeSpace_; }
    void setFreeSpace(std::optional<FreeSpace> read) { freeSpace_ = std::move(read); }
    // The free bytes read at the mount it has now; none before a read landed
    // there, when its volume could not be read, or while it is not mounted.
    std::optional<int64_t> freeBytes() const;

    // ---- Copies to it, one at a time ----
    // The copy whose turn it is to write to it (none: the turn is free).
    std::optional<Task> copyTurn() const { return copyTurn_; }
    // `copy` takes the turn; `turn` numbers it, so an earlier copy's end leaves it alone.
    void takeCopyTurn(const Task& copy, int64_t turn);
    // The copy numbered `turn` ended: the turn is free unless a later copy took it.
    void handOnCopyTurn(int64_t turn);
    // How many copies write to it now (none: no copy does).
    std::optional<int64_t> copyingTo() const { return copyingTo_; }
    void copyStarted() { copyingTo_ = copyingTo_.value_or(0) + 1; }
    void copyEnded();

signals:
    void changed(DrivePart part);

private:
    // Tells its listeners what of it changed, then the model (which announces its field).
    void tell(DrivePart part);
    struct KnowEnd;
    void knowEnded(bool done, bool whole);
    void fingerprintEnded();
    Task finishBackupRead(const std::exception_ptr& error, bool cancelled);
    // `whole`: the read walked the drive to its end without a failure.
    void backupReadLanded(bool cancelled, bool whole);
    void settleEnded(std::optional<int64_t> listing, const QSet<QString>& failed, bool asked, bool cancelled);
    int readers() const;
    void readAfterChange();

    QString id_;
    DriveServices& services_;

    // What the latest read found.
    std::optional<QString> mount_;
    std::optional<VolumeClassification> classification_;
    std::optional<CardLook> cardLook_;
    std::optional<ModelRecords::OtherDrive> other_;
    bool freshMount_ = false;
    bool twin_ = false;
    std::optional<QString> busy_;
    std::optional<ModelRecords::FileCount> busyCount_;
    bool readOwed_ = false;
    std::optional<FreeSpace> freeSpace_;

    // Copies to it.
    std::optional<Task> copyTurn_;
    std::optional<int64_t> copyTurnId_;  // which copy task holds copyTurn_
    std::optional<int64_t> copyingTo_;

    // Watching its files.
    std::shared_ptr<DriveWatcher> watcher_;
    std::optional<Task> watchStart_;  // its folders are being walked off the GUI thread
    int64_t watchStarts_ = 0;     // numbers the starts: one stopped meanwhile lands on nothing
    QString watchedAt_;           // the mount point watched, or being started on
    std::optional<Date> lastWatchScan_;
    bool watchDeferred_ = false;  // a change came while a card settled
    bool watchPending_ = false;   // a re-read after a change is on its way

    // Reading a backup drive.
    std::optional<Task> backupRead_;
    bool backupReadAgain_ = false;

    // Settling what the backup check asks of a working drive.
    std::optional<KnowProgress> settling_;
    std::optional<Task> settleJob_;
    std::optional<Date> settleShownAt_;
    std::optional<ModelRecords::SettleTry> settleTried_;

    // Getting to know a working drive.
    std::optional<KnowProgress> gettingToKnow_;
    std::optional<Task> knowJob_;
    std::optional<Samples> knowSamples_;
    std::optional<Date> knowShownAt_;
    bool knowAgain_ = false;
    bool knowRestart_ = false;  // a restart waits for the run it stopped to end
    int64_t knowRuns_ = 0;
    std::optional<Task> knowLanding_;

    // Fingerprinting a backup drive.
    std::optional<KnowProgress> fingerprinting_;
    std::optional<Task> fingerprintJob_;
    std::optional<Samples> backupSamples_;
    std::optional<Date> backupShownAt_;

    HeldWork work_;
};

// A value the drive's session holds (a getter's): null while the drive has
// no session or its session holds none. Views read one drive so.
template <class T>
const T* pluggedValue(const DriveSession* session, const std::optional<T>& (DriveSession::*getter)() const) {
    return session && (session->*getter)() ? &*(session->*getter)() : nullptr;
}
