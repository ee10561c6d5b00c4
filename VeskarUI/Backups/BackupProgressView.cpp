/*
 * Keeps the rows in step with the runner: a change to its progress, jobs, folders or pause state
 * leads to refresh, which reads everything again. refresh moves each row still needed from the old
 * maps into new ones, makes those lacking, and deletes what the old maps have left. order_ holds
 * the sequence last laid out, and progressRows, waitingRows and the Return key read the rows from
 * it. Button presses go to the runner, and their effect comes back through its changed signal.
 */
#include "VeskarUI/Backups/BackupProgressView.h"

#include "VeskarModel/Backups/BackupRunner.h"
#include "VeskarUI/Backups/BackupProgressRowView.h"
#include "VeskarUI/Backups/BackupWaitingRow.h"
#include "VeskarUI/Backups/BackupWindowPieces.h"
#include "VeskarUI/Kit/Blocks.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>
#include <vector>

BackupProgressView::BackupProgressView(BackupRunner& runner, QWidget* parent) : QWidget(parent), runner_(runner) {
    setObjectName(QStringLiteral("backupProgress"));
    setFixedWidth(contentWidth);
    // Lets the view itself hold the focus, so Return reaches keyPressEvent even when no button is
    // focused.
    setFocusPolicy(Qt::StrongFocus);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 6, 0, 6);
    outer->setSpacing(0);
    outer->setSizeConstraint(QLayout::SetFixedSize);
    empty_ = BackupWindowPieces::label(13, false, true, this);
    empty_->setObjectName(QStringLiteral("nothing"));
    empty_->setText(QStringLiteral("Nothing is being backed up right now."));
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setContentsMargins(0, 26, 0, 26);
    empty_->setFixedWidth(contentWidth);
    outer->addWidget(empty_);
    list_ = new QVBoxLayout;
    list_->setSpacing(0);
    outer->addLayout(list_);
    // The layout fixes the window to its content: this strut keeps the content
    // at its full width whatever rows it shows (else a row's texts are cut).
    outer->addSpacerItem(new QSpacerItem(contentWidth, 0, QSizePolicy::Fixed, QSizePolicy::Fixed));
    connect(&runner_, &BackupRunner::changed, this, [this](BackupRunner::Field f) {
        using F = BackupRunner::Field;
        if (f == F::progress || f == F::jobs || f == F::needsFolders || f == F::paused) refresh();
    });
    // The signal tells only of later changes, so the state at opening is read here.
    refresh();
}

void BackupProgressView::refresh() {
    std::vector<QWidget*> order;
    // One row per backup drive being backed up, in the runner's order.
    std::map<QString, BackupProgressRowView*> rows;
    for (const auto& [backup, row] : runner_.rows()) {
        auto found = rows_.find(backup);
        BackupProgressRowView* view = nullptr;
        if (found != rows_.end()) {
            view = found->second;
            // Taken out of the old map because it is still in use: whatever remains in rows_ after
            // the loop has no backup any more and is deleted below.
            rows_.erase(found);
        } else {
            // The row's functions hold a guarded pointer, so a press after the runner is gone does
            // nothing. The drive's key is copied, as the loop's reference ends with this pass.
            QPointer<BackupRunner> runner(&runner_);
            view = new BackupProgressRowView([runner] { if (runner) runner->togglePause(); },
                                             [runner, backup] { if (runner) runner->stop(backup, false); }, this);
        }
        view->showRow(row, runner_.paused());
        rows.emplace(backup, view);
        order.push_back(view);
    }
    // Then the jobs waiting for folders, in queue order.
    std::map<QUuid, BackupWaitingRow*> waiting;
    for (const BackupJob& job : runner_.jobs()) {
        const auto folders = runner_.needsFolders().find(job.id);
        // A job id met twice gets one row. Without the check the second pass would no longer find
        // the row in waiting_ and would make another that the map refuses, leaving it untracked.
        if (folders == runner_.needsFolders().end() || waiting.contains(job.id)) continue;
        auto found = waiting_.find(job.id);
        BackupWaitingRow* view = nullptr;
        if (found != waiting_.end()) {
            view = found->second;
            waiting_.erase(found);
        } else {
            QPointer<BackupRunner> runner(&runner_);
            view = new BackupWaitingRow([runner, backup = job.backup] { if (runner) runner->stop(backup, false); },
                                        [runner, id = job.id] { if (runner) runner->makeFolders(id); }, this);
        }
        view->showJob(runner_.driveNameOpening(job.backup), job.label, folders->second);
        waiting.emplace(job.id, view);
        order.push_back(view);
    }
    // Rows that are gone go; the rest are laid out in order.
    for (auto& [id, view] : rows_) view->deleteLater();
    // Deleted later rather than at once: when a press on a row's own button makes the runner
    // announce a change, this can run while that button is still handling its click.
    for (auto& [id, view] : waiting_) view->deleteLater();
    rows_ = std::move(rows);
    waiting_ = std::move(waiting);
    // Plain progress keeps the same sequence, so the layout is left alone. When it differs, only
    // the layout's items are deleted; the row widgets live on and are added again in the new
    // order.
    if (order != order_) {
        while (list_->count() > 0) delete list_->takeAt(0);
        for (QWidget* w : order) list_->addWidget(w);
        order_ = order;
    }
    for (size_t i = 0; i < order.size(); ++i) {
        if (auto* r = qobject_cast<BackupProgressRowView*>(order[i])) r->setDivider(i > 0);
        if (auto* w = qobject_cast<BackupWaitingRow*>(order[i])) w->setDivider(i > 0);
        // A child made after its parent is on screen stays hidden until it is shown.
        order[i]->setVisible(true);
    }
    empty_->setVisible(order.empty());
    // Tab follows the rows as they read, a row made later above an older one included.
    QWidget* previous = this;
    for (QWidget* row : order) {
        std::vector<QWidget*> buttons;
        if (auto* r = qobject_cast<BackupProgressRowView*>(row)) buttons = {static_cast<QWidget*>(r->pauseButton()), r->stopButton()};
        if (auto* w = qobject_cast<BackupWaitingRow*>(row)) buttons = {static_cast<QWidget*>(w->notNowButton()), w->makeButton()};
        for (QWidget* b : buttons) {
            // Each button is chained after the one before, starting from the view. With one drive
            // row and one waiting row the order is pause, stop, not now, make folders.
            QWidget::setTabOrder(previous, b);
            previous = b;
        }
    }
}

std::vector<BackupProgressRowView*> BackupProgressView::progressRows() const {
    std::vector<BackupProgressRowView*> out;
    for (QWidget* w : order_) {
        if (auto* r = qobject_cast<BackupProgressRowView*>(w)) out.push_back(r);
    }
    return out;
}

std::vector<BackupWaitingRow*> BackupProgressView::waitingRows() const {
    std::vector<BackupWaitingRow*> out;
    for (QWidget* w : order_) {
        if (auto* r = qobject_cast<BackupWaitingRow*>(w)) out.push_back(r);
    }
    return out;
}

// A Return that the focused button ignores climbs to this parent. Other keys, and Return with
// neither a focused button nor a waiting row, go on to QWidget.
void BackupProgressView::keyPressEvent(QKeyEvent* event) {
    // Return presses the focused button, else makes the folders of the first waiting job.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter) {
        if (auto* focused = qobject_cast<QAbstractButton*>(focusWidget())) {
            focused->click();
            event->accept();
            return;
        }
        const std::vector<BackupWaitingRow*> rows = waitingRows();
        if (!rows.empty()) {
            rows.front()->makeButton()->click();
            event->accept();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}
