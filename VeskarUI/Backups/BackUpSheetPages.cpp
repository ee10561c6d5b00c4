/*
 * Builds the sheet's two pages and brings the page on show into line with the sheet's state and
 * the model. The builders make the widgets, mostly with blank text, and wire their signals so that
 * a choice is stored in a member and changed() is called. refresh() then reads those members back:
 * it shows the right page, fills in its texts, visibility and enabled states, and sets the Tab
 * order last. Both pages must be built before the first refresh, because showPage() handles the
 * two together. preview_ and failure_ steer most of the plan page: with neither set, a plan is
 * still being worked out and the spinners show.
 */
#include "VeskarUI/Backups/BackUpSheet.h"
#include "VeskarModel/Backups/BackupPick.h"

#include "Common/StatusWords.h"
#include "VeskarModel/AppModel.h"
#include "VeskarModel/Backups/BackupAsks.h"
#include "VeskarModel/Backups/BackupSheetWords.h"
#include "VeskarUI/Backups/BackupFolderBrowser.h"
#include "VeskarUI/Backups/RadioRow.h"
#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/LineLimitedLabel.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/Shapes.h"
#include "VeskarUI/Kit/Texts.h"
#include "VeskarUI/ShootSheets/SheetBox.h"
#include "VeskarUI/ShootSheets/SheetParts.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QScrollArea>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

// The back-up sheet's two pages: how they are built and how they follow the
// sheet's state and the model.

namespace W = BackupSheetWords;

namespace {

// On as many lines as it takes: a project, file or folder name with no space
// in it breaks where the sheet's width runs out.
QLabel* wrapped(const QString& text, const QFont& font, double opacity, QWidget* parent) {
    return wrappingLabel(text, font, opacity, parent);
}

// A line naming a drive or a folder: it wraps, breaking inside a name with no
// space to break at, and after four lines ends in "…" (whole in its tip), so
// a long name never runs past the sheet's edge.
QLabel* naming(const QFont& font, double opacity, QWidget* parent) { return limitedLabel(4, font, opacity, parent); }

// A choice's label: its title and, under it, a line of explanation.
QWidget* choiceLabel(QLabel*& title, QLabel*& detail, QWidget* parent) {
    // The two labels go back through the references, so the caller can keep them as members and
    // fill them in on a refresh; both start empty.
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    title = wrapped({}, Look::font(12, QFont::Medium), 1.0, box);
    detail = wrapped({}, Look::font(11), Look::secondary, box);
    column->addWidget(title);
    column->addWidget(detail);
    return box;
}

// The faint box of the missing folders.
class TintBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The colour is taken from the palette at paint time, so a repaint after a palette change
    // picks up the new one.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Look::ink(palette(), 0.04));
        p.drawRoundedRect(QRectF(rect()), 6, 6);
    }
};

// Compares with isVisibleTo() rather than isVisible(), which is false for everything on a hidden
// page and would hide what the widget was last told. A widget already in the wanted state is left
// alone.
void showIf(QWidget* w, bool on) {
    if (w->isVisibleTo(w->parentWidget()) != on) w->setVisible(on);
}

// Refreshes run often with nothing new to say; a label that already has the text is not set again.
void putText(QLabel* l, const QString& text) {
    if (l->text() != text) l->setText(text);
}

// The widgets a Tab reaches inside the layout, in its order.
void tabStops(QLayout* layout, QList<QWidget*>& out) {
    // Walks the layout in item order and goes down into nested layouts and containers. A spacer
    // has neither a layout nor a widget and is passed over.
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QLayout* inner = item->layout()) {
            tabStops(inner, out);
        } else if (QWidget* w = item->widget()) {
            // The content of a scroll area hangs on the area's own widget, not on the layout
            // around it, so the walk has to step in there by hand.
            if (auto* scroll = qobject_cast<QScrollArea*>(w); scroll && scroll->widget() && scroll->widget()->layout()) {
                tabStops(scroll->widget()->layout(), out);
            } else if (w->focusPolicy() & Qt::TabFocus) {
                // A widget that takes Tab itself counts as one stop, and the walk does not look
                // inside it.
                out << w;
            } else if (w->layout()) {
                tabStops(w->layout(), out);
            }
        }
    }
}

