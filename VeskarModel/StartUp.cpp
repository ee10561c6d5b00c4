#include "VeskarModel/ModelCore.h"
#include "VeskarModel/ChecksOff.h"
#include "VeskarModel/FileManager.h"
#include "VeskarModel/ModelFailure.h"
#include "VeskarModel/StartUpRead.h"

#include "VeskarCore/Catalog/AppStorage.h"
#include "VeskarModel/Sorting/DownloadsWatch.h"
#include "VeskarModel/SystemVolumeFacts.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <exception>
#include <utility>

// Start-up: the drive scope, the catalog, the first state and the volume notices.

ModelCore::ModelCore(AppModel& face, Setup setup)
    : face_(face),
      parts_(setup.parts ? std::move(setup.parts) : std::make_unique<ModelParts>()),
      clock_(setup.clock ? std::move(setup.clock) : std::function<Date()>(&Date::now)),
      events_(std::move(setup.events)),
      facts_(setup.facts ? std::move(setup.facts) : std::make_shared<SystemVolumeFacts>()) {
    sortSettings_.setHome(std::move(setup.sortHome));
    knowToday_ = setup.knowToday ? std::move(setup.knowToday) : std::function<Date()>(&Date::now);
    gone_.setFollowUp(setup.ejectFollowUpSeconds, std::move(setup.ejectFollowedUp));
    gone_.setReadsWait(setup.letGoReadsWait);
    watchMinInterval_ = setup.watchMinInterval;
    catalogAlert_ = std::move(setup.catalogAlert);
    volumeReads_.setPopUpGrace(setup.popUpGrace);
    volumeReads_.setCardWalked(std::move(setup.cardWalked));
    volumeReads_.setCardListed(std::move(setup.cardListed));
    volumeReads_.setWorkingWalked(std::move(setup.workingWalked));
    roleKeeping_.setTakeUpRead(std::move(setup.takeUpRead));
    volumeReads_.setCardFolderRead(std::move(setup.cardFolderRead));
    copyPace_ = std::move(setup.copyPace);
    settlePace_ = std::move(setup.settlePace);
    releaseNotes_.setExtra(std::move(setup.updateNotesExtra));
    quietUpdates_.setOtherWork(std::move(setup.otherWorkRunning));
    introFlow_->setIntroLastPages(std::move(setup.introLastPages));
    canSleep_ = setup.canSleep;
    downloadsRecheckMs_ = setup.downloadsRecheckMs;
    backupGateSeconds_ = setup.backupGateSeconds;
    backupPace_ = std::move(setup.backupPace);
    backupPlanning_ = std::move(setup.backupPlanning);
    backupPlanned_ = std::move(setup.backupPlanned);
    cardPlanned_ = std::move(setup.cardPlanned);
    quietCheckStarts_ = std::move(setup.quietCheckStarts);
    backupWalked_ = std::move(setup.backupWalked);
    beforeListening_ = std::move(setup.beforeListening);
    sortLoading_ = std::move(setup.sortLoading);
    downloadsWatch_ = std::make_unique<DownloadsWatch>(static_cast<DownloadsHost&>(*this));
    connect(setup_.get(), &FolderSetupSession::changed, this, &ModelCore::setupChanged);
    connect(computerForm_.get(), &ComputerFolderForm::changed, this, &ModelCore::computerFormChanged);
    connect(introFlow_.get(), &IntroFlow::changed, this, &ModelCore::introChanged);
    connect(&trees_, &DriveTrees::changed, this, [this] { announce(Field::trees); });
    connect(&roleQuestions_, &RoleQuestions::changed, this, [this] { announce(Field::rolePrompt); });
    connect(&volumeMarks_, &VolumeMarks::changed, this, [this] { announce(Field::otherDrives); });
    connect(&gettingToKnow_, &GettingToKnow::pausesChanged, this, [this] { announce(Field::knowPausedByUser); });
    connect(&driveSpace_, &DriveSpace::changed, this, [this] { announce(Field::driveSpace); });
    connect(&copyTargets_, &CopyTargets::changed, this, [this] {
        emit face_.modelChanged();
        recheckCards();
    });
    connect(&messages_, &Messages::changed, this, [this] { announce(Field::message); });
    connect(&copyOutcomes_, &CopyOutcomes::changed, this, [this](CopyOutcomes::Part part) {
        announce(part == CopyOutcomes::Part::clashes  ? Field::copyClashes
                 : part == CopyOutcomes::Part::result ? Field::copyResult
                                                      : Field::ignoreCandidate);
    });
    connect(&popover_, &Popover::changed, this, [this](Popover::Part part) {
        switch (part) {
        case Popover::Part::shown: return announce(Field::popoverShown);
        case Popover::Part::focus: return announce(Field::popoverFocus);
        case Popover::Part::form: return announce(Field::popoverForm);
        }
    });
    connect(&navigation_, &Navigation::changed, this, [this](Navigation::Part part) {
        if (part == Navigation::Part::browseFolder) return announce(Field::browseFolder);
        announce(Field::backStack);
        announce(Field::forwardStack);
    });
    connect(&refresh_, &DriveRefresh::changed, this, [this](DriveRefresh::Part part) {
        announce(part == DriveRefresh::Part::drives ? Field::drives : Field::mounts);
    });
    connect(&gone_, &DrivesGone::changed, this, [this](DrivesGone::Part part) {
        announce(part == DrivesGone::Part::drives ? Field::drives : Field::otherDrives);
    });
    connect(&shootForms_, &ShootForms::changed, this, &ModelCore::shootFormsChanged);
    connect(&sheetFacts_, &SheetFacts::changed, this, [this] { announce(Field::sheetFacts); });
    connect(&sidebar_, &SidebarSettings::changed, this, [this](SidebarSettings::Part part) {
        announce(part == SidebarSettings::Part::folds ? Field::sidebarFolded : Field::showBackups);
    });
    connect(&secondCopyAnswers_, &SecondCopyAnswers::changed, this, [this] { announce(Field::secondCopy); });
    connect(&backupChoicesKeeping_, &BackupChoicesKeeping::changed, this, [this] { announce(Field::backupChoices); });
    connect(&backupSetupOffer_, &BackupSetupOffer::changed, this, [this] { announce(Field::showBackupSetup); });
    connect(&settingsHelp_, &SettingsHelpAsk::changed, this, [this] { announce(Field::showSettingsHelp); });
    connect(&quietUpdates_, &QuietUpdates::changed, &face_, &AppModel::modelChanged);
    utility_.setThreadPriority(QThread::LowPriority);
    background_.setThreadPriority(QThread::LowestPriority);
    background_.setMaxThreadCount(1024);
    // A folder the file manager did not open is told here, on the model's thread.
    ModelHooks::setNotOpenedListener(this, [this](const QString& folder) {
        QMetaObject::invokeMethod(
            this, [this, folder] { setMessage(ModelMessage::notice(FileManager::didNotOpen(folder), folder)); },
            Qt::QueuedConnection);
    });
}

