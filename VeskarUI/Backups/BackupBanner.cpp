/*
 * Turns the backup runner's state into a list of plain items and keeps a column of banner widgets
 * in step with it. Each change from the runner, or to the model's drives, recomputes the items; if
 * the same banners remain, their words are rewritten in place, otherwise the whole column is
 * rebuilt. The record of what is shown links the two paths: it supplies the old items to compare
 * with and the widgets to update. Button clicks go to the runner, and the banners follow when it
 * reports a change.
 */
#include "VeskarUI/Backups/BackupBanner.h"

#include "VeskarModel/AppModel.h"
#include "VeskarModel/Backups/BackupRunner.h"
#include "VeskarModel/Backups/BackupWaitingWords.h"
#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/TabPlaces.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

namespace {

// The same banners in the same order: the widgets stay and only their words change.
bool sameBanners(const std::vector<BackupBanner::Item>& a, const std::vector<BackupBanner::Item>& b) {
    // The four-iterator form also compares lengths, so one banner against none is unequal. Titles,
    // details and button words are left out: going from "Pause" to "Resume" must not cause a
    // rebuild.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.kind == y.kind && x.backup == y.backup && x.job == y.job;
    });
}

// The accessible name is set apart from the text, so both change together; the new text may also
// need another width.
void retitle(KitButton* b, const QString& title) {
    if (b->text() == title) return;
    b->setText(title);
    b->setAccessibleName(title);
    b->updateGeometry();
}

}  // namespace

std::vector<BackupBanner::Item> BackupBanner::items(AppModel& model, const QString& drive) {
    std::vector<Item> out;
    BackupRunner& runner = model.backupRunner();
    QStringList backups;
    for (const BackupRunner::Job& job : runner.jobs()) {
        // Several jobs may share a backup drive: on the page of X, jobs from A to X and from B to
        // X add X once, in the place of the first.
        if ((job.working == drive || job.backup == drive) && !backups.contains(job.backup)) backups << job.backup;
    }
    for (const QString& backup : backups) {
        const auto line = runner.line(backup);
        // A drive whose jobs have no line to show gets no running banner, though one of its jobs
        // may still get a waiting banner below.
        if (!line) continue;
        out.push_back({Item::Kind::running, backup, {}, line->first, line->second,
                       runner.paused() ? QStringLiteral("Resume") : QStringLiteral("Pause"), QStringLiteral("Stop")});
    }
    for (const auto& [id, folders] : runner.needsFolders()) {
        const auto job = std::find_if(runner.jobs().begin(), runner.jobs().end(), [&, id = id](const BackupRunner::Job& j) {
            return j.id == id && (j.working == drive || j.backup == drive);
        });
        // No job with this id involves the page's drive, so the request belongs to another page.
        if (job == runner.jobs().end()) continue;
        out.push_back({Item::Kind::waiting, job->backup, id, BackupWaitingWords::title(runner.driveNameOpening(job->backup), folders),
                       BackupWaitingWords::detail(job->label, folders.size()), QStringLiteral("Not now"),
                       BackupWaitingWords::make(folders.size())});
    }
    return out;
}

BackupBanner::BackupBanner(AppModel& model, const QString& drive, QWidget* parent)
    : QWidget(parent), model_(model), drive_(drive), column_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("backupBanners"));
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    connect(&model_.backupRunner(), &BackupRunner::changed, this, &BackupBanner::refresh);
    // A waiting title contains the backup drive's name, so changes to the drives are followed as
    // well as the runner's.
    connect(&model_, &AppModel::changed, this, [this](AppModel::Field f) {
        if (f == AppModel::Field::drives) refresh();
    });
    refresh();
}

QList<Banner*> BackupBanner::banners() const {
    QList<Banner*> out;
    for (const Shown& s : shown_) out << s.banner;
    return out;
}

void BackupBanner::refresh() {
    const std::vector<Item> now = items(model_, drive_);
    std::vector<Item> before;
    for (const Shown& s : shown_) before.push_back(s.item);
    if (!sameBanners(before, now)) {
        build(now);
        return;
    }
    // Equal lists have equal lengths, so index i names the same banner in both and shown_[i] is in
    // range.
    for (size_t i = 0; i < now.size(); ++i) {
        Shown& s = shown_[i];
        s.item = now[i];
        s.banner->setText(now[i].title, now[i].detail);
        retitle(s.first, now[i].first);
        retitle(s.second, now[i].second);
    }
}

void BackupBanner::build(const std::vector<Item>& items) {
    // The button the keyboard is on goes with the old banners (and, hidden
    // first, would pass the focus on): the same button of the same backup's
    // banner takes it once they are made again.
    std::optional<std::pair<Item, bool>> focused;  // the banner's item, and whether its second button
    for (const Shown& s : shown_) {
        if (s.first->hasFocus() || s.second->hasFocus()) focused.emplace(s.item, s.second->hasFocus());
    }
    // The record holds bare pointers to the old widgets, so it is emptied along with the layout.
    shown_.clear();
    emptyLayout(column_);
    BackupRunner& runner = model_.backupRunner();
    for (const Item& item : items) {
        auto* banner = new Banner(Banner::Tone::grey, item.title, item.detail, this);
        banner->setObjectName(item.kind == Item::Kind::running ? QStringLiteral("backupRunning")
                                                               : QStringLiteral("backupWaiting"));
        const bool waiting = item.kind == Item::Kind::waiting;
        auto* first = new KitButton(KitButton::Kind::secondary, item.first, banner);
        auto* second = new KitButton(waiting ? KitButton::Kind::primary : KitButton::Kind::secondary, item.second, banner);
        first->setObjectName(waiting ? QStringLiteral("notNow") : QStringLiteral("pause"));
        second->setObjectName(waiting ? QStringLiteral("make") : QStringLiteral("stop"));
        for (KitButton* b : {first, second}) {
            b->setAccessibleName(b->text());
            b->setFocusPolicy(Qt::StrongFocus);
            banner->buttons()->addWidget(b);
        }
        // Copied for the click handlers: item refers into the list refresh() holds, which is gone
        // by the time of a click.
        const QString backup = item.backup;
        const QUuid job = item.job;
        if (waiting) {
            // "Not now" drops every job queued for that backup drive, not only this one.
            connect(first, &QAbstractButton::clicked, this, [&runner, backup] { runner.stop(backup, false); });
            connect(second, &QAbstractButton::clicked, this, [&runner, job] { runner.makeFolders(job); });
        } else {
            // Pausing names no drive: items() reads one paused state for all running banners, so
            // their labels switch together.
            connect(first, &QAbstractButton::clicked, this, [&runner] { runner.togglePause(); });
            connect(second, &QAbstractButton::clicked, this, [&runner, backup] { runner.stop(backup, false); });
        }
        column_->addWidget(banner);
        column_->addWidget(divider(this));
        shown_.push_back({item, banner, first, second});
    }
    // Made while the page shows, the buttons would come last for Tab: they go
    // back right after what stands above the banners, in the order shown.
    QList<QWidget*> stops;
    for (const Shown& s : shown_) stops << s.first << s.second;
    TabPlaces::place(this, stops);
    // Without this return, a rebuild would pull the keyboard away from whatever else the user is
    // on.
    if (!focused) return;
    for (const Shown& s : shown_) {
        // Matched by the same rule as in refresh(): a waiting banner replaced by a running one for
        // the same drive differs in kind, so its button is not matched.
        if (!sameBanners({s.item}, {focused->first})) continue;
        return focusMadeAgain(focused->second ? s.second : s.first);
    }
    // That banner went: the focus stays with the banners.
    setFocus(Qt::OtherFocusReason);
}