// Tab follows the page's reading order, rows and crumbs made later included.
void chainTabs(QWidget* page) {
    // Links neighbours pair by pair: stops A, B and C give A to B, then B to C. With fewer than
    // two stops nothing is set.
    QList<QWidget*> stops;
    tabStops(page->layout(), stops);
    for (qsizetype i = 1; i < stops.size(); ++i) QWidget::setTabOrder(stops[i - 1], stops[i]);
}

// A project's tick box: its name whole while the row has room for it, else
// cut with "…" (whole in its tip), so the row's figures stay in sight.
class NameTick : public QCheckBox {
public:
    NameTick(const QString& name, QWidget* parent) : QCheckBox(Texts::titleText(name), parent) {
        // QCheckBox's own horizontal policy treats its size hint as the least width. Preferred
        // lets the layout squeeze the tick down to minimumSizeHint(), which is what makes the cut
        // name possible.
        setSizePolicy(QSizePolicy::Preferred, sizePolicy().verticalPolicy());
        setProperty("givesWay", true);  // as the kit's buttons that end their title in "…"
    }
    QSize minimumSizeHint() const override {
        QSize s = QCheckBox::minimumSizeHint();
        // The floor is the indicator plus about eight characters, or the natural minimum if that
        // is less. With an indicator of 16 and characters of 7 the cap is 72: a name needing 300
        // may shrink to 72, one needing 50 stays at 50.
        s.setWidth(std::min(s.width(), style()->pixelMetric(QStyle::PM_IndicatorWidth) + 8 * fontMetrics().averageCharWidth()));
        return s;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QStyleOptionButton o;
        initStyleOption(&o);
        // The room is what the style leaves for the text beside the indicator, not the width of
        // the whole widget.
        const int room = style()->subElementRect(QStyle::SE_CheckBoxContents, &o, this).width();
        // The cut is made in the style option alone, so text() keeps the whole name for the size
        // hint and the tip. The mnemonic flag makes the measuring take "&" as the drawing does.
        o.text = fontMetrics().elidedText(text(), Qt::ElideRight, room, Qt::TextShowMnemonic);
        QStylePainter(this).drawControl(QStyle::CE_CheckBox, o);
    }
    void resizeEvent(QResizeEvent* event) override {
        // The tip depends on the width, so it is worked out again at each resize; an empty string
        // takes it away once the name fits.
        QCheckBox::resizeEvent(event);
        // The name as written: the title doubles its "&" only to show it.
        setToolTip(width() < sizeHint().width() ? Look::plainTip(Texts::readTitle(text())) : QString());
    }
};

// The left margin of 20 sets the widget in beneath the radio row it belongs to. The layout has no
// owner until the caller adds it to another one.
QHBoxLayout* indented(QWidget* w) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(20, 0, 0, 0);
    row->addWidget(w, 1);
    return row;
}

}  // namespace