ModelCore::~ModelCore() {
    ModelHooks::setNotOpenedListener(this, {});
    // Backups stop (their jobs stay queued) and are waited for while the catalog is open.
    backupRunner_.reset();
    endWithin(-1);
}

bool ModelCore::endWithin(int ms) {
    // One limit for the whole: each wait is given what the ones before it left.
    const QDeadlineTimer deadline(ms);
    const auto left = [&deadline] { return static_cast<int>(deadline.remainingTime()); };
    if (backupRunner_ && !backupRunner_->endWithin(left())) return false;
    // A folder set-up's scan stops at its next folder rather than walking the whole drive first.
    setup_->cancelSetupScan();
    // Background fingerprinting stops at its next file (or its next look at the gate).
    for (auto& [id, session] : driveSessions_) session->cancelBackgroundJobs();
    if (!background_.waitForDone(left())) return false;
    // The pools' destructors wait for work that still uses the catalog; the
    // tasks that wait on it are children of this object and go with it.
    // Running copies stop at their next report; their threads end before the catalog goes.
    for (auto [card, work] : cards_.values(&CardSession::copyWork)) work.requestStop();
    // Cards' settling stops within the file it reads rather than reading it to its end.
    for (auto& [card, session] : cards_) session->cancelVerifyJob();
    // Reads of volumes and of the cards' media stop at their next file, and a
    // media reader's request under way ends at once, rather than at its time limit.
    volumeReads_.stopAll();
    for (auto& [card, session] : cards_) session->stopMediaReads();
    sheetFacts_.stopReads();
    sorting_->stopCopy();
    // The settings asked to be written are stored before the catalog closes.
    return copyThreads_.waitForDone(left()) && userInitiated_.waitForDone(left()) && utility_.waitForDone(left()) &&
           settingWrites_.waitForDone(left());
}

void ModelCore::onModelThread() const {
    Q_ASSERT_X(QThread::currentThread() == thread(), "AppModel", "used off the thread that owns the model");
}

void ModelCore::announce(Field field) {
    // A new check is judged here, once, before anyone hears of it.
    if (field == Field::check1) {
        cards_.judge();
        lastChecks_.keep();
    }
    emit face_.changed(field);
    emit face_.modelChanged();
}

namespace {

// Said once, at the start that found the catalog damaged and began a fresh one.
QString damagedCatalogNotice(const QString& keptAs) {
    return QStringLiteral("What Veskar remembered about your drives was damaged, so it started afresh and kept the "
                          "damaged file as %1 in %2. Nothing on your cards or drives was touched: plug each drive in "
                          "and Veskar reads it again, and no card is called safe to format until it is checked again.")
        .arg(QFileInfo(keptAs).fileName(), AppStorage::typedDirectory());
}

}  // namespace

