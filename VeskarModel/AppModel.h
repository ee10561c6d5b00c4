#pragma once
#include "Common/Date.h"
#include "Common/Tasks.h"
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Catalog/Records.h"
#include "VeskarCore/Drives/DriveScanner.h"
#include "VeskarCore/Drives/DriveScope.h"
#include "VeskarCore/Media/Check1Result.h"
#include "VeskarModel/AppModelRecords.h"
#include "VeskarModel/Backups/BackupChoicesKeeping.h"
#include "VeskarModel/Backups/BackupRunner.h"
#include "VeskarModel/Backups/BackupSetupOffer.h"
#include "VeskarModel/CardSummary.h"
#include "VeskarModel/Cards/CardGroupFacts.h"
#include "VeskarModel/Cards/CardSessions.h"
#include "VeskarModel/Cards/CopyOutcomes.h"
#include "VeskarModel/Cards/GateKeeper.h"
#include "VeskarModel/Cards/LastChecks.h"
#include "VeskarModel/ChecksOff.h"
#include "VeskarModel/CopyTargets.h"
#include "VeskarModel/Drives/BackupCheck.h"
#include "VeskarModel/Drives/CardLooks.h"
#include "VeskarModel/Drives/DriveList.h"
#include "VeskarModel/Drives/DriveSessions.h"
#include "VeskarModel/Drives/DriveSpace.h"
#include "VeskarModel/Drives/DriveTrees.h"
#include "VeskarModel/Drives/DrivesGone.h"
#include "VeskarModel/Drives/GettingToKnow.h"
#include "VeskarModel/Drives/KnownDrives.h"
#include "VeskarModel/Drives/RoleKeeping.h"
#include "VeskarModel/Drives/RoleQuestions.h"
#include "VeskarModel/Drives/VolumeJudging.h"
#include "VeskarModel/Drives/VolumeMarks.h"
#include "VeskarModel/GlobalKeys.h"
#include "VeskarModel/Hooks.h"
#include "VeskarModel/JobChain.h"
#include "VeskarModel/Messages.h"
#include "VeskarModel/Navigation.h"
#include "VeskarModel/Popover.h"
#include "VeskarModel/SideBySideWindows.h"
#include "VeskarModel/Settings/CopyOptions.h"
#include "VeskarModel/Settings/DontCountRules.h"
#include "VeskarModel/Settings/KeptSettings.h"
#include "VeskarModel/Settings/OpenAtLogin.h"
#include "VeskarModel/Settings/QuietUpdates.h"
#include "VeskarModel/Settings/ReleaseNotes.h"
#include "VeskarModel/Settings/SecondCopyAnswers.h"
#include "VeskarModel/Settings/SettingWrites.h"
#include "VeskarModel/Settings/SettingsHelpAsk.h"
#include "VeskarModel/Settings/SidebarSettings.h"
#include "VeskarModel/Setup/ComputerFolderForm.h"
#include "VeskarModel/Setup/FolderSetupSession.h"
#include "VeskarModel/Setup/IntroFlow.h"
#include "VeskarModel/Setup/ModelSetup.h"
#include "VeskarModel/Shoots/SheetFacts.h"
#include "VeskarModel/Shoots/ShootForms.h"
#include "VeskarModel/Sorting/SortSession.h"
#include "VeskarModel/Sorting/SortSettings.h"
#include "VeskarModel/StopFlags.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class DownloadsWatch;
class ModelCore;

