/*
 * Builds the ModelCore, then passes nearly every public call to it with the same arguments and
 * result; the face keeps no state but the core_ pointer. The constructor that takes a path wraps
 * it in a Setup and delegates, so both ways in share one order: core made, pointer stored,
 * start-up run. The catalog alert stands apart: its three functions are static and touch no core,
 * so they work while the model is only half made. The destructor is defined here because deleting
 * the core needs ModelCore's full type, which the header only declares.
 */
#include "VeskarModel/AppModel.h"
#include "VeskarModel/ModelCore.h"

#include "Common/PlatformWords.h"
#include "VeskarCore/Catalog/AppStorage.h"
#include "VeskarModel/FileManager.h"

#include <QUrl>
#include <cstdio>
#include <cstdlib>
#include <utility>

// The model's face: it makes its core, and each public member is the core's.

AppModel::AppModel(std::optional<QString> catalogPath, QObject* parent)
    : AppModel(Setup{std::move(catalogPath), nullptr, nullptr, {}}, parent) {}

AppModel::AppModel(Setup setup, QObject* parent) : QObject(parent) {
    // Both values are taken out before setup is moved into the core, because startUp needs them
    // afterwards. The core therefore receives a setup whose readAhead is null and whose
    // catalogPath has been moved from, so its constructor can't rely on either.
    std::optional<QString> catalogPath = std::move(setup.catalogPath);
    std::shared_ptr<StartUpRead> readAhead = std::move(setup.readAhead);
    // core_ is still null while ModelCore's constructor runs, although it already holds a
    // reference to this face. A call back through a forwarding member at that point would
    // dereference null, so such work belongs in startUp.
    core_ = std::make_unique<ModelCore>(*this, std::move(setup));
    // Start-up runs once the face holds its core: what it starts (the backup runner's jobs) asks the face.
    core_->startUp(std::move(catalogPath), std::move(readAhead));
}

// The core goes with the face's members, before the objects made children of the face.
AppModel::~AppModel() = default;

// No null check: core_ is set once in the constructor and not replaced in this file.
ModelCore& AppModel::core() { return *core_; }

// A const unique_ptr still gives a mutable ModelCore, so this return type is what keeps const
// members of the face to the core's const functions. Dropping the const would let a getter change
// the model unnoticed.
const ModelCore& AppModel::core() const { return *core_; }

// ---- The catalog alert ----

AppModel::CatalogAlert AppModel::catalogAlertTexts() {
    // The values fill CatalogAlert by position, so their order must match its fields. Both places
    // are filled by one arg call, so a folder path that happens to contain %2 is left as it is;
    // two chained calls would replace it.
    return {
        QStringLiteral("Veskar couldn't open what it remembers about your drives"),
        QStringLiteral("Nothing on your cards or drives was touched. Its memory is the folder %1. "
                       "If your %2 is full, make some room and open Veskar again. Otherwise start fresh: quit, "
                       "move that folder to the Bin, and open Veskar again. You'll set up your drives again.")
            .arg(AppStorage::typedDirectory(), PlatformWords::computer),
        QStringLiteral("Quit"),
        QStringLiteral("Show in File Manager"),
    };
}

// An empty alert is allowed: the texts then go to standard error and show stays false, so no file
// manager is opened. With an alert, its returned bool alone decides whether the folder is shown.
void AppModel::answerCatalogFailure(const CatalogAlertShow& alert) {
    const CatalogAlert texts = catalogAlertTexts();
    bool show = false;
    if (alert) {
        show = alert(texts);
    } else {
        // The two button texts are left out, as nothing can be pressed here. The bytes qPrintable
        // gives last only until the end of this statement.
        std::fprintf(stderr, "%s\n%s\n", qPrintable(texts.message), qPrintable(texts.informative));
    }
    if (show) FileManager::showItems({QUrl::fromLocalFile(AppStorage::directory())});
}

void AppModel::showCatalogFailure(const CatalogAlertShow& alert) {
    answerCatalogFailure(alert);
    // _Exit need not flush the C streams, so buffered output could be lost without this; the null
    // argument flushes every open output stream, not just standard error.
    std::fflush(nullptr);
    // Nothing of the half-made model may run on: no destructors, no exit handlers.
    std::_Exit(1);
}

// ---- The core's ----

AppModel::Hooks& AppModel::hooks() { return core().hooks(); }

AppModel::Scope AppModel::scope() const { return core().scope(); }

bool AppModel::testMode() const { return core().testMode(); }

Catalog& AppModel::catalog() const { return core().catalog(); }

StopFlags& AppModel::stopFlags() { return core().stopFlags(); }

QThreadPool& AppModel::pool(Pool which) { return core().pool(which); }

bool AppModel::endWithin(int ms) { return core().endWithin(ms); }

Date AppModel::now() const { return core().now(); }

bool AppModel::canSleep() const { return core().canSleep(); }

