#include "VeskarModel/Backups/BackupRunner.h"

#include "VeskarCore/Copy/BackupTo.h"
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarModel/AppModel.h"
#include "VeskarModel/Drives/DriveSession.h"
#include "VeskarModel/Flow.h"
#include "VeskarModel/ModelFailure.h"
#include "VeskarModel/ModelSettings.h"

#include <QSet>
#include <QTimer>
#include <algorithm>
#include <map>

// The queue, its saved form, the window flag and the questions views ask.

BackupRunner::BackupRunner(double gateSeconds, std::function<double(int file)> pace,
                           std::function<void(const QString& backup)> planning,
                           std::function<void(const QString& backup)> planned, QObject* parent)
    : QObject(parent),
      gateSeconds_(gateSeconds),
      pace_(std::move(pace)),
      planning_(std::move(planning)),
      planned_(std::move(planned)) {
    // Copies wait at the gate for as long as card work or a pause lasts: a
    // thread per backup drive, never short of one.
    threads_.setMaxThreadCount(64);
}

BackupRunner::~BackupRunner() { endWithin(-1); }

bool BackupRunner::endWithin(int ms) {
    // The saved queue still unread: it is read once more on the way out, on
    // the setting writes the end waits for, so the jobs queued since are kept
    // with it should it read now, though no pump or save came after it could.
    if (!gone_->exchange(true) && savedUnread_ && model_) saveBesideUnread(true);
    for (const auto& [backup, task] : running_) gate_->stop(backup);
    return threads_.waitForDone(ms);
}

auto BackupRunner::savedJobs(Catalog& catalog) -> Job::Saved {
    try {
        return {.text = catalog.setting(jobsKey)};
    } catch (const std::exception&) {
        ModelFailure::passedOver(QStringLiteral("reading the saved backup queue"));
        return {.unread = true};
    }
}

void BackupRunner::loadJobs(AppModel& model, const Job::Saved& saved) {
    model_ = &model;
    jobs_ = Job::fromSaved(saved.text);
    savedUnread_ = saved.unread;
    announce(Field::jobs);
    // Checks coming on again start what waited meanwhile: a refresh pumps
    // only when the mounts changed, and they seldom have.
    connect(&model, &AppModel::changed, this, [this](AppModel::Field field) {
        if (field == AppModel::Field::asleep) pump();
    });
}

AppModel* BackupRunner::model() const { return model_.data(); }

void BackupRunner::save() {
    if (!model_) return;
    // Saved over, the queue that could not be read would lose its jobs (a
    // card's backup waiting for its drive among them).
    if (savedUnread_) return saveBesideUnread();
    std::optional<QString> text;  // none: the setting goes
    if (!jobs_.empty()) {
        text = Job::saveText(jobs_);
        if (!text) return;  // logged; what is stored stays
    }
    // Off the GUI thread, after the saves asked for before: the last one asked for is what stays.
    model_->writeSettingsLater([text](Catalog& catalog) { ModelSettings::write(catalog, jobsKey, text); });
}

void BackupRunner::readSavedAgain() {
    if (!model_ || !savedUnread_ || readingSaved_) return;
    saveBesideUnread();
}

void BackupRunner::saveBesideUnread(bool last) {
    readingSaved_ = true;
    // The read and the write are one step on the queue of the setting writes
    // (so it reads what was written before it), and that queue is waited for
    // at the end: jobs queued meanwhile are kept with the saved ones even when
    // the program ends before the answer is heard here. `earlier`: the saved
    // queue as first read, on that queue's thread only; each later step merges
    // it again rather than what the step before it wrote, where jobs that have
    // left since may stand.
    auto found = std::make_shared<std::optional<std::vector<Job>>>();
    const Tasks::Task asked = model_->writeSettingsLater(
        [earlier = savedEarlier_, found, ours = jobs_, last](Catalog& catalog) {
            if (!*earlier) {
                const Job::Saved read = savedJobs(catalog);
                if (read.unread) {  // nothing is written over it
                    if (last && !ours.empty())
                        qCWarning(modelLog) << "ending with" << ours.size()
                                            << "backup jobs not kept: the saved queue still cannot be read";
                    return;
                }
                *earlier = Job::fromSaved(read.text);
            }
            std::vector<Job> whole = **earlier;
            std::erase_if(whole, [&](const Job& saved) {
                return std::any_of(ours.begin(), ours.end(), [&](const Job& j) { return j.id == saved.id; });
            });
            *found = whole;
            whole.insert(whole.end(), ours.begin(), ours.end());
            std::optional<QString> text;
            if (!whole.empty()) {
                text = Job::saveText(whole);
                if (!text) return;  // logged; what is stored stays
            }
            ModelSettings::write(catalog, jobsKey, text);
        });
    Tasks::afterDone(this, asked, [this, found] {
        readingSaved_ = false;
        // Still unread: read again at the next pump or save.
        if (!*found || !savedUnread_ || !model_) return;
        savedUnread_ = false;
        std::vector<Job> earlier = std::move(**found);
        std::erase_if(earlier, [&](const Job& saved) {
            return std::any_of(jobs_.begin(), jobs_.end(), [&](const Job& j) { return j.id == saved.id; });
        });
        jobs_.insert(jobs_.begin(), earlier.begin(), earlier.end());
        save();
        announce(Field::jobs);
        pump();
    });
}