// The offload area's one model object. Every window, the menu-bar item and the
// program itself read its state and call its operations; the engine never sees
// it. It lives on the GUI thread (the thread that makes it) and every public
// member asserts that thread in debug builds.
//
// Face and core: this class is the face, all the rest of the program sees of
// the model (its fields, the objects it hands out, its application-wide verbs
// and its signals); each member is its core's (ModelCore, whose header only
// files under VeskarModel/ include). The core holds every object the model
// owns, implements privately the hosts and services they reach the rest
// through, runs the model's own work and emits the face's signals.
//
// State: fields are read through getters. A published field announces every
// assignment, equal or not, with changed(Field) and then modelChanged(); a
// plain field announces nothing. Fields that code outside the model may set
// have setters; a setter stores the value, runs the field's observer with the
// old value, then announces. The objects the model owns publish their own.
//
// Work: jobs are tasks (Tasks::Task, a QFuture<void> that finishes when the
// job's body has returned). Work off the GUI thread runs on the model's two
// pools (pool(Pool::userInitiated), pool(Pool::utility): QtConcurrent::run)
// and lands back through Tasks::whenFinished with the core as owner, so a
// result reaches a model that still exists or nothing. Drive work runs on the
// job chain (jobChain(), addToChain), one job at a time in the order asked
// for. The engine's own blocking threads (copies, scans, watchers) stay its own.
//
// What it hands out: what is application-wide (the selection, navigation(),
// messages(), popover()) and the objects that each own one thing; it keeps no
// column of a card's values. A card's session (Cards/CardSession: card(id),
// cards(); cardOpened, cardClosed) owns what is known of that card, its check,
// copy and settling; a plugged-in drive's session (Drives/DriveSession:
// plugged(id); driveOpened) owns that drive's work, from watching to eject;
// what is kept of a catalogued drive, plugged in or not, is known(id). Each
// says what of it changed, and a view that shows one card or drive asks it,
// not the registry. The work that is no one card's or drive's is in objects of
// its own (under Cards/, Drives/, Shoots/, Settings/, Setup/, Sorting/,
// Backups/ and beside this file), each handed out below. Each reaches the rest
// only through a narrow host or services interface of its own (CardServices,
// DriveServices, SortHost, …), which the core serves in a file named after it
// (CardServing.cpp, SortServing.cpp, …), and says what changed with its own
// signal, which the model announces as its fields. ModelParts is only the
// tests' seam on the switch that turns checks off.
//
// Failures: a caught error is logged once under "veskar.model" with its kind
// (ModelFailure), and either passed over with the reason said beside the catch
// or told to the user as the message, a ModelMessage with its kind, subject
// and sentence (MessageWords).
class AppModel final : public QObject {
    Q_OBJECT

public:
    using Scope = DriveScope;
    using Hooks = ModelHooks;
    using Task = Tasks::Task;
    using PendingDrive = ModelRecords::PendingDrive;
    using OtherDrive = ModelRecords::OtherDrive;
    using WaitingShoot = ModelRecords::WaitingShoot;
    using PopoverForm = ModelRecords::PopoverForm;
    using AddFolders = ModelRecords::AddFolders;
    using Place = ModelRecords::Place;
    using FileCount = ModelRecords::FileCount;
    using ByteCount = ModelRecords::ByteCount;
    using SecondCopy = ModelRecords::SecondCopy;
    using KnowProgress = DriveScanner::KnowProgress;

    // The last tree built for a drive; the working drive chosen for a card, and why.
    using DriveTree = ::DriveTree;
    using CardTarget = ::CardTarget;

    template <class V>
    using ByDrive = std::map<QString, V>;  // keyed by drive (or card) id
    using IdSet = QSet<QString>;

    // The published fields.
    enum class Field {
        drives, mounts, otherDrives, rolePrompt,
        selection, browseFolder, backStack, forwardStack,
        check1, busy, reading, readingBytes, lastCard,
        check2, backupMarks, settlingBackups,
        gettingToKnow, knowPausedByUser, fingerprinting,
        copying, copyWaiting, copyPlans, copyClashes, copyResult, uncopyable, ignoreCandidate,
        askingTarget,
        newShootFor, addToShootFor, waitingShoots, addFolders, sameDayShoots, preferredShoot,
        popoverShown, popoverFocus, popoverForm, message,
        sortProgress, setupScansRunning,
        sort, sortDone, sortPrompt,
        introMorePage, introComputerPicked, introPick, introChosen, notificationsOK,
        computerSetup, computerName, computerPlace, computerError,
        showBackupSetup, showSettingsHelp,
        trees, cardTargets,
        sidebarFolded, showBackups,
        folderSetup, intro,
        asleep,
        cardFacts,
        backupChoices, driveSpace,
        settings,
        secondCopy,
        sheetFacts,
        introOffered,
    };
    Q_ENUM(Field)

