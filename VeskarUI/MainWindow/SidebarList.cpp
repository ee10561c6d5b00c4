/*
 * Shows the sidebar's sections and drives and keeps rows, folds and selection in step with the app
 * model. State comes in through apply(), which reads the rows, then sets the folds, then the
 * selection, each step relying on the one before. User input goes the other way: a click or key
 * writes the chosen drive or a section's open state to the model, or ejects a drive, and the
 * view's own folds follow at the next apply(). The applying_ flag keeps the two directions apart,
 * so a current row moved by apply() is not taken for the user's choice.
 */
#include "VeskarUI/MainWindow/SidebarList.h"
#include "VeskarUI/MainWindow/DriveMenu.h"
#include "VeskarUI/MainWindow/SidebarDelegate.h"
#include "VeskarModel/Drives/DriveSession.h"
#include "VeskarModel/Drives/RoleKeeping.h"

#include "VeskarModel/CardSummary.h"
#include "VeskarModel/Drives/DriveList.h"
#include "VeskarUI/Backups/BackupRing.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/Shapes.h"

#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>
#include <vector>

using SidebarRoles::RowKind;

SidebarList::SidebarList(AppModel& model, QWidget* parent)
    : RowMenuTree(parent), model_(model), items_(new SidebarItems(model, this)), spin_(new QTimer(this)) {
    setObjectName(QStringLiteral("sidebarList"));
    setAccessibleName(QStringLiteral("Drives"));
    setModel(items_);
    setItemDelegate(new SidebarDelegate(this));
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setIndentation(0);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setUniformRowHeights(false);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    // Clicks and arrow keys both arrive here as a change of current row. During apply() the change
    // stems from the model, and handing it back would set the selection from a view that is only
    // half updated.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& now) {
        if (!applying_) chosen(now);
    });
    // A tick only repaints the viewport, 12.5 times a second (1000 / 80). apply() decides when the
    // timer runs.
    spin_->setInterval(80);
    connect(spin_, &QTimer::timeout, viewport(), qOverload<>(&QWidget::update));
    apply();
}

void SidebarList::apply() {
    applying_ = true;
    // The result is not needed here: folds and selection can change while the rows stay the same,
    // so both are applied either way.
    items_->reload();
    // Folds go before the selection, because applySelection() asks isExpanded() through
    // foldedAway().
    applyFolds();
    applySelection();
    // The rows' spinners turn while any drive listed is at work, or has a
    // backup running to it (a spinner until its byte total is known).
    const std::vector<DriveRecord>& listed = model_.driveList().all();
    const bool anyBusy = std::any_of(listed.begin(), listed.end(), [this](const DriveRecord& d) {
        return pluggedValue(model_.plugged(d.uuid), &DriveSession::busy) != nullptr ||
               model_.backupRunner().isRunning(d.uuid);
    });
    // Starting a running timer would begin its interval anew, so calls of apply() less than 80 ms
    // apart would keep putting off the tick. An empty list counts as not busy and stops it.
    if (!anyBusy) spin_->stop();
    else if (!spin_->isActive()) spin_->start();
    applying_ = false;
}

void SidebarList::applyFolds() {
    for (int s = 0; s < items_->rowCount(); ++s) {
        const QModelIndex h = items_->index(s, 0);
        const bool open = h.data(SidebarRoles::open).toBool();
        if (isExpanded(h) != open) setExpanded(h, open);
    }
}