// Makes the where page once and leaves the texts that name a drive to refreshWhere(), which can
// then follow a change of name without building anything again.
QWidget* BackUpSheet::buildWhere() {
    where_ = new QWidget(this);
    where_->setObjectName(QStringLiteral("wherePage"));
    auto* column = new QVBoxLayout(where_);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);
    whereHeading_ = SheetParts::heading({}, where_);
    column->addWidget(whereHeading_);
    column->addWidget(wrapped(QStringLiteral("Asked once. You can change it in Settings ") + Summary::chevron.trimmed() +
                                  QStringLiteral(" Backups."),
                              Look::font(11), Look::secondary, where_));

    auto* choices = new QWidget(where_);
    auto* list = new QVBoxLayout(choices);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(10);
    // choiceLabel() runs as an argument here, so sameTitle_ and example_ are already set when
    // example_ is given its object name below. The click just stores the choice and reports it;
    // the mark on the row is set by refreshWhere().
    sameRow_ = new RadioRow({}, choiceLabel(sameTitle_, example_, nullptr), [this] {
        sameFolders_ = true;
        changed();
    }, choices);
    sameRow_->setObjectName(QStringLiteral("sameFolders"));
    example_->setObjectName(QStringLiteral("example"));
    list->addWidget(sameRow_);
    missingBox_ = new TintBox(choices);
    missingBox_->setObjectName(QStringLiteral("missingBox"));
    auto* box = new QVBoxLayout(missingBox_);
    box->setContentsMargins(8, 8, 8, 8);
    box->setSpacing(3);
    missingHeadline_ = naming(Look::font(11, QFont::Medium), 1.0, missingBox_);
    missingDetail_ = wrapped({}, Look::font(11), Look::secondary, missingBox_);
    box->addWidget(missingHeadline_);
    box->addWidget(missingDetail_);
    list->addLayout(indented(missingBox_));
    insideRow_ = new RadioRow({}, choiceLabel(insideTitle_, insideDetail_, nullptr), [this] {
        sameFolders_ = false;
        changed();
    }, choices);
    insideRow_->setObjectName(QStringLiteral("insideFolder"));
    list->addWidget(insideRow_);
    browser_ = new BackupFolderBrowser(model_, ask_.backup, browse_, choices);
    // browse_ is the sheet's own copy of the chosen folder. It is stored before changed() runs, so
    // that what is worked out next sees the new folder.
    connect(browser_, &BackupFolderBrowser::folderChanged, this, [this](const QString& folder) {
        browse_ = folder;
        changed();
    });
    // The listing tells whether the folder is still on the drive.
    connect(browser_, &BackupFolderBrowser::listed, this, [this] {
        // A listing alters no choice, so the button's state is checked again without asking for a
        // new plan. whereButton_ is made further down in this method, so this handler relies on
        // the signal coming after the page is built.
        whereButton_->setEnabled(whereTaken());
    });
    list->addLayout(indented(browser_));
    column->addWidget(choices);

    newYear_ = wrapped({}, Look::font(11), Look::secondary, where_);
    newYear_->setObjectName(QStringLiteral("newYearNote"));
    column->addWidget(newYear_);
    whereProblem_ = wrapped({}, Look::font(11), 1.0, where_);
    // The plan page's problem label has the same object name, so a search by name has to start
    // from the page and not from the sheet.
    whereProblem_->setObjectName(QStringLiteral("problem"));
    SheetParts::colour(whereProblem_, Look::statusRed());
    column->addWidget(whereProblem_);
    auto* cancel = SheetParts::cancelButton(where_);
    connect(cancel, &QAbstractButton::clicked, this, &BackUpSheet::cancel);
    whereButton_ = SheetParts::mainButton({}, where_);
    connect(whereButton_, &QAbstractButton::clicked, this, &BackUpSheet::useThis);
    column->addLayout(SheetParts::buttonRow({}, {cancel, whereButton_}));
    return where_;
}

