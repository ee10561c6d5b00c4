/*
 * Builds the popup that edits one section's budget and keeps its controls in step with the model.
 * A control's handler passes a small function to change(), which has the model apply it; a change
 * of the boards then runs follow(), which reads the budget afresh and sets every control from it.
 * The constructor has to create all the controls before the first follow(), which uses them
 * without checking for null. The currency picker needs extra care, as its list may be rebuilt only
 * while it is not in keyboard use.
 */
#include "WendleUI/Budget/BudgetCustomise.h"

#include "VeskarUI/Kit/ToggleSwitch.h"
#include "WendleModel/Budgets/BoardBudgets.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Budget/BudgetColumnList.h"
#include "WendleUI/Budget/BudgetWords.h"
#include "WendleUI/Budget/MoneyLineEdit.h"
#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/Following/ModelFields.h"
#include "WendleUI/Small/PlanningLabel.h"
#include "WendleUI/Small/PopupPlace.h"
#include "WendleUI/Small/SwitchSegment.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace wendle {

namespace {

// Sets the boxes and the total in from the left, under the summary switch.
constexpr int kRowInset = 14;

PlanningLabel* customiseHeading(const QString& words, QWidget* parent) {
    return new PlanningLabel(words.toUpper(), planningFont(11, QFont::DemiBold, 0.5), Planning::inkSoft(), parent);
}

QFrame* customiseDivider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    return line;
}

// The currency code and the cents choice are copied into the formatter, so it outlives the budget
// but does not notice later changes; follow() hands the total field a new one each time.
MoneyEntry::Format moneyOf(const Budget& budget) {
    return [code = budget.currencyCode(), cents = budget.cents](double v) { return Budget::money(v, code, cents, QLocale()); };
}

}  // namespace

// Being a Qt::Popup, the panel receives presses outside itself too, which mousePressEvent() relies
// on.
BudgetCustomise::BudgetCustomise(WendleModel& model, QUuid board, QUuid section, QWidget* parent)
    : QFrame(parent, Qt::Popup), model_(model), board_(board), section_(section) {
    setObjectName(QStringLiteral("budgetCustomise"));
    setFixedWidth(kWidth);
    setFont(planningFont(13));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kInset, kInset, kInset, kInset);
    column->setSpacing(14);
    buildShow(*column);
    column->addWidget(customiseDivider(this));
    column->addWidget(customiseHeading(BudgetWords::columnsHeading(), this));
    columns_ = new BudgetColumnList([this](bool typing, const std::function<void(Budget&)>& c) { change(typing, c); }, this);
    column->addWidget(columns_);
    column->addWidget(customiseDivider(this));
    buildMoney(*column);
    ModelFields::follow(model_, this, {WendleModel::Field::boards}, [this] { follow(); });
    // Fills the controls for the first time; the currency list and the texts of the two amount
    // segments are empty until then.
    follow();
}

// The section goes first here, while the constructor takes the board first. Both are QUuid, so the
// compiler would not notice them swapped.
Budget BudgetCustomise::budget() const { return model_.budgets().budget(section_, board_); }

// Only the model is touched here. The controls are brought up to date by follow(), so a handler
// need not set any other control itself.
void BudgetCustomise::change(bool typing, const std::function<void(Budget&)>& change) {
    if (typing) model_.budgets().updateBudget(section_, board_, change);
    else model_.budgets().changeBudget(section_, board_, change);
}

// The connection keeps `set` for as long as the switch lives; each click applies it to the budget
// that change() supplies, with the switch's new state.
ToggleSwitch* BudgetCustomise::addSwitch(QVBoxLayout& list, const QString& label, std::function<void(Budget&, bool)> set) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    auto* words = new PlanningLabel(label, planningFont(13), Planning::ink(), this);
    auto* toggle = new ToggleSwitch(label, this);
    words->setBuddy(toggle);
    row->addWidget(words, 1);
    row->addWidget(toggle);
    list.addLayout(row);
    connect(toggle, &ToggleSwitch::clicked, this, [this, set = std::move(set)](bool on) {
        change(false, [&](Budget& b) { set(b, on); });
    });
    return toggle;
}