// The current row (where the keyboard stands) and the selected row (the drive marked as chosen)
// are kept apart here. They are one row while the drive's section is open; with the section
// folded, the drive stays selected while its heading is current.
void SidebarList::applySelection() {
    const QModelIndex want = model_.selection() ? items_->indexOf(*model_.selection()) : QModelIndex();
    // The keyboard never rests on a row a folded section hides: the arrows
    // would go on from the top of the list. It stands on that section's heading.
    if (foldedAway(currentIndex())) selectionModel()->setCurrentIndex(currentIndex().parent(), QItemSelectionModel::NoUpdate);
    // The keyboard resting on a heading or a text row stays there (a second
    // Return folds again, it does not land on a drive); the drive chosen is
    // marked all the same.
    const QModelIndex current = currentIndex();
    if (current.isValid() &&
        static_cast<SidebarRoles::RowKind>(current.data(SidebarRoles::kind).toInt()) != SidebarRoles::RowKind::drive) {
        if (!want.isValid())
            selectionModel()->clearSelection();
        else if (!selectionModel()->isSelected(want))
            selectionModel()->select(want, QItemSelectionModel::ClearAndSelect);
        // Leaving here keeps the current row on the heading or text row; the code below would move
        // it to the drive.
        return;
    }
    // With no drive wanted and no current row, both indexes are invalid and equal, and nothing is
    // left to do. A current row that is right but not selected goes on, to get its mark.
    if (want == current && (!want.isValid() || selectionModel()->isSelected(want))) return;
    if (foldedAway(want)) {
        selectionModel()->select(want, QItemSelectionModel::ClearAndSelect);
        // NoUpdate moves the keyboard alone, so the mark set just before stays on the hidden
        // drive.
        selectionModel()->setCurrentIndex(want.parent(), QItemSelectionModel::NoUpdate);
    } else if (want.isValid()) {
        selectionModel()->setCurrentIndex(want, QItemSelectionModel::ClearAndSelect);
    } else {
        selectionModel()->clearSelection();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
}

// A heading has no valid parent, so it never counts as folded away.
bool SidebarList::foldedAway(const QModelIndex& row) const {
    return row.isValid() && row.parent().isValid() && !isExpanded(row.parent());
}

void SidebarList::chosen(const QModelIndex& index) {
    // An invalid index reads as kind 0, which is RowKind::heading, so losing the current row does
    // not clear the model's choice.
    if (static_cast<SidebarRoles::RowKind>(index.data(SidebarRoles::kind).toInt()) != SidebarRoles::RowKind::drive) return;
    const QString id = index.data(SidebarRoles::driveId).toString();
    if (model_.selection() != id) model_.setSelection(id);
}

QItemSelectionModel::SelectionFlags SidebarList::selectionCommand(const QModelIndex& index, const QEvent* event) const {
    // Moving onto a heading or a text row chooses nothing: the drive chosen stays marked.
    if (index.isValid() &&
        static_cast<SidebarRoles::RowKind>(index.data(SidebarRoles::kind).toInt()) != SidebarRoles::RowKind::drive)
        return QItemSelectionModel::NoUpdate;
    return RowMenuTree::selectionCommand(index, event);
}

void SidebarList::mousePressEvent(QMouseEvent* event) {
    const QModelIndex i = indexAt(event->position().toPoint());
    const auto kind = static_cast<SidebarRoles::RowKind>(i.data(SidebarRoles::kind).toInt());
    if (i.isValid() && event->button() == Qt::LeftButton) {
        if (kind == SidebarRoles::RowKind::heading) {
            // The click is used up even when fold() refuses, so a heading that does not fold never
            // becomes current by mouse.
            fold(i);
            event->accept();
            return;
        }
        if (kind == SidebarRoles::RowKind::text) {
            event->accept();
            return;
        }
        const auto f = i.data(SidebarRoles::facts).value<DriveRowFacts>();
        // A click in the eject area never reaches the base class, so ejecting a drive does not
        // also choose it. That holds even if its record or session is gone by now.
        if (f.eject && SidebarDelegate::ejectRect(visualRect(i)).contains(event->position().toPoint())) {
            if (const std::optional<DriveRecord> d = model_.drive(i.data(SidebarRoles::driveId).toString())) {
                if (DriveSession* plugged = model_.plugged(d->uuid)) plugged->eject();
            }
            event->accept();
            return;
        }
    }
    RowMenuTree::mousePressEvent(event);
}

bool SidebarList::foldKey(const QKeyEvent* event) {
    const int key = event->key();
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Qt sends ShortcutOverride before it tries shortcuts, and accepting it brings the key back as an
// ordinary KeyPress. keyPressEvent() does the folding then; folding here as well would undo it
// with the same key press.
bool SidebarList::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride && foldKey(static_cast<QKeyEvent*>(event)) &&
        folds(currentIndex())) {
        event->accept();
        return true;
    }
    return RowMenuTree::event(event);
}

QMenu* SidebarList::rowMenu(const QModelIndex& row) {
    // The record is looked up by id at the time of the click, so a row whose drive the model no
    // longer knows gets no menu.
    const std::optional<DriveRecord> d = model_.drive(row.data(SidebarRoles::driveId).toString());
    if (!row.isValid() || !d) return nullptr;
    return driveMenu(model_, *d, this);
}

void SidebarList::keyPressEvent(QKeyEvent* event) {
    // A folding heading is a button: Space or Return on it folds or unfolds its section.
    if (foldKey(event) && fold(currentIndex())) {
        event->accept();
        return;
    }
    RowMenuTree::keyPressEvent(event);
}

bool SidebarList::folds(const QModelIndex& heading) const {
    return heading.isValid() &&
           static_cast<SidebarRoles::RowKind>(heading.data(SidebarRoles::kind).toInt()) == SidebarRoles::RowKind::heading &&
           !heading.data(SidebarRoles::sectionKey).toString().isEmpty();
}

bool SidebarList::fold(const QModelIndex& heading) {
    if (!folds(heading)) return false;
    // Only the model's state is flipped; the rows open or close when applyFolds() next reads it.
    model_.sidebar().setSectionOpen(heading.data(SidebarRoles::sectionKey).toString(),
                                    !heading.data(SidebarRoles::open).toBool());
    return true;
}