void BackupRunner::queue(Job job) {
    jobs_.push_back(std::move(job));
    save();
    announce(Field::jobs);
    pump();
    if (window_.shown && model_) model_->hooks().windows.showBackupProgress();
}

void BackupRunner::removeJob(const QUuid& id) {
    const auto before = jobs_.size();
    std::erase_if(jobs_, [&](const Job& j) { return j.id == id; });
    if (jobs_.size() == before) return;
    save();
    announce(Field::jobs);
}

void BackupRunner::start(Job job, bool byUser) {
    if (!model_ || model_->asleep()) return;
    if (byUser) {
        window_.started(true);
        announce(Field::window);
    }
    queue(std::move(job));
}

namespace {

// What a card's follow-on backup is to cover on the working drive.
struct CardCopies {
    std::vector<QString> paths;
    std::map<QString, QString> fingerprints;  // each path's, as read from the card
    bool whole = true;  // every file of the card has a known copy among them
};

// The copies of the card's files on the working drive: those this copy made,
// and those its check found there already (from an earlier copy of the card),
// each card file's first match, with the card file's fingerprint. A file with
// a copy on neither drive, whose copy there the check took from memory, or
// whose fingerprint is not known, keeps the card from counting whole.
CardCopies cardCopies(const Check1Result& check, const VerifiedCopy::Report& report) {
    CardCopies out;
    const std::vector<VerifiedCopy::Outcome> copied = report.copied();
    QSet<QString> copiedNow;
    const auto list = [&](const QString& path, const std::optional<QString>& hash) {
        const auto [known, added] = out.fingerprints.try_emplace(path, hash.value_or(QString()));
        if (added) out.paths.push_back(path);
        // Two card files of other bytes cannot share one copy.
        if (!hash || hash->isEmpty() || known->second != *hash) out.whole = false;
    };
    for (const VerifiedCopy::Outcome& outcome : copied) {
        list(outcome.item.destination(), outcome.item.hash);
        copiedNow.insert(outcome.item.source);
    }
    // A file that failed, was passed over or never started has a copy on
    // neither drive.
    if (report.stopped || copied.size() != report.outcomes.size()) out.whole = false;
    const bool judged = check.checked() && check.targetPluggedIn;
    for (const Check1Result::File& file : check.files) {
        if (copiedNow.contains(file.path)) continue;
        if (file.status != Status::green || file.matches.isEmpty()) {
            out.whole = false;
            continue;
        }
        list(file.matches.front(), file.hash);
        if (!judged) out.whole = false;
    }
    // Without its fingerprint a path is copied as it reads now.
    std::erase_if(out.fingerprints, [](const auto& entry) { return entry.second.isEmpty(); });
    return out;
}

}  // namespace