const DriveList& AppModel::driveList() const { return core().driveList(); }

void AppModel::standInDrives(std::vector<DriveRecord> records) { core().standInDrives(std::move(records)); }

VolumeJudging& AppModel::volumeJudging() { return core().volumeJudging(); }

const VolumeMarks& AppModel::volumeMarks() const { return core().volumeMarks(); }

RoleKeeping& AppModel::roleKeeping() { return core().roleKeeping(); }

RoleQuestions& AppModel::roleQuestions() { return core().roleQuestions(); }

const RoleQuestions& AppModel::roleQuestions() const { return core().roleQuestions(); }

const std::optional<QString>& AppModel::selection() const { return core().selection(); }

// The value is taken by copy and then moved on, so a caller may pass selection() itself without
// the stored value changing under the argument.
void AppModel::setSelection(std::optional<QString> value) { core().setSelection(std::move(value)); }

Navigation& AppModel::navigation() { return core().navigation(); }

const Navigation& AppModel::navigation() const { return core().navigation(); }

void AppModel::standInChanged(Field field) { core().standInChanged(field); }

void AppModel::standInLastCard(std::optional<QString> card) { core().standInLastCard(std::move(card)); }

void AppModel::standInKept(KeptSettings kept) { core().standInKept(std::move(kept)); }

const DriveSession* AppModel::plugged(const QString& id) const { return core().plugged(id); }

// The constness of the caller's AppModel picks the overload: through a const model a view gets a
// session it can read but not command.
DriveSession* AppModel::plugged(const QString& id) { return core().plugged(id); }

const KnownDrive* AppModel::known(const QString& id) const { return core().known(id); }

const DriveSessions& AppModel::pluggedDrives() const { return core().pluggedDrives(); }

DriveSession& AppModel::openDrive(const QString& id) { return core().openDrive(id); }

const CardSession* AppModel::card(const QString& id) const { return core().card(id); }

CardSession* AppModel::card(const QString& id) { return core().card(id); }

const CardSessions& AppModel::cards() const { return core().cards(); }

const LastChecks& AppModel::lastChecks() const { return core().lastChecks(); }

const std::optional<QString>& AppModel::lastCard() const { return core().lastCard(); }

CopyOutcomes& AppModel::copyOutcomes() { return core().copyOutcomes(); }

const CopyOutcomes& AppModel::copyOutcomes() const { return core().copyOutcomes(); }

ShootForms& AppModel::shootForms() { return core().shootForms(); }

const ShootForms& AppModel::shootForms() const { return core().shootForms(); }

SheetFacts& AppModel::sheetFacts() { return core().sheetFacts(); }

const SheetFacts& AppModel::sheetFacts() const { return core().sheetFacts(); }

Popover& AppModel::popover() { return core().popover(); }

Messages& AppModel::messages() { return core().messages(); }

SortSession& AppModel::sorting() { return core().sorting(); }

const SortSession& AppModel::sorting() const { return core().sorting(); }

DownloadsWatch& AppModel::downloadsWatch() { return core().downloadsWatch(); }

const DownloadsWatch& AppModel::downloadsWatch() const { return core().downloadsWatch(); }

SortSettings& AppModel::sortSettings() { return core().sortSettings(); }

const SortSettings& AppModel::sortSettings() const { return core().sortSettings(); }

void AppModel::setupWindowClosed(bool popUpHeld) { core().setupWindowClosed(popUpHeld); }

// The member is const yet hands out a mutable object. The call goes through the const core(), so
// ModelCore's own setup() has to be const as well; the same holds for introFlow, computerFolders
// and backupRunner.
FolderSetupSession& AppModel::setup() const { return core().setup(); }

IntroFlow& AppModel::introFlow() const { return core().introFlow(); }

ComputerFolderForm& AppModel::computerFolders() const { return core().computerFolders(); }

bool AppModel::introDone() const { return core().introDone(); }

BackupSetupOffer& AppModel::backupSetupOffer() { return core().backupSetupOffer(); }

SettingsHelpAsk& AppModel::settingsHelp() { return core().settingsHelp(); }
GlobalKeys& AppModel::globalKeys() { return core().globalKeys(); }

BackupChoicesKeeping& AppModel::backupChoicesKeeping() { return core().backupChoicesKeeping(); }

const BackupChoicesKeeping& AppModel::backupChoicesKeeping() const { return core().backupChoicesKeeping(); }

DriveSpace& AppModel::driveSpace() { return core().driveSpace(); }

CardLooks& AppModel::cardLooks() { return core().cardLooks(); }

// The callback is passed on untested, and the default one is empty, so the core may receive a
// function that must not be called.
AppModel::Task AppModel::refreshOffThread(std::function<void()> then) {
    return core().refreshOffThread(std::move(then));
}

void AppModel::refreshSoon() { core().refreshSoon(); }

void AppModel::startComputerFolderWork() { core().startComputerFolderWork(); }

