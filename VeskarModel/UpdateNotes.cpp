#include "VeskarModel/AppModel.h"

#include "VeskarModel/ModelSettings.h"

#include "VeskarCore/Catalog/CatalogThreadGuard.h"

// Release notes once per version, open at login once per identity, and the
// moment as the quiet-update policy sees it.

namespace {

const QString notesSeen = QStringLiteral("notes.seen");
const QString loginAppliedFor = QStringLiteral("login.appliedFor");
const QString loginOpen = QStringLiteral("login.open");  // older; read once and deleted

}  // namespace

void AppModel::checkUpdateNotes(bool inTests) {
    onModelThread();
    const QString version = hooks_.loginAndUpdates.appVersion;
    if (version == u"?") return;
    if (!inTests && scope_ == Scope::fake) return;
    if (updateNotesHeld_) return;
    const std::optional<QString> seen = ModelSettings::read(*catalog_, notesSeen);
    // A first run never shows release notes: its version counts as seen.
    if (!ModelSettings::isIntroDone(*catalog_)) {
        ModelSettings::write(*catalog_, notesSeen, version);
        return;
    }
    if (seen == version) return;
    ModelSettings::write(*catalog_, notesSeen, version);
    const std::vector<UpdateNote> notes = UpdateNotes::notes(version, updateNotesExtra_);
    if (!notes.empty()) hooks_.loginAndUpdates.showUpdateNotes(version, notes);
}

void AppModel::holdUpdateNotes() {
    onModelThread();
    updateNotesHeld_ = true;
}

void AppModel::applyOpenAtLoginOnce(const QString& identity) {
    onModelThread();
    const bool wasOff = ModelSettings::read(*catalog_, loginOpen) == QStringLiteral("off");
    if (!ModelSettings::isIntroDone(*catalog_)) return;
    if (!wasOff && ModelSettings::read(*catalog_, loginAppliedFor) == identity) return;
    hooks_.loginAndUpdates.setOpenAtLogin(true);
    ModelSettings::write(*catalog_, loginOpen, std::nullopt);
    ModelSettings::write(*catalog_, loginAppliedFor, identity);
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
    now.checking = !busy_.empty() || cards_.any(&CardSession::reading) || !fingerprinting().empty() || !gettingToKnow().empty();
    now.cardIn = !connectedCards().empty();
    for (const auto& [id, mountPoint] : mounts_) {
        const auto seen = classifications_.find(id);
        if (seen != classifications_.end() && seen->second.kind == VolumeKind::card) now.cardIn = true;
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