// Makes the fixed frame of the plan page. The project rows are not made here but in refreshRows(),
// as the list can change while the sheet is open.
QWidget* BackUpSheet::buildPlan() {
    plan_ = new QWidget(this);
    plan_->setObjectName(QStringLiteral("planPage"));
    auto* column = new QVBoxLayout(plan_);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);
    planHeading_ = SheetParts::heading({}, plan_);
    column->addWidget(planHeading_);
    planNote_ = wrapped({}, Look::font(11), Look::secondary, plan_);
    column->addWidget(planNote_);
    projects_ = new SheetBox(20, false, plan_);
    projects_->setObjectName(QStringLiteral("projectList"));
    projects_->controlsInside();
    projects_->column()->setSpacing(6);
    column->addWidget(projects_);
    checkingNote_ = naming(Look::font(11), Look::secondary, plan_);
    checkingNote_->setObjectName(QStringLiteral("stillChecking"));
    column->addWidget(checkingNote_);

    // The block takes plan_ as its parent, as the status lines do, so plan_ has to be set before
    // either builder is called.
    column->addWidget(buildChangedBlock());

    unsureNote_ = wrapped({}, Look::font(11), Look::secondary, plan_);
    unsureNote_->setObjectName(QStringLiteral("unsureNote"));
    column->addWidget(unsureNote_);
    problem_ = wrapped({}, Look::font(11), 1.0, plan_);
    problem_->setObjectName(QStringLiteral("problem"));
    SheetParts::colour(problem_, Look::statusRed());
    column->addWidget(problem_);

    // The status lines: working out (a spinner, then a bar once counts come), or what it would copy.
    QWidget* status = buildStatusLines();

    auto* cancel = SheetParts::cancelButton(plan_);
    connect(cancel, &QAbstractButton::clicked, this, &BackUpSheet::cancel);
    backUpButton_ = SheetParts::mainButton({}, plan_);
    connect(backUpButton_, &QAbstractButton::clicked, this, &BackUpSheet::backUp);
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(8);
    // The status lines take the spare width, and the bottom alignment keeps the buttons on the
    // last line when the status grows to several.
    bottom->addWidget(status, 1, Qt::AlignBottom);
    bottom->addWidget(cancel, 0, Qt::AlignBottom);
    bottom->addWidget(backUpButton_, 0, Qt::AlignBottom);
    column->addLayout(bottom);
    return plan_;
}

QWidget* BackUpSheet::buildChangedBlock() {
    changedBlock_ = new QWidget(plan_);
    changedBlock_->setObjectName(QStringLiteral("changedBlock"));
    auto* changedColumn = new QVBoxLayout(changedBlock_);
    changedColumn->setContentsMargins(0, 0, 0, 0);
    changedColumn->setSpacing(6);
    changedHeading_ = plainLabel({}, Look::font(12, QFont::Medium), 1.0, changedBlock_);
    changedColumn->addWidget(changedHeading_);
    // The label is kept as a member because its text quotes a dated file name that changes with
    // the plan; the other choice has fixed words and needs none.
    keepLabel_ = wrapped({}, Look::font(11), 1.0, nullptr);
    // Keeping both or leaving the files changes what would be copied, so a click goes through
    // changed() like the other choices.
    keepRow_ = new RadioRow({}, keepLabel_, [this] {
        keepBoth_ = true;
        changed();
    }, changedBlock_);
    keepRow_->setObjectName(QStringLiteral("keepBoth"));
    changedColumn->addWidget(keepRow_);
    const QString leave = QStringLiteral("Leave them for now");
    leaveRow_ = new RadioRow(leave, plainLabel(leave, Look::font(11), 1.0, nullptr), [this] {
        keepBoth_ = false;
        changed();
    }, changedBlock_);
    leaveRow_->setObjectName(QStringLiteral("leaveThem"));
    changedColumn->addWidget(leaveRow_);
    return changedBlock_;
}

