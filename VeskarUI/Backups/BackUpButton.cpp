/*
 * Works out what one button offers from the backup runner, the known check results and the folder
 * picked in the browser, and gets a plan ready for the sheet it raises. face() computes the whole
 * state afresh; refresh(), the click handler and warmUp() each call it, so none of them acts on a
 * stored face. Signals from the model, the runner and the pick lead to refresh(), which repaints
 * when the face differs and restarts a single-shot timer when the preview key does. warmUp() then
 * asks the shared preview for the plan.
 */
#include "VeskarUI/Backups/BackUpButton.h"

#include "VeskarCore/Copy/BackupTo.h"
#include "VeskarModel/AppModel.h"
#include "VeskarModel/Drives/KnownDrive.h"
#include "VeskarModel/Backups/BackupAsks.h"
#include "VeskarModel/Backups/BackupPick.h"
#include "VeskarModel/Backups/BackupRunner.h"
#include "VeskarUI/DrivePages/DriveBrowser.h"
#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/Texts.h"

#include <QHBoxLayout>
#include <QTimer>
#include <algorithm>

namespace {

QString lastPart(const QString& path) {
    // Empty parts are skipped, so a trailing slash does no harm: "Clients/Anna/" gives "Anna".
    return path.section(u'/', -1, -1, QString::SectionSkipEmpty);
}

}  // namespace

BackUpButton::Face BackUpButton::face(AppModel& model, const QString& drive, const std::optional<QString>& picked) {
    Face f;
    BackupRunner& runner = model.backupRunner();
    const std::optional<DriveRecord> target = runner.target(drive);
    const std::optional<DriveRecord> working = model.drive(drive);
    if (!target || !working || !model.driveList().isMounted(*working) || !model.sidebar().showBackups()) return f;
    f.shown = true;
    f.target = target->uuid;
    f.folder = BackupPick::folder(model, drive, picked);
    const std::vector<Check2Result::Project> missing = BackupPick::toBackUp(model, drive, f.folder, target);
    // Projects known to be missing come first: with two missing and one still being checked, the
    // button already offers the two.
    const bool checking = missing.empty() && !BackupPick::stillChecking(model, drive, f.folder, target).empty();
    const Check2Result* check = knownValue(model.known(drive), &KnownDrive::check2);
    const QString name = BackupPick::checkedName(*target);
    // "On" is said only of a drive the check read and found holding every project.
    if (checking) f.label = QStringLiteral("Checking backups\u2026");
    else if (missing.empty() && BackupPick::allOn(model, drive, f.folder, *target))
        f.label = QStringLiteral("On ") + name;
    else if (missing.empty() && check && check->ready() &&
             std::any_of(check->backups.begin(), check->backups.end(),
                         [&](const Check2Result::Backup& b) { return b.uuid == target->uuid; }))
        f.label = QStringLiteral("Backed up");  // on other backup drives, not all on this one
    else if (missing.empty()) f.label = QStringLiteral("Checking backups\u2026");  // no check of it yet
    else if (!f.folder.isEmpty())
        f.label = QStringLiteral("Back up \u201c") + lastPart(f.folder) + QStringLiteral("\u201d to ") + name +
                  QStringLiteral("\u2026");
    else f.label = QStringLiteral("Back up to ") + name + QStringLiteral("\u2026");
    const bool running = runner.isRunning(target->uuid);
    // While a backup to this drive runs, the label still names what is missing, but a click does
    // nothing.
    f.enabled = !missing.empty() && !running;
    const std::optional<BackupTo::Place> place = model.backupChoicesKeeping().choices().place(target->uuid);
    // A plan needs a place to copy to, so nothing is previewed until one is stored for the drive.
    // The ask mirrors BackUpSheet::previewAsk() with every offered project ticked; keep the two in
    // step, since plans are looked up by a key made from the ask.
    if (!missing.empty() && !running && place) {
        BackupPreview::Ask ask;
        ask.working = drive;
        ask.backup = target->uuid;
        ask.place = *place;
        for (const Check2Result::Project& p : missing) ask.folders << p.path;
        ask.keepBoth = true;
        if (check) {
            for (const Check2Result::Project& p : check->projects) ask.projects << p.path;
        }
        f.preview = ask;
    }
    return f;
}

BackUpButton::BackUpButton(AppModel& model, const QString& drive, BrowsePick* pick, QWidget* parent)
    : QWidget(parent), model_(model), drive_(drive), pick_(pick),
      button_(new KitButton(KitButton::Kind::primary, {}, this)), warm_(new QTimer(this)) {
    setObjectName(QStringLiteral("backUpButton"));
    button_->setObjectName(QStringLiteral("backUp"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(button_);
    warm_->setSingleShot(true);
    connect(warm_, &QTimer::timeout, this, &BackUpButton::warmUp);
    connect(button_, &QAbstractButton::clicked, this, [this] {
        const Face f = face(model_, drive_, pick_ ? pick_->path() : std::nullopt);
        if (!f.shown || !f.enabled) return;
        BackupAsks::of(model_).askBackUp(drive_, f.target, f.folder);
    });
    connect(&model_, &AppModel::modelChanged, this, &BackUpButton::refresh);
    connect(&model_.backupRunner(), &BackupRunner::changed, this, &BackUpButton::refresh);
    // Without a pick, face() gets nullopt for the picked folder.
    if (pick_) connect(pick_, &BrowsePick::changed, this, &BackUpButton::refresh);
    refresh();
}

void BackUpButton::refresh() {
    const Face f = face(model_, drive_, pick_ ? pick_->path() : std::nullopt);
    // A hidden first face equals the default face_, so applied_ makes the first pass run and
    // setVisible(false) take effect.
    if (!applied_ || f != face_) {
        applied_ = true;
        face_ = f;
        button_->setText(Texts::titleText(f.label));
        button_->setAccessibleName(f.label);
        button_->setEnabled(f.enabled);
        button_->updateGeometry();
        setVisible(f.shown);
    }
    // The preview is asked for once its key has stayed the same for the warm-up.
    const QString key = f.preview ? BackupAsks::of(model_).preview().keyFor(*f.preview) : QString();
    // An unchanged key leaves a running timer alone, so a burst of unrelated model signals can't
    // keep putting the preview off.
    if (key == previewKey_) return;
    previewKey_ = key;
    // Stopped even when no new wait follows: an empty key means there is nothing left to preview.
    warm_->stop();
    if (!key.isEmpty()) warm_->start(static_cast<int>(warmUpSeconds * 1000));
}

void BackUpButton::warmUp() {
    const Face f = face(model_, drive_, pick_ ? pick_->path() : std::nullopt);
    // The key may have moved on without a refresh. previewKey_ stays as it was, so the next
    // refresh() sees the difference and starts a new wait.
    if (!f.preview || BackupAsks::of(model_).preview().keyFor(*f.preview) != previewKey_) return;
    ++previewsAsked_;
    // The plan is kept by the shared preview for the sheet; the answer itself is not needed here.
    BackupAsks::of(model_).preview().plan(*f.preview);
}
