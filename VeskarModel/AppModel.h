#pragma once
#include "Common/Date.h"
#include "VeskarCore/Browse/BrowseRecords.h"
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Catalog/Records.h"
#include "VeskarCore/Checks/BackupMarks.h"
#include "VeskarCore/Checks/Check2Result.h"
#include "VeskarCore/Copy/CopyClock.h"
#include "VeskarCore/Copy/CopyTarget.h"
#include "VeskarCore/Copy/VerifiedCopyRecords.h"
#include "VeskarCore/Drives/DriveScanner.h"
#include "VeskarCore/Drives/DriveScope.h"
#include "VeskarCore/Drives/DriveWatcher.h"
#include "VeskarCore/Drives/ComputerFolders.h"
#include "VeskarCore/Drives/VolumeClassification.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Folders/DateStyle.h"
#include "VeskarCore/Files/VolumeHardware.h"
#include "VeskarCore/Media/CameraClock.h"
#include "VeskarCore/Media/CardMedia.h"
#include "VeskarCore/Media/Check1Result.h"
#include "VeskarCore/Shoots/AddToShootDays.h"
#include "VeskarCore/Shoots/AddToShootPlan.h"
#include "VeskarCore/Shoots/NewShootPlan.h"
#include "VeskarCore/Status/CardStatus.h"
#include "VeskarModel/AppModelRecords.h"
#include "VeskarModel/BackgroundGate.h"
#include "VeskarModel/Backups/BackupChoicesKeeping.h"
#include "VeskarModel/Backups/BackupRunner.h"
#include "VeskarModel/Backups/BackupSetupOffer.h"
#include "VeskarModel/ChecksOff.h"
#include "VeskarModel/ChecksOffHost.h"
#include "VeskarModel/CardSummary.h"
#include "VeskarModel/Settings/KeptSettings.h"
#include "VeskarModel/Cards/CardGroupFacts.h"
#include "VeskarModel/Cards/CardSessions.h"
#include "VeskarModel/Cards/CardServices.h"
#include "VeskarModel/Cards/CopyTurns.h"
#include "VeskarModel/Cards/CopyOutcomes.h"
#include "VeskarModel/Cards/GateKeeper.h"
#include "VeskarModel/Cards/LastChecks.h"
#include "VeskarModel/Cards/VolumeReads.h"
#include "VeskarModel/ChosenFolder.h"
#include "VeskarModel/CopyTargets.h"
#include "VeskarModel/FolderQuestion.h"
#include "VeskarModel/Drives/BackupCheck.h"
#include "VeskarModel/Drives/BackupCheckHost.h"
#include "VeskarModel/Drives/BackupReadiness.h"
#include "VeskarModel/Drives/CardLooks.h"
#include "VeskarModel/Drives/CardOnPage.h"
#include "VeskarModel/Drives/DriveServices.h"
#include "VeskarModel/Drives/DrivesNow.h"
#include "VeskarModel/Drives/GettingToKnow.h"
#include "VeskarModel/Drives/GettingToKnowHost.h"
#include "VeskarModel/Drives/DriveRefresh.h"
#include "VeskarModel/Drives/DriveRefreshHost.h"
#include "VeskarModel/Drives/DrivesGone.h"
#include "VeskarModel/Drives/DrivesGoneHost.h"
#include "VeskarModel/Drives/RoleKeeping.h"
#include "VeskarModel/Drives/RoleKeepingHost.h"
#include "VeskarModel/Drives/RoleQuestions.h"
#include "VeskarModel/Drives/VolumeJudging.h"
#include "VeskarModel/Drives/VolumeJudgingHost.h"
#include "VeskarModel/Drives/VolumeLook.h"
#include "VeskarModel/Drives/VolumeMarks.h"
#include "VeskarModel/Drives/DriveList.h"
#include "VeskarModel/Drives/DriveSessions.h"
#include "VeskarModel/Drives/DriveSpace.h"
#include "VeskarModel/Drives/DriveTrees.h"
#include "VeskarModel/Drives/KnownDrives.h"
#include "VeskarModel/Hooks.h"
#include "VeskarModel/JobChain.h"
#include "VeskarModel/MenuBarState.h"
#include "VeskarModel/Messages.h"
#include "VeskarModel/ModelMessage.h"
#include "VeskarModel/ModelParts.h"
#include "VeskarModel/Navigation.h"
#include "VeskarModel/Popover.h"
#include "VeskarModel/SetupRecords.h"
#include "VeskarModel/SideBySideWindows.h"
#include "VeskarModel/SideBySideWindowsHost.h"
#include "VeskarModel/Settings/CopyOptions.h"
#include "VeskarModel/Settings/CopyOptionsHost.h"
#include "VeskarModel/Settings/DontCountHost.h"
#include "VeskarModel/Settings/DontCountRules.h"
#include "VeskarModel/Settings/LoginAndUpdatesHost.h"
#include "VeskarModel/Settings/OpenAtLogin.h"
#include "VeskarModel/Settings/QuietUpdates.h"
#include "VeskarModel/Settings/ReleaseNotes.h"
#include "VeskarModel/Settings/SecondCopyAnswers.h"
#include "VeskarModel/Settings/SettingWrites.h"
#include "VeskarModel/Settings/SettingsHelpAsk.h"
#include "VeskarModel/Settings/SidebarSettings.h"
#include "VeskarModel/Setup/ModelSetup.h"
#include "VeskarModel/Setup/AddToFacts.h"
#include "VeskarModel/Setup/ComputerFolderForm.h"
#include "VeskarModel/Setup/ComputerFolderServices.h"
#include "VeskarModel/Setup/FolderSetupSession.h"
#include "VeskarModel/Setup/IntroFlow.h"
#include "VeskarModel/Setup/IntroServices.h"
#include "VeskarModel/Setup/SetupServices.h"
#include "VeskarModel/Setup/SetupStart.h"
#include "VeskarModel/Shoots/SheetFacts.h"
#include "VeskarModel/Shoots/SheetFactsHost.h"
#include "VeskarModel/Shoots/ShootForms.h"
#include "VeskarModel/Shoots/ShootFormsHost.h"
#include "VeskarModel/Sorting/DownloadsHost.h"
#include "VeskarModel/Sorting/SortHost.h"
#include "VeskarModel/Sorting/SortSession.h"
#include "VeskarModel/Sorting/SortSettings.h"
#include "VeskarModel/StopFlags.h"
#include "Common/Tasks.h"
#include "VeskarModel/Drives/VolumeEvents.h"
#include "VeskarModel/VolumeFacts.h"