// Holds two alternatives in one column: working_ while a plan is being worked out, and the amount
// and time lines once there is one. refreshStatus() chooses between them.
QWidget* BackUpSheet::buildStatusLines() {
    auto* status = new QWidget(plan_);
    auto* statusColumn = new QVBoxLayout(status);
    statusColumn->setContentsMargins(0, 0, 0, 0);
    statusColumn->setSpacing(2);
    working_ = new QWidget(status);
    auto* workingColumn = new QVBoxLayout(working_);
    workingColumn->setContentsMargins(0, 0, 0, 0);
    workingColumn->setSpacing(4);
    auto* spinRow = new QHBoxLayout;
    spinRow->setSpacing(6);
    spinRow->addWidget(new Spinner(14, working_));
    workingLine_ = naming(Look::font(11), Look::secondary, working_);
    workingLine_->setObjectName(QStringLiteral("workingOut"));
    spinRow->addWidget(workingLine_, 1);
    workingColumn->addLayout(spinRow);
    // The bar and its count sit in a widget of their own, so they can be hidden together while the
    // spinner line above stays.
    counting_ = new QWidget(working_);
    auto* countRow = new QHBoxLayout(counting_);
    countRow->setContentsMargins(0, 0, 0, 0);
    countRow->setSpacing(6);
    bar_ = new QProgressBar(counting_);
    bar_->setFixedWidth(220);
    bar_->setFixedHeight(6);
    bar_->setTextVisible(false);
    countRow->addWidget(bar_);
    countLine_ = new QLabel(counting_);
    countLine_->setFont(Look::digitsFont(11));
    countLine_->setObjectName(QStringLiteral("countLine"));
    countRow->addWidget(countLine_);
    countRow->addStretch(1);
    workingColumn->addWidget(counting_);
    statusColumn->addWidget(working_);
    // The first status line wraps: it names the backup drive, of any length.
    amountLine_ = naming(Look::digitsFont(11), Look::secondary, status);
    amountLine_->setObjectName(QStringLiteral("amountLine"));
    statusColumn->addWidget(amountLine_);
    timeLine_ = plainLabel({}, Look::font(11), Look::secondary, status);
    timeLine_->setObjectName(QStringLiteral("timeLine"));
    statusColumn->addWidget(timeLine_);
    return status;
}

// Refreshes the page on show and leaves the hidden one as it was, so a change of askingWhere_
// needs a refresh to bring the other page up to date. The Tab order comes last because
// refreshPlan() may have made new rows.
void BackUpSheet::refresh() {
    showPage();
    if (askingWhere_) {
        refreshWhere();
    } else {
        refreshPlan();
    }
    chainTabs(askingWhere_ ? where_ : plan_);
}

void BackUpSheet::showPage() {
    QWidget* page = askingWhere_ ? where_ : plan_;
    QWidget* other = askingWhere_ ? plan_ : where_;
    setFixedWidth(askingWhere_ ? whereWidth : planWidth);
    // Only the page on show counts towards the sheet's size.
    QWidget* focused = QApplication::focusWidget();
    // Has to be read before the old page is hidden, since hiding the focused widget makes Qt move
    // the focus on, and it could no longer be told where it was.
    const bool focusGoes = focused && other->isAncestorOf(focused);
    showIf(page, true);
    showIf(other, false);
    // If the focus was not on the page being left, it stays where it is and is not pulled into the
    // sheet.
    if (!focusGoes) return;
    // The keyboard goes with the page: to the control it had there last, else its first.
    QWidget* next = page->focusWidget();
    // The focus chain is a ring through the whole window, so widgets outside the page are filtered
    // out, and coming back to the page itself ends the search. Hidden and disabled controls are
    // passed over. If none is found, the page itself takes the focus.
    for (QWidget* w = page->nextInFocusChain(); !next && w != page; w = w->nextInFocusChain()) {
        if (page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(page) && w->isEnabled()) next = w;
    }
    (next ? next : page)->setFocus(Qt::TabFocusReason);
}

