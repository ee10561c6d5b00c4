/*
 * Reports how far the drives' background jobs have come and changes the settings those jobs run
 * by. A change goes first to kept_ through changeKept, so that getters answer with it at once, and
 * then to the catalog through writeSettingsLater. Sessions are told to start again after kept_ has
 * changed. User pauses are held in knownDrives_ and take effect through syncGate.
 */
#include "VeskarModel/AppModel.h"

#include "VeskarModel/ModelSettings.h"

#include <algorithm>
#include <memory>
#include <utility>

// Getting to know drives, as the model holds it: the settings it runs by
// (how many days back, the whole drives asked for, the user's pauses), what a
// drive's settings row and backup sheet say, and waiting for the jobs. The
// jobs themselves, their lines and starting them again are the drive's
// session's (Drives/DriveSessionKnow.cpp).

namespace {

const QString knowDaysKey = QStringLiteral("know.days");

// Gives each drive a settings row of its own: drive "A1" is stored under "know.whole.A1".
QString knowWholeKey(const QString& drive) { return QStringLiteral("know.whole.") + drive; }

}  // namespace

// ---- Backup drives ----

BackupReadiness AppModel::backupDriveReadiness(const DriveRecord& d) const {
    // Running work is reported ahead of the stored counts, which are used when no job is active on
    // the drive.
    onModelThread();
    if (pluggedValue(findDriveSession(d.uuid), &DriveSession::busy)) return {QStringLiteral("Indexing\u2026"), false};
    if (const DriveSession* session = findDriveSession(d.uuid); session && session->fingerprinting())
        return {QStringLiteral("Fingerprinting \u00b7 %1%").arg(session->fingerprinting()->percent()), false};
    // An empty drive has nothing left to do, and returning here also keeps the division below from
    // dividing by zero.
    if (d.filesTotal <= 0) return {QStringLiteral("Ready"), true};
    // Whole-number division rounds down, so 999 of 1000 files give 99 and are not yet ready; the
    // drive is ready at 1000, which gives 100.
    const int64_t percent = d.filesHashed * 100 / d.filesTotal;
    if (percent > 99) return {QStringLiteral("Ready"), true};
    if (driveList_.isMounted(d)) return {QStringLiteral("%1% fingerprinted").arg(percent), false};
    return {QStringLiteral("Unplugged at %1% \u2014 plug it in to carry on").arg(percent), false};
}

void AppModel::finishBackupSetup() {
    onModelThread();
    changeKept([](KeptSettings& k) { k.backupsOffered = true; });
    writeSettingsLater([](Catalog& catalog) {
        ModelSettings::write(catalog, KeptSettings::backupsOfferedKey, QStringLiteral("yes"));
    });
    setShowBackupSetup(false);
}

AppModel::Task AppModel::fingerprintingDone() {
    onModelThread();
    // The list is drawn up once, so fingerprinting that starts after this call is not waited for.
    std::vector<Task> running;
    for (const auto& [id, session] : driveSessions_) {
        if (const std::optional<Task> job = session->fingerprintJob()) running.push_back(*job);
    }
    return whenAllEnded([running] { return running; });
}

// ---- Working drives ----

bool AppModel::knowsWholeDrive(const QString& id) const {
    onModelThread();
    return kept_.wholeDrives.contains(id);
}

int AppModel::knowDays() const {
    onModelThread();
    return kept_.knowDays;
}

void AppModel::setKnowDays(int days) {
    onModelThread();
    // The default is stored as no value, and anything below 1 as "1": setKnowDays(0) keeps one
    // day.
    const std::optional<QString> stored =
        days == KeptSettings::defaultKnowDays ? std::nullopt : std::optional(QString::number(std::max(days, 1)));
    // The number kept in memory is read from the stored text by knowDaysOf, so both come from the
    // same value.
    changeKept([&](KeptSettings& k) { k.knowDays = KeptSettings::knowDaysOf(stored); });
    writeSettingsLater([stored](Catalog& catalog) { ModelSettings::write(catalog, knowDaysKey, stored); });
    for (const DriveRecord& d : connectedWorking()) {
        if (DriveSession* session = findDriveSession(d.uuid)) session->getToKnowAgain();
    }
}

void AppModel::getToKnowWholeDrive(const DriveRecord& d) {
    onModelThread();
    // The id is copied because the settings are written later, when the record passed in may be
    // gone.
    const QString id = d.uuid;
    changeKept([&](KeptSettings& k) { k.wholeDrives.insert(id); });
    writeSettingsLater([id](Catalog& catalog) { ModelSettings::write(catalog, knowWholeKey(id), QStringLiteral("on")); });
    // Asking for the whole drive also ends the user's pause. The gate and the views are updated
    // just when there was one to drop.
    if (knownDrives_.drop(id, &KnownDrive::knowPaused)) {
        syncGate();
        announce(Field::knowPausedByUser);
    }
    if (DriveSession* session = findDriveSession(id)) session->getToKnowAgain();
}

void AppModel::pauseGettingToKnow(const DriveRecord& d) {
    onModelThread();
    // The pause is noted in the model alone; no settings row is written for it here.
    knownDrives_.open(d.uuid).knowPaused = true;
    syncGate();
    announce(Field::knowPausedByUser);
}

void AppModel::resumeGettingToKnow(const DriveRecord& d) {
    onModelThread();
    knownDrives_.drop(d.uuid, &KnownDrive::knowPaused);
    syncGate();
    announce(Field::knowPausedByUser);
}

Date AppModel::knowToday() const { return knowToday_(); }

std::shared_ptr<BackgroundGate> AppModel::gate() const { return gate_; }

// Once the whole drive is known the request is withdrawn, in memory and in the catalog, and
// knowState speaks of the last days again.
void AppModel::wholeDriveKnown(const QString& id) {
    changeKept([&](KeptSettings& k) { k.wholeDrives.remove(id); });
    writeSettingsLater([id](Catalog& catalog) { ModelSettings::write(catalog, knowWholeKey(id), std::nullopt); });
}

QString AppModel::knowState(const DriveRecord& d) {
    onModelThread();
    const bool whole = knowsWholeDrive(d.uuid);
    const DriveSession* session = findDriveSession(d.uuid);
    // Without a running job the text says what is known or still to come, and a pause is not
    // mentioned. With one it may read "Getting to know the last 30 days · 40% · paused".
    if (!session || !session->gettingToKnow()) {
        if (whole) return QStringLiteral("Whole drive: carries on next time it's plugged in");
        return QStringLiteral("Knows the last %1 days of footage, and anything Veskar has copied or checked")
            .arg(knowDays());
    }
    QString text = whole ? QStringLiteral("Getting to know the whole drive")
                         : QStringLiteral("Getting to know the last %1 days").arg(knowDays());
    text += QStringLiteral(" \u00b7 %1%").arg(session->gettingToKnow()->percent());
    if (knownDrives_.has(d.uuid, &KnownDrive::knowPaused)) text += QStringLiteral(" \u00b7 paused");
    return text;
}

AppModel::Task AppModel::gettingToKnowDone() {
    onModelThread();
    // Unlike fingerprintingDone, the list is gathered inside the callback, from the sessions as
    // they are when whenAllEnded asks. A job's landing is waited for as well as the job.
    return whenAllEnded([this] {
        std::vector<Task> running;
        for (const auto& [id, session] : driveSessions_) {
            if (const std::optional<Task> job = session->knowJob()) running.push_back(*job);
            if (const std::optional<Task> landing = session->knowLanding()) running.push_back(*landing);
        }
        return running;
    });
}
