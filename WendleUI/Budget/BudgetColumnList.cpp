/*
 * Lists a budget's columns as editable rows and turns each edit into a function on the budget,
 * handed to the owner's callback. Nothing here alters the shown copy directly: the owner stores
 * the change and calls follow() with the result, which remakes the rows if the columns' ids or
 * order differ and otherwise only refreshes titles. Because remaking replaces the widgets, the
 * keyboard's place is noted first and given to the matching new control afterwards.
 */
#include "WendleUI/Budget/BudgetColumnList.h"

#include "VeskarUI/Kit/Look.h"
#include "WendleUI/Budget/BudgetWords.h"
#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <utility>

namespace wendle {

namespace {

// The button shows an icon alone, so its help also serves as the name read by screen readers.
QToolButton* columnRowButton(const QString& symbol, const QString& help, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setIcon(Look::icon(symbol));
    button->setIconSize(QSize(14, 14));
    button->setToolTip(help);
    button->setAccessibleName(help);
    // A tool button takes focus from Tab alone by default. With this a click focuses it too, so
    // held() can find the button just pressed and the keyboard stays with its column.
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

// A row's controls, in the order Tab reaches them.
const std::array<QWidget* (*)(const BudgetColumnList::Row&), 4> kRowControls = {
    [](const BudgetColumnList::Row& r) -> QWidget* { return r.title; },
    [](const BudgetColumnList::Row& r) -> QWidget* { return r.left; },
    [](const BudgetColumnList::Row& r) -> QWidget* { return r.right; },
    [](const BudgetColumnList::Row& r) -> QWidget* { return r.takeOff; },
};

// The ids in column order: comparing two such lists tells columns added, removed or moved, while a
// changed title leaves them equal.
std::vector<QString> columnIds(const Budget& budget) {
    std::vector<QString> ids;
    for (const BudgetColumn& c : budget.columns) ids.push_back(c.id);
    return ids;
}

}  // namespace

// Leaves the rows and the menu empty until the first follow(). The menu is made with add_ as its
// parent, so add_ has to stay declared before menu_ in the class.
BudgetColumnList::BudgetColumnList(Change change, QWidget* parent)
    : QWidget(parent), change_(std::move(change)), list_(new QVBoxLayout), add_(new QToolButton(this)),
      menu_(new QMenu(add_)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    list_->setContentsMargins(0, 0, 0, 0);
    list_->setSpacing(4);
    column->addLayout(list_);
    add_->setObjectName(QStringLiteral("addColumn"));
    add_->setText(BudgetWords::addAColumn());
    add_->setIcon(Look::icon(QStringLiteral("plus")));
    add_->setIconSize(QSize(12, 12));
    add_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    add_->setAutoRaise(true);
    add_->setPopupMode(QToolButton::InstantPopup);
    add_->setFont(planningFont(13));
    add_->setMenu(menu_);
    add_->setFocusPolicy(Qt::StrongFocus);
    column->addWidget(add_, 0, Qt::AlignLeft);
}

void BudgetColumnList::follow(const Budget& budget) {
    // The size test matters on the first call: shown_ is then a default budget and no rows exist,
    // so equal ids alone would leave the list empty.
    const bool sameColumns = columnIds(budget) == columnIds(shown_) && rows_.size() == budget.columns.size();
    shown_ = budget;
    if (!sameColumns) {
        // Taken before rows_ is emptied, since held() searches rows_ for the focused widget.
        const Held keyboard = held();
        std::vector<Row> gone = std::exchange(rows_, {});
        for (std::size_t i = 0; i < budget.columns.size(); ++i) {
            rows_.push_back(makeRow(budget.columns[i], i, budget.columns.size()));
            list_->addWidget(rows_.back().box);
            // Shown now, so the keyboard can go to it before the old row is hidden.
            rows_.back().box->show();
        }
        placeKeyboard(keyboard);
        // Later: the button pressed may be one of them.
        for (Row& row : gone) {
            row.box->hide();
            list_->removeWidget(row.box);
            row.box->deleteLater();
        }
        // The panel measured the list while the old rows and the new stood
        // in it together: it measures it again without the old ones.
        updateGeometry();
    }
    // Setting a line edit's text moves its cursor and clears its undo history, so it is done only
    // where the title differs and is not being edited.
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (!rows_[i].title->hasFocus() && rows_[i].title->text() != budget.columns[i].title)
            rows_[i].title->setText(budget.columns[i].title);
    fillMenu();
}

BudgetColumnList::Held BudgetColumnList::held() const {
    const QWidget* focused = QApplication::focusWidget();
    for (std::size_t i = 0; focused && i < rows_.size(); ++i)
        for (Control control : kRowControls)
            if (control(rows_[i]) == focused) return {rows_[i].id, i, control};
    return {};
}

// Needs the new rows in rows_ and already shown, and the old ones not yet hidden.
void BudgetColumnList::placeKeyboard(const Held& keyboard) {
    // New rows join the end of the panel's focus chain: put them back in their
    // place, after the control Tab reaches before "Add a column".
    QWidget* before = add_->previousInFocusChain();
    while (before != add_ && !(before->focusPolicy() & Qt::TabFocus)) before = before->previousInFocusChain();
    for (const Row& row : rows_)
        for (Control control : kRowControls) {
            QWidget::setTabOrder(before, control(row));
            before = control(row);
        }
    if (!keyboard.control || rows_.empty()) return;
    const auto same = std::find_if(rows_.begin(), rows_.end(), [&](const Row& r) { return r.id == keyboard.id; });
    // A column that is gone hands the keyboard to the row now in its place, or to the last one.
    // With three columns, taking off the third (at 2) gives min(2, 1) = 1, the new last row;
    // taking off the second gives min(1, 1) = 1, the former third.
    const Row& row = same != rows_.end() ? *same : rows_[std::min(keyboard.at, rows_.size() - 1)];
    // The new row's control may be disabled, as the left button is once its column has moved to
    // the front; the title takes the keyboard then.
    QWidget* control = keyboard.control(row);
    (control->isEnabled() ? control : row.title)->setFocus(Qt::TabFocusReason);
}

// The title and the take-off button find their column by id, the move buttons by place. A place
// stays right because follow() makes all rows again whenever the order changes. With three
// columns, place 0 cannot go left and place 2 cannot go right (2 + 1 is not below 3).
BudgetColumnList::Row BudgetColumnList::makeRow(const BudgetColumn& column, std::size_t at, std::size_t count) {
    Row row;
    row.id = column.id;
    row.box = new QWidget(this);
    auto* line = new QHBoxLayout(row.box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    row.title = new QLineEdit(column.title, row.box);
    row.title->setPlaceholderText(BudgetColumn::usualTitle(column.kind));
    row.title->setFont(planningFont(13));
    row.title->setAccessibleName(BudgetColumn::usualTitle(column.kind));
    const QString id = column.id;
    connect(row.title, &QLineEdit::textEdited, this, [this, id](const QString& typed) {
        // The inner function refers to local values, here and in the other handlers, so change_
        // has to run it before returning, not keep it. textEdited comes from the user's typing
        // only, so setText() in follow() does not lead back here.
        change_(true, [&](Budget& b) { b.renameColumn(id, typed); });
    });
    // Once typing ends the field shows the title as stored (the usual one for none).
    connect(row.title, &QLineEdit::editingFinished, this, [this, title = row.title] {
        // The field is looked up among the current rows, so one that loses the keyboard while its
        // row is being replaced matches nothing and is left alone.
        for (std::size_t i = 0; i < rows_.size(); ++i)
            if (rows_[i].title == title && i < shown_.columns.size()) title->setText(shown_.columns[i].title);
    });
    row.left = columnRowButton(QStringLiteral("arrow.up"), BudgetWords::moveLeft(), row.box);
    row.left->setEnabled(at > 0);
    connect(row.left, &QToolButton::clicked, this, [this, at] { change_(false, [&](Budget& b) { b.moveColumn(at, -1); }); });
    row.right = columnRowButton(QStringLiteral("arrow.down"), BudgetWords::moveRight(), row.box);
    row.right->setEnabled(at + 1 < count);
    connect(row.right, &QToolButton::clicked, this, [this, at] { change_(false, [&](Budget& b) { b.moveColumn(at, 1); }); });
    const bool removable = BudgetColumn::removable(column.kind);
    row.takeOff = columnRowButton(QStringLiteral("minus.circle"),
                                  removable ? BudgetWords::takeColumnOff()
                                            : BudgetWords::alwaysHas(BudgetColumn::usualTitle(column.kind)),
                                  row.box);
    row.takeOff->setEnabled(removable);
    connect(row.takeOff, &QToolButton::clicked, this, [this, id] { change_(false, [&](Budget& b) { b.removeColumn(id); }); });
    line->addWidget(row.title, 1);
    line->addWidget(row.left);
    line->addWidget(row.right);
    line->addWidget(row.takeOff);
    return row;
}

// Filled again at every follow(), since the kinds that can be added depend on the columns the
// budget has now.
void BudgetColumnList::fillMenu() {
    // The entries go later: one of them may be the one being chosen now.
    for (QAction* entry : menu_->actions()) {
        menu_->removeAction(entry);
        entry->deleteLater();
    }
    for (BudgetColumn::Kind kind : shown_.addable()) {
        QAction* entry = menu_->addAction(BudgetWords::addTitle(kind));
        connect(entry, &QAction::triggered, this, [this, kind] { change_(false, [&](Budget& b) { b.addColumn(kind); }); });
    }
}

}  // namespace wendle
