#include "VeskarUI/Backups/BackUpSheet.h"

#include "Common/Tasks.h"
#include "VeskarCore/Checks/Check1Preview.h"
#include "VeskarCore/Copy/BackupTo.h"
#include "VeskarModel/AppModel.h"
#include "VeskarModel/Drives/DriveList.h"
#include "VeskarModel/Drives/KnownDrive.h"
#include "VeskarModel/Backups/BackupAsks.h"
#include "VeskarModel/Backups/BackupPick.h"
#include "VeskarModel/Backups/BackupSheetWords.h"
#include "VeskarModel/ModelFailure.h"
#include "VeskarUI/Backups/BackupFolderBrowser.h"
#include "VeskarUI/Kit/Blocks.h"

#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>

// The back-up sheet's state, the values it works out on every redraw, its
// preview task and its actions.

BackUpSheet::BackUpSheet(AppModel& model, const BackupAsk& ask, QWidget* parent)
    : QWidget(parent), model_(model), ask_(ask), askingWhere_(ask.askWhere) {
    setObjectName(QStringLiteral("backUpSheet"));
    // First shown: every offered project ticked; a folder stored for backups picked in the browser.
    for (const QString& path : offeredPaths()) ticked_.insert(path);
    if (const std::optional<BackupTo::Place> stored = model_.backupChoicesKeeping().choices().place(ask_.backup);
        stored && stored->kind == BackupTo::Place::Case::inside) {
        sameFolders_ = false;
        browse_ = stored->folder;
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Both pages in one column, only the one on show visible: the sheet is as
    // tall as that page needs (a stack would give it the taller page's height).
    layout->addWidget(buildWhere());
    layout->addWidget(buildPlan());

    connect(&model_, &AppModel::changed, this, [this](AppModel::Field f) {
        using F = AppModel::Field;
        if (f == F::drives || f == F::mounts || f == F::check2 || f == F::backupMarks) changed();
    });
    connect(&model_, &AppModel::modelChanged, this, [this] { refresh(); });
    connect(&BackupAsks::of(model_).preview(), &BackupPreview::changed, this, [this] { refreshStatus(); });
    changed();
}

// ---- Values worked out afresh ----

// As the back-up button and the backup check name it.
QString BackUpSheet::backupName() const { return BackupPick::shownName(model_, ask_.backup); }
// As the checks name it: a nameless drive by the folder it was mounted at.
QString BackUpSheet::workingName() const {
    const std::optional<DriveRecord> working = model_.drive(ask_.working);
    return working ? Check1::placeName(*working, DriveRole::working) : QStringLiteral("the working drive");
}

const Check2Result* BackUpSheet::check() const {
    return knownValue(model_.known(ask_.working), &KnownDrive::check2);
}

std::optional<DriveRecord> BackUpSheet::backupRecord() const {
    for (const DriveRecord& d : model_.driveList().all()) {
        if (d.uuid == ask_.backup) return d;
    }
    return std::nullopt;
}

// The same lookup as the back-up button's, so the sheet offers what the button did.
std::vector<Check2Result::Project> BackUpSheet::offered() const {
    return BackupPick::toBackUp(model_, ask_.working, ask_.folder, backupRecord());
}

std::vector<Check2Result::Project> BackUpSheet::stillChecking() const {
    return BackupPick::stillChecking(model_, ask_.working, ask_.folder, backupRecord());
}

QStringList BackUpSheet::offeredPaths() const {
    QStringList out;
    for (const Check2Result::Project& p : offered()) out << p.path;
    return out;
}

QStringList BackUpSheet::tickedPaths() const {
    QStringList out;
    for (const QString& path : offeredPaths()) {
        if (ticked_.contains(path)) out << path;
    }
    return out;
}

QSet<QString> BackUpSheet::ticked() const {
    const QStringList paths = tickedPaths();
    return QSet<QString>(paths.begin(), paths.end());
}

QStringList BackUpSheet::missing() const {
    const std::optional<BackupTo::Plan>& plan = askingWhere_ ? wherePreview_ : preview_;
    return plan ? plan->missingAbove : QStringList{};
}

bool BackUpSheet::hardDrive() const {
    for (const DriveRecord& d : model_.driveList().all()) {
        if (d.uuid == ask_.backup) return d.medium == MediumType::hdd;
    }
    return false;
}

BackupPreview::Ask BackUpSheet::previewAsk() const {
    BackupPreview::Ask a;
    a.working = ask_.working;
    a.backup = ask_.backup;
    if (askingWhere_) {
        a.place = sameFolders_ ? BackupTo::Place::sameFolders() : BackupTo::Place::inside(browse_);
        a.folders = offeredPaths();
    } else {
        a.place = model_.backupChoicesKeeping().choices().place(ask_.backup).value_or(BackupTo::Place::sameFolders());
        a.folders = tickedPaths();
    }
    a.keepBoth = keepBoth_;
    if (const Check2Result* c = check()) {
        for (const Check2Result::Project& p : c->projects) a.projects << p.path;
    }
    return a;
}

QString BackUpSheet::identity() const {
    QStringList ticks = tickedPaths();
    ticks.sort();
    auto flag = [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); };
    // The five choices, and the preview key: a change in either drive's
    // catalogue asks for a new plan too.
    return QStringList{flag(askingWhere_), flag(sameFolders_), browse_, ticks.join(u'\n'), flag(keepBoth_),
                       BackupAsks::of(model_).preview().keyFor(previewAsk())}
        .join(u'|');
}

