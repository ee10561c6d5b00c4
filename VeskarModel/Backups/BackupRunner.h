#pragma once
#include "Common/Tasks.h"
#include "VeskarCore/Catalog/Records.h"
#include "VeskarCore/Copy/BackupPlan.h"
#include "VeskarCore/Copy/BackupProgress.h"
#include "VeskarCore/Copy/CopyClock.h"
#include "VeskarCore/Copy/VerifiedCopyRecords.h"
#include "VeskarCore/Media/Check1Result.h"
#include "VeskarModel/Backups/BackupGate.h"
#include "VeskarModel/Backups/BackupJob.h"
#include "VeskarModel/StopFlags.h"

#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QUuid>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

class AppModel;
class Catalog;
class QTimer;

// Copies new work from the working drive on to the backup drives in the
// background: a queue of jobs kept in the catalog ("backup.jobs"), at most one
// running job per backup drive, each copy read back and checked, and every copy
// giving way while a card is read, checked or copied.
//
// It lives on the app model's thread and is owned by the model, which loads
// the queue at start-up, pumps it after each refresh of drives and mounts and
// hands it each finished card copy. Planning, copying and cataloguing run on
// the runner's own threads; their results land here, one step after another.
// Going away stops every backup (the jobs stay queued) and waits for its
// threads, before the model closes the catalog.
//
// The members live in one source file per concern: the queue and the window
// (BackupRunner.cpp), scheduling (BackupScheduling.cpp), one job's run
// (BackupJobRun.cpp) and what the runner says (BackupWording.cpp).
class BackupRunner final : public QObject {
    Q_OBJECT

public:
    using Job = BackupJob;

    // What one backup drive's running backup has got to.
    struct Progress {
        QUuid job;  // the job this is the progress of: labels (a card's name) are not unique
        QString label;
        int64_t file = 0;
        int64_t files = 0;
        int64_t bytesDone = 0;
        int64_t bytesTotal = 0;
        std::optional<double> secondsLeft;
        std::optional<QString> waiting;  // why it stands still, or what it does before copying
        bool operator==(const Progress&) const = default;
    };

    // A card's follow-on backup, as the card page shows it.
    struct CardState {
        enum class Case { running, unplugged, needsFolders, done };
        Case kind = Case::running;
        QString backup;             // running, unplugged, needsFolders: the backup drive's name
        QString backupOpening;      // the same as a sentence begins with it ("The backup drive")
        int64_t file = 0;           // running
        int64_t files = 0;          // running
        double fraction = 0;        // running, 0 to 1
        QString detail;             // running
        std::vector<QString> folders;  // needsFolders
        QUuid job;                  // needsFolders
        std::vector<QString> backups;  // done: the drives that hold the card's files
        bool operator==(const CardState&) const = default;
    };

    // A card's follow-on backups that finished on one backup drive: the
    // drive, its name then, and the fingerprints of the card's files they put
    // there. The card reads backed up on it only while its check lists files
    // of these fingerprints alone and the drive is still a backup drive.
    struct CardBackup {
        QString backup;  // the backup drive's uuid
        QString name;
        std::set<QString> prints;
        // Every file the card's check lists is one of these fingerprints (BackupWording.cpp).
        bool holdsEvery(const Check1Result& check) const;
        bool operator==(const CardBackup&) const = default;
    };

    // What became of one job's run.
    // later: stays, and the drive's task ends; settling: stays, and the
    // drive's task looks again once files copied moments ago have settled.
    enum class Outcome { leaves, stays, later, settling };

    enum class Field { jobs, progress, paused, needsFolders, cardDone, result, cardTick, window };
    Q_ENUM(Field)

    static inline const QString jobsKey = QStringLiteral("backup.jobs");
    static inline const QString gettingReady = QStringLiteral("Getting ready…");
    static inline const QString pausedText = QStringLiteral("Paused");
    static inline const QString waitingForCard = QStringLiteral("waiting for the card");
    static inline const QString waitingTurn = QStringLiteral("Waiting its turn");
    // `gateSeconds`: between two looks at the gate while a copy stands still,
    // and between two refreshes of the card-work flag. `pace`: seconds each
    // progress report of a backup copy is held, asked on the copy's thread as
    // each one comes with the file it is on (none: no wait; tests slow copies
    // with it, or hold one at a file). `planning`:
    // told on the job's thread as its plan is begun; what it throws fails the
    // plan (none: nothing; tests fail a plan there). `planned`: told on the
    // job's thread once its plan is made, before its folders are made (none:
    // nothing; tests hold a backup there). All come from the model's start-up
    // (AppModel::Setup).
    explicit BackupRunner(double gateSeconds = 0.5, std::function<double(int file)> pace = {},
                          std::function<void(const QString& backup)> planning = {},
                          std::function<void(const QString& backup)> planned = {}, QObject* parent = nullptr);
    ~BackupRunner() override;
    // On the way out: every backup and plan stops at its next step, for good
    // (the jobs stay queued; a saved queue still unread is read once more,
    // so those queued since are kept with it should it read now, on the
    // setting writes the model's end waits for), and the runner's threads are waited for, at
    // most `ms` (-1: as long as they take). False when one is still busy: held
    // in a read of a drive that stopped answering, it would hold the end for
    // ever.
    bool endWithin(int ms);