    // The two pools of work off the GUI thread.
    enum class Pool { userInitiated, utility };

    // The catalog alert's texts and how it is shown; what start-up may be
    // given (VeskarModel/Setup/ModelSetup.h).
    using CatalogAlert = ::CatalogAlert;
    using CatalogAlertShow = ::CatalogAlertShow;
    using Setup = ModelSetup;

    // Start-up: chooses the drive scope, opens the catalog and reads the first
    // state (or takes them as read ahead off this thread, Setup::readAhead),
    // shows the alert and ends the process with status 1 when the catalog could
    // not be opened, and hands every volume already mounted to volumeSeen.
    explicit AppModel(std::optional<QString> catalogPath = std::nullopt, QObject* parent = nullptr);
    explicit AppModel(Setup setup, QObject* parent = nullptr);
    ~AppModel() override;
    AppModel(const AppModel&) = delete;
    AppModel& operator=(const AppModel&) = delete;

    // ---- The alert of a catalog that cannot be opened ----
    static CatalogAlert catalogAlertTexts();
    // Shows the alert through `show` and reveals the folder when asked; returns.
    static void answerCatalogFailure(const CatalogAlertShow& show);
    // answerCatalogFailure(show), then the process ends with status 1.
    [[noreturn]] static void showCatalogFailure(const CatalogAlertShow& show);

    // ---- Links to the program and the engine ----
    Hooks& hooks();
    Scope scope() const;
    bool testMode() const;
    Catalog& catalog() const;
    StopFlags& stopFlags();
    QThreadPool& pool(Pool which);
    // Stops the model's work off this thread (backups, checks and settling,
    // reads, fingerprinting, copies, settings being written) and waits for it
    // at most `ms` (negative: as long as it takes). False: some still runs, and
    // the model's end would wait for it.
    bool endWithin(int ms);
    // The model's clock (Date::now unless start-up was given another).
    Date now() const;
    // Whether checks can be switched off at all (start-up's canSleep).
    bool canSleep() const;

    // ---- Drives and mounts ----
    // The drives and the lists made of them (the working drives, the backups,
    // the plugged-in cards, …; Drives/DriveList), as the latest read found them.
    const DriveList& driveList() const;
    std::optional<DriveRecord> drive(const std::optional<QString>& id) const;
    // State for previews and tests: the drives as if the latest read found
    // them (announces nothing, as openDrive and openCard).
    void standInDrives(std::vector<DriveRecord> records);
    // Judging a mounted volume once (Drives/VolumeJudging), what it marked on
    // the drives' sessions (Drives/VolumeMarks: the volumes listed as other
    // drives, announced as Field::otherDrives), and what each drive is for (Drives/RoleKeeping).
    VolumeJudging& volumeJudging();
    const VolumeMarks& volumeMarks() const;
    RoleKeeping& roleKeeping();
    // What new drives are for: the question asked now and those waiting
    // (Drives/RoleQuestions; the one asked is announced as Field::rolePrompt).
    RoleQuestions& roleQuestions();
    const RoleQuestions& roleQuestions() const;

    // ---- Where the user is ----
    const std::optional<QString>& selection() const;
    void setSelection(std::optional<QString> value);
    // Back and forward over the drives and folders shown (Navigation).
    Navigation& navigation();
    const Navigation& navigation() const;

    // ---- Stand-ins, for previews and tests ----
    // Says that state set around the model's work (standInDrives, openDrive,
    // openCard, the backup check's and set-up's stand-ins) changed `field`.
    void standInChanged(Field field);
    // As if a read had listed the card (announced), start-up had read the
    // settings (announced when they differ).
    void standInLastCard(std::optional<QString> card);
    void standInKept(KeptSettings kept);

