/*
 * Answers what is known of a drive and keeps the settings that decide how far back getting to know
 * it reaches. A choice changes the kept settings in memory first and is then handed to the host to
 * be written to the catalog, so questions asked meanwhile already see the new value. Pauses live
 * in the known drives instead, and each change of one syncs the gate before the signal goes out.
 * Progress is read from the drive's session, which may not exist, so the texts fall back on the
 * drive's record or the settings.
 */
#include "VeskarModel/Drives/GettingToKnow.h"

#include "VeskarModel/Drives/DriveList.h"
#include "VeskarModel/Drives/GettingToKnowHost.h"
#include "VeskarModel/Drives/KnownDrives.h"
#include "VeskarModel/JobChain.h"
#include "VeskarModel/ModelSettings.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

const QString knowDaysSetting = QStringLiteral("know.days");

QString knowWholeSetting(const QString& drive) { return QStringLiteral("know.whole.") + drive; }

}  // namespace

GettingToKnow::GettingToKnow(GettingToKnowHost& host, KnownDrives& known, DriveSessions& sessions,
                             const DriveList& drives, JobChain& jobs, QObject* parent)
    : QObject(parent), host_(host), known_(known), sessions_(sessions), drives_(drives), jobs_(jobs) {}

// The pointer is borrowed from the session map, which owns the session; null means the drive has
// none.
const DriveSession* GettingToKnow::sessionOf(const QString& drive) const {
    const auto at = sessions_.find(drive);
    return at == sessions_.end() ? nullptr : at->second.get();
}

// ---- Backup drives ----

BackupReadiness GettingToKnow::backupReadiness(const DriveRecord& d) const {
    // Running work is answered first, so a drive being indexed or fingerprinted is not called
    // ready, whatever its record counts.
    const DriveSession* session = sessionOf(d.uuid);
    if (session && session->busy()) return {QStringLiteral("Indexing\u2026"), false};
    if (session && session->fingerprinting())
        return {QStringLiteral("Fingerprinting \u00b7 %1%").arg(session->fingerprinting()->percent()), false};
    // No files is ready only for a drive read whole and found empty: one
    // pulled before its first read ended is not known yet.
    if (d.filesTotal <= 0 && d.wasRead()) return {QStringLiteral("Ready"), true};
    // Whole-number division rounds down: 995 of 1000 files gives 99, which is not ready yet, and
    // only 1000 gives 100. A drive with no files that was never read gets 0, which also avoids
    // dividing by zero.
    const int64_t percent = d.filesTotal > 0 ? d.filesHashed * 100 / d.filesTotal : 0;
    if (percent > 99) return {QStringLiteral("Ready"), true};
    if (drives_.isMounted(d)) return {QStringLiteral("%1% fingerprinted").arg(percent), false};
    return {QStringLiteral("Unplugged at %1% \u2014 plug it in to carry on").arg(percent), false};
}

// ---- Working drives ----

bool GettingToKnow::knowsWholeDrive(const QString& id) const { return host_.keptSettings().wholeDrives.contains(id); }

int GettingToKnow::knowDays() const { return host_.keptSettings().knowDays; }

void GettingToKnow::setKnowDays(int days) {
    // The default is kept as no value, and anything below 1 becomes 1, so 0 is stored as "1".
    // Memory is then set from this same stored form, so the two agree.
    const std::optional<QString> stored =
        days == KeptSettings::defaultKnowDays ? std::nullopt : std::optional(QString::number(std::max(days, 1)));
    host_.changeKeptSettings([&](KeptSettings& k) { k.knowDays = KeptSettings::knowDaysOf(stored); });
    // The write runs later, so it takes its own copy of the value.
    host_.writeSettingsLater([stored](Catalog& catalog) { ModelSettings::write(catalog, knowDaysSetting, stored); });
    for (const DriveRecord& d : host_.connectedWorking()) {
        if (const auto at = sessions_.find(d.uuid); at != sessions_.end()) at->second->getToKnowAgain();
    }
}

void GettingToKnow::knowWholeDrive(const DriveRecord& d) {
    const QString id = d.uuid;
    host_.changeKeptSettings([&](KeptSettings& k) { k.wholeDrives.insert(id); });
    host_.keepSettingLater([id](Catalog& catalog) { catalog.setSetting(knowWholeSetting(id), QStringLiteral("on")); });
    // Only a drive that was paused gives true here, so the gate and the signal are left alone
    // otherwise.
    if (known_.drop(id, &KnownDrive::knowPaused)) {
        host_.syncGate();
        emit pausesChanged();
    }
    if (const auto at = sessions_.find(id); at != sessions_.end()) at->second->getToKnowAgain();
}

void GettingToKnow::wholeDriveKnown(const QString& id) {
    host_.changeKeptSettings([&](KeptSettings& k) { k.wholeDrives.remove(id); });
    host_.writeSettingsLater([id](Catalog& catalog) { ModelSettings::write(catalog, knowWholeSetting(id), std::nullopt); });
}

void GettingToKnow::pause(const DriveRecord& d) {
    // Makes the drive's entry when it has none, so a drive without a session can be paused too.
    known_.open(d.uuid).knowPaused = true;
    host_.syncGate();
    emit pausesChanged();
}

void GettingToKnow::resume(const DriveRecord& d) {
    // This may remove the drive's whole entry, when the pause was the last thing it held.
    known_.drop(d.uuid, &KnownDrive::knowPaused);
    host_.syncGate();
    emit pausesChanged();
}

bool GettingToKnow::paused(const QString& drive) const { return known_.has(drive, &KnownDrive::knowPaused); }

QString GettingToKnow::state(const DriveRecord& d) const {
    const bool whole = knowsWholeDrive(d.uuid);
    const DriveSession* session = sessionOf(d.uuid);
    // Without a running job the text leaves out a pause, even when one is set.
    if (!session || !session->gettingToKnow()) {
        if (whole) return QStringLiteral("Whole drive: carries on next time it's plugged in");
        return QStringLiteral("Knows the last %1 days of footage, and anything Veskar has copied or checked")
            .arg(knowDays());
    }
    QString text = whole ? QStringLiteral("Getting to know the whole drive")
                         : QStringLiteral("Getting to know the last %1 days").arg(knowDays());
    text += QStringLiteral(" \u00b7 %1%").arg(session->gettingToKnow()->percent());
    if (paused(d.uuid)) text += QStringLiteral(" \u00b7 paused");
    return text;
}

Tasks::Task GettingToKnow::done() {
    // The jobs are gathered by a function, not passed as a fixed list, so that runs started during
    // the wait can be found as well. A session can give two tasks, its job and that job's landing,
    // and both are waited for.
    return jobs_.whenAllEnded([this] {
        std::vector<Tasks::Task> running;
        for (const auto& [id, session] : sessions_) {
            if (const std::optional<Tasks::Task> job = session->knowJob()) running.push_back(*job);
            if (const std::optional<Tasks::Task> landing = session->knowLanding()) running.push_back(*landing);
        }
        return running;
    });
}