    // ---- The queue ----
    // The saved queue as stored, read at start-up on any thread; a failed
    // read is logged with its kind.
    static Job::Saved savedJobs(Catalog& catalog);
    // Keeps the model and takes the saved queue; starts nothing. One that
    // could not be read is read again (at the next pump or save) and nothing
    // is saved over it meanwhile.
    void loadJobs(AppModel& model, const Job::Saved& saved);
    // Starts the task of every backup drive with an eligible job and no task.
    void pump();
    // Queues a job (nothing while checks are off); one the user started opens the window.
    void start(Job job, bool byUser);
    // A card copy finished: queues its follow-on backups when the card is
    // ticked, of every card file on the working drive (`check` is the card's
    // check the copy was planned from).
    void cardCopied(const QString& card, const Check1Result& check, const VerifiedCopy::Plan& plan,
                    const VerifiedCopy::Report& report);
    // Asks the running backups (of one drive, or all) to stop; unless kept, drops their jobs.
    void stop(const std::optional<QString>& backup, bool keep);
    // Stops the backup to that drive, when one runs, and ends once its task has ended.
    Tasks::Task stopAndWait(const QString& backup);
    // Before a drive is ejected: stops the backup to it and every backup that
    // reads from it (their jobs stay queued); ends once those tasks have ended.
    // None of them starts again until ejected(drive), whatever pumps meanwhile.
    Tasks::Task letGoOf(const QString& drive);
    // The drive's eject (or its unmount told beforehand, once followed up) is
    // over, whether it went or stayed: what waited for it may start.
    void ejected(const QString& drive);
    // The system told of the drive's unmount beforehand: none of its backups
    // starts until ejected(drive), as while it is ejected here.
    void holdWhileLeaving(const QString& drive);
    // A drive is about to leave: the backups to it and from it stop (jobs kept).
    void driveLeaving(const QString& drive);
    void togglePause();
    // Lets a job that waits for folders go on.
    void makeFolders(const QUuid& job);
    // The backup drive was read into the catalog again: the cards' backups
    // that finished on it keep only the fingerprints the catalog still finds
    // on it (copies deleted or changed there back up the card no more). Read
    // off this thread; ends once the answer has landed.
    Tasks::Task backupDriveRead(const QString& backup);

    // ---- Questions ----
    bool isRunning(const QString& backup) const;
    // The computer is kept awake for the backups.
    bool keepsAwake() const { return awake_.has_value(); }
    // Some backup runs or shows progress.
    bool backingUp() const;
    std::optional<DriveRecord> target(const QString& drive) const;
    std::vector<DriveRecord> cardTargets() const;
    bool ticked(const QString& card) const;
    void setCardTick(const QString& card, bool on);

    // ---- What the runner says (BackupWording.cpp) ----
    std::vector<std::pair<QString, BackupProgressRow>> rows() const;
    std::optional<std::pair<QString, QString>> line(const QString& backup) const;
    std::optional<CardState> cardState(const QString& card) const;
    // The drive's name in the model's list; "the backup drive" when it is not there.
    QString driveName(const QString& uuid) const;
    QString driveNameOpening(const QString& uuid) const;
    // A list of folder paths as one line: the longest, its parts joined by " › ".
    static QString foldersText(const std::vector<QString>& folders);

    // ---- The progress window ----
    void showWindow();
    void windowClosed();

    // ---- Published state ----
    const std::vector<Job>& jobs() const { return jobs_; }
    const std::map<QString, Progress>& progress() const { return progress_; }
    bool paused() const { return paused_; }
    const std::map<QUuid, std::vector<QString>>& needsFolders() const { return needsFolders_; }
    // The backup drives each card's follow-on backups finished on, by name in
    // the order they finished, whatever the card holds now.
    std::map<QString, std::vector<QString>> cardDone() const;
    // Lines for the user after a backup ended badly; setting none (the alert was
    // dismissed) brings up the next one that waited behind it.
    const std::optional<QStringList>& result() const { return result_; }
    void setResult(std::optional<QStringList> lines);
    const std::map<QString, bool>& cardTick() const { return cardTick_; }
    const BackupProgressWindow& window() const { return window_; }
    AppModel* model() const;

signals:
    void changed(BackupRunner::Field field);

private:
    friend struct BackupRunnerProbe;  // tests read private fields through it (tests/ModelSupport)

    // One backup drive's task: it works through the drive's jobs, then ends.
    struct DriveTask {
        Tasks::Promise done = Tasks::startedPromise();
    };
    using Then = std::function<void(Outcome)>;