void BackUpSheet::refreshWhere() {
    const QString backup = backupName();
    putText(whereHeading_, QStringLiteral("Where should backups go on ") + backup + QStringLiteral("?"));
    const QString same = QStringLiteral("Same folders as on ") + workingName();
    putText(sameTitle_, same);
    // The row was made with an empty name, so what a screen reader says has to be set along with
    // the visible title.
    sameRow_->setAccessibleName(same);
    const QStringList offeredNow = offeredPaths();
    // The example is built from the first project on offer, or from the folder the sheet was asked
    // for when there is none. If that gives no text, the line is hidden and leaves no gap.
    putText(example_, W::exampleLine(offeredNow.isEmpty() ? ask_.folder : offeredNow.first()));
    showIf(example_, !example_->text().isEmpty());
    const QString inside = QStringLiteral("Inside a folder already on ") + backup;
    putText(insideTitle_, inside);
    insideRow_->setAccessibleName(inside);
    putText(insideDetail_, QStringLiteral("Each project goes straight inside it. Veskar doesn't add ") + workingName() +
                               QStringLiteral("'s year or other folders above the projects."));
    sameRow_->setOn(sameFolders_);
    insideRow_->setOn(!sameFolders_);

    const QStringList lacking = missing();
    // The missing folders matter just for the same-folders choice. The new year note hangs on the
    // same condition, so the two come and go together.
    const bool box = sameFolders_ && !lacking.isEmpty();
    putText(missingHeadline_, W::missingHeadline(BackupPick::shownNameOpening(model_, ask_.backup), lacking));
    putText(missingDetail_, W::missingDetail(backup, lacking.size()));
    showIf(missingBox_, box);
    putText(newYear_, W::newYearNote(backup));
    showIf(newYear_, box);
    browser_->setFolder(browse_);
    showIf(browser_, !sameFolders_);

    // failure_ is shared with the plan page, which shows it in its own problem label.
    putText(whereProblem_, failure_.value_or(QString()));
    showIf(whereProblem_, failure_.has_value());
    whereButton_->setText(lacking.isEmpty() ? QStringLiteral("Use this") : QStringLiteral("Make the folders and use this"));
    // The same test as when the browser reports a listing, so the two places agree on when the
    // choice can be taken.
    whereButton_->setEnabled(whereTaken());
    whereButton_->updateGeometry();
}

// Reads the plan in three states: preview_ set, failure_ set, or neither while it is being worked
// out. Blocks that depend on a plan are hidden when there is none, and their old text may stay
// behind unseen.
void BackUpSheet::refreshPlan() {
    const QString backup = backupName();
    putText(planHeading_, QStringLiteral("Back up to ") + backup);
    putText(planNote_, QStringLiteral("Projects on ") + workingName() + QStringLiteral(" that aren't on ") + backup +
                           QStringLiteral(" yet. Each copy is checked before it's given its name; nothing on either "
                                          "drive is replaced or deleted."));
    refreshRows();
    const auto checking = stillChecking();
    putText(checkingNote_, W::stillCheckingNote(static_cast<qsizetype>(checking.size()), backup));
    showIf(checkingNote_, !checking.empty());

    const bool changedFiles = preview_ && !preview_->changed.empty();
    // The check for a non-empty list guards front() below. With three changed files the heading
    // counts 3, while the choice shows the dated name of the first as its example.
    if (changedFiles) {
        putText(changedHeading_, W::changedHeading(static_cast<qsizetype>(preview_->changed.size())));
        const QString keep = QStringLiteral("Keep both: back up the new one beside it, as ") + Summary::openQuote +
                             BackupTo::datedName(preview_->changed.front().name, model_.now()) + Summary::closeQuote;
        putText(keepLabel_, keep);
        keepRow_->setAccessibleName(keep);
    }
    keepRow_->setOn(keepBoth_);
    leaveRow_->setOn(!keepBoth_);
    showIf(changedBlock_, changedFiles);
    const bool unsure = preview_ && !preview_->unsure.isEmpty();
    if (unsure) putText(unsureNote_, W::unsureNote(preview_->unsure.size(), backup));
    showIf(unsureNote_, unsure);
    // A plan that could not be worked out is said as its problem is.
    std::optional<QString> problem = failure_;
    // A failure to work out the plan comes before problems inside a plan, and of several problems
    // the first is shown.
    if (!problem && preview_ && !preview_->copy.problems.empty()) problem = preview_->copy.problems.front().sentence;
    if (problem) putText(problem_, *problem);
    showIf(problem_, problem.has_value());

    const qsizetype ticks = tickedPaths().size();
    // With nothing ticked the button is not titled as working, even though no plan is there yet.
    const bool stillWorking = !preview_ && !failure_ && ticks > 0;
    backUpButton_->setText(Texts::titleText(W::backUpTitle(stillWorking, ticks)));
    backUpButton_->setEnabled(canBackUp());
    backUpButton_->updateGeometry();
    refreshStatus();
}