    // ---- The plugged-in drives ----
    // The drive's session (what its latest read found, its work, and its
    // changed signal), or null while it has none; driveOpened tells when one is made.
    const DriveSession* plugged(const QString& id) const;
    // The same for a view that calls the drive's verbs (eject, cancelJobs, getToKnowAgain).
    DriveSession* plugged(const QString& id);
    // What is kept of a catalogued drive, plugged in or not (its backup check
    // and marks, its tree, the folder its browser shows, whether getting to
    // know it is paused), or null while nothing is kept.
    const KnownDrive* known(const QString& id) const;
    // Every plugged-in drive's session by drive id, for what sums the drives up.
    const DriveSessions& pluggedDrives() const;
    // State for previews and tests: the drive's session, opened when it has
    // none, for a stand-in drive no volume brought (as openCard for a card).
    DriveSession& openDrive(const QString& id);

    // ---- The cards ----
    // The card's session (what the model holds about it, and its changed
    // signal), or null while it has none; cardOpened tells when one is made,
    // cardClosed when it went. A view that shows one card reads its session.
    const CardSession* card(const QString& id) const;
    // The same for a view that calls the card's verbs (copy, stopCopy, cancelWaitingShoot).
    CardSession* card(const QString& id);
    // Every card's session, for what sums the cards up (the tray, the lists).
    const CardSessions& cards() const;

    // ---- Card checks ----
    // Each card's last finished check as the catalog keeps it, across restarts.
    const LastChecks& lastChecks() const;
    const std::optional<QString>& lastCard() const;

    // ---- Copying: the clashes, results and don't-count offer shown (Cards/CopyOutcomes) ----
    CopyOutcomes& copyOutcomes();
    const CopyOutcomes& copyOutcomes() const;
    // ---- The shoot forms and what the shoot sheets read (Shoots/ShootForms, Shoots/SheetFacts) ----
    // Their changes are announced as the model's fields (newShootFor, addToShootFor, addFolders, preferredShoot; sheetFacts).
    ShootForms& shootForms();
    const ShootForms& shootForms() const;
    SheetFacts& sheetFacts();
    const SheetFacts& sheetFacts() const;

    // ---- Menu-bar popover and messages: objects of their own (Popover, Messages) ----
    Popover& popover();
    Messages& messages();

    // ---- Sorting downloads, watching Downloads and the new-downloads prompt ----
    // The sort window's flow and the Downloads watch are objects of their own
    // (Sorting/SortSession, Sorting/DownloadsWatch): views call them, and hear
    // of their changes as the model's fields (Field::sort, sortDone,
    // sortProgress, sortPrompt).
    SortSession& sorting();
    const SortSession& sorting() const;
    DownloadsWatch& downloadsWatch();
    const DownloadsWatch& downloadsWatch() const;
    // Opens the sort window (the header's button, Ctrl+Alt+B, veskar --sort).
    void openSort();
    // Whether the prompt pops up, how long it shows, the test scope's home (Sorting/SortSettings).
    SortSettings& sortSettings();
    const SortSettings& sortSettings() const;
    // ---- The set-up window: folder set-up, first-run intro, folders on this computer ----
    using FolderSetup = ModelRecords::FolderSetup;
    using IntroStep = ModelRecords::IntroStep;
    using IntroDrive = ModelRecords::IntroDrive;
    using IntroLastPage = ModelRecords::IntroLastPage;
    // The set-up window closed: the intro and the folder set-up end, and a
    // pop-up held back for them is let go (with `popUpHeld`) or forgotten.
    void setupWindowClosed(bool popUpHeld = true);
    // The folder set-up of one drive (Setup/FolderSetupSession), the first-run
    // intro (Setup/IntroFlow) and the form that makes a folder on this
    // computer a working drive (Setup/ComputerFolderForm) are objects of their
    // own, each with its state, verbs and changed signal; the model hands them
    // out and announces their changes as its fields.
    FolderSetupSession& setup() const;
    IntroFlow& introFlow() const;
    ComputerFolderForm& computerFolders() const;
    // Read with start-up and kept (Field::settings), never the catalog.
    bool introDone() const;