    void announce(Field field) { emit changed(field); }
    void save();
    // Reads again the saved queue that start-up could not read, off this
    // thread; once it reads, its jobs join the queue and the queue is saved.
    void readSavedAgain();
    // Saves the queue with the saved one that could not be read, once that
    // reads (nothing while it does not); then as readSavedAgain. `last`: the
    // runner's end, which logs the jobs lost should it still not read.
    void saveBesideUnread(bool last = false);
    void removeJob(const QUuid& id);
    // Queues a job (and saves); the window comes up when it is marked shown.
    void queue(Job job);
    void tell(QStringList lines);
    // The first line told of a backup that didn't start (BackupJobRun.cpp).
    static QString startFailure(const QString& label, const QString& backupName);
    bool eligible(const Job& job, const QString& backup) const;
    bool mounted(const QString& drive) const;
    int64_t queuedFor(const QString& backup) const;
    // The names of the backup drives the card reads backed up on (BackupWording.cpp).
    std::vector<QString> backedUpOn(const QString& card) const;

    // Scheduling (BackupScheduling.cpp).
    void runQueue(const QString& backup);
    void nextJob(const QString& backup);
    void afterJob(const QString& backup);
    void endDrive(const QString& backup);
    void startGateTimer();
    void closeWindowWhenIdle();
    // Holds the keep-awake inhibitor while backups run on mains power and the setting allows it.
    void keepAwake();

    // One job (BackupJobRun.cpp).
    void runJob(const Job& job, Then then);
    // What a plan decides before any copy: the job's outcome, or none when its
    // copy runs. `drivesAnswer`: both drives answered after a plan with problems.
    std::optional<Outcome> planned(const Job& job, const BackupTo::Plan& plan, bool drivesAnswer);
    // A job that could not start, for the reasons given: told and dropped,
    // or kept for a drive that went or stopped answering.
    Outcome notStarted(const Job& job, const QStringList& why, bool drivesAnswer);
    void copyStarts(const Job& job, const BackupTo::Plan& plan);
    // After the copy (and its cataloguing): the check asked for, the job finished or kept.
    // `metTwin`: another volume carried the id of one of its drives while it ran.
    Outcome copyEnded(const Job& job, const BackupTo::Plan& plan, const VerifiedCopy::Report& report,
                      bool drivesThere, bool metTwin);
    void finishJob(const Job& job, const BackupTo::Plan& plan, const std::optional<VerifiedCopy::Report>& report);
    // Waits while the gate holds the backup's copy, then shows its progress
    // (none before the copy's first file); whether the copy goes on.
    bool waitAtGate(const QString& backup, const QString& label, const std::optional<VerifiedCopy::Progress>& progress,
                    const std::shared_ptr<ProgressThrottle>& throttle);
    void setWaiting(const QString& backup, const std::optional<QString>& waiting);
    void noteProgress(const QString& backup, const QString& label, const VerifiedCopy::Progress& progress,
                      CopyClock::Time at);

    QPointer<AppModel> model_;
    std::vector<Job> jobs_;
    // The saved queue could not be read at start-up, and has not been read
    // since: it is not saved over (the jobs queued meanwhile are saved with
    // it once it reads). `readingSaved_`: a read of it is on its way.
    bool savedUnread_ = false;
    bool readingSaved_ = false;
    std::shared_ptr<std::optional<std::vector<Job>>> savedEarlier_ =
        std::make_shared<std::optional<std::vector<Job>>>();
    std::map<QString, Progress> progress_;
    bool paused_ = false;
    std::map<QUuid, std::vector<QString>> needsFolders_;
    std::map<QString, std::vector<CardBackup>> cardDone_;
    // Raised for a backup drive each time a card's backup on it is recorded:
    // a look at the catalog begun before it answers for it no more.
    std::map<QString, int64_t> recordedOn_;
    std::optional<QStringList> result_;
    std::vector<QStringList> laterResults_;
    std::map<QString, bool> cardTick_;
    // Drives being ejected or leaving, with the ejects and unmounts told of each
    // under way: no backup to them or from them starts.
    std::map<QString, int> ejecting_;
    // How often each card job has waited for its files to settle.
    std::map<QUuid, int> settleLooks_;
    BackupProgressWindow window_;

    std::map<QString, DriveTask> running_;
    std::shared_ptr<BackupGate> gate_ = std::make_shared<BackupGate>();
    QTimer* gateTimer_ = nullptr;
    const double gateSeconds_;
    const std::function<double(int file)> pace_;
    const std::function<void(const QString& backup)> planning_;
    const std::function<void(const QString& backup)> planned_;
    std::map<QString, CopyClock> clocks_;
    std::optional<QDBusUnixFileDescriptor> awake_;
    bool askingToStayAwake_ = false;
    // Set when the runner goes: planning and copies stop at their next step.
    std::shared_ptr<std::atomic<bool>> gone_ = std::make_shared<std::atomic<bool>>(false);
    // Planning, copying and cataloguing; last, so it is waited for first.
    QThreadPool threads_;
};