namespace {

// The place in the list of the row whose tick has the focus.
std::optional<qsizetype> focusedRow(const QStringList& rows, const std::map<QString, QCheckBox*>& ticks) {
    // Returns an index and not the widget, because the caller is about to throw the rows away.
    // Empty when the focus is somewhere else.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const auto t = ticks.find(rows[i]);
        if (t != ticks.end() && t->second->hasFocus()) return i;
    }
    return std::nullopt;
}

}  // namespace

void BackUpSheet::refreshRows() {
    // Rows are made again just when the paths or their order differ from rowsFor_. Otherwise the
    // widgets stay, with their focus and scroll position, and the loop at the end updates them in
    // place.
    const std::vector<Check2Result::Project> projects = offered();
    QStringList paths;
    for (const Check2Result::Project& p : projects) paths << p.path;
    if (paths != rowsFor_) {
        // The tick the keyboard is on goes with the old rows (and, hidden
        // first, would pass the focus on to the next control): that project's
        // new tick takes it, else the one now at its place in the list.
        const std::optional<qsizetype> focusedAt = focusedRow(rowsFor_, ticks_);
        // Copied out before rowsFor_ is overwritten, as the index refers to the old list.
        const QString focusedPath = focusedAt ? rowsFor_[*focusedAt] : QString();
        rowsFor_ = paths;
        QLayout* column = projects_->column();
        // takeAt() hands over the layout item but not its widget, so the two are freed separately.
        // deleteLater() keeps a tick alive until control is back in the event loop, in case one of
        // its own signals is still being handled.
        while (QLayoutItem* item = column->takeAt(0)) {
            if (QWidget* w = item->widget()) {
                w->hide();
                w->deleteLater();
            }
            delete item;
        }
        // These maps hold plain pointers to the old rows' widgets and must be emptied before those
        // are deleted.
        ticks_.clear();
        figures_.clear();
        rowSpinners_.clear();
        for (const Check2Result::Project& p : projects) {
            auto* row = new QWidget(projects_->content());
            row->setObjectName(QStringLiteral("projectRow"));
            auto* h = new QHBoxLayout(row);
            h->setContentsMargins(0, 0, 0, 0);
            h->setSpacing(6);
            auto* tick = new NameTick(p.name, row);
            tick->setObjectName(QStringLiteral("tick"));
            tick->setAccessibleName(p.name);
            tick->setFont(Look::font(12));
            // The handler outlives the local project list, so it captures its own copy of the
            // path.
            const QString path = p.path;
            connect(tick, &QCheckBox::toggled, this, [this, path](bool on) {
                // setChecked() at the end of this method also fires toggled. There ticked_ already
                // holds the path when on is true, the two agree, and the handler returns; without
                // this test a refresh would count as a user's choice and ask for another plan.
                if (on == ticked_.contains(path)) return;
                if (on) {
                    ticked_.insert(path);
                } else {
                    ticked_.remove(path);
                }
                changed();
            });
            h->addWidget(tick);
            // On one line, cut with "…" (whole in its tip) where the row is short of room.
            LineLimitedLabel* parent = limitedLabel(1, Look::font(11), Look::secondary, row);
            parent->setText(W::parentLine(p.path));
            parent->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);  // level with the name and the figures
            h->addWidget(parent);
            h->addStretch(1);
            auto* spinner = new Spinner(10, row);
            h->addWidget(spinner);
            QLabel* figure = plainLabel({}, Look::digitsFont(11), Look::secondary, row);
            figure->setObjectName(QStringLiteral("figure"));
            h->addWidget(figure);
            column->addWidget(row);
            // The loop at the end looks paths up with at(), so each row has to be entered in the
            // three maps.
            ticks_[path] = tick;
            figures_[path] = figure;
            rowSpinners_[path] = spinner;
        }
        // Allows 24 for a row and 20 besides, up to 220: three projects give 92, eight give 212,
        // and nine would give 236 and are held at 220.
        projects_->setFixedHeight(std::min(24 * static_cast<int>(projects.size()) + 20, 220));
        if (focusedAt) {
            // If the focus was on the third of three rows and that project has left, min(2, 1)
            // picks the second, now the last. With no rows left the sheet itself takes the focus,
            // so the keyboard stays inside it.
            if (const auto t = ticks_.find(focusedPath); t != ticks_.end()) focusMadeAgain(t->second);
            else if (!paths.isEmpty()) focusMadeAgain(ticks_.at(paths[std::min(*focusedAt, paths.size() - 1)]));
            else setFocus(Qt::OtherFocusReason);
        }
    }
    const std::map<QString, W::Figures> counts = preview_ ? W::figures(*preview_, paths) : std::map<QString, W::Figures>{};
    for (const QString& path : paths) {
        QCheckBox* tick = ticks_.at(path);
        // ticked_ is the record and the box follows it, which also restores the tick of a project
        // that left the list and came back.
        if (tick->isChecked() != ticked_.contains(path)) tick->setChecked(ticked_.contains(path));
        const auto found = counts.find(path);
        // A listed project the plan has no figures for gets the text for empty figures.
        putText(figures_.at(path), preview_ ? W::figureText(found == counts.end() ? W::Figures{} : found->second) : QString());
        showIf(figures_.at(path), preview_.has_value());
        // After a failure neither the figure nor the spinner shows, so a row does not seem to be
        // still counting.
        showIf(rowSpinners_.at(path), !preview_ && !failure_);
    }
}