    // ---- The backup set-up sheet offered, the settings' help page asked for (Backups/, Settings/) ----
    BackupSetupOffer& backupSetupOffer();
    SettingsHelpAsk& settingsHelp();
    // Which global keys the program holds now, as the shell says (GlobalKeys).
    GlobalKeys& globalKeys();

    // ---- Where backups go and when, as kept in memory (Backups/BackupChoicesKeeping; Field::backupChoices) ----
    BackupChoicesKeeping& backupChoicesKeeping();
    const BackupChoicesKeeping& backupChoicesKeeping() const;
    // Backups to the backup drives: the one runner, made at start-up.
    BackupRunner& backupRunner() const;
    // ---- Room on the plugged-in drives, and whether they look like cards ----
    // Each refresh asks both to read the plugged-in volumes off this thread
    // (Drives/DriveSpace, Drives/CardLooks); a change of space is announced
    // as Field::driveSpace.
    DriveSpace& driveSpace();
    CardLooks& cardLooks();

    // ---- Refresh of drives and mounts (Drives/DriveRefresh: offThread, soon) ----
    // Once they land, the cards' copies are planned again and the backups
    // pumped when the mounts changed, and the selection stays on a known drive.
    Task refreshOffThread(std::function<void()> then = {});
    void refreshSoon();
    // Sets the folders on this computer that serve as working drives to work.
    void startComputerFolderWork();

    // ---- Job chain and backup check ----
    // The chain, the tracked jobs and setting writes (JobChain): addToChain and trackJob are its.
    const JobChain& jobChain() const;
    Task addToChain(std::function<Task()> work, const std::optional<QString>& stopKey = std::nullopt);
    // Checks every plugged-in card again, one chain job each.
    void recheckCards();
    // The backup check (Drives/BackupCheck): asked for, run one at a time,
    // its results kept with each working drive (Field::check2, backupMarks).
    BackupCheck& backupCheck();
    Task trackJob(std::function<Task()> job);
    // Writes settings off this thread, one at a time in the order asked for;
    // idle() waits for it, and so may the caller, for what must read the write.
    Task writeSettingsLater(std::function<void(Catalog&)> write);
    // Ends once the chain, the card checks, the tracked jobs, the backup reads
    // and the backup check have all ended.
    Task idle();
    // Ends once the volume looks still to land, the backup reads, fingerprint
    // jobs, settle jobs and the backup check have all ended.
    Task backupsSettled();

    // ---- Drives coming and going, navigation, messages, trees, copy targets, colours ----
    // A volume about to leave, and the clean-up once drives went (Drives/DrivesGone; gone()).
    Task volumeWillUnmount(const QString& mountPoint);
    Task drivesGone();
    DrivesGone& gone();
    // Folder trees of catalogued drives, built off this thread and rebuilt
    // when the catalog's watch tells of changes (Drives/DriveTrees; their
    // changes are announced as Field::trees).
    DriveTrees& trees();
    // Where cards are copied to and checked against, and the user's pick
    // (CopyTargets); the two below are its, for the work that asks the model.
    CopyTargets& copyTargets();
    const CopyTargets& copyTargets() const;
    std::optional<DriveRecord> target(const std::optional<QString>& card) const;
    std::vector<Check1::Target> checkTargets(const QString& card) const;
    // The drives' and cards' colours, the tray item's state and the cards on a
    // working drive's page (CardSummary).
    const CardSummary& summary() const;

    // ---- New volumes, drive roles, odd volumes, watching and ejects ----
    void offerBackupSetup(const QString& drive);
    // Checks switched on again: every volume is met again quietly (off: DrivesGone::stopAllWork).
    void rescanVolumes();