const JobChain& AppModel::jobChain() const { return core().jobChain(); }

// The work comes as a function that returns its task, so the chain can start it when its turn
// comes. A stopKey left out is a temporary that ends with the caller's statement, so anything that
// runs later needs its own copy of the key.
AppModel::Task AppModel::addToChain(std::function<Task()> work, const std::optional<QString>& stopKey) {
    return core().addToChain(std::move(work), stopKey);
}

void AppModel::recheckCards() { core().recheckCards(); }

BackupCheck& AppModel::backupCheck() { return core().backupCheck(); }

AppModel::Task AppModel::trackJob(std::function<Task()> job) { return core().trackJob(std::move(job)); }

// The write may run after the caller has returned and on another thread, so it should capture
// values, not references to locals or to objects of the GUI thread.
AppModel::Task AppModel::writeSettingsLater(std::function<void(Catalog&)> write) {
    return core().writeSettingsLater(std::move(write));
}

// Neither this nor backupsSettled covers the other: the chain and the tracked jobs belong to this
// one, fingerprint and settle jobs to backupsSettled. Code that needs all of it ended has to wait
// for both tasks.
AppModel::Task AppModel::idle() { return core().idle(); }

AppModel::Task AppModel::backupsSettled() { return core().backupsSettled(); }

// The record is returned by value, so a caller that keeps it holds a snapshot which later reads of
// the drives don't update.
std::optional<DriveRecord> AppModel::drive(const std::optional<QString>& id) const { return core().drive(id); }

AppModel::Task AppModel::volumeWillUnmount(const QString& mountPoint) { return core().volumeWillUnmount(mountPoint); }

AppModel::Task AppModel::drivesGone() { return core().drivesGone(); }

DrivesGone& AppModel::gone() { return core().gone(); }

DriveTrees& AppModel::trees() { return core().trees(); }

CopyTargets& AppModel::copyTargets() { return core().copyTargets(); }

const CopyTargets& AppModel::copyTargets() const { return core().copyTargets(); }

std::optional<DriveRecord> AppModel::target(const std::optional<QString>& card) const { return core().target(card); }

std::vector<Check1::Target> AppModel::checkTargets(const QString& card) const { return core().checkTargets(card); }

const CardSummary& AppModel::summary() const { return core().summary(); }

void AppModel::offerBackupSetup(const QString& drive) { core().offerBackupSetup(drive); }

void AppModel::rescanVolumes() { core().rescanVolumes(); }

void AppModel::refreshOnlyOnComputer() { core().refreshOnlyOnComputer(); }

void AppModel::settleBackups() { core().settleBackups(); }

GettingToKnow& AppModel::gettingToKnow() { return core().gettingToKnow(); }

const GettingToKnow& AppModel::gettingToKnow() const { return core().gettingToKnow(); }

bool AppModel::cardWork() const { return core().cardWork(); }

GateKeeper& AppModel::gateKeeper() { return core().gateKeeper(); }

CardSession& AppModel::openCard(const QString& card) { return core().openCard(card); }

bool AppModel::asleep() const { return core().asleep(); }

ChecksOff& AppModel::checksOff() { return core().checksOff(); }

SideBySideWindows& AppModel::sideBySide() { return core().sideBySide(); }

// Returns a task, not a finished read. The drive and mount point arrive as references good for
// this call only, while the job waits its turn on the chain, so it must carry copies.
AppModel::Task AppModel::scanVolume(const QString& drive, const QString& mountPoint, DriveRole role, bool quietly) {
    return core().scanVolume(drive, mountPoint, role, quietly);
}

// Pointers and references obtained earlier from card() or openCard() may dangle after this, as the
// session can be gone. Look the card up again and expect null.
void AppModel::endCardSession(const QString& card, bool keepVerdict) { core().endCardSession(card, keepVerdict); }

CardGroupFacts AppModel::groupFactsNow() const { return core().groupFactsNow(); }

void AppModel::stopAllCopies() { core().stopAllCopies(); }

bool AppModel::copyRunning() { return core().copyRunning(); }

SettingWrites& AppModel::settingWrites() { return core().settingWrites(); }

SidebarSettings& AppModel::sidebar() { return core().sidebar(); }

SecondCopyAnswers& AppModel::secondCopyAnswers() { return core().secondCopyAnswers(); }

DontCountRules& AppModel::dontCountRules() { return core().dontCountRules(); }

CopyOptions& AppModel::copyOptions() { return core().copyOptions(); }

ReleaseNotes& AppModel::releaseNotes() { return core().releaseNotes(); }

OpenAtLogin& AppModel::openAtLogin() { return core().openAtLogin(); }

QuietUpdates& AppModel::quietUpdates() { return core().quietUpdates(); }

void AppModel::openSort() { core().openSort(); }

// Gives a reference, so there is no way to say that no runner exists yet; ask only once start-up
// has made it.
BackupRunner& AppModel::backupRunner() const { return core().backupRunner(); }