void ModelCore::startUp(std::optional<QString> catalogPath, std::shared_ptr<StartUpRead> read) {
    copyThreads_.setMaxThreadCount(256);
    if (!read) read = std::make_shared<StartUpRead>(StartUpRead::read(std::move(catalogPath), thread()));
    scope_ = read->scope;
    if (read->openFailure) {
        ModelFailure::told(read->openFailure, QStringLiteral("opening the catalog"));
        AppModel::showCatalogFailure(catalogAlert_);
    }
    catalog_ = std::move(read->catalog);
    scanner_ = std::make_unique<DriveScanner>(*catalog_);
    settingWrites_.open(*catalog_);

    // Told on the writing thread once the catalog's lock is released: a write
    // of this thread is taken at once, another thread's lands here queued.
    connect(&catalog_->watch(), &CatalogWatch::changed, this, [this](const QString& drive, CatalogChanges what) {
        trees_.catalogChanged(drive, what);
        emit face_.catalogChanged(drive, what);
    });
    // Whether checks are off decides what the rest of start-up may do.
    checksOff_.restore(read->checksOff);
    // The backup settings are kept in memory from here on; the runner reads them.
    backupChoicesKeeping_.keepRead(std::move(read->backupChoices));
    // So are the backup-checks switch and the sidebar's folds, which every redraw asks for.
    sidebar_.restore(std::move(read->sidebar));
    // And the settings the settings pages and getting to know ask for.
    kept_ = std::move(read->kept);
    backupRunner_ = std::make_unique<BackupRunner>(backupGateSeconds_, backupPace_, backupPlanning_, backupPlanned_);
    backupRunner_->loadJobs(face_, read->backupJobs);
    // The copy target last chosen, kept from here on as the user chooses.
    copyTargets_.restore(read->lastCopyTarget);
    // The mark a quiet install left, for the program to take once.
    quietUpdates_.restoreMark(std::move(read->quietRelaunchMark));
    refresh_.publish(std::move(read->drives));
    if (beforeListening_) std::exchange(beforeListening_, {})();
    listenToVolumes();
    // The volume roots are listed once the notices are listened to: a volume
    // mounted before is in the listing, one mounted after is told. The
    // listing's place among the looks is taken now, so a volume told meanwhile
    // lands after it.
    volumeJudging_.seenAtStartUp(events_->listening());
    startComputerFolderWork();
    if (driveList_.hasBackupDrives()) requestCheck2();
    if (read->damagedKeptAs) setMessage(ModelMessage::notice(damagedCatalogNotice(*read->damagedKeptAs)));
}

void ModelCore::listenToVolumes() {
    if (!events_) events_ = std::make_unique<SystemVolumeEvents>();
    // A mount and an unmount only start work on this thread, after whatever runs
    // now; the early notice is handled at once.
    connect(events_.get(), &VolumeEvents::mounted, this,
            [this](const QString& mountPoint) { volumeJudging_.seen(mountPoint, false); }, Qt::QueuedConnection);
    connect(events_.get(), &VolumeEvents::unmounted, this, [this](const QString& mountPoint) {
        ReadOnlyFile::volumeReleased(mountPoint);
        // Linux may keep its folder: what was listed or asked about there goes all the same.
        gone().unmounted(mountPoint);
        // The clean-up itself runs once the drives are read again, after whatever runs now.
        drivesGone();
    });
    connect(events_.get(), &VolumeEvents::aboutToUnmount, this,
            [this](const QString& mountPoint) { gone().unmountStarted(mountPoint); });
}

void ModelCore::firstPassOverVolumes() { volumeJudging_.seenAgain(); }

// ---- Links ----

ModelCore::Hooks& ModelCore::hooks() {
    onModelThread();
    return hooks_;
}

void ModelCore::setHooks(Hooks hooks) {
    onModelThread();
    hooks_ = std::move(hooks);
}

ModelCore::Scope ModelCore::scope() const {
    onModelThread();
    return scope_;
}

bool ModelCore::testMode() const { return scope() == Scope::fake; }

Catalog& ModelCore::catalog() const {
    onModelThread();
    return *catalog_;
}

DriveScanner& ModelCore::scanner() {
    onModelThread();
    return *scanner_;
}

StopFlags& ModelCore::stopFlags() { return stopFlags_; }

QThreadPool& ModelCore::pool(Pool which) {
    onModelThread();
    return which == Pool::utility ? utility_ : userInitiated_;
}

Date ModelCore::now() const { return clock_(); }

std::function<double(int file)> ModelCore::copyPace() const { return copyPace_; }

std::function<void(const QString& card)> ModelCore::cardPlanned() const { return cardPlanned_; }

std::function<void(const QString& card)> ModelCore::quietCheckStarts() const { return quietCheckStarts_; }

std::function<void(const QString& drive)> ModelCore::backupWalked() const { return backupWalked_; }

const VolumeFacts& ModelCore::volumeFacts() const { return *facts_; }