bool BackUpSheet::canBackUp() const {
    if (queued_ || tickedPaths().isEmpty() || !preview_ || model_.asleep()) return false;
    if (!preview_->copy.problems.empty()) return false;
    return !preview_->copy.items.empty() || !preview_->unsure.isEmpty();
}

// The plan on show was worked out by this sheet for the choices on show now.
// One kept in the preview from before, or one for earlier ticks still on show
// while the plan for the new ones is worked out, says nothing of the folders
// the ticked projects need: the runner then asks before it makes any.
bool BackUpSheet::workedOutHere() const { return preview_ && !previewAhead_ && !workingOut_; }

// ---- The preview task ----

void BackUpSheet::changed() {
    const QString now = identity();
    if (runFor_ != now) {
        runFor_ = now;
        runPreview();
    }
    refresh();
}

void BackUpSheet::runPreview() {
    const int64_t generation = ++generation_;
    BackupPreview& previews = BackupAsks::of(model_).preview();
    const BackupPreview::Ask request = previewAsk();
    const QString key = previews.keyFor(request);
    const std::optional<BackupTo::Plan> kept = previews.ready(key);
    if (askingWhere_) {
        wherePreview_.reset();
    } else if (kept) {
        preview_ = kept;
        previewAhead_ = true;
    }
    workingOut_ = key;
    failure_.reset();
    ++plansAsked_;
    const bool onPlanPage = !askingWhere_;
    const bool found = kept.has_value();
    Tasks::whenFinished<BackupTo::Plan>(this, previews.plan(request),
                                        [this, generation, onPlanPage, found](const QFuture<BackupTo::Plan>& f) {
                                            // A plan asked for before the latest change is dropped.
                                            if (generation != generation_) return;
                                            if (f.resultCount() == 0) return previewFailed(f, onPlanPage);
                                            if (onPlanPage) {
                                                preview_ = f.result();
                                                previewAhead_ = found;
                                            } else {
                                                wherePreview_ = f.result();
                                            }
                                            workingOut_.reset();
                                            refresh();
                                        });
}

void BackUpSheet::previewFailed(const QFuture<BackupTo::Plan>& answer, bool onPlanPage) {
    // Without an error the preview went with the model: nobody is left to show it to.
    const std::exception_ptr error = ModelFailure::carried(QFuture<void>(answer));
    if (!error) return;
    // Said in the plan's place; no plan for other choices stays on show to back up from.
    failure_ = BackupSheetWords::previewFailed(backupName(), ModelFailure::detail(error));
    if (onPlanPage) preview_.reset();
    workingOut_.reset();
    refresh();
}

// ---- The actions ----

// The where page's choice can be taken: its plan is there, and a folder that
// is on the backup drive is chosen when backups go inside one.
bool BackUpSheet::whereTaken() const {
    return wherePreview_ && (sameFolders_ || (!browse_.isEmpty() && !browser_->gone()));
}

void BackUpSheet::useThis() {
    if (!whereTaken()) return;
    const bool lacking = !wherePreview_->missingAbove.isEmpty();
    BackupAsks::of(model_).useBackupPlace(ask_.backup, sameFolders_ ? BackupTo::Place::sameFolders() : BackupTo::Place::inside(browse_));
    askingWhere_ = false;
    aboveOK_ = lacking;
    changed();
}

void BackUpSheet::backUp() {
    if (!canBackUp()) return;
    if (!preview_->missingAbove.isEmpty() && !aboveOK_) {
        // The user sees the folders the backup would make, and agrees to them first.
        askingWhere_ = true;
        changed();
        return;
    }
    std::vector<QString> folders;
    std::vector<Check2Result::Project> chosen;
    for (const Check2Result::Project& p : offered()) {
        if (!ticked_.contains(p.path)) continue;
        chosen.push_back(p);
        folders.push_back(p.path);
    }
    const QString label = chosen.size() == 1 ? chosen.front().name
                                             : QString::number(chosen.size()) + QStringLiteral(" projects");
    BackupRunner::Job job{.id = QUuid::createUuid(), .working = ask_.working, .backup = ask_.backup,
                          .folders = folders, .paths = {}, .label = label, .card = std::nullopt,
                          .keepBoth = keepBoth_, .aboveOK = aboveOK_ || workedOutHere()};
    // The sheet closes only when the runner took the job. The window takes it
    // down on its next turn: a second press that comes first queues nothing.
    if (!BackupAsks::of(model_).start(job)) return;
    queued_ = true;
    backUpButton_->setEnabled(false);
    BackupAsks::of(model_).setBackupAsk(std::nullopt);
}

void BackUpSheet::cancel() { BackupAsks::of(model_).setBackupAsk(std::nullopt); }