void BudgetCustomise::buildShow(QVBoxLayout& column) {
    column.addWidget(customiseHeading(BudgetWords::showHeading(), this));
    auto* list = new QVBoxLayout;
    list->setSpacing(8);
    column.addLayout(list);
    summary_ = addSwitch(*list, BudgetWords::summarySwitch(), [](Budget& b, bool on) { b.showSummary = on; });

    boxRow_ = new QWidget(this);
    auto* checks = new QHBoxLayout(boxRow_);
    checks->setContentsMargins(kRowInset, 0, 0, 0);
    checks->setSpacing(14);
    for (BudgetBox box : allBudgetBoxes) {
        auto* check = new QCheckBox(BudgetWords::boxName(box), boxRow_);
        connect(check, &QCheckBox::clicked, this, [this, box](bool on) {
            change(false, [&](Budget& b) { b.showBox(box, on); });
        });
        // The box's enum value is its index, as in boxCheck(). The array has three places, so
        // another kind of box needs the array made longer.
        boxes_[std::size_t(box)] = check;
        checks->addWidget(check);
    }
    checks->addStretch(1);
    list->addWidget(boxRow_);

    totalRow_ = new QWidget(this);
    auto* total = new QHBoxLayout(totalRow_);
    total->setContentsMargins(kRowInset, 0, 0, 0);
    total->setSpacing(8);
    total->addWidget(new PlanningLabel(BudgetWords::boxName(BudgetBox::budget), planningFont(13), Planning::inkSoft(), totalRow_));
    // Read here because the total field needs a starting amount and a formatter when it is made.
    const Budget now = budget();
    // Each amount stored here is an undo step of its own.
    total_ = new MoneyLineEdit(now.total, moneyOf(now), [this](std::optional<double> typed) {
        // The optional is stored as it comes, so no amount stays distinct from an amount of zero.
        change(false, [&](Budget& b) { b.total = typed; });
    }, totalRow_);
    total_->setObjectName(QStringLiteral("customiseTotal"));
    total_->setPlaceholderText(BudgetWords::setABudget());
    total_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    total_->setAccessibleName(BudgetWords::boxName(BudgetBox::budget));
    total->addWidget(total_, 1);
    list->addWidget(totalRow_);

    bar_ = addSwitch(*list, BudgetWords::progressBar(), [](Budget& b, bool on) { b.showBar = on; });
    totalLine_ = addSwitch(*list, BudgetWords::totalLineSwitch(), [](Budget& b, bool on) { b.showTotalLine = on; });
    groupTotals_ = addSwitch(*list, BudgetWords::groupTotalsSwitch(), [](Budget& b, bool on) { b.showGroupTotals = on; });
}

void BudgetCustomise::buildMoney(QVBoxLayout& column) {
    column.addWidget(customiseHeading(BudgetWords::moneyHeading(), this));
    auto* currencyRow = new QHBoxLayout;
    currencyRow->setSpacing(8);
    auto* currencyLabel = new PlanningLabel(BudgetWords::currency(), planningFont(13), Planning::ink(), this);
    currency_ = new QComboBox(this);
    currency_->setAccessibleName(BudgetWords::currency());
    currencyLabel->setBuddy(currency_);
    currencyRow->addWidget(currencyLabel);
    currencyRow->addWidget(currency_, 1);
    column.addLayout(currencyRow);
    // Focus events go to the picker, not to the panel, so the filter is how the panel learns that
    // the keyboard has left it.
    currency_->installEventFilter(this);
    // activated comes only from a choice by the user, so followMoney() can rebuild the list and
    // set its index without storing a currency.
    connect(currency_, &QComboBox::activated, this, [this](int index) {
        const QString code = currency_->itemData(index).toString();
        // The first entry, this computer's currency, carries empty data. Choosing it clears the
        // stored code, so the budget goes by the computer's currency instead of a fixed one.
        change(false, [&](Budget& b) { b.currency = code.isEmpty() ? std::nullopt : std::optional<QString>(code); });
    });

    auto* amountsRow = new QHBoxLayout;
    amountsRow->setSpacing(0);
    amountsRow->addWidget(new PlanningLabel(BudgetWords::amounts(), planningFont(13), Planning::ink(), this));
    amountsRow->addSpacing(8);
    const auto segment = [this, amountsRow](bool cents) {
        auto* button = new QToolButton(this);
        button->setCheckable(true);
        // Auto-exclusive buttons form one group per parent. Both segments have the panel as
        // parent, so any other such button placed directly in it would join their group.
        button->setAutoExclusive(true);
        button->setFocusPolicy(Qt::StrongFocus);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        SwitchSegment::style(*button, QStringLiteral("3px 6px"), false);
        amountsRow->addWidget(button, 1);
        connect(button, &QToolButton::clicked, this, [this, cents] { change(false, [&](Budget& b) { b.cents = cents; }); });
        return button;
    };
    whole_ = segment(false);
    cents_ = segment(true);
    column.addLayout(amountsRow);
}

