/*
 * Words the runner's state without changing it. line() and rows() start from the per-drive
 * progress entries, while cardState() starts from the queue and turns to the finished backups only
 * when the card has no job left. Drive names come through the model, so without one the name
 * functions give a general phrase and the three state functions give nothing.
 */
#include "VeskarModel/Backups/BackupRunner.h"

#include "Common/StatusWords.h"
#include "Common/Text.h"
#include "VeskarModel/AppModel.h"
#include "VeskarModel/Backups/BackupPick.h"
#include "VeskarModel/Cards/CardSession.h"
#include "VeskarModel/Drives/DriveList.h"

#include <algorithm>

// Everything the runner says: a backup drive's summary line, the progress
// window's rows and a card's follow-on backup state.

QString BackupRunner::driveName(const QString& uuid) const {
    return model_ ? BackupPick::shownName(*model_, uuid) : QStringLiteral("the backup drive");
}

QString BackupRunner::driveNameOpening(const QString& uuid) const {
    return model_ ? BackupPick::shownNameOpening(*model_, uuid) : QStringLiteral("The backup drive");
}

// The first of equally long folders wins, and an empty list gives an empty string.
QString BackupRunner::foldersText(const std::vector<QString>& folders) {
    const QString* longest = nullptr;
    for (const QString& folder : folders) {
        // Counted in letters, as the back-up sheet names the same folders.
        if (!longest || Text::characterCount(folder) > Text::characterCount(*longest)) longest = &folder;
    }
    if (!longest) return {};
    return longest->split(u'/', Qt::SkipEmptyParts).join(QStringLiteral(" › "));
}

// Gives nothing for a drive without a progress entry. Otherwise the detail grows from left to
// right: label, file count, jobs waiting, status.
std::optional<std::pair<QString, QString>> BackupRunner::line(const QString& backup) const {
    const auto entry = progress_.find(backup);
    if (entry == progress_.end() || !model_) return std::nullopt;
    const Progress& p = entry->second;
    QString detail = p.label;
    if (p.files >= 1) {
        detail += Summary::dot + QString::number(std::min(p.file, p.files)) + QStringLiteral(" of ") +
                  QString::number(p.files);
    }
    // One is taken off for the job the line is already about, so 3 queued reads "2 more waiting".
    if (const int64_t queued = queuedFor(backup); queued >= 2) {
        detail += Summary::dot + QString::number(queued - 1) + QStringLiteral(" more waiting");
    }
    // The first that applies wins: a reason for waiting, then the pause, then the time left, then
    // the bytes. With none of them the status stays empty and no separator is added.
    QString status;
    if (p.waiting) status = *p.waiting;
    else if (paused_) status = pausedText;
    else if (p.secondsLeft) status = Summary::left(*p.secondsLeft);
    else if (p.bytesTotal >= 1) status = Summary::bytes(p.bytesDone) + QStringLiteral(" of ") + Summary::bytes(p.bytesTotal);
    if (!status.isEmpty()) detail += Summary::dot + status;
    return std::pair{QStringLiteral("Backing up to ") + driveName(backup), detail};
}

// Sorted by shown name, with the uuid as second key so that drives of the same name keep a steady
// order. A drive missing from the drive list sorts by its uuid instead.
std::vector<std::pair<QString, BackupProgressRow>> BackupRunner::rows() const {
    if (!model_) return {};
    std::vector<std::pair<QString, QString>> order;  // (sort key, uuid)
    for (const auto& [uuid, p] : progress_) {
        const QString name = driveName(uuid);
        const bool known = std::any_of(model_->driveList().all().begin(), model_->driveList().all().end(),
                                       [&](const DriveRecord& d) { return d.uuid == uuid; });
        order.emplace_back(known ? name : uuid, uuid);
    }
    std::sort(order.begin(), order.end());
    std::vector<std::pair<QString, BackupProgressRow>> out;
    for (const auto& [key, uuid] : order) {
        // at() finds each entry, because the order was filled from this same map just above.
        const Progress& p = progress_.at(uuid);
        out.emplace_back(uuid, BackupProgressRow::make(driveName(uuid), p.label, p.file, p.files, p.bytesDone,
                                                       p.bytesTotal, p.secondsLeft, p.waiting, paused_,
                                                       queuedFor(uuid) - 1));
    }
    return out;
}

