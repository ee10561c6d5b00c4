#include "VeskarModel/AppModel.h"

#include "VeskarModel/ModelFailure.h"
#include "VeskarModel/ModelSettings.h"

#include "VeskarCore/Catalog/CatalogThreadGuard.h"

#include <QtConcurrent>

// Release notes once per version, open at login once per identity, and the
// moment as the quiet-update policy sees it. Which notes were seen and whether
// open at login was applied are read and kept off the GUI thread; the shell's
// hooks are called when that lands. The quiet relaunch's mark is written and
// taken at once: it must be on disk before the installer stops the program,
// and the start-up waits for it before it shows any window.

namespace {

const QString notesSeen = QStringLiteral("notes.seen");
const QString loginAppliedFor = QStringLiteral("login.appliedFor");
const QString loginOpen = QStringLiteral("login.open");  // older; read once and deleted

}  // namespace

AppModel::Task AppModel::checkUpdateNotes(bool inTests) {
    onModelThread();
    const QString version = hooks_.loginAndUpdates.appVersion;
    if (version == u"?") return Tasks::done();
    if (!inTests && scope_ == Scope::fake) return Tasks::done();
    if (updateNotesHeld_) return Tasks::done();
    // Read and written on the queue of setting writes: a second check asked for
    // meanwhile sees the version this one recorded.
    Catalog* catalog = catalog_.get();
    const QFuture<bool> due = QtConcurrent::run(&settingWrites_, [catalog, version] {
        const std::optional<QString> seen = ModelSettings::read(*catalog, notesSeen);
        // A first run never shows release notes: its version counts as seen.
        if (!ModelSettings::isIntroDone(*catalog)) {
            ModelSettings::write(*catalog, notesSeen, version);
            return false;
        }
        if (seen == version) return false;
        ModelSettings::write(*catalog, notesSeen, version);
        return true;
    });
    auto done = Tasks::startedPromise();
    Tasks::whenFinished<bool>(this, due, [this, version, done](const QFuture<bool>& f) {
        bool show = false;
        try {
            show = f.result();
        } catch (...) {
            ModelFailure::passedOver(QStringLiteral("reading which release notes were seen"));
        }
        const std::vector<UpdateNote> notes = show ? UpdateNotes::notes(version, updateNotesExtra_)
                                                   : std::vector<UpdateNote>();
        if (!notes.empty() && hooks_.loginAndUpdates.showUpdateNotes)
            hooks_.loginAndUpdates.showUpdateNotes(version, notes);
        done->finish();
    });
    const Task landed = done->future();
    trackJob([landed] { return landed; });
    return landed;
}

void AppModel::holdUpdateNotes() {
    onModelThread();
    updateNotesHeld_ = true;
}

AppModel::Task AppModel::applyOpenAtLoginOnce(const QString& identity) {
    onModelThread();
    // Read and written in one step on the queue of setting writes, so a second
    // call meanwhile finds it applied.
    Catalog* catalog = catalog_.get();
    const QFuture<bool> due = QtConcurrent::run(&settingWrites_, [catalog, identity] {
        const bool wasOff = ModelSettings::read(*catalog, loginOpen) == QStringLiteral("off");
        if (!ModelSettings::isIntroDone(*catalog)) return false;
        if (!wasOff && ModelSettings::read(*catalog, loginAppliedFor) == identity) return false;
        ModelSettings::write(*catalog, loginOpen, std::nullopt);
        ModelSettings::write(*catalog, loginAppliedFor, identity);
        return true;
    });
    auto done = Tasks::startedPromise();
    Tasks::whenFinished<bool>(this, due, [this, done](const QFuture<bool>& f) {
        bool apply = false;
        try {
            apply = f.result();
        } catch (...) {
            ModelFailure::passedOver(QStringLiteral("reading whether the program opens at login"));
        }
        if (apply && hooks_.loginAndUpdates.setOpenAtLogin) hooks_.loginAndUpdates.setOpenAtLogin(true);
        done->finish();
    });
    const Task landed = done->future();
    trackJob([landed] { return landed; });
    return landed;
}

bool AppModel::openAtLoginWaiting() {
    onModelThread();
    const CatalogThreadGuard::Forbid noCatalog;
    return kept_.introDone && scope_ != Scope::fake && !hooks_.loginAndUpdates.openAtLogin();
}

AutoUpdate::Now AppModel::autoUpdateNow(double idle, bool windowOpen) {
    onModelThread();
    const CatalogThreadGuard::Forbid noCatalog;
    AutoUpdate::Now now;
    now.idle = idle;
    now.copying = copyRunning();
    now.backingUp = backupRunner_->backingUp();
    now.checking = cards_.any(&CardSession::reading);
    now.cardIn = !driveList_.connectedCards().empty();
    for (const auto& [id, session] : driveSessions_) {
        now.checking = now.checking || session->busy() || session->fingerprinting() || session->gettingToKnow();
        const bool looksLikeCard = session->classification() && session->classification()->kind == VolumeKind::card;
        if (session->mount() && looksLikeCard) now.cardIn = true;
    }
    now.windowOpen = windowOpen;
    now.asleep = asleep();
    now.introDone = kept_.introDone;
    now.otherWork = otherWorkRunning_ && otherWorkRunning_();
    return now;
}

bool AppModel::autoUpdatesOn() {
    onModelThread();
    return hooks_.loginAndUpdates.autoUpdates ? hooks_.loginAndUpdates.autoUpdates() : false;
}

void AppModel::setAutoUpdatesOn(bool on) {
    onModelThread();
    // The switch lives with the updater: views redraw from it.
    emit modelChanged();
    hooks_.loginAndUpdates.setAutoUpdates(on);
}

void AppModel::markQuietRelaunch() {
    onModelThread();
    AutoUpdate::markQuietRelaunch(*catalog_, now());
}

bool AppModel::takeQuietRelaunch() {
    onModelThread();
    return AutoUpdate::takeQuietRelaunch(*catalog_, now());
}