// Shows the stored budget, whatever changed it. Signals are blocked while switches and checks are
// set, so showing a value does not count as choosing it.
void BudgetCustomise::follow() {
    const Budget now = budget();
    const auto set = [](ToggleSwitch* toggle, bool on) {
        const QSignalBlocker quiet(toggle);
        toggle->setChecked(on);
    };
    set(summary_, now.showSummary);
    set(bar_, now.showBar);
    set(totalLine_, now.showTotalLine);
    set(groupTotals_, now.showGroupTotals);
    // Without the summary the boxes are greyed out, yet their ticks still follow the budget and
    // are there when it comes back.
    boxRow_->setEnabled(now.showSummary);
    for (BudgetBox box : allBudgetBoxes) {
        const QSignalBlocker quiet(boxCheck(box));
        // The budget lists what is hidden, so the test is turned round: with no list every box is
        // ticked, and with one box in the list only that one is unticked.
        boxCheck(box)->setChecked(!now.hiddenBoxes || !now.hiddenBoxes->contains(box));
    }
    // The total can still be set while the section shows no budget box.
    totalRow_->setVisible(!now.shows(BudgetBox::budget));
    total_->follow(now.total, moneyOf(now));
    columns_->follow(now);
    followMoney(now);
    // The total row shown or hidden: each part of the panel is measured again,
    // so that the panel takes the height it now needs, no more.
    for (QLayout* part : findChildren<QLayout*>()) part->invalidate();
    adjustSize();
    // Grown while open, it moves up as far as it takes to stay whole on its screen.
    if (isVisible()) PopupPlace::keepWhole(*this, anchor_.center());
}

// Called from follow() and again when the keyboard leaves the picker, so it has to give the right
// result from any earlier state of the list.
void BudgetCustomise::followMoney(const Budget& now) {
    const QSignalBlocker quiet(currency_);
    const QString machine = Budget::localeCurrency();
    // A stored code equal to the computer's counts as no code of its own: with EUR stored on a EUR
    // computer the first entry is selected.
    const bool own = now.currency && *now.currency != machine;
    // While the picker has the keyboard its list keeps the order it shows, so
    // that the arrow keys walk it on (the code just chosen would otherwise
    // come first, and the next key go back to the one before); the budget's
    // own code comes first again once the keyboard leaves it.
    const bool keepOrder = currency_->hasFocus() && currency_->count() > 0 &&
                           currency_->itemText(0) == BudgetWords::thisComputers(machine) &&
                           (!own || currency_->findData(*now.currency) > 0);
    if (!keepOrder) {
        currency_->clear();
        currency_->addItem(BudgetWords::thisComputers(machine), QString());
        for (const QString& code : Budget::currencyChoices(now.currency, machine)) currency_->addItem(code, code);
    }
    // findData() gives -1 for a code that is not in the list; max() turns that into the first
    // entry, where -1 would leave the picker blank.
    currency_->setCurrentIndex(own ? std::max(0, currency_->findData(*now.currency)) : 0);
    const QString code = now.currencyCode();
    // Each segment is labelled with the same sample amount written its own way, so the labels have
    // to be set again whenever the currency changes.
    whole_->setText(Budget::money(1800, code, false, QLocale()));
    cents_->setText(Budget::money(1800, code, true, QLocale()));
    // Checking one segment unchecks the other through their group, so both are kept quiet although
    // only one is set.
    const QSignalBlocker quietWhole(whole_), quietCents(cents_);
    (now.cents ? cents_ : whole_)->setChecked(true);
}

bool BudgetCustomise::eventFilter(QObject* watched, QEvent* event) {
    // The keyboard gone from the currency picker (not into its own list): the
    // list is put in its usual order.
    if (watched == currency_ && event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        followMoney(budget());
    // The event is passed on, never swallowed: the picker still has to handle its own loss of
    // focus. By this time it no longer counts as focused, so followMoney() does not keep the old
    // order.
    return QFrame::eventFilter(watched, event);
}

// Takes screen coordinates, since anchor_ is later compared with the global position of a press.
// The size is settled before the place is worked out from it, and the keyboard goes to the first
// switch once the panel is up.
void BudgetCustomise::showUnder(const QRect& button) {
    anchor_ = button;
    adjustSize();
    move(PopupPlace::by(button, size(), 6));
    show();
    summary_->setFocus(Qt::PopupFocusReason);
}

void BudgetCustomise::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        event->accept();
        return;
    }
    QFrame::keyPressEvent(event);
}

// Both tests are needed: where the panel lies over the button, a press belongs to the panel. The
// attribute has to be set before the base class handles the press, as that closes the popup.
void BudgetCustomise::mousePressEvent(QMouseEvent* event) {
    // A press on the button that opened the panel only closes it: the button
    // does not see it and open the panel again.
    if (!rect().contains(event->position().toPoint()) && anchor_.contains(event->globalPosition().toPoint()))
        setAttribute(Qt::WA_NoMouseReplay);
    QFrame::mousePressEvent(event);
}

void BudgetCustomise::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Planning::surface().in(this));
    p.setPen(Planning::edge().in(this));
    // A one-pixel outline reaches one pixel beyond the rectangle's width and height. At 330 wide
    // the rectangle is cut to 329, so the right edge falls on column 329, the last one inside the
    // panel.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace wendle
