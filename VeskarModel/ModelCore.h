#pragma once
#include "VeskarModel/AppModel.h"
#include "VeskarCore/Browse/BrowseRecords.h"
#include "VeskarCore/Checks/BackupMarks.h"
#include "VeskarCore/Checks/Check2Result.h"
#include "VeskarCore/Copy/CopyClock.h"
#include "VeskarCore/Copy/CopyTarget.h"
#include "VeskarCore/Copy/VerifiedCopyRecords.h"
#include "VeskarCore/Drives/DriveWatcher.h"
#include "VeskarCore/Drives/ComputerFolders.h"
#include "VeskarCore/Drives/VolumeClassification.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Folders/DateStyle.h"
#include "VeskarCore/Files/VolumeHardware.h"
#include "VeskarCore/Media/CameraClock.h"
#include "VeskarCore/Media/CardMedia.h"
#include "VeskarCore/Shoots/AddToShootDays.h"
#include "VeskarCore/Shoots/AddToShootPlan.h"
#include "VeskarCore/Shoots/NewShootPlan.h"
#include "VeskarCore/Status/CardStatus.h"
#include "VeskarModel/BackgroundGate.h"
#include "VeskarModel/ChecksOffHost.h"
#include "VeskarModel/Cards/CardServices.h"
#include "VeskarModel/Cards/CopyTurns.h"
#include "VeskarModel/Cards/VolumeReads.h"
#include "VeskarModel/ChosenFolder.h"
#include "VeskarModel/FolderQuestion.h"
#include "VeskarModel/Drives/BackupCheckHost.h"
#include "VeskarModel/Drives/BackupReadiness.h"
#include "VeskarModel/Drives/CardOnPage.h"
#include "VeskarModel/Drives/DriveServices.h"
#include "VeskarModel/Drives/DrivesNow.h"
#include "VeskarModel/Drives/GettingToKnowHost.h"
#include "VeskarModel/Drives/DriveRefresh.h"
#include "VeskarModel/Drives/DriveRefreshHost.h"
#include "VeskarModel/Drives/DrivesGoneHost.h"
#include "VeskarModel/Drives/RoleKeepingHost.h"
#include "VeskarModel/Drives/VolumeJudgingHost.h"
#include "VeskarModel/Drives/VolumeLook.h"
#include "VeskarModel/MenuBarState.h"
#include "VeskarModel/ModelMessage.h"
#include "VeskarModel/ModelParts.h"
#include "VeskarModel/SetupRecords.h"
#include "VeskarModel/SideBySideWindowsHost.h"
#include "VeskarModel/Settings/CopyOptionsHost.h"
#include "VeskarModel/Settings/DontCountHost.h"
#include "VeskarModel/Settings/LoginAndUpdatesHost.h"
#include "VeskarModel/Setup/AddToFacts.h"
#include "VeskarModel/Setup/ComputerFolderServices.h"
#include "VeskarModel/Setup/IntroServices.h"
#include "VeskarModel/Setup/SetupServices.h"
#include "VeskarModel/Setup/SetupStart.h"
#include "VeskarModel/Shoots/SheetFactsHost.h"
#include "VeskarModel/Shoots/ShootFormsHost.h"
#include "VeskarModel/Sorting/DownloadsHost.h"
#include "VeskarModel/Sorting/SortHost.h"
#include "VeskarModel/Drives/VolumeEvents.h"
#include "VeskarModel/VolumeFacts.h"

#include <QFuture>
#include <QPromise>
#include <QStringList>
#include <QTimer>
#include <atomic>
#include <cstddef>
#include <functional>
#include <set>
#include <utility>

struct SortPromptText;

