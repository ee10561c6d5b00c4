/*
 * Builds the rows of the sort window's foot once, then only shows, hides and refills them. The
 * constructor wires each button to one call on the sorting session, and the model changes that
 * matter to refresh(), which reads the session anew and picks one row: progress first, then
 * clashes, then the normal row. The choice is not stored anywhere else: pressDefault() and
 * pressCancel() read it back from which row is visible. They therefore depend on refresh() having
 * run, which the constructor sees to at its end.
 */
#include "VeskarUI/Sorting/SortFooter.h"
#include "VeskarModel/Drives/DriveList.h"

#include "VeskarModel/AppModel.h"
#include "VeskarModel/Sorting/SortSession.h"
#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/LineLimitedLabel.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Sorting/DestinationBox.h"
#include "VeskarUI/Sorting/SortPickWording.h"
#include "VeskarUI/Sorting/SortSymbols.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {

// Giving the row to the layout's constructor installs the layout on it and makes the row its
// owner, so callers only add to what comes back.
QHBoxLayout* stateRow(QWidget* row) {
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(18, 14, 18, 14);
    layout->setSpacing(10);
    return layout;
}

// Goes through click(), so a key takes the same path as the mouse. isVisibleTo() looks at hidden
// widgets only up to the host, so the answer does not depend on the window itself being on screen.
// click() does nothing on a disabled button, so without the enabled check true would be returned
// for a press that never happened.
bool pressIfShown(const QWidget* host, KitButton* button) {
    if (!button->isVisibleTo(host) || !button->isEnabled()) return false;
    button->click();
    return true;
}

}  // namespace

SortFooter::SortFooter(AppModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("sortFooter"));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    destination_ = new DestinationBox(this);
    stack->addWidget(destination_);

    copying_ = new QWidget(this);
    QHBoxLayout* copyingRow = stateRow(copying_);
    auto* progress = new QVBoxLayout;
    progress->setSpacing(4);
    // One line: a long file name ends in "…" (given whole as the tip) rather
    // than pushing Stop out of the window.
    progressLine_ = limitedLabel(1, Look::font(12), 1.0, copying_);
    bar_ = new QProgressBar(copying_);
    bar_->setTextVisible(false);
    bar_->setMaximumHeight(6);
    progress->addWidget(progressLine_);
    progress->addWidget(bar_);
    // The stretch gives the spare width to the line and the bar; Stop keeps its own size beside
    // them.
    copyingRow->addLayout(progress, 1);
    stop_ = new KitButton(KitButton::Kind::secondary, QStringLiteral("Stop"), copying_);
    copyingRow->addWidget(stop_);
    stack->addWidget(copying_);

    clash_ = new QWidget(this);
    QHBoxLayout* clashRow = stateRow(clash_);
    auto* warning = new QLabel(clash_);
    warning->setPixmap(SortSymbols::draw(QStringLiteral("exclamationmark.triangle.fill"), QColor(255, 149, 0), 16,
                                         devicePixelRatioF()));
    // Kept at the top so that the sign stays beside the first line when the message wraps.
    clashRow->addWidget(warning, 0, Qt::AlignTop);
    // A name of one long word breaks where the width runs out; a message too
    // long for the footer's room ends in "…" and is given whole as the tip.
    clashMessage_ = limitedLabel(3, Look::font(12), 1.0, clash_);
    clashRow->addWidget(clashMessage_, 1);
    cancel_ = new KitButton(KitButton::Kind::secondary, QStringLiteral("Cancel"), clash_);
    copyOthers_ = new KitButton(KitButton::Kind::primary, QStringLiteral("Copy the others"), clash_);
    clashRow->addWidget(cancel_);
    clashRow->addWidget(copyOthers_);
    stack->addWidget(clash_);

    // At most two lines under the columns (a problem for each of many files
    // would push the buttons out of the window); a longer one ends in "…" and
    // is given whole as the tip.
    problem_ = limitedLabel(2, Look::font(12), 1.0, this);
    problem_->setContentsMargins(18, 10, 18, 0);
    QPalette red = problem_->palette();
    red.setColor(QPalette::WindowText, Look::statusRed());
    problem_->setPalette(red);
    stack->addWidget(problem_);
    normal_ = new QWidget(this);
    QHBoxLayout* normalRow = stateRow(normal_);
    stays_ = plainLabel(QString(), Look::font(11.5), Look::secondary, normal_);
    normalRow->addWidget(stays_, 1);
    close_ = new KitButton(KitButton::Kind::secondary, QStringLiteral("Close"), normal_);
    sideBySide_ = new KitButton(KitButton::Kind::secondary, QStringLiteral("Open side by side"), normal_);
    copy_ = new KitButton(KitButton::Kind::primary, QStringLiteral("Copy"), normal_);
    for (KitButton* b : {close_, sideBySide_, copy_}) normalRow->addWidget(b);
    stack->addWidget(normal_);
    // Takes the height left over, so the rows stay at the top of the footer whichever of them are
    // hidden.
    stack->addStretch(1);

    connect(stop_, &QAbstractButton::clicked, this, [this] { model_.sorting().stopCopy(); });
    connect(cancel_, &QAbstractButton::clicked, this, [this] { model_.sorting().cancelClashes(); });
    // Differs from the "Copy" button's call only in the flag: true here, where the clash question
    // has been answered, false for the first try.
    connect(copyOthers_, &QAbstractButton::clicked, this, [this] { model_.sorting().copy(true); });
    connect(close_, &QAbstractButton::clicked, this, [this] { model_.sorting().close(); });
    connect(sideBySide_, &QAbstractButton::clicked, this, [this] { model_.sorting().openSideBySide(); });
    connect(copy_, &QAbstractButton::clicked, this, [this] { model_.sorting().copy(false); });
    connect(&model_, &AppModel::changed, this, [this](AppModel::Field f) {
        using F = AppModel::Field;
        // Drives and mounts count too, because the destination line and the buttons' enabled state
        // come from a target that names a drive.
        if (f == F::sort || f == F::sortProgress || f == F::drives || f == F::mounts) refresh();
    });
    refresh();
}