#include <QFuture>
#include <QObject>
#include <QPromise>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QTimer>
#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

class DownloadsWatch;
struct SortPromptText;

// The offload area's one model object. Every window, the menu-bar item and the
// program itself read its state and call its operations; the engine never sees
// it. It lives on the GUI thread (the thread that makes it) and every public
// member asserts that thread in debug builds.
//
// State: fields are read through getters. A published field announces every
// assignment, equal or not, with changed(Field) and then modelChanged(); a
// plain field announces nothing. Fields that code outside the model may set
// have setters; a setter stores the value, runs the field's observer with the
// old value, then announces. The objects the model owns (the backup runner,
// the downloads watch, the sort) publish fields of their own.
//
// Work: jobs are tasks (Tasks::Task, a QFuture<void> that finishes when the
// job's body has returned). Work off the GUI thread runs on the model's two
// pools (pool(Pool::userInitiated), pool(Pool::utility): QtConcurrent::run)
// and lands back through Tasks::whenFinished with the model as owner, so a
// result reaches a model that still exists or nothing. Drive work runs on the
// job chain (jobChain(), addToChain), one job at a time in the order asked for. The
// engine's own blocking threads (copies, scans, watchers) stay its own.
//
// What it holds: the registry holds what is application-wide (the mounts and
// the selection) and hands out the objects that each own one thing; it keeps
// no column of a card's values. The cards' sessions
// (card(id), cards(); cardOpened and cardClosed say when one is made and when
// it went): a card's session (Cards/CardSession) owns what is known of that
// card and says what of it changed (CardSession::changed); its check, copy and
// settling (Cards/) reach the model only through CardServices, which the model
// implements privately (CardServing.cpp), never through this header. The card
// work that is no one card's is under Cards/ too: reading a card or working
// drive into the catalog (VolumeReads), each drive's copy turn (copyTurns()),
// the last checks kept across restarts (LastChecks) and the background
// readers' gate (gateKeeper()). A plugged-in drive's session
// (Drives/DriveSession) owns that drive's work: its watching, getting to know,
// fingerprinting, the backup read, settling and eject are its own verbs
// (views and tests call them, through plugged(id)), and it says what of it
// changed (DriveSession::changed); they reach the model only through
// DriveServices, implemented privately too (DriveServing.cpp). plugged(id)
// hands it out and driveOpened says when one is made; what is kept of a
// catalogued drive, plugged in or not, is handed out by known(id). A view that
// shows one drive asks those two, not the registry. The drive work that is
// not one drive's is in objects of its own under Drives/, each reaching the
// rest through a narrow interface: the drive list (driveList()), the drives'
// trees (trees()), their free space and card looks (driveSpace(),
// cardLooks()), reading the drives and mounts again (DriveRefresh, behind
// refresh()), drives that leave and the eject follow-up (gone()), judging each
// mounted volume and what it marked (volumeJudging(), volumeMarks()), the role
// questions (roleQuestions()), what each drive is for (roleKeeping()), the
// backup check (backupCheck()) and the settings getting to know runs by
// (gettingToKnow()). The shoot forms and what the shoot sheets read are under
// Shoots/ (shootForms(), sheetFacts()); the settings under Settings/ (the
// queue of setting writes, the sidebar, the second-copy answers, the
// don't-count rules, the copy options, release notes, open at login and quiet
// updates: settingWrites(), sidebar(), …). Beside the registry: the job chain
// (jobChain()), the copy targets (copyTargets()), the navigation history
// (navigation()), the cards' summaries for the tray and the pages
// (summary()), the windows side by side (sideBySide()), the popover
// (popover()) and the messages (messages()). The set-up window's objects are
// of their own too: the folder set-up of a drive (Setup/FolderSetupSession:
// its draft, pages, reads of the drive and saving; setup()), the first-run
// intro (Setup/IntroFlow: its steps, the volumes it offers, taking the chosen
// drive up; introFlow()) and the computer-folder form (computerFolders()).
// Each reaches the model only through its services or host (SetupServices,
// IntroServices, ComputerFolderServices, …) and says what changed with its own
// signal, which the model announces as its fields.
//
// Features: what the model serves each object through its host is in a file
// named after that host (CardServing.cpp, DriveRefreshServing.cpp,
// SettingsServing.cpp, …). The backup runner (Backups/), the downloads watch
// and the sort (Sorting/: views call sorting() and downloadsWatch()
// themselves) and the switch that turns checks off (ChecksOff) are objects
// the model owns, each with its own fields; each reaches the model only
// through a host interface the model implements privately (DownloadsHost,
// SortHost, ChecksOffHost), never through this header. ModelParts is only the
// tests' seam on that switch.
//
// Failures: a caught error is logged once under "veskar.model" with its kind
// (ModelFailure), and either passed over with the reason said beside the catch
// or told to the user as the message (tellFailure), a ModelMessage with its
// kind, subject and sentence (MessageWords).
class AppModel final : public QObject, private CardServices, private DriveServices, private BackupCheckHost,
                       private GettingToKnowHost, private DownloadsHost, private ChecksOffHost, private SortHost, private SetupServices,
                       private ComputerFolderServices, private IntroServices, private SideBySideWindowsHost,
                       private DriveRefreshHost, private DrivesGoneHost, private ShootFormsHost, private SheetFactsHost,
                       private DontCountHost, private CopyOptionsHost, private LoginAndUpdatesHost, private VolumeReadsHost,
                       private VolumeJudgingHost, private RoleKeepingHost {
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
    using Sample = ModelRecords::Sample;
    using SettleTry = ModelRecords::SettleTry;
    using SecondCopy = ModelRecords::SecondCopy;
    using KnowProgress = DriveScanner::KnowProgress;

    // ---- Drive records: trees, copy targets, cards on a page ----
    // The last tree built for a drive.
    using DriveTree = ::DriveTree;
    // The working drive chosen for a card, and why.
    using CardTarget = ::CardTarget;

    template <class V>
    using ByDrive = std::map<QString, V>;  // keyed by drive (or card) id
    // One field of the known drives, read in place (KnownDrive).
    template <class V>
    using KnownValues = DriveValues<V, KnownDrive>;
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

    // Start-up: chooses the drive scope, opens the catalog (or shows the alert
    // and ends the process with status 1), reads the first state and hands every
    // volume already mounted to volumeSeen.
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
    Hooks& hooks() override;
    void setHooks(Hooks hooks);
    Scope scope() const override;
    bool testMode() const;
    Catalog& catalog() const override;
    DriveScanner& scanner();
    StopFlags& stopFlags() override;
    QThreadPool& pool(Pool which);
    // The model's clock (Date::now unless start-up was given another).
    Date now() const override;
    // The wait before each copied file (start-up's copyPace; none: 0).
    std::function<double(int file)> copyPace() const override;
    // Whether checks can be switched off at all (start-up's canSleep).
    bool canSleep() const override;
    // Where the model reads a mount's volume and hardware facts (the computer's
    // own unless start-up was given others).
    const VolumeFacts& volumeFacts() const;

    // ---- Drives and mounts ----
    // The drives and the lists made of them (the working drives, the backups,
    // the plugged-in cards, …; Drives/DriveList), as the latest read found them.
    const DriveList& driveList() const override;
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
    const std::optional<QString>& selection() const override;
    void setSelection(std::optional<QString> value) override;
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
    DriveSession& openDrive(const QString& id) override;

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
    const LastChecks& lastChecks() const { return lastChecks_; }
    const std::optional<QString>& lastCard() const;

    // ---- Copying: the clashes, results and don't-count offer shown (Cards/CopyOutcomes) ----
    CopyOutcomes& copyOutcomes() override { return copyOutcomes_; }
    const CopyOutcomes& copyOutcomes() const override { return copyOutcomes_; }

    // ---- The shoot forms and what the shoot sheets read (Shoots/ShootForms, Shoots/SheetFacts) ----
    // Their changes are announced as the model's fields (newShootFor, addToShootFor, addFolders, preferredShoot; sheetFacts).
    ShootForms& shootForms() override { return shootForms_; }
    const ShootForms& shootForms() const { return shootForms_; }
    SheetFacts& sheetFacts() { return sheetFacts_; }
    const SheetFacts& sheetFacts() const { return sheetFacts_; }

    // ---- Menu-bar popover and messages: objects of their own (Popover, Messages) ----
    Popover& popover() override;
    Messages& messages();
    // A message put, a failure told.
    void setMessage(ModelMessage message) override;
    void tellFailure(const std::exception_ptr& error, const QString& doing, ModelMessage message) override;

    // ---- Sorting downloads, watching Downloads and the new-downloads prompt ----
    // The sort window's flow and the Downloads watch are objects of their own
    // (Sorting/SortSession, Sorting/DownloadsWatch): views call them, and hear
    // of their changes as the model's fields (Field::sort, sortDone,
    // sortProgress, sortPrompt).
    SortSession& sorting() override;
    const SortSession& sorting() const;
    DownloadsWatch& downloadsWatch();
    const DownloadsWatch& downloadsWatch() const;
    // Whether the prompt pops up, how long it shows, the test scope's home (Sorting/SortSettings).
    SortSettings& sortSettings() { return sortSettings_; }
    const SortSettings& sortSettings() const override { return sortSettings_; }

    // ---- The set-up window: folder set-up, first-run intro, folders on this computer ----
    using FolderSetup = ModelRecords::FolderSetup;
    using IntroStep = ModelRecords::IntroStep;
    using IntroDrive = ModelRecords::IntroDrive;
    using IntroLastPage = ModelRecords::IntroLastPage;
    using Levels = std::vector<FolderTemplate::Level>;
    // The set-up window closed: the intro and the folder set-up end, and a
    // pop-up held back for them is let go (with `popUpHeld`) or forgotten.
    void setupWindowClosed(bool popUpHeld = true);
    // The folder set-up of one drive (Setup/FolderSetupSession), the first-run
    // intro (Setup/IntroFlow) and the form that makes a folder on this
    // computer a working drive (Setup/ComputerFolderForm) are objects of their
    // own, each with its state, verbs and changed signal; the model hands them
    // out and announces their changes as its fields.
    FolderSetupSession& setup() const override { return *setup_; }
    IntroFlow& introFlow() const { return *introFlow_; }
    ComputerFolderForm& computerFolders() const override;
    // Read with start-up and kept (Field::settings), never the catalog.
    bool introDone() const override;
    void computerFolderMade(const QString& id) override;

    // ---- The backup set-up sheet offered, the settings' help page asked for (Backups/, Settings/) ----
    BackupSetupOffer& backupSetupOffer() { return backupSetupOffer_; }
    SettingsHelpAsk& settingsHelp() { return settingsHelp_; }

    // ---- Where backups go and when, as kept in memory (Backups/BackupChoicesKeeping; Field::backupChoices) ----
    BackupChoicesKeeping& backupChoicesKeeping() { return backupChoicesKeeping_; }
    const BackupChoicesKeeping& backupChoicesKeeping() const { return backupChoicesKeeping_; }

    // ---- Room on the plugged-in drives, and whether they look like cards ----
    // Each refresh() asks both to read the plugged-in volumes off this thread
    // (Drives/DriveSpace, Drives/CardLooks); a change of space is announced
    // as Field::driveSpace.
    DriveSpace& driveSpace();
    CardLooks& cardLooks();

    // ---- Refresh of drives and mounts (Drives/DriveRefresh: now, offThread, soon, then) ----
    // Once they land, the cards' copies are planned again and the backups
    // pumped when the mounts changed, and the selection stays on a known drive.
    void refresh();
    Task refreshOffThread(std::function<void()> then = {}) override;
    void refreshSoon() override;
    Task refreshThen(std::function<void()> then) override;
    // Sets the folders on this computer that serve as working drives to work.
    void startComputerFolderWork();

    // ---- Job chain and backup check ----
    // The chain, the tracked jobs and setting writes (JobChain): addToChain and trackJob are its.
    const JobChain& jobChain() const;
    Task addToChain(std::function<Task()> work, const std::optional<QString>& stopKey = std::nullopt) override;
    // Checks every plugged-in card again, one chain job each.
    void recheckCards() override;
    // The backup check (Drives/BackupCheck): asked for, run one at a time,
    // its results kept with each working drive (Field::check2, backupMarks).
    BackupCheck& backupCheck() override;
    Task trackJob(std::function<Task()> job) override;
    // Writes settings off this thread, one at a time in the order asked for;
    // idle() waits for it, and so may the caller, for what must read the write.
    Task writeSettingsLater(std::function<void(Catalog&)> write) override;
    // Ends once the chain, the card checks, the tracked jobs, the backup reads
    // and the backup check have all ended.
    Task idle();
    // Ends once the volume looks still to land, the backup reads, fingerprint
    // jobs, settle jobs and the backup check have all ended.
    Task backupsSettled();

    // ---- Drive lookups ----
    std::optional<DriveRecord> drive(const std::optional<QString>& id) const override;

    // ---- Drives coming and going, navigation, messages, trees, copy targets, colours ----
    // A volume about to leave, and the clean-up once drives went (Drives/DrivesGone; gone()).
    Task volumeWillUnmount(const QString& mountPoint) override;
    Task drivesGone() override;
    DrivesGone& gone();
    // Folder trees of catalogued drives, built off this thread and rebuilt
    // when the catalog's watch tells of changes (Drives/DriveTrees; their
    // changes are announced as Field::trees).
    DriveTrees& trees() { return trees_; }
    // Where cards are copied to and checked against, and the user's pick
    // (CopyTargets); the two below are its, for the work that asks the model.
    CopyTargets& copyTargets() override;
    const CopyTargets& copyTargets() const;
    std::optional<DriveRecord> target(const std::optional<QString>& card) const override;
    std::vector<Check1::Target> checkTargets(const QString& card) const override;
    // The drives' and cards' colours, the tray item's state and the cards on a
    // working drive's page (CardSummary).
    const CardSummary& summary() const;

    // ---- New volumes, drive roles, odd volumes, watching and ejects ----
    void offerBackupSetup(const QString& drive) override;
    // Checks switched on again: every volume is met again quietly (off: DrivesGone::stopAllWork).
    void rescanVolumes();

    // ---- Backup drives, settling, getting to know drives ----
    // Works out again whether checked cards are only in folders on this computer.
    void refreshOnlyOnComputer() override;
    // Starts the settle jobs of the plugged-in working drives that have none.
    void settleBackups() override;
    // Getting to know a working drive, its backup read, fingerprinting and
    // settling, their lines and time left, and starting again are its
    // session's (DriveSession::getToKnow, getToKnowAgain, knowLine, …); the
    // settings they run by, the pauses and what a drive's row says are
    // gettingToKnow()'s (Drives/GettingToKnow; a pause is announced as
    // Field::knowPausedByUser).
    GettingToKnow& gettingToKnow() override;
    const GettingToKnow& gettingToKnow() const;
    // A card is being read, checked or copied: background fingerprinting waits.
    bool cardWork() const override;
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
    bool asleep() const override;
    // The switch itself: switching checks off and on.
    ChecksOff& checksOff();

    // ---- The folder question and the file-manager windows side by side (SideBySideWindows) ----
    // The folders chosen for a card are its session's (CardSession::keepChosenFolders).
    SideBySideWindows& sideBySide() override;

    // ---- Cards: reads, checks, settling, copies (VolumeReadsServing.cpp, CardChecks.cpp, CardCopies.cpp; the work is the card's session's, Cards/) ----
    // Reads a plugged-in card or working drive into the catalog (a job of the
    // chain), then checks the card, or re-checks the cards against the drive.
    // Quietly: no scanner texts in `busy`, and quiet card re-checks.
    Task scanVolume(const QString& drive, const QString& mountPoint, DriveRole role, bool quietly);
    // The card has left: its settle job stops and its session goes (a copy
    // under way, or a shoot waiting for its drive, keeps the session but not
    // what was known of the check). With keepVerdict, a finished check's
    // result stays, so the card's page and row still say what it was.
    void endCardSession(const QString& card, bool keepVerdict = false) override;
    // The drives and mounts a card's groups are finished with, as the model has them now.
    CardGroupFacts groupFactsNow() const override;
    // The groups finished with those facts, off this thread, for the mounts of now.
    QFuture<Check1Result> finishGroupsOffThread(Check1Result result) override;
    // A card's copy plan and what the catalog and its target say about it are
    // its session's (CardSession::replan, readFacts).
    // A card's copy and its stop are its session's (CardSession::copy, stopCopy).
    void stopAllCopies();
    bool copyRunning();
    void rescanAfterCopies(const QString& drive) override;

    // ---- Settings and what is kept with them: objects of their own (Settings/; SettingsServing.cpp) ----
    // Their changes are announced as Field::sidebarFolded, showBackups, secondCopy and settings.
    SettingWrites& settingWrites() { return settingWrites_; }
    SidebarSettings& sidebar() { return sidebar_; }
    SecondCopyAnswers& secondCopyAnswers() { return secondCopyAnswers_; }
    DontCountRules& dontCountRules() { return dontCountRules_; }
    CopyOptions& copyOptions() { return copyOptions_; }
    ReleaseNotes& releaseNotes() { return releaseNotes_; }
    OpenAtLogin& openAtLogin() { return openAtLogin_; }
    QuietUpdates& quietUpdates() { return quietUpdates_; }

    // The folder layout of a drive as last read or saved (SheetFacts::driveLayout).
    std::optional<FolderTemplate> driveLayout(const QString& drive) const override;

    // ---- Opens the sort window (the header's button, Ctrl+Alt+B, veskar --sort) ----
    void openSort();

    // ---- Backups to the backup drives: the one runner, made at start-up ----
    BackupRunner& backupRunner() const { return *backupRunner_; }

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
    // ---- What the sort reaches of the model (Sorting/SortHost.h; SortServing.cpp) ----
    void sortChanged(SortPart part) override;

    // ---- What switching checks off reaches of the model (ChecksOffHost.h; ChecksOffServing.cpp) ----
    bool somethingWrites() override;
    void checksSwitched(bool on) override;
    // Stops everything checks-on runs: drive work, the Downloads watch, the
    // new-downloads prompt, the sort window, the intro and folder set-up, and
    // every open form. Nothing pops up for it.
    void quietDown();

    // ---- What the Downloads watch reaches of the model (Sorting/DownloadsHost.h; DownloadsServing.cpp) ----
    int downloadsRecheckMs() const override;
    void promptChanged() override;

    // ---- What a drive's work reaches of the model (Drives/DriveServices.h; DriveServing.cpp) ----
    void requestCheck2() override;
    void backupResultsChanged() override;
    std::vector<DriveRecord> workingDrives() const override;
    std::vector<DriveRecord> connectedWorking() const override;
    QThreadPool& backgroundPool() override;
    QThreadPool& readPool() override;
    QThreadPool& userPool() override;
    Date knowToday() const override;
    const KeptSettings& keptSettings() const override;
    void changeKeptSettings(const std::function<void(KeptSettings&)>& edit) override;
    Task letGoOfBackups(const QString& drive) override;
    void cardEjecting(const QString& card, bool ejecting) override;
    std::shared_ptr<BackgroundGate> gate() const override;
    void drivePartChanged(const QString& drive, DrivePart part) override;
    bool cardsSettling() const override;
    double watchMinInterval() const override;
    void readQuietly(const QString& drive, const QString& mountPoint) override;
    void readInChain(const QString& drive, const QString& mountPoint, DriveRole role) override;

    // ---- What the folder set-up reaches of the model (Setup/SetupServices.h; SetupServing.cpp) ----
    QThreadPool& setupPool() override;
    const FolderTemplate* heldLayout(const QString& drive) const override;
    // Reads the layouts of `drives` (saved, else the default) off this thread
    // and holds them (KnownDrive::layout), but for a drive's layout saved since
    // the read began; `then` runs on this thread once they landed.
    Task readLayouts(const QStringList& drives, std::function<void()> then) override;
    void layoutSaved(const QString& drive, const FolderTemplate& layout) override;
    void showSetupWindow() override;
    void setupFinished() override;
    void setupChanged(FolderSetupSession::Part part);

    // ---- What the computer-folder form reaches of the model (Setup/ComputerFolderServices.h; ComputerFolderSetup.cpp) ----
    void computerFormClosed() override;
    // Looks at the folders on this computer again (each time the popover opens).
    void checkComputerFolders();
    void computerFormChanged(ComputerFolderForm::Part part);

    // ---- What the shoot forms and the sheets' facts reach of the model (Shoots/; ShootFormsServing.cpp) ----
    bool formInPopover(const PopoverForm& form) override;
    void closePopoverForm(std::optional<PopoverForm::Kind> only) override;
    void followShoot(const QString& shoot, const QString& drive) override;
    std::optional<QString> cardFilingDay(const QString& card, const CardMedia& media, const AddToShoot::Shoot& shoot,
                                         const AddToShoot::Days& days) const override;
    void shootFormsChanged(ShootForms::Part part);

    // ---- What a card's work reaches of the model (Cards/CardServices.h; CardServing.cpp) ----
    QObject* landing() override;
    QThreadPool& checkPool() override;
    QThreadPool& copyPool() override;
    double settlePace() const override;
    CardSessions& cardSessions() override;
    void cardChanged(const QString& card, CardPart part) override;
    // The card's session tells its listeners what of it changed (the model's field is not announced).
    void tellCard(const QString& card, CardPart part);
    std::optional<QString> mountOf(const QString& id) const override;
    // A card's check, its quiet re-run, its settling started and stopped: its
    // session's verbs (CardSession::check, checkQuietly, settle, stopSettling),
    // on the session it has when asked (opened when the work can start).
    Task checkCard(const QString& card, bool quietly) override;
    Task refreshCardCheck(const QString& card) override;
    QFuture<bool> startSettling(const QString& card) override;
    void settlingEnded() override;
    CopyTurns& copyTurns() override;
    void cardCopied(const QString& card, const VerifiedCopy::Plan& plan, const VerifiedCopy::Report& report) override;
    std::optional<DriveRecord> workingDrive() const override;  // copyTargets()'s
    void onModelThread() const;
    void announce(Field field);
    template <class T>
    void publish(T& slot, T value, Field field) {
        slot = std::move(value);
        announce(field);
    }
    void startUp(std::optional<QString> catalogPath);
    void listenToVolumes();
    void firstPassOverVolumes();

    // Drives coming and going, navigation, messages, trees, copy targets (private half).
    // The popover's, for the model's features (Popover).
    void setPopoverFocus(std::optional<QString> value);
    void popUpOrHold(const QString& key);
    bool stillWantsPopUp(const QString& key) const;  // the card is still plugged in and checked, or a role is asked
    void copyingChanged();
    // What the settings objects reach of the model (Settings/*Host.h; SettingsServing.cpp).
    void recountCards() override;
    AutoUpdate::Now workNow() override;
    // Changes the kept settings and announces Field::settings when they differ.
    void changeKept(const std::function<void(KeptSettings&)>& edit);
    // A published field was edited in place: runs its observer, then announces it.
    void edited(Field field) {
        if (field == Field::copying) copyingChanged();
        announce(field);
    }
    // Backup reads, settling and getting to know (private half).
    // Where each catalogued drive is mounted, as the latest read found it
    // (kept in its session); outside the model a drive's session says it.
    SessionValues<QString> mounts() const;
    SessionValues<OtherDrive> otherDrives() const;
    // The drive's session, opened when it has none.
    DriveSession& driveSession(const QString& drive) override;
    // The drive's session, or null while it has none.
    DriveSession* findDriveSession(const QString& drive);
    const DriveSession* findDriveSession(const QString& drive) const;
    void syncGate() override;
    void keepGateInStep() override;
    // What the refresh and the drives gone reach of the model (Drives/DriveRefreshHost.h, DrivesGoneHost.h).
    void drivesLanded(const std::map<QString, QString>& before) override;
    void backupsLeave(const QString& drive) override;
    void computerFolderListed(const QString& id);
    // What the drives' sessions say of a volume's latest read (VolumeMarks).
    bool isTwin(const QString& id) const override;

    // ---- What judging volumes and keeping roles reach of the model (VolumeJudgingHost.h, RoleKeepingHost.h; VolumeRoleServing.cpp) ----
    void readInTurn(const QString& drive, const QString& mountPoint, DriveRole role) override;
    void dropLastCheck(const QString& card) override;
    void twinCard(const QString& id, bool shared) override;
    bool forgetCopyTarget(const QString& drive) override;
    Task volumeSeen(const QString& mountPoint, bool alreadyMounted) override;

    // ---- What the intro reaches of the model (Setup/IntroServices.h; IntroServing.cpp) ----
    std::shared_ptr<const VolumeFacts> sharedVolumeFacts() const override;
    Task takeUpWorking(const PendingDrive& drive, std::function<void()> then) override;
    void holdLayout(const QString& drive, const FolderTemplate& layout) override;
    void markIntroDone() override;
    void introChanged(IntroFlow::Part part);

    // Cards: reads and previews (private half); a card's checks, copies and settling are its session's.
    QString nameForMessages(const QString& drive) const override;
    void setBusy(const QString& drive, const std::optional<QString>& text) override;
    // What reading a volume reaches of the model (Cards/VolumeReadsHost.h; VolumeReadsServing.cpp).
    QFuture<VolumeLook> lookAtVolume(const QString& mountPoint, bool withDrives) override;
    void setLastCard(const QString& card) override;
    // The check of a card with no target to check against, read off this thread.
    QFuture<Check1Result> previewOffThread(const QString& card) override;

    // Links, in the order they are made.
    std::unique_ptr<ModelParts> parts_;
    std::function<Date()> clock_;
    std::function<Date()> knowToday_;
    double watchMinInterval_ = 30;      // the least seconds between two reads of a watched drive
    CatalogAlertShow catalogAlert_;
    std::function<double(int file)> copyPace_;
    std::function<double()> settlePace_;
    bool canSleep_ = false;
    int downloadsRecheckMs_ = 700;
    double backupGateSeconds_ = 0.5;
    std::function<double()> backupPace_;
    Hooks hooks_;
    Scope scope_ = Scope::fake;
    std::unique_ptr<Catalog> catalog_;
    std::unique_ptr<DriveScanner> scanner_;
    StopFlags stopFlags_;
    JobChain jobs_{userInitiated_, stopFlags_};  // its steps land on it: once it is gone, none runs
    std::unique_ptr<VolumeEvents> events_;
    std::shared_ptr<const VolumeFacts> facts_;  // shared with the jobs that read it off this thread

    // The cards' sessions by card id: everything the model holds about each card.
    CardSessions cards_{*this, [this](CardSession& session) { emit cardOpened(session.id()); },
                        [this](const QString& card) { emit cardClosed(card); }};
    // The plugged-in drives' sessions by drive id: what each drive's own work holds.
    DriveSessions driveSessions_;
    // Each drive's copy turn, and the copy asks in their order.
    CopyTurns copyTurns_{*this, userInitiated_, driveSessions_,
                         [this](const QString& d) -> DriveSession& { return driveSession(d); }};
    // Reads of the plugged-in volumes kept in their sessions: the free space, and whether one looks like a card.
    DriveSpace driveSpace_{static_cast<DriveServices&>(*this), driveSessions_};
    CardLooks cardLooks_{static_cast<DriveServices&>(*this), driveSessions_, facts_};

    // The drive's work that outlasts its session: what is kept of each
    // catalogued drive, plugged in or not, by drive id (KnownDrive).
    KnownDrives knownDrives_;
    // The drives' folder trees, kept with each drive (KnownDrive) and brought up to date.
    DriveTrees trees_{static_cast<DriveServices&>(*this), knownDrives_};

    // Drives. Where each is mounted, and the rest the latest read of a volume
    // found, is in its session: each refresh reads the mount table at once and
    // sets every session's mount.
    DriveList driveList_{driveSessions_};
    RoleQuestions roleQuestions_;
    VolumeMarks volumeMarks_{driveSessions_, [this](const QString& key) -> DriveSession& { return driveSession(key); }};
    RoleKeeping roleKeeping_{static_cast<RoleKeepingHost&>(*this), driveSessions_, volumeMarks_, roleQuestions_, driveList_};
    VolumeJudging volumeJudging_{static_cast<VolumeJudgingHost&>(*this), volumeMarks_, roleQuestions_, roleKeeping_};
    // Getting to know drives: its settings, the user's pauses, waiting for its jobs.
    GettingToKnow gettingToKnow_{static_cast<GettingToKnowHost&>(*this), knownDrives_, driveSessions_, driveList_, jobs_};
    // Reading the drives and mounts again, and what happens around drives that leave.
    DriveRefresh refresh_{static_cast<DriveRefreshHost&>(*this), knownDrives_, driveList_, driveSessions_};
    DrivesGone gone_{static_cast<DrivesGoneHost&>(*this), cards_, driveSessions_, knownDrives_, driveList_,
                     roleQuestions_, volumeMarks_, volumeJudging_};
    // Reading the plugged-in cards and working drives into the catalog.
    VolumeReads volumeReads_{static_cast<VolumeReadsHost&>(*this), cards_, driveSessions_, driveList_, volumeMarks_, refresh_};

    // Where the user is.
    std::optional<QString> selection_;
    Navigation navigation_{knownDrives_, selection_, [this](const QString& id) { setSelection(id); }};
    SideBySideWindows sideBySide_{static_cast<SideBySideWindowsHost&>(*this), cards_, driveList_, knownDrives_};
    CardSummary summary_{driveList_, cards_, driveSessions_, knownDrives_, [this] { return sidebar_.showBackups(); },
                         [this](const QString& card) { return lastChecks_.of(card); }};

    // Card checks and reading. The line of every drive and card at work is
    // kept in its drive session (DriveSession::busy).
    std::optional<QString> lastCard_;

    // The backup check; its results and marks are kept with each working drive (KnownDrive), plugged in or not.
    BackupCheck backupCheck_{static_cast<BackupCheckHost&>(*this), knownDrives_, driveList_};

    // What the background readers ask before each file, kept in step with the card work.
    GateKeeper gateKeeper_{cards_, knownDrives_, driveSessions_};

    // Copying.
    CopyOutcomes copyOutcomes_;

    CopyTargets copyTargets_{driveList_, driveSessions_, cards_,
                             [this](std::function<void(Catalog&)> write) { return writeSettingsLater(std::move(write)); }};

    // The shoot forms and what the shoot sheets show.
    ShootForms shootForms_{static_cast<ShootFormsHost&>(*this)};
    SheetFacts sheetFacts_{static_cast<SheetFactsHost&>(*this), knownDrives_};

    // Menu-bar popover and messages.
    Popover popover_{{[this] { checkComputerFolders(); },
                      [this] { return introFlow_->intro() || setup_->folderSetup(); },
                      [this](const QString& key) { hooks_.windows.needsAttention(key); },
                      [this](const QString& key) { return stillWantsPopUp(key); }}};
    Messages messages_;

    // Sorting downloads.
    SortSettings sortSettings_{static_cast<CopyOptionsHost&>(*this)};
    std::unique_ptr<SortSession> sorting_ = std::make_unique<SortSession>(static_cast<SortHost&>(*this));
    std::unique_ptr<DownloadsWatch> downloadsWatch_;  // made at start-up


    // Backups, sidebar and settings.
    BackupSetupOffer backupSetupOffer_{static_cast<CopyOptionsHost&>(*this)};
    SettingsHelpAsk settingsHelp_;
    ChecksOff checksOff_{static_cast<ChecksOffHost&>(*this)};  // the mode: read at start-up, then kept as switched
    KeptSettings kept_;         // read at start-up, then kept as changed
    LastChecks lastChecks_{static_cast<CardServices&>(*this), kept_.lastChecks};
    BackupChoicesKeeping backupChoicesKeeping_{
        driveList_, catalog_, settingWrites_,
        [this](std::function<void(Catalog&)> write) { return writeSettingsLater(std::move(write)); }};


    // Pools last: their destructors wait for work that still uses the catalog.
    QThreadPool userInitiated_;
    QThreadPool utility_;
    // Fingerprinting that runs for hours, one low-priority thread per job, so
    // it never holds a slot a check needs.
    QThreadPool background_;
    // Card copies block a thread each for the whole copy: a pool of their own, never short of threads.
    QThreadPool copyThreads_;
    // Made after the pools and the stop flags it reaches, gone before them.
    std::unique_ptr<FolderSetupSession> setup_ = std::make_unique<FolderSetupSession>(static_cast<SetupServices&>(*this));
    std::unique_ptr<ComputerFolderForm> computerForm_ =
        std::make_unique<ComputerFolderForm>(static_cast<ComputerFolderServices&>(*this));
    std::unique_ptr<IntroFlow> introFlow_ = std::make_unique<IntroFlow>(static_cast<IntroServices&>(*this));
    // Settings written off this thread, one at a time in the order asked for;
    // the settings objects, made after the pools and the queue they use.
    SettingWrites settingWrites_;
    SidebarSettings sidebar_{[this](std::function<void(Catalog&)> write) { return writeSettingsLater(std::move(write)); }};
    SecondCopyAnswers secondCopyAnswers_{driveList_, driveSessions_, cards_, catalog_, utility_};
    DontCountRules dontCountRules_{static_cast<DontCountHost&>(*this), settingWrites_.pool()};
    CopyOptions copyOptions_{static_cast<CopyOptionsHost&>(*this), settingWrites_.pool()};
    ReleaseNotes releaseNotes_{static_cast<LoginAndUpdatesHost&>(*this), settingWrites_};
    OpenAtLogin openAtLogin_{static_cast<LoginAndUpdatesHost&>(*this), settingWrites_};
    QuietUpdates quietUpdates_{static_cast<LoginAndUpdatesHost&>(*this)};
    // The backup runner; the destructor lets it go first, so its copies end before the pools and the catalog.
    std::unique_ptr<BackupRunner> backupRunner_;
};