void BackupRunner::cardCopied(const QString& card, const Check1Result& check, const VerifiedCopy::Plan& plan,
                              const VerifiedCopy::Report& report) {
    if (!model_ || report.copied().empty()) return;
    // The files just copied are on no backup drive yet: an earlier backup of
    // the card speaks for the card no more, whether or not this copy's backup
    // is queued, and whatever becomes of it.
    if (cardDone_.erase(card) > 0) announce(Field::cardDone);
    // Whether cards are backed up after their copy could not be read (logged
    // with the failure's kind), and the user did not tick the card either way:
    // the card's backup to each plugged-in backup drive is told as not
    // started rather than left out untold, as for a drive whose choices are
    // not known. The setting is read again with the drives.
    const bool tickUnknown =
        !cardTick_.contains(card) && model_->backupChoicesKeeping().choices().afterCardUnread;
    if (!tickUnknown && !ticked(card)) return;
    const CardCopies copies = cardCopies(check, report);
    for (const DriveRecord& backup : cardTargets()) {
        if (!model_ || model_->asleep()) return;
        if (tickUnknown) {
            tell(QStringList{startFailure(plan.sourceName(), driveName(backup.uuid))});
            continue;
        }
        queue(Job{.id = QUuid::createUuid(), .working = plan.target.uuid, .backup = backup.uuid, .folders = {},
                  .paths = copies.paths, .label = plan.sourceName(), .card = card, .keepBoth = false, .aboveOK = false,
                  .wholeCard = copies.whole, .fingerprints = copies.fingerprints});
    }
    // A plugged-in backup drive whose choices could not be read (logged with
    // the failure's kind) may be one the card's files go to: its backup is
    // told as not started rather than left out untold. Its choices are read
    // again with the drives.
    for (const DriveRecord& backup : model_->backupChoicesKeeping().unreadDrives()) {
        if (!model_ || model_->asleep()) return;
        if (mounted(backup.uuid)) tell(QStringList{startFailure(plan.sourceName(), driveName(backup.uuid))});
    }
}

Tasks::Task BackupRunner::backupDriveRead(const QString& backup) {
    if (!model_) return Tasks::done();
    std::set<QString> prints;
    for (const auto& [card, backups] : cardDone_) {
        for (const CardBackup& b : backups) {
            if (b.backup == backup) prints.insert(b.prints.begin(), b.prints.end());
        }
    }
    if (prints.empty()) return Tasks::done();
    const int64_t recorded = recordedOn_[backup];
    const QString doing = QStringLiteral("looking for the cards' backups on ") + backup;
    Catalog* catalog = &model_->catalog();
    // A catalog that cannot be read leaves the records as they are (the flow logs it).
    return Flow<std::set<QString>>(this, threads_, doing)
        .step(
            [catalog, backup, prints](std::set<QString>&, const WorkContext&) {
                std::set<QString> gone;
                for (const QString& print : prints) {
                    if (catalog->filesWithHash(backup, print).empty()) gone.insert(print);
                }
                return gone;
            },
            [](std::set<QString>& gone, std::set<QString> found) { gone = std::move(found); })
        .start([this, backup, recorded](std::set<QString>& gone, const FlowResult& result) {
            if (!result.done() || gone.empty() || !model_) return;
            // A backup recorded meanwhile may have put back what was missing: look again.
            if (recordedOn_[backup] != recorded) {
                model_->trackJob([this, backup] { return backupDriveRead(backup); });
                return;
            }
            for (auto& [card, backups] : cardDone_) {
                for (CardBackup& b : backups) {
                    if (b.backup == backup) std::erase_if(b.prints, [&](const QString& p) { return gone.contains(p); });
                }
            }
            announce(Field::cardDone);
        });
}

void BackupRunner::stop(const std::optional<QString>& backup, bool keep) {
    for (const auto& [id, task] : running_) {
        if (!backup || *backup == id) gate_->stop(id);
    }
    if (!keep) {
        std::erase_if(jobs_, [&](const Job& j) { return !backup || j.backup == *backup; });
        std::erase_if(needsFolders_, [&](const auto& entry) {
            return std::none_of(jobs_.begin(), jobs_.end(), [&](const Job& j) { return j.id == entry.first; });
        });
        save();
        announce(Field::jobs);
        announce(Field::needsFolders);
    }
    closeWindowWhenIdle();
}

Tasks::Task BackupRunner::stopAndWait(const QString& backup) {
    const auto task = running_.find(backup);
    if (task == running_.end()) return Tasks::done();
    gate_->stop(backup);
    return task->second.done->future();
}