// The model's private core (AppModel is its face): it holds every object the
// model owns, implements privately the hosts they reach the rest through, and
// runs the model's own work; it has no signals of its own and emits the
// face's. Only files under VeskarModel/ include this header.
class ModelCore final : public QObject,
                        private CardServices, private DriveServices, private BackupCheckHost, private GettingToKnowHost,
                        private DownloadsHost, private ChecksOffHost, private SortHost, private SetupServices,
                        private ComputerFolderServices, private IntroServices, private SideBySideWindowsHost,
                        private DriveRefreshHost, private DrivesGoneHost, private ShootFormsHost, private SheetFactsHost,
                        private DontCountHost, private CopyOptionsHost, private LoginAndUpdatesHost,
                        private VolumeReadsHost, private VolumeJudgingHost, private RoleKeepingHost {
public:
    using Field = AppModel::Field;
    using Pool = AppModel::Pool;
    using Scope = DriveScope;
    using Hooks = ModelHooks;
    using Task = Tasks::Task;
    using PendingDrive = ModelRecords::PendingDrive;
    using OtherDrive = ModelRecords::OtherDrive;
    using PopoverForm = ModelRecords::PopoverForm;

    template <class V>
    using ByDrive = std::map<QString, V>;  // keyed by drive (or card) id

    // How the catalog alert is shown; what start-up may be given (Setup/ModelSetup.h).
    using CatalogAlertShow = ::CatalogAlertShow;
    using Setup = ModelSetup;

    // Holds the face, whose signals it emits; startUp runs once the face holds it.
    ModelCore(AppModel& face, Setup setup);
    ~ModelCore() override;
    ModelCore(const ModelCore&) = delete;
    ModelCore& operator=(const ModelCore&) = delete;
    // Takes what `read` holds; none: reads it here first, from catalogPath.
    void startUp(std::optional<QString> catalogPath, std::shared_ptr<StartUpRead> read);

    // What the face forwards to (said where AppModel.h declares it), and what the core's own files share.
    // ---- Links to the program and the engine ----
    Hooks& hooks() override;
    void setHooks(Hooks hooks);
    Scope scope() const override;
    bool testMode() const;
    Catalog& catalog() const override;
    DriveScanner& scanner() override;
    StopFlags& stopFlags() override;
    QThreadPool& pool(Pool which);
    bool endWithin(int ms);
    Date now() const override;
    // The wait before each copied file (start-up's copyPace; none: 0).
    std::function<double(int file)> copyPace() const override;
    // Told as a card's copy plan is made (start-up's cardPlanned; none: nothing).
    std::function<void(const QString& card)> cardPlanned() const override;
    // Told as a card's quiet check starts (start-up's quietCheckStarts; none: nothing).
    std::function<void(const QString& card)> quietCheckStarts() const override;
    bool canSleep() const override;
    // Where the model reads a mount's volume and hardware facts (the computer's
    // own unless start-up was given others).
    const VolumeFacts& volumeFacts() const;

    // ---- Drives and mounts ----
    const DriveList& driveList() const override;
    void standInDrives(std::vector<DriveRecord> records);
    VolumeJudging& volumeJudging();
    const VolumeMarks& volumeMarks() const;
    RoleKeeping& roleKeeping();
    RoleQuestions& roleQuestions();
    const RoleQuestions& roleQuestions() const;

    // ---- Where the user is ----
    const std::optional<QString>& selection() const override;
    void setSelection(std::optional<QString> value) override;
    Navigation& navigation();
    const Navigation& navigation() const;

    // ---- Stand-ins, for previews and tests ----
    void standInChanged(Field field);
    void standInLastCard(std::optional<QString> card);
    void standInKept(KeptSettings kept);

    // ---- The plugged-in drives ----
    const DriveSession* plugged(const QString& id) const;
    DriveSession* plugged(const QString& id);
    const KnownDrive* known(const QString& id) const;
    const DriveSessions& pluggedDrives() const;
    DriveSession& openDrive(const QString& id) override;

    // ---- The cards ----
    const CardSession* card(const QString& id) const;
    CardSession* card(const QString& id);
    const CardSessions& cards() const;

    // ---- Card checks ----
    const LastChecks& lastChecks() const { return lastChecks_; }
    const std::optional<QString>& lastCard() const;

    // ---- Copying: the clashes, results and don't-count offer shown (Cards/CopyOutcomes) ----
    CopyOutcomes& copyOutcomes() override { return copyOutcomes_; }
    const CopyOutcomes& copyOutcomes() const override { return copyOutcomes_; }

    // ---- The shoot forms and what the shoot sheets read (Shoots/ShootForms, Shoots/SheetFacts) ----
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
    SortSession& sorting() override;
    const SortSession& sorting() const;
    DownloadsWatch& downloadsWatch();
    const DownloadsWatch& downloadsWatch() const;
    SortSettings& sortSettings() { return sortSettings_; }
    const SortSettings& sortSettings() const override { return sortSettings_; }

    // ---- The set-up window: folder set-up, first-run intro, folders on this computer ----
    void setupWindowClosed(bool popUpHeld = true);
    FolderSetupSession& setup() const override { return *setup_; }
    IntroFlow& introFlow() const { return *introFlow_; }
    ComputerFolderForm& computerFolders() const override;
    bool introDone() const override;
    void computerFolderMade(const QString& id) override;

    // ---- The backup set-up sheet, the settings' help page, where backups go and when ----
    BackupSetupOffer& backupSetupOffer() { return backupSetupOffer_; }
    SettingsHelpAsk& settingsHelp() { return settingsHelp_; }
    GlobalKeys& globalKeys() { return globalKeys_; }
    BackupChoicesKeeping& backupChoicesKeeping() { return backupChoicesKeeping_; }
    const BackupChoicesKeeping& backupChoicesKeeping() const { return backupChoicesKeeping_; }

    // ---- Room on the plugged-in drives, and whether they look like cards ----
    // Each refresh() asks both to read the plugged-in volumes off this thread
    // (Drives/DriveSpace, Drives/CardLooks); a change of space is announced
    // as Field::driveSpace.
    DriveSpace& driveSpace();
    CardLooks& cardLooks();

    // ---- Refresh of drives and mounts (Drives/DriveRefresh: now, offThread, soon, then) ----
    void refresh();
    Task refreshOffThread(std::function<void()> then = {}) override;
    void refreshSoon() override;
    Task refreshThen(std::function<void()> then) override;
    void startComputerFolderWork();

    // ---- Job chain and backup check ----
    const JobChain& jobChain() const;
    Task addToChain(std::function<Task()> work, const std::optional<QString>& stopKey = std::nullopt) override;
    void recheckCards() override;
    BackupCheck& backupCheck() override;
    Task trackJob(std::function<Task()> job) override;
    Task writeSettingsLater(std::function<void(Catalog&)> write) override;
    Task keepSettingLater(std::function<void(Catalog&)> write) override;
    Task idle();
    Task backupsSettled();

    // ---- Drive lookups ----
    std::optional<DriveRecord> drive(const std::optional<QString>& id) const override;

    // ---- Drives coming and going, navigation, messages, trees, copy targets, colours ----
    Task volumeWillUnmount(const QString& mountPoint) override;
    Task drivesGone() override;
    DrivesGone& gone();
    DriveTrees& trees() { return trees_; }
    CopyTargets& copyTargets() override;
    const CopyTargets& copyTargets() const;
    std::optional<DriveRecord> target(const std::optional<QString>& card) const override;
    std::vector<Check1::Target> checkTargets(const QString& card) const override;
    const CardSummary& summary() const;

    // ---- New volumes, drive roles, odd volumes, watching and ejects ----
    void offerBackupSetup(const QString& drive) override;
    void rescanVolumes();

    // ---- Backup drives, settling, getting to know drives ----
    void refreshOnlyOnComputer() override;
    void settleBackups() override;
    GettingToKnow& gettingToKnow() override;
    const GettingToKnow& gettingToKnow() const;
    bool cardWork() const override;
    GateKeeper& gateKeeper();

    CardSession& openCard(const QString& card);

    // ---- The switch that turns checks off ----
    bool asleep() const override;
    ChecksOff& checksOff();
    bool copiesXML() const override;

    // ---- The folder question and the file-manager windows side by side (SideBySideWindows) ----
    SideBySideWindows& sideBySide() override;

    // ---- Cards: reads, checks, settling, copies (VolumeReadsServing.cpp, CardChecks.cpp, CardCopies.cpp; the work is the card's session's, Cards/) ----
    Task scanVolume(const QString& drive, const QString& mountPoint, DriveRole role, bool quietly);
    void endCardSession(const QString& card, bool keepVerdict = false) override;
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

private:
    // ---- What the sort reaches of the model (Sorting/SortHost.h; SortServing.cpp) ----
    void sortChanged(SortPart part) override;
    void hearDriveNews(QObject* listener, std::function<void()> heard) override;
    std::function<Task()> sortLoading() const override;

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
    // Told as a backup drive's read has walked it (start-up's backupWalked; none: nothing).
    std::function<void(const QString& drive)> backupWalked() const override;
    Date knowToday() const override;
    const KeptSettings& keptSettings() const override;
    void changeKeptSettings(const std::function<void(KeptSettings&)>& edit) override;
    Task letGoOfBackups(const QString& drive) override;
    void backupsMayReturn(const QString& drive) override;
    void backupDriveRead(const QString& drive) override;
    void cardEjecting(const QString& card, bool ejecting) override;
    void ejectUnderway(const QString& drive, bool underway) override;
    std::shared_ptr<BackgroundGate> gate() const override;
    void drivePartChanged(const QString& drive, DrivePart part) override;
    bool cardsSettling() const override;
    double watchMinInterval() const override;
    void readQuietly(const QString& drive, const QString& mountPoint) override;
    void checkSafeCardsAgainst(const QString& drive) override;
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
    Task readCardAgain(const QString& card, bool quietly) override;
    QFuture<bool> startSettling(const QString& card) override;
    void settlingEnded() override;
    CopyTurns& copyTurns() override;
    Task letGoOver(const QString& id) const override;
    void cardCopied(const QString& card, const Check1Result& check, const VerifiedCopy::Plan& plan,
                    const VerifiedCopy::Report& report) override;
    std::optional<DriveRecord> workingDrive() const override;  // copyTargets()'s
    void onModelThread() const;
    void announce(Field field);
    template <class T>
    void publish(T& slot, T value, Field field) {
        slot = std::move(value);
        announce(field);
    }
    void listenToVolumes();
    void firstPassOverVolumes();

    // Drives coming and going, navigation, messages, trees, copy targets (private half).
    // The popover's, for the model's features (Popover).
    void setPopoverFocus(std::optional<QString> value) override;
    void popUpOrHold(const QString& key) override;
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
    int64_t drivesReadsAsked() const override { return refresh_.asked(); }
    int64_t drivesReadLanded() const override { return refresh_.landed(); }
    // Where the drives count as mounted changed: every card's plan is made again and the backups move on.
    void replanForMounts();
    void backupsLeave(const QString& drive) override;
    void holdBackups(const QString& drive, bool held) override;
    void stopReadsOf(const QString& drive) override;
    QStringList stopReadsAt(const QString& mountPoint) override;
    void computerFolderListed(const QString& id);
    // What the drives' sessions say of a volume's latest read (VolumeMarks).
    bool isTwin(const QString& id) const override;

    // ---- What judging volumes and keeping roles reach of the model (VolumeJudgingHost.h, RoleKeepingHost.h; VolumeRoleServing.cpp) ----
    void readInTurn(const QString& drive, const QString& mountPoint, DriveRole role) override;
    void dropLastCheck(const QString& card) override;
    void twinCard(const QString& id, bool shared) override;
    void goneWhileLooked(const QStringList& mountPoints) override;
    bool forgetCopyTarget(const QString& drive) override;
    void checkCardsAgainstNewTargets() override;
    Task volumeSeen(const QString& mountPoint, bool alreadyMounted) override;

    // ---- What the intro reaches of the model (Setup/IntroServices.h; IntroServing.cpp) ----
    std::shared_ptr<const VolumeFacts> sharedVolumeFacts() const override;
    Task takeUpWorking(const PendingDrive& drive, std::function<bool()> setUpWanted, std::function<void()> then) override;
    void holdLayout(const QString& drive, const FolderTemplate& layout) override;
    void markIntroDone() override;
    void introChanged(IntroFlow::Part part);

    // Cards: reads and previews (private half); a card's checks, copies and settling are its session's.
    QString nameForMessages(const QString& drive) const override;
    void setBusy(const QString& drive, const std::optional<QString>& text) override;
    void setCountedBusy(const QString& drive, const QString& text, const ModelRecords::FileCount& count) override;
    // What reading a volume reaches of the model (Cards/VolumeReadsHost.h; VolumeReadsServing.cpp);
    // lettingGo answers a drive's work too (Drives/DriveServices.h).
    QFuture<VolumeLook> lookAtVolume(const QString& mountPoint, bool withDrives) override;
    bool lettingGo(const QString& id) const override { return stopFlags_.shouldStop(id); }
    void setLastCard(const QString& card) override;
    // The check of a card with no target to check against, read off this thread.
    QFuture<Check1Result> previewOffThread(const QString& card) override;
    AppModel& face_;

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
    std::function<double(int file)> backupPace_;
    std::function<void(const QString& backup)> backupPlanning_;
    std::function<void(const QString& backup)> backupPlanned_;
    std::function<void(const QString& card)> cardPlanned_;
    std::function<void(const QString& card)> quietCheckStarts_;
    std::function<void(const QString& drive)> backupWalked_;
    std::function<void()> beforeListening_;  // start-up's, between the first read and the volume notices
    std::function<Task()> sortLoading_;      // start-up's, as each load of the sort window starts
    Hooks hooks_;
    Scope scope_ = Scope::fake;
    std::unique_ptr<Catalog> catalog_;
    std::unique_ptr<DriveScanner> scanner_;
    StopFlags stopFlags_;
    JobChain jobs_{userInitiated_, stopFlags_};  // its steps land on it: once it is gone, none runs
    std::unique_ptr<VolumeEvents> events_;
    std::shared_ptr<const VolumeFacts> facts_;  // shared with the jobs that read it off this thread

    // The cards' sessions by card id: everything the model holds about each card.
    CardSessions cards_{*this, [this](CardSession& session) { emit face_.cardOpened(session.id()); },
                        [this](const QString& card) { emit face_.cardClosed(card); }};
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
    Navigation navigation_{knownDrives_, selection_, [this](const QString& id) { setSelection(id); },
                           [this](const QString& id) { return driveList_.drive(id).has_value(); }};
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
    GlobalKeys globalKeys_;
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
    SidebarSettings sidebar_{[this](std::function<void(Catalog&)> write) { return keepSettingLater(std::move(write)); }};
    SecondCopyAnswers secondCopyAnswers_{driveList_, driveSessions_, cards_, catalog_, utility_};
    DontCountRules dontCountRules_{static_cast<DontCountHost&>(*this), settingWrites_.pool()};
    CopyOptions copyOptions_{static_cast<CopyOptionsHost&>(*this), settingWrites_.pool()};
    ReleaseNotes releaseNotes_{static_cast<LoginAndUpdatesHost&>(*this), settingWrites_};
    OpenAtLogin openAtLogin_{static_cast<LoginAndUpdatesHost&>(*this), settingWrites_};
    QuietUpdates quietUpdates_{static_cast<LoginAndUpdatesHost&>(*this), settingWrites_};
    // The backup runner; the destructor lets it go first, so its copies end before the pools and the catalog.
    std::unique_ptr<BackupRunner> backupRunner_;
};