void BackUpSheet::refreshStatus() {
    // These lines belong to the plan page, so there is nothing to bring up to date while the where
    // page is on show.
    if (askingWhere_) return;
    const BackupPreview& previews = BackupAsks::of(model_).preview();
    std::optional<BackupTo::Progress> progress;
    if (workingOut_) {
        // workingOut_ is the key into the preview's progress. If there is no entry for it,
        // progress stays empty and the spinner line shows without a bar.
        const auto found = previews.progress().find(*workingOut_);
        if (found != previews.progress().end()) progress = found->second;
    }
    const bool spinning = !preview_ && !failure_;
    showIf(working_, spinning);
    if (spinning) {
        putText(workingLine_, W::workingOutLine(progress, backupName()));
        // A QProgressBar with the range 0 to 0 turns into a busy indicator, so the bar waits for a
        // total of at least 1.
        const bool counts = progress && progress->total >= 1;
        showIf(counting_, counts);
        if (counts) {
            bar_->setRange(0, progress->total);
            // QProgressBar ignores a value outside its range, so with 12 done of 10 the bar would
            // stay where it was; capped, it shows full.
            bar_->setValue(std::min(progress->done, progress->total));
            putText(countLine_, W::countLine(progress->done, progress->total));
        }
    }
    // A plan with a problem, or with nothing to copy, has no amount to show. The time is worked
    // out inside this case, so it is hidden along with the amount.
    const bool amount = preview_ && preview_->copy.problems.empty() && !preview_->copy.items.empty();
    std::optional<QString> time;
    if (amount) {
        putText(amountLine_, W::amountLine(preview_->copy, backupName()));
        time = W::backupTimeText(preview_->copy.bytes, hardDrive());
        // There may be no time to give even when there is an amount; the time line is then hidden
        // and the amount stands alone.
        if (time) putText(timeLine_, *time);
    }
    showIf(amountLine_, amount);
    showIf(timeLine_, time.has_value());
}