Tasks::Task BackupRunner::letGoOf(const QString& drive) {
    ++ejecting_[drive];
    QStringList backups{drive};
    for (const Job& job : jobs_) {
        if (job.working == drive && !backups.contains(job.backup)) backups << job.backup;
    }
    std::vector<Tasks::Task> tasks;
    for (const QString& backup : backups) {
        if (running_.contains(backup)) tasks.push_back(stopAndWait(backup));
    }
    if (tasks.empty()) return Tasks::done();
    Tasks::Promise all = Tasks::startedPromise();
    auto left = std::make_shared<size_t>(tasks.size());
    for (const Tasks::Task& task : tasks) {
        Tasks::afterDone(this, task, [all, left] {
            if (--*left == 0) all->finish();
        });
    }
    return all->future();
}

void BackupRunner::ejected(const QString& drive) {
    const auto at = ejecting_.find(drive);
    if (at == ejecting_.end() || --at->second > 0) return;
    ejecting_.erase(at);
    pump();
}

void BackupRunner::holdWhileLeaving(const QString& drive) { ++ejecting_[drive]; }

void BackupRunner::driveLeaving(const QString& drive) {
    for (const auto& [backup, task] : running_) {
        const bool readsFrom = std::any_of(jobs_.begin(), jobs_.end(), [&](const Job& j) {
            return j.backup == backup && j.working == drive;
        });
        if (backup == drive || readsFrom) gate_->stop(backup);
    }
}

void BackupRunner::togglePause() {
    paused_ = !paused_;
    gate_->setPaused(paused_);
    announce(Field::paused);
}

void BackupRunner::makeFolders(const QUuid& id) {
    const auto job = std::find_if(jobs_.begin(), jobs_.end(), [&](const Job& j) { return j.id == id; });
    if (job == jobs_.end()) return;
    job->aboveOK = true;
    needsFolders_.erase(id);
    save();
    announce(Field::jobs);
    announce(Field::needsFolders);
    pump();
}

bool BackupRunner::isRunning(const QString& backup) const {
    return running_.contains(backup) || progress_.contains(backup);
}

bool BackupRunner::backingUp() const { return !running_.empty() || !progress_.empty(); }

bool BackupRunner::mounted(const QString& drive) const { return model_ && model_->driveList().mountOf(drive); }

bool BackupRunner::eligible(const Job& job, const QString& backup) const {
    return job.backup == backup && mounted(job.working) && mounted(job.backup) && !needsFolders_.contains(job.id) &&
           !ejecting_.contains(job.working) && !ejecting_.contains(job.backup);
}

int64_t BackupRunner::queuedFor(const QString& backup) const {
    return std::count_if(jobs_.begin(), jobs_.end(), [&](const Job& j) { return j.backup == backup; });
}

std::optional<DriveRecord> BackupRunner::target(const QString&) const {
    if (!model_) return std::nullopt;
    std::optional<DriveRecord> first;
    const BackupChoices& choices = model_->backupChoicesKeeping().choices();
    for (const DriveRecord& backup : model_->driveList().backups()) {
        if (!mounted(backup.uuid)) continue;
        if (choices.isOn(backup.uuid) && choices.place(backup.uuid)) return backup;
        if (!first) first = backup;
    }
    return first;
}

std::vector<DriveRecord> BackupRunner::cardTargets() const {
    if (!model_) return {};
    std::vector<DriveRecord> out;
    for (const DriveRecord& backup : model_->backupChoicesKeeping().targets()) {
        if (mounted(backup.uuid)) out.push_back(backup);
    }
    return out;
}

bool BackupRunner::ticked(const QString& card) const {
    if (const auto tick = cardTick_.find(card); tick != cardTick_.end()) return tick->second;
    return model_ && model_->backupChoicesKeeping().choices().afterCard;
}

void BackupRunner::setCardTick(const QString& card, bool on) {
    cardTick_[card] = on;
    announce(Field::cardTick);
}

void BackupRunner::tell(QStringList lines) {
    if (result_) {
        laterResults_.push_back(std::move(lines));
        return;
    }
    result_ = std::move(lines);
    announce(Field::result);
}

void BackupRunner::setResult(std::optional<QStringList> lines) {
    result_ = std::move(lines);
    if (!result_ && !laterResults_.empty()) {
        result_ = laterResults_.front();
        laterResults_.erase(laterResults_.begin());
    }
    announce(Field::result);
}

void BackupRunner::showWindow() {
    window_.reopened();
    announce(Field::window);
    if (model_) model_->hooks().windows.showBackupProgress();
}

void BackupRunner::windowClosed() {
    window_.closed();
    announce(Field::window);
}
