#include "VeskarUI/Sorting/SortDownloadsView.h"

#include "VeskarModel/AppModel.h"
#include "VeskarModel/Sorting/SortSession.h"
#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Sorting/DownloadsColumn.h"
#include "VeskarUI/Sorting/PutColumn.h"
#include "VeskarUI/Sorting/SortDoneView.h"
#include "VeskarUI/Sorting/SortFooter.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QShortcut>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <utility>

SortDownloadsView::SortDownloadsView(AppModel& model, Options options, QWidget* parent)
    : QWidget(parent), model_(model), options_(std::move(options)) {
    setObjectName(QStringLiteral("sortDownloadsView"));
    setFixedWidth(width);
    setAutoFillBackground(true);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(18, 12, 18, 12);
    titleRow->addWidget(plainLabel(QStringLiteral("Sort downloads"), Look::font(15, QFont::DemiBold), 1.0, this));
    titleRow->addStretch(1);
    shortcut_ = plainLabel(QStringLiteral("Ctrl+Alt+B"), Look::font(12), Look::secondary, this);
    titleRow->addWidget(shortcut_);
    stack->addLayout(titleRow);
    stack->addWidget(divider(this));

    auto* pageHost = new QWidget(this);
    pages_ = new QStackedLayout(pageHost);
    picking_ = new QWidget(pageHost);
    auto* picking = new QVBoxLayout(picking_);
    picking->setContentsMargins(0, 0, 0, 0);
    picking->setSpacing(0);
    columns_ = new QWidget(picking_);
    columns_->setFixedHeight(columnsHeight);
    auto* row = new QHBoxLayout(columns_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    downloads_ = new DownloadsColumn(model_, options_.now, columns_);
    put_ = new PutColumn(model_, columns_);
    QFrame* between = divider(columns_);
    between->setFrameShape(QFrame::VLine);
    between->setFixedWidth(1);
    between->setMaximumHeight(QWIDGETSIZE_MAX);
    row->addWidget(downloads_, 1);
    row->addWidget(between);
    row->addWidget(put_, 1);
    picking->addWidget(columns_);
    picking->addWidget(divider(picking_));
    footer_ = new SortFooter(model_, picking_);
    picking->addWidget(footer_, 1);
    pages_->addWidget(picking_);
    stack->addWidget(pageHost, 1);

    auto keys = [this](const QKeySequence& key, bool isDefault) {
        auto* shortcut = new QShortcut(key, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, isDefault] {
            // Return presses the button the user moved the keyboard's focus
            // to; away from every button, the footer's or the result's own.
            if (QAbstractButton* focused = isDefault ? focusedButton(this) : nullptr) {
                if (focused->isEnabled()) focused->click();
                return;
            }
            if (done_) {
                if (isDefault) done_->pressDefault();
                return;
            }
            if (isDefault && takesReturn(QApplication::focusWidget())) return;
            if (isDefault)
                footer_->pressDefault();
            else
                footer_->pressCancel();
        });
    };
    keys(QKeySequence(Qt::Key_Return), true);
    keys(QKeySequence(Qt::Key_Enter), true);
    keys(QKeySequence(Qt::Key_Escape), false);

    connect(&model_, &AppModel::changed, this, [this](AppModel::Field f) {
        if (f == AppModel::Field::sortDone || f == AppModel::Field::sortProgress) refresh();
        if (f == AppModel::Field::sort) settleFirstControl();
    });
    connect(&model_.globalKeys(), &GlobalKeys::changed, this, &SortDownloadsView::showKey);
    refresh();
}

void SortDownloadsView::showKey() { shortcut_->setVisible(model_.globalKeys().held(GlobalKeys::Key::sort)); }

SortDoneView* SortDownloadsView::done() const { return done_.data(); }

void SortDownloadsView::refresh() {
    showKey();
    const bool copying = model_.sorting().progress().has_value();
    if (copying && columns_->isEnabled()) {
        QWidget* focused = QApplication::focusWidget();
        columnsFocus_ = focused && columns_->isAncestorOf(focused) ? focused : nullptr;
    }
    columns_->setEnabled(!copying);
    const std::optional<SortDone>& done = model_.sorting().done();
    // The result drawn again (its originals being checked, or checked) keeps
    // the keyboard on the button it was on; a new result starts on "Done".
    KitButton* (SortDoneView::*focused)() const = &SortDoneView::doneButton;
    const bool left = done_ != nullptr;
    if (done || copying) firstControlOwed_ = Owed::no;
    if (done_) {
        for (auto button : {&SortDoneView::moveButton, &SortDoneView::sortMoreButton, &SortDoneView::showButton})
            if (KitButton* b = (done_->*button)(); b && b->hasFocus()) focused = button;
        pages_->removeWidget(done_);
        done_->deleteLater();
        done_ = nullptr;
    }
    if (done) {
        done_ = new SortDoneView(model_, *done, picking_->parentWidget());
        done_->setFixedHeight(440);
        pages_->addWidget(done_);
        pages_->setCurrentWidget(done_);
        KitButton* keep = (done_->*focused)();
        (keep ? keep : done_->doneButton())->setFocus();
    } else {
        pages_->setCurrentWidget(picking_);
    }
    // "Sort more": the keyboard starts again on the columns' first control,
    // and stays there once the fresh list has landed and redrawn them.
    if (left && !done) {
        firstControlOwed_ = Owed::untilLoaded;
        firstControl_ = toFirstControl();
    }
    if (copying) return;
    // A copy that did not start (its clash question, its problem, withdrawn)
    // gives the keyboard back to the file or project it was on, unless it has
    // been moved to something still there meanwhile.
    const QPointer<QWidget> back = std::exchange(columnsFocus_, nullptr);
    const QWidget* now = window()->focusWidget();
    if (!done && back && back->isVisibleTo(this) && (!now || !now->isVisibleTo(window()) || !now->isEnabled()))
        back->setFocus();
}

QWidget* SortDownloadsView::toFirstControl() {
    for (QWidget* w = picking_->nextInFocusChain(); w && w != picking_; w = w->nextInFocusChain()) {
        if (!picking_->isAncestorOf(w)) continue;
        if ((w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus || !w->isVisibleTo(picking_) || !w->isEnabled()) continue;
        w->setFocus(Qt::TabFocusReason);
        return w;
    }
    return nullptr;
}

void SortDownloadsView::settleFirstControl() {
    const std::optional<SortState>& state = model_.sorting().state();
    if (firstControlOwed_ == Owed::no) return;
    if (state && state->loading) firstControlOwed_ = Owed::loading;
    if (firstControlOwed_ != Owed::loading || (state && state->loading)) return;
    firstControlOwed_ = Owed::no;
    // Moved on by the user meanwhile, the keyboard stays where it went; put
    // aside with its control (a link the fresh list hides), it comes back.
    const QWidget* now = window()->focusWidget();
    const bool kept = firstControl_ && firstControl_->isVisibleTo(window()) && firstControl_->isEnabled();
    if (kept && now && now->isVisibleTo(window()) && now->isEnabled()) return;
    toFirstControl();
}