    // ---- Backup drives, settling, getting to know drives ----
    // Works out again whether checked cards are only in folders on this computer.
    void refreshOnlyOnComputer();
    // Starts the settle jobs of the plugged-in working drives that have none.
    void settleBackups();
    // Getting to know a working drive, its backup read, fingerprinting and
    // settling, their lines and time left, and starting again are its
    // session's (DriveSession::getToKnow, getToKnowAgain, knowLine, …); the
    // settings they run by, the pauses and what a drive's row says are
    // gettingToKnow()'s (Drives/GettingToKnow; a pause is announced as
    // Field::knowPausedByUser).
    GettingToKnow& gettingToKnow();
    const GettingToKnow& gettingToKnow() const;
    // A card is being read, checked or copied: background fingerprinting waits.
    bool cardWork() const;
    // The gate the background readers ask before each file, kept in step with the card work.
    GateKeeper& gateKeeper();

    // The card's session, opened when it has none: for previews that show a
    // card no read made (CardSession::previewCheck, …), the new project the
    // form keeps for a card no work has opened a session for yet
    // (CardSession::waitForWorkingDrive), and tests that act on a card before
    // any work made its session.
    CardSession& openCard(const QString& card);

    // ---- The switch that turns checks off ----
    // Checks are switched off (ChecksOff): the mode read at start-up, then as
    // switched; never while checks cannot be switched off at all.
    bool asleep() const;
    // The switch itself: switching checks off and on.
    ChecksOff& checksOff();

    // ---- The folder question and the file-manager windows side by side (SideBySideWindows) ----
    // The folders chosen for a card are its session's (CardSession::keepChosenFolders).
    SideBySideWindows& sideBySide();

    // ---- Cards: reads, checks, settling, copies (VolumeReadsServing.cpp, CardChecks.cpp, CardCopies.cpp; the work is the card's session's, Cards/) ----
    // Reads a plugged-in card or working drive into the catalog (a job of the
    // chain), then checks the card, or re-checks the cards against the drive.
    // Quietly: no scanner texts in `busy`, and quiet card re-checks.
    Task scanVolume(const QString& drive, const QString& mountPoint, DriveRole role, bool quietly);
    // The card has left: its settle job stops and its session goes (a copy
    // under way, or a shoot waiting for its drive, keeps the session but not
    // what was known of the check). With keepVerdict, a finished check's
    // result stays, so the card's page and row still say what it was.
    void endCardSession(const QString& card, bool keepVerdict = false);
    // The drives and mounts a card's groups are finished with, as the model has them now.
    CardGroupFacts groupFactsNow() const;
    // A card's copy and its stop are its session's (CardSession::copy, stopCopy); these are every card's.
    void stopAllCopies();
    bool copyRunning();

    // ---- Settings and what is kept with them: objects of their own (Settings/; SettingsServing.cpp) ----
    // Their changes are announced as Field::sidebarFolded, showBackups, secondCopy and settings.
    SettingWrites& settingWrites();
    SidebarSettings& sidebar();
    SecondCopyAnswers& secondCopyAnswers();
    DontCountRules& dontCountRules();
    CopyOptions& copyOptions();
    ReleaseNotes& releaseNotes();
    OpenAtLogin& openAtLogin();
    QuietUpdates& quietUpdates();

signals:
    void changed(AppModel::Field field);
    // A session was made for the card (its first, or one in place of the last).
    void cardOpened(const QString& card);
    // A session was made for the drive (or the volume listed as another drive).
    void driveOpened(const QString& drive);
    // The card's session went (the card left; one that came back gets a new one).
    void cardClosed(const QString& card);
    void modelChanged();
    // The catalog's rows of a drive changed, as its watch told the model (on this thread).
    void catalogChanged(const QString& drive, CatalogChanges what);

private:
    ModelCore& core();
    const ModelCore& core() const;
    // Everything the model holds and does (ModelCore.h): the face forwards to it.
    std::unique_ptr<ModelCore> core_;
};
