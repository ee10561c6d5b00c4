/*
 * Builds the menu popover and changes its parts to match what PopoverPresenter::layout() makes of
 * the model: a message on top, and below it either the main column or one form. Signals from the
 * model and the global keys start a timer that leads to one refresh() per burst. refresh()
 * compares the new layout with the last one, remakes the message or form only where they differ,
 * updates the main column if it is the one showing, and then sets the Tab order again. Return and
 * Escape pass through answerKey(), which serves the form when one is open and the column's buttons
 * otherwise.
 */
#include "VeskarUI/MenuBar/MenuPopoverView.h"

#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/LinkButton.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/SymbolLabel.h"
#include "VeskarUI/Kit/TabPlaces.h"
#include "VeskarUI/Kit/WrappingColumn.h"
#include "VeskarUI/MainWindow/RolePrompt.h"
#include "VeskarUI/MenuBar/PopoverActions.h"
#include "VeskarUI/MenuBar/PopoverCard.h"
#include "VeskarUI/MenuBar/PopoverDrives.h"
#include "VeskarUI/MenuBar/PopoverFormScroll.h"
#include "VeskarUI/MenuBar/PopoverMessage.h"
#include "VeskarUI/ShootSheets/AddFoldersSheet.h"
#include "VeskarUI/ShootSheets/AddToShootSheet.h"
#include "VeskarUI/ShootSheets/NewShootSheet.h"
#include "VeskarUI/ShootSheets/SheetParts.h"

#include <QApplication>
#include <QMetaObject>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

using PopoverColumn = PopoverPresenter::Column;

MenuPopoverView::MenuPopoverView(AppModel& model, std::function<void()> close, QWidget* parent)
    : QWidget(parent), model_(model), close_(std::move(close)) {
    setObjectName(QStringLiteral("menuPopover"));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    // Ties the popover's size to its layout's size hint, so it grows and shrinks by itself as
    // parts appear and go.
    stack->setSizeConstraint(QLayout::SetFixedSize);
    messageSlot_ = new QVBoxLayout;
    messageSlot_->setContentsMargins(12, 12, 12, 0);
    stack->addLayout(messageSlot_);
    formSlot_ = new QVBoxLayout;
    stack->addLayout(formSlot_);

    column_ = new WrappingColumn(columnWidth, this);
    auto* main = new QVBoxLayout(column_);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);
    roleSlot_ = new QVBoxLayout;
    roleSlot_->setContentsMargins(14, 14, 14, 14);
    main->addLayout(roleSlot_);
    roleDivider_ = divider(column_);
    main->addWidget(roleDivider_);
    // The parameter was moved into close_ in the initialiser list, so the member has to be passed
    // on here.
    card_ = new PopoverCard(model, close_, column_);
    main->addWidget(card_);
    noCard_ = new QWidget(column_);
    noCard_->setObjectName(QStringLiteral("noCard"));
    auto* noCardRow = new QHBoxLayout(noCard_);
    noCardRow->setContentsMargins(14, 14, 14, 14);
    noCardRow->setSpacing(10);
    noCardRow->addWidget(new SymbolLabel(QStringLiteral("sdcard"), [](const QPalette& p) { return Look::ink(p, Look::secondary); }, 20, noCard_));
    noCardRow->addWidget(plainLabel(PopoverPresenter::noCardText, Look::font(13), Look::secondary, noCard_), 1);
    main->addWidget(noCard_);
    drivesDivider_ = divider(column_);
    main->addWidget(drivesDivider_);
    drives_ = new PopoverDrives(model, column_);
    main->addWidget(drives_);
    main->addWidget(divider(column_));
    auto* foot = new QHBoxLayout;
    foot->setContentsMargins(14, 9, 14, 9);
    auto* open = new LinkButton(QStringLiteral("Open Veskar"), 12, column_);
    open->setObjectName(QStringLiteral("openVeskar"));
    open->setFocusPolicy(Qt::StrongFocus);
    auto* closeButton = new LinkButton(QStringLiteral("Close"), 12, column_);
    closeButton->setObjectName(QStringLiteral("close"));
    closeButton->setFocusPolicy(Qt::StrongFocus);
    foot->addWidget(open);
    foot->addStretch(1);
    foot->addWidget(closeButton);
    main->addLayout(foot);
    // The footer is built once, so its two stops can be kept; orderTabs() gathers the other stops
    // anew each time.
    footStops_ = {open, closeButton};
    // Many drives plugged in make the column taller than the screen: it scrolls there.
    auto* columnScroll = new PopoverFormScroll(column_, this, PopoverFormScroll::BarRoom::whileScrolling);
    columnScroll->setObjectName(QStringLiteral("popoverColumnScroll"));
    columnScroll_ = columnScroll;
    stack->addWidget(columnScroll_);

    AppModel* m = &model_;
    // After close_() the handler uses only m, which is captured on its own, and no member of the
    // view.
    connect(open, &QAbstractButton::clicked, this, [this, m] {
        close_();
        m->hooks().windows.showWindow();
    });
    connect(closeButton, &QAbstractButton::clicked, this, [this] { close_(); });

    // The model announces each change before it is made: the view reads the
    // values once, after the burst.
    auto* later = new QTimer(this);
    // Starting a pending single-shot timer restarts it, so many signals in a row give one timeout.
    // It fires from the event loop, so a message or form is not replaced in the middle of the
    // handler that changed the model.
    later->setSingleShot(true);
    later->setInterval(0);
    connect(later, &QTimer::timeout, this, &MenuPopoverView::refresh);
    connect(&model_, &AppModel::modelChanged, later, qOverload<>(&QTimer::start));
    connect(&model_.globalKeys(), &GlobalKeys::changed, later, qOverload<>(&QTimer::start));  // the open-both tips
    refresh();
}

