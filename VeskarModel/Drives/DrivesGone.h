#pragma once
#include "Common/Date.h"
#include "Common/Tasks.h"
#include "VeskarModel/Drives/DriveSessions.h"
#include "VeskarModel/Drives/GoneAsk.h"
#include "VeskarModel/Drives/VanishedVolumes.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class CardSessions;
class DriveList;
class DrivesGoneHost;
class KnownDrives;
class QTimer;
class RoleQuestions;
class VolumeJudging;
class VolumeMarks;

// What happens around drives that leave: a volume about to be unmounted (its
// drives' work stops and its open reads get time to close), the follow-up of
// an eject (a volume that stayed is taken back), and the clean-up once drives
// are no longer mounted (their card and drive sessions end, when they were
// last seen is stamped, volumes whose paths vanished are dropped, and cards
// whose check targets changed are checked again). Switching checks off stops
// every drive's work here too. It says with `changed` what of the model's
// lists it changed; the model owns one, and it reaches the rest only through
// DrivesGoneHost.
class DrivesGone final : public QObject {
    Q_OBJECT

public:
    enum class Part { drives, otherDrives };
    Q_ENUM(Part)

    DrivesGone(DrivesGoneHost& host, CardSessions& cards, DriveSessions& sessions, KnownDrives& known, DriveList& list,
               RoleQuestions& questions, VolumeMarks& marks, VolumeJudging& judging, QObject* parent = nullptr);
    DrivesGone(const DrivesGone&) = delete;
    DrivesGone& operator=(const DrivesGone&) = delete;

    // How long the follow-up of an eject waits before it takes back a volume
    // that stayed, and who hears that a follow-up ended (on this thread).
    // Follow-ups already waiting longer than that look once it has passed.
    // Each waits on a timer child of this object named "follow-up N", N
    // counting the let-gos from 1 (tests start one of them early).
    void setFollowUp(double seconds, std::function<void()> followedUp);
    // How long a let-go gives the volume's open reads to close (3 s unless set).
    void setReadsWait(double seconds) { readsWaitSeconds_ = seconds; }

    // A volume is about to leave: its drives' jobs are cancelled, their watchers
    // stopped and their ids put in the stop flags at once (its drives are the
    // ones mounted there, and those read there, whose first read runs before
    // they are among the mounts); reads of it get 3 s
    // (setReadsWait) to close off this thread. The task ends once that wait is over and its
    // message (if any) is set; our own eject awaits it before unmounting.
    Tasks::Task volumeWillUnmount(const QString& mountPoint);
    // The system told of an unmount started elsewhere: as volumeWillUnmount,
    // and no backup to the volume's drives or from them starts until its
    // follow-up has looked whether the volume stayed (our own eject holds
    // them itself until it is over).
    Tasks::Task unmountStarted(const QString& mountPoint);
    // The work on one drive stops at once, as when its volume is about to
    // leave: its card check, the card checks reading copies on it, its drive
    // jobs and watcher, its read into the catalog, its work in the chain, its
    // card's copy, and the backups to it and from it.
    void stopWorkOn(const QString& id);
    // The system said the volume at the mount point was unmounted: what was
    // listed or asked about there goes at the clean-up, though its folder may stay.
    void unmounted(const QString& mountPoint);
    // Something was unmounted (or a folder on this computer vanished): clean up
    // what the model held for drives that are no longer plugged in, once the
    // drives and mounts have been read again off this thread; the task ends then.
    Tasks::Task drivesGone();
    // A look at volumes told unmounted landed after the clean-up: the same
    // clean-up again, for what the look left at those mount points.
    Tasks::Task cleanUpAgain(const QStringList& mountPoints);
    // New drives and mounts landed (`before`: where each drive was mounted
    // until then): while a clean-up is asked for, the drives no longer mounted
    // are cleaned up after in this same landing, whichever read saw them go first.
    void drivesLanded(const std::map<QString, QString>& before);
    // Ends once no let-go of the drive is under way (at once when none is):
    // its volume stayed and was taken back, or it went and what the model held
    // for it was cleaned up, or at the latest once the follow-up of every
    // let-go of it has looked (one let-go's follow-up ends only that let-go).
    Tasks::Task letGoOver(const QString& id) const;
    // An eject of the drive was asked for from here (held), or is over. Its
    // volume is let go only once the backups to it and from it have stopped,
    // but its let-go counts as under way from the ask on: letGoOver waits for
    // it, and ends no earlier than the eject (an earlier let-go's follow-up
    // meanwhile leaves it in place).
    void holdLetGo(const QString& id, bool held);
    // Checks switched off: every watcher and drive job stops, and so do the
    // cards' settle jobs and reads.
    void stopAllWork();
    // Card checks whose targets changed: running ones stop, finished ones run again.
    void checkAgainstNewTargets();

signals:
    void changed(DrivesGone::Part part);

private:
    SessionValues<QString> mounts() const;
    // Whether the drive's session says its volume shares its id with another.
    bool twin(const QString& id) const;
    // One let-go of a volume, from its ask until its follow-up has looked.
    struct LetGo {
        QString mountPoint;
        QStringList drives;          // those mounted there as it began, until they went
        QTimer* followUp = nullptr;  // the follow-up's wait, once the reads have ended
    };

