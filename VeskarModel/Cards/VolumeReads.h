#pragma once
#include "Common/Tasks.h"
#include "VeskarCore/Catalog/Records.h"
#include "VeskarCore/Drives/DriveScanner.h"
#include "VeskarCore/Files/WorkContext.h"
#include "VeskarModel/Cards/CardSessions.h"
#include "VeskarModel/Cards/VolumeReadsHost.h"
#include "VeskarModel/Drives/DriveList.h"
#include "VeskarModel/Drives/DriveRefresh.h"
#include "VeskarModel/Drives/DriveSessions.h"
#include "VeskarModel/Drives/VolumeMarks.h"

#include <QFuture>
#include <QObject>
#include <QPromise>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

// Reading plugged-in volumes into the catalog, top to bottom: a card is listed,
// selected as soon as its listing is known, checked and announced; a working
// drive is scanned, the plugged-in cards are checked against it again, and it
// is watched and got to know. Each read is one job of the drives' chain, so
// the one scanner serves the reads in turn. It reaches the rest of the program
// through its host; its steps land on it, and none once it is gone.
class VolumeReads final : public QObject {
    Q_OBJECT

public:
    using Task = Tasks::Task;

    // The volume marks say which volumes share an id and which were mounted
    // afresh; the refresh publishes the drives read with a look at a volume.
    VolumeReads(VolumeReadsHost& host, CardSessions& cards, DriveSessions& drives, const DriveList& list,
                VolumeMarks& marks, DriveRefresh& refresh);
    VolumeReads(const VolumeReads&) = delete;
    VolumeReads& operator=(const VolumeReads&) = delete;

    // Reads the volume mounted there (a card, or a working drive) once its
    // facts are read off the GUI thread, then checks the card, or re-checks
    // the cards against the drive. Quietly: no scanner texts in the busy line,
    // and quiet card re-checks; a card read quietly is the read after its copy
    // (readCard). The task ends once the read and what follows it ended.
    Task scan(const QString& drive, const QString& mountPoint, DriveRole role, bool quietly);
    // The wait between a fresh card's listing and its pop-up, in seconds.
    void setPopUpGrace(double seconds) { popUpGrace_ = seconds; }
    // Told on the read's thread once a card read has walked the card (start-up's cardWalked).
    void setCardWalked(std::function<void(const QString& card)> walked) { cardWalked_ = std::move(walked); }
    // Told on the read's thread once a working drive's read has walked the drive (start-up's workingWalked).
    void setWorkingWalked(std::function<void(const QString& drive)> walked) { workingWalked_ = std::move(walked); }
    // Told off the GUI thread once a card read has listed the card, before it checks it (start-up's cardListed).
    void setCardListed(std::function<void(const QString& card)> listed) { cardListed_ = std::move(listed); }
    // Told on the read's thread once a card read's walk has read each folder
    // of the card, "" for its top (start-up's cardFolderRead).
    void setCardFolderRead(std::function<void(const QString& card, const QString& folder)> read) {
        cardFolderRead_ = std::move(read);
    }
    // The reads of the drive under way stop: their scans end at the next
    // folder, or within the one being read (a media reader's request under
    // way ends at once, and its reader), and let go of the volume (an eject
    // waits for that); a read whose volume is still being looked at ends as
    // its scan starts. A read stopped so ends quietly: the let-go's follow-up
    // reads the drive again when its volume stays.
    void stop(const QString& drive);
    // The same for every read under way (the model is going).
    void stopAll();
    // The same for the reads of the volume mounted there, whichever drive
    // each reads: a card's first read runs before the card is among the
    // mounts, so an eject then knows only its mount point. The drives whose
    // reads were stopped.
    QStringList stopAt(const QString& mountPoint);
    // A read asked for in turn (`read`, its job in the chain) counts among
    // the volume's reads until it ends, from before its turn comes: stopAt
    // names its drive while it waits, so that the eject lets the drive go,
    // its job is skipped, and the drive is read again once the volume stays.
    void waitsTurn(const QString& drive, const QString& mountPoint, const Task& read);

private:
    using Promise = std::shared_ptr<QPromise<void>>;
    // A scan under way: the drive it reads, where, and its work.
    struct Scanning {
        QString drive;
        QString mountPoint;
        WorkContext work;
    };
    // The read `number` (among the scans under way since it was asked for)
    // once its volume was looked at; it leaves them when it does not scan.
    void read(const Scanning& scan, int64_t number, DriveRole role, bool quietly,
              const std::optional<QString>& there, Promise done);
    // The scan runs counted among the drive's reads under way (as `number`) until it ends.
    QFuture<std::exception_ptr> scanOffThread(int64_t number, const QString& mountPoint,
                                              const DriveScanner::Options& options, const WorkContext& work);
    // How a card is scanned (`work`, the read's): listed without fingerprints, its listing told as it is made.
    DriveScanner::Options cardReadOptions(const QString& card, const WorkContext& work);
    // Quietly (the read after its copy): the check is quiet too, the busy line
    // is left to the copy, and a failure says the copy stands.
    void readCard(const QString& card, const QString& mountPoint, int64_t number, bool quietly,
                  const WorkContext& work, Promise done);
    // A read of the card failed with the card plugged in, at its listing or
    // at its check: the card may no longer hold what its last check judged
    // (a read asked for to list it still waits for one, asked for again when
    // it is checked again), so that check goes with its plan, and nothing
    // shows a verdict, a Copy of that plan or a check under way that is not.
    // The card is marked as failed (CardSession::checkFailed): what waits for
    // its check learns that none is coming.
    void checkFailed(const QString& card);
    void readWorking(const QString& drive, const QString& mountPoint, int64_t number, bool quietly,
                     const WorkContext& work, Promise done);
    // Starts watching the working drive mounted there, unless it is watched or
    // being let go; the task ends once the watcher has walked its folders.
    Task watchBeforeReading(const QString& drive, const QString& mountPoint);
    // Ends a read's job (`done`), once the drives were read again off the GUI thread when asked to.
    void endAfterRefresh(bool refreshFirst, Promise done);
    // A fresh card's files are listed by the read whose work is `read`: it is
    // selected, and popped up after the grace time, unless that read was stopped.
    void cardListed(const QString& card, const WorkContext& read);
    void popUpAfterGrace(const QString& card, const WorkContext& read);
    DriveSession* driveSession(const QString& id) const;

    VolumeReadsHost& host_;
    CardSessions& cards_;
    DriveSessions& drives_;
    const DriveList& list_;
    VolumeMarks& marks_;
    DriveRefresh& refresh_;
    double popUpGrace_ = 1.5;
    std::function<void(const QString& card)> cardWalked_;
    std::function<void(const QString& card)> cardListed_;
    std::function<void(const QString& drive)> workingWalked_;
    std::function<void(const QString& card, const QString& folder)> cardFolderRead_;
    // The scans under way, and the reads asked for that scan once their volume was looked at, by their number.
    std::map<int64_t, Scanning> scanning_;
    // The reads asked for in turn and not ended yet, by their number: the drive and where.
    std::map<int64_t, std::pair<QString, QString>> waiting_;
    int64_t lastScan_ = 0;
};