void MenuPopoverView::refresh() {
    const PopoverPresenter::Layout next = PopoverPresenter::layout(model_);
    // Before the first refresh layout_ holds only its initial values, and a first layout that
    // happened to equal them would build nothing. built_ forces both parts to be made that once.
    const bool messageChanged = !built_ || next.message != layout_.message;
    const bool formChanged = !built_ || next.column != layout_.column || next.formCard != layout_.formCard ||
                             next.addFolders != layout_.addFolders;
    built_ = true;
    // Stored before the calls below, since they read layout_ and not next.
    layout_ = next;
    if (messageChanged) showMessage();
    if (formChanged) showForm();
    // The column is left as it was while a form covers it. On the way back the column value
    // differs, so showForm() reveals it first and this brings it up to date in the same refresh.
    if (layout_.column == PopoverColumn::main) showColumn();
    // Comes after the parts are remade, so that the chain is made of the widgets that now stand.
    orderTabs();
    emit resized();
}

void MenuPopoverView::orderTabs() {
    // A part made again while the popover shows (a message arriving, the
    // card's next block) comes last for Tab, after the footer, wherever it stands.
    QList<QWidget*> stops = TabPlaces::stopsIn(findChild<PopoverMessage*>());
    stops += TabPlaces::stopsIn(formScroll_);
    if (!roleSlot_->isEmpty()) stops += TabPlaces::stopsIn(roleSlot_->itemAt(0)->widget());
    stops += TabPlaces::stopsIn(card_);
    stops += TabPlaces::stopsIn(drives_);
    stops += footStops_;
    // The window leads them: Tab from the window itself (a fresh opening,
    // nothing in it has the keyboard) goes to the top control, Backtab to
    // the bottom one. A window that never takes the focus is left alone.
    if (!stops.isEmpty()) QWidget::setTabOrder(window(), stops.front());
    // Each call places one stop right after the one before it, so the pairs must be linked from
    // front to back. A single stop needs no pair.
    for (qsizetype i = 1; i < stops.size(); ++i) QWidget::setTabOrder(stops[i - 1], stops[i]);
}

void MenuPopoverView::showMessage() {
    // The keyboard on the "OK" of a message goes on to the "OK" of the next.
    const PopoverMessage* before = findChild<PopoverMessage*>();
    // Has to be read before the slot is emptied, because the focus goes with the old message.
    const bool onOK = before && before->isAncestorOf(QApplication::focusWidget());
    emptyLayout(messageSlot_);
    if (!layout_.message) {
        // Without this an empty slot would still add its 12 pixel top margin to the popover.
        messageSlot_->setContentsMargins(0, 0, 0, 0);
        return;
    }
    messageSlot_->setContentsMargins(12, 12, 12, 0);
    AppModel* m = &model_;
    const QString text = *layout_.message;
    // The text is captured by value, as it names the message to dismiss and layout_ may hold
    // another one by the time the button is pressed.
    auto* message = new PopoverMessage(text, [m, text] { m->messages().dismiss(text); }, this);
    messageSlot_->addWidget(message);
    // Relies on the message having a child with the object name "messageOK".
    if (onOK) message->findChild<QWidget*>(QStringLiteral("messageOK"))->setFocus(Qt::OtherFocusReason);
}