    // The let-go of a volume; with holdBackups, the backups of its drives wait for its follow-up.
    Tasks::Task letGo(const QString& mountPoint, bool holdBackups);
    void followUp(int letGo, const QStringList& drives, bool backupsHeld);
    // The follow-up of the let-go looked: it is over, and what no other let-go
    // still holds is released (and taken back when the volume stayed).
    void followedUp(int letGo, const QStringList& drives, bool backupsHeld, bool there);
    // Whether a let-go is under way of the mount point, or of the drive.
    bool letGoOfMount(const QString& mountPoint) const;
    bool letGoOfDrive(const QString& id) const;
    // The volume stayed after its eject: its drives' work goes on.
    void takeBack(const QString& mountPoint, const QStringList& drives);
    // The drive went: no let-go of it is under way any more; letGoOver ends, unless an eject asked for holds it.
    void driveWent(const QString& id);
    // letGoOver ends once neither a let-go of the drive's volume nor an eject asked for holds it.
    void endLetGoUnlessHeld(const QString& id);
    // A backup drive taken back is fingerprinted on, once a run still ending has ended.
    void fingerprintAgain(const QString& id, const QString& mountPoint);
    // The clean-up after the drives of `before` (ids in id order) that are no longer mounted.
    // The task ends once the volumes whose paths vanished were looked at.
    Tasks::Task cleanUpSince(const QStringList& before);
    // A drive has left: its session's work stops, and the session goes (kept,
    // emptied, while work that ends by itself still lands on it). Whether it had background jobs.
    bool endSession(const QString& drive);
    // Shows `seen` as when the drives were last seen, at once, and writes it off this thread.
    void stampLastSeen(const QStringList& drives, Date seen);
    QStringList targetKey(const QString& card) const;
    // The card checks the drive's let-go stopped run again, now that it stayed.
    void againstTheDriveBack(const QString& id);
    // A card's targets went: its preview is read again, and taken while it still has none.
    Tasks::Task previewAgain(const QString& card);

    DrivesGoneHost& host_;
    CardSessions& cards_;
    DriveSessions& sessions_;
    KnownDrives& known_;
    DriveList& list_;
    RoleQuestions& questions_;
    VolumeMarks& marks_;
    VolumeJudging& judging_;  // looks again at where the volumes sharing an id are mounted
    VanishedVolumes vanished_;  // drops the other drives and role questions whose volumes went
    std::vector<std::shared_ptr<GoneAsk>> asks_;  // the clean-ups after unmounts not landed yet
    std::map<QString, Tasks::Promise> lettingGo_;  // the drives being let go, each until its let-go is over
    std::map<int, LetGo> letGos_;                  // the let-gos under way, by their number
    int lastLetGo_ = 0;
    std::map<QString, int> letGoHeld_;             // those with ejects asked for from here, as many as are not over
    std::map<QString, QStringList> settlesStopped_;  // the cards whose checks a drive's let-go stopped, by drive
    double followUpSeconds_ = 10;
    double readsWaitSeconds_ = 3;
    std::function<void()> followedUp_;
    // The let-gos' waits for open reads, each holding a thread while it waits:
    // on a pool of their own, so that no wait keeps the user pool from the
    // work that ends the reads it waits for (a read's landing reads the drives again there);
    // the looks whether a drive let go stayed run there too, behind no drive's read.
    QThreadPool readsWaits_;
};