// A card whose list of backups is empty gets no entry, as the key is made only when a name is
// added.
std::map<QString, std::vector<QString>> BackupRunner::cardDone() const {
    std::map<QString, std::vector<QString>> out;
    for (const auto& [card, backups] : cardDone_) {
        for (const CardBackup& b : backups) out[card].push_back(b.name);
    }
    return out;
}

// The backup drives that hold a copy of every file the card's latest check
// lists. A card shot on since its backup (its new clips put on the working
// drive by other means), or emptied, holds files no backup took; a drive
// forgotten or given another role since is no backup drive.
std::vector<QString> BackupRunner::backedUpOn(const QString& card) const {
    // Needs model_ to be set; cardState() tests it before calling here.
    const auto done = cardDone_.find(card);
    const Check1Result* check = cardValue(model_->card(card), &CardSession::check1);
    // The test for an empty file list matters: holdsEvery() is true for a check with no files, so
    // an emptied card would otherwise count as backed up on each drive in its list.
    if (done == cardDone_.end() || !check || !check->checked() || check->files.empty()) return {};
    std::vector<QString> out;
    for (const CardBackup& b : done->second) {
        const std::optional<DriveRecord> drive = model_->drive(b.backup);
        if (!drive || drive->role != DriveRole::backup) continue;
        if (b.holdsEvery(*check)) out.push_back(b.name);
    }
    return out;
}

// A file without a hash counts as not held, so a single one keeps the drive's name out of the
// list.
bool BackupRunner::CardBackup::holdsEvery(const Check1Result& check) const {
    return std::all_of(check.files.begin(), check.files.end(),
                       [&](const Check1Result::File& f) { return f.hash && prints.contains(*f.hash); });
}

// The card's first job in queue order decides the state. The cases are tested from most to least
// specific: folders to be made, running, waiting its turn, drive not mounted.
std::optional<BackupRunner::CardState> BackupRunner::cardState(const QString& card) const {
    if (!model_) return std::nullopt;
    const auto job = std::find_if(jobs_.begin(), jobs_.end(), [&](const Job& j) { return j.card == card; });
    if (job == jobs_.end()) {
        std::vector<QString> backups = backedUpOn(card);
        if (backups.empty()) return std::nullopt;
        return CardState{.kind = CardState::Case::done, .backups = std::move(backups)};
    }
    const QString name = driveName(job->backup);
    const QString opening = driveNameOpening(job->backup);
    if (const auto waits = needsFolders_.find(job->id); waits != needsFolders_.end()) {
        return CardState{.kind = CardState::Case::needsFolders, .backup = name, .backupOpening = opening, .folders = waits->second,
                         .job = job->id};
    }
    const auto entry = progress_.find(job->backup);
    // Progress is kept per drive, not per job, so the job's id must match too. Otherwise a card
    // still in the queue would show the figures of another card's backup to the same drive.
    if (entry != progress_.end() && entry->second.job == job->id && running_.contains(job->backup)) {
        const Progress& p = entry->second;
        // Follows the order line() uses but leaves out the bytes, which go into the fraction
        // instead: 3 GB of 12 GB gives 0.25, and an unknown total gives 0 rather than a division
        // by zero.
        QString detail;
        if (p.waiting) detail = *p.waiting;
        else if (paused_) detail = pausedText;
        else if (p.secondsLeft) detail = Summary::left(*p.secondsLeft);
        return CardState{.kind = CardState::Case::running, .backup = name, .backupOpening = opening, .file = p.file, .files = p.files,
                         .fraction = p.bytesTotal >= 1 ? static_cast<double>(p.bytesDone) / p.bytesTotal : 0.0,
                         .detail = detail};
    }
    // A job still queued for a mounted drive also counts as running, told apart by its detail text
    // and by having no file figures set.
    if (mounted(job->backup)) {
        return CardState{.kind = CardState::Case::running, .backup = name, .backupOpening = opening, .detail = waitingTurn};
    }
    return CardState{.kind = CardState::Case::unplugged, .backup = name, .backupOpening = opening};
}