// The destination is set on every call, but only the row about to show is refilled; the others
// keep their old text until their turn comes. Both state and target can be absent, so each use
// tests for them first.
void SortFooter::refresh() {
    const std::optional<SortState>& state = model_.sorting().state();
    const std::optional<SortTarget> target = model_.sorting().target();
    const int picked = static_cast<int>(model_.sorting().pickedDownloads().size());
    const QString folder = target && state ? state->assetsName : SortDownloads::assetsName;
    destination_->set(target ? std::optional(DestinationBox::Line{
                                   SortPickWording::destinationTrail(DriveList::shownName(target->drive), target->shoot.path), folder,
                                   !target->assetsExists})
                             : std::nullopt);

    const std::optional<VerifiedCopy::Progress>& progress = model_.sorting().progress();
    // True only when state and its clashes both hold a value, which is what lets the clash branch
    // below dereference them without asking again.
    const bool clashes = !progress && state && state->clashes;
    copying_->setVisible(progress.has_value());
    clash_->setVisible(clashes);
    normal_->setVisible(!progress && !clashes);
    problem_->setVisible(!progress && !clashes && state && state->problem);
    if (progress) {
        progressLine_->setText(SortPickWording::progressLine(*progress));
        // The bar counts in kibibytes so that any size fits its int range.
        const int64_t total = std::max<int64_t>(1, progress->bytesTotal);
        // At least 1, since a range of 0 to 0 turns a QProgressBar into a busy indicator: 500
        // bytes in all would give 500 / 1024 = 0. With 3145728 bytes the range is 0 to 3072, and
        // 1572864 bytes done sets the value 1536.
        bar_->setRange(0, static_cast<int>(std::max<int64_t>(1, total / 1024)));
        bar_->setValue(static_cast<int>(std::min(progress->bytesDone, total) / 1024));
    } else if (clashes) {
        clashMessage_->setText(SortPickWording::clashSentence(*state->clashes, folder));
        // Offered only when something would be left to copy: 2 clashes among 3 picked show it, 3
        // among 3 hide it, and Return then presses nothing.
        copyOthers_->setVisible(state->clashes->size() < picked);
    } else {
        problem_->setText(state && state->problem ? *state->problem : QString());
        stays_->setText(SortPickWording::staysText(state ? std::optional(state->source) : std::nullopt));
        sideBySide_->setEnabled(target.has_value());
        sideBySide_->setToolTip(Look::plainTip(SortPickWording::sideBySideTip(picked)));
        copy_->setText(SortPickWording::copyLabel(picked));
        copy_->setAccessibleName(copy_->text());
        // The label's width changes with the count, from "Copy" to "Copy 12 files", so the layout
        // is told to ask for the button's size again.
        copy_->updateGeometry();
        // Needs a place to copy to and at least one pick, while side by side above needs only the
        // place.
        copy_->setEnabled(target && picked > 0);
    }
}

// While a copy runs neither row tested here is visible, so Return does nothing and false comes
// back.
bool SortFooter::pressDefault() {
    if (clash_->isVisibleTo(this)) return pressIfShown(this, copyOthers_);
    if (normal_->isVisibleTo(this)) return pressIfShown(this, copy_);
    return false;
}

// Escape answers the clash question with Cancel while that row shows, and presses Close only on
// the normal row. It does not press Stop during a copy.
bool SortFooter::pressCancel() {
    if (clash_->isVisibleTo(this)) return pressIfShown(this, cancel_);
    if (normal_->isVisibleTo(this)) return pressIfShown(this, close_);
    return false;
}