void MenuPopoverView::showForm() {
    // The old form goes first, so two forms never stand in the slot together. A form whose card or
    // folders changed is replaced, not updated, and what was typed in it is lost.
    delete formScroll_;
    const QString card = layout_.formCard;
    switch (layout_.column) {
    case PopoverColumn::main: break;
    case PopoverColumn::newShoot: form_ = new NewShootSheet(model_, card, QString(), QString(), std::nullopt, false, false, false, this); break;
    case PopoverColumn::addTo: form_ = new AddToShootSheet(model_, card, std::nullopt, this); break;
    // This column value requires layout_.addFolders to be set, as it is read without a test.
    case PopoverColumn::addFolders: form_ = new AddFoldersSheet(model_, *layout_.addFolders, this); break;
    }
    // The column is hidden, not destroyed, so its widgets outlive a visit to a form.
    columnScroll_->setVisible(layout_.column == PopoverColumn::main);
    if (form_) {
        formScroll_ = new PopoverFormScroll(form_, this);
        formSlot_->addWidget(formScroll_);
        emit formOpened();
        // The form takes the keyboard at its first control, as its sheet does
        // in a window of its own; once it shows (its layout shows it next).
        QMetaObject::invokeMethod(this, [this, opened = formScroll_] {
            // By now the form may be closed or replaced by another, or the keyboard may already be
            // inside it. In each case the focus stays where it is.
            if (!opened || opened != formScroll_ || opened->isAncestorOf(QApplication::focusWidget())) return;
            const QList<QWidget*> stops = TabPlaces::stopsIn(opened);
            const auto first = std::find_if(stops.begin(), stops.end(),
                                            [](const QWidget* w) { return w->isVisible() && w->isEnabled(); });
            if (first != stops.end()) (*first)->setFocus(Qt::OtherFocusReason);
        }, Qt::QueuedConnection);
    }
}

void MenuPopoverView::showColumn() {
    const std::optional<AppModel::PendingDrive>& asked = model_.roleQuestions().asked();
    const QString role = asked ? asked->id : QString();
    // The prompt is remade only when another drive is asked about, or when one is asked about and
    // the slot is empty. Other refreshes leave it standing, so an answer under way is not wiped.
    if (role != roleShown_ || (asked && roleSlot_->isEmpty())) {
        roleShown_ = role;
        emptyLayout(roleSlot_);
        if (asked) roleSlot_->addWidget(new RolePrompt(model_, *asked, true, column_));
    }
    roleSlot_->setContentsMargins(asked ? QMargins(14, 14, 14, 14) : QMargins());
    roleDivider_->setVisible(asked.has_value());
    card_->setVisible(layout_.card.has_value());
    if (layout_.card) card_->present(*layout_.card);
    noCard_->setVisible(layout_.noCardRow);
    // The list itself reports whether it has something to show for this card, and its divider
    // follows, so no line is left above an empty part.
    const bool drives = drives_->present(layout_.card);
    drives_->setVisible(drives);
    drivesDivider_->setVisible(drives);
}

QAbstractButton* MenuPopoverView::defaultButton() const {
    if (layout_.column != PopoverColumn::main || !layout_.card) return nullptr;
    PopoverActions* actions = card_->actions();
    // Asks whether the actions would show within the card, which can be true even while the
    // popover itself is not on screen.
    if (!actions->isVisibleTo(card_)) return nullptr;
    return actions->defaultButton();
}

// True means that the key is used up; keyPressEvent() gives the rest to the base class.
bool MenuPopoverView::answerKey(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (form_ && layout_.column != PopoverColumn::main) {
        if (enter) {
            SheetParts::pressForReturn(form_);
            // With a form open, Return ends here whether or not it pressed a button, so it cannot
            // reach the hidden column's default action.
            return true;
        }
        return event->key() == Qt::Key_Escape && SheetParts::pressCancel(form_);
    }
    // A focused widget that uses Return itself keeps it. Escape in the main column is also left to
    // the base class.
    if (!enter || takesReturn(QApplication::focusWidget())) return false;
    // Return presses the button that has the focus; away from every button,
    // the card's default action.
    QAbstractButton* focused = focusedButton(this);
    // A focused button that is disabled does not fall back to the default action: Return then does
    // nothing here.
    QAbstractButton* b = focused ? focused : defaultButton();
    if (!b || !b->isEnabled()) return false;
    b->click();
    return true;
}

void MenuPopoverView::keyPressEvent(QKeyEvent* event) {
    if (!answerKey(event)) QWidget::keyPressEvent(event);
}
