/*
 * Lends five menus to a menu bar it does not own and sends each pick to the text, board or preview
 * it is meant for. setActive() puts the menus in and takes them out; in between, signals of the
 * model and its features call the follow methods, which set what is enabled and do nothing while
 * inactive. An enabled item is no promise that its act applies: handlers look up the board again
 * when picked, and underSheet() is asked only then. Editing goes to a focused text before the
 * board, so typing never changes cards by accident.
 */
#include "WendleUI/RootView/WendleMenus.h"

#include "WendleUI/Following/ModelFields.h"
#include "WendleModel/Briefs/BoardBriefs.h"
#include "WendleModel/DocumentCards/BoardDocuments.h"
#include "WendleModel/Formatting/BoardFormatting.h"
#include "WendleModel/Handoff/BoardHandoff.h"
#include "WendleModel/Printing/BoardPrinting.h"
#include "WendleModel/Shots/BoardShots.h"
#include "WendleModel/Videos/BoardVideos.h"
#include "WendleModel/WriteUps/BoardWriteUps.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Board/BoardView.h"
#include "WendleUI/Board/ShortcutsSheet.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Colours/ColourPanel.h"
#include "WendleUI/FormatStrip/FormatStrip.h"
#include "WendleUI/Handoff/HandoffViewWords.h"
#include "WendleUI/Menus/FocusedText.h"
#include "WendleUI/Menus/MenuKeys.h"
#include "WendleUI/Menus/MenuWords.h"
#include "WendleUI/Preview/ClientPreview.h"
#include "WendleUI/RootView/WendleRootView.h"
#include "WendleUI/Small/PickedByKeys.h"
#include "WendleUI/Styling/AlignItems.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <type_traits>

namespace wendle {

namespace {

// The bar's own menu of a title, if it has one.
QAction* barMenu(QMenuBar& bar, const QString& title) {
    // Titles are compared exactly, and an action without a menu is passed over even when its text
    // matches.
    for (QAction* action : bar.actions())
        if (action->menu() && action->text() == title) return action;
    return nullptr;
}

// The slot of a standard edit that fields and text boxes offer.
const char* standardSlot(QKeySequence::StandardKey key) {
    // The names are looked up on the focused widget by routeEdit(); a key outside these four gives
    // null, and nothing is called.
    switch (key) {
    case QKeySequence::Cut: return "cut";
    case QKeySequence::Copy: return "copy";
    case QKeySequence::Paste: return "paste";
    case QKeySequence::SelectAll: return "selectAll";
    default: return nullptr;
    }
}

}  // namespace

WendleMenus::WendleMenus(WendleRootView& root, QMenuBar& bar, QObject* parent)
    : QObject(parent), root_(root), bar_(&bar) {
    build();
    ModelFields::follow(root_.model(), this, {WendleModel::Field::screen, WendleModel::Field::tab}, [this] { follow(); });
    // The board command follows the board in front: its screen and tab, its
    // away mark (a change of the boards), and what lies over it (the viewer,
    // the client preview, a sheet the model asked for, an opened document).
    WendleModel& model = root_.model();
    // This overlaps with the follow above on screen and tab; boards is added here because a change
    // of the away mark does not touch zooming.
    ModelFields::follow(model, this, {WendleModel::Field::screen, WendleModel::Field::tab, WendleModel::Field::boards},
                        [this] { followBoardCommand(); });
    // The features are of different classes, so the signal's address is taken from the type of the
    // pointer passed in. The slot takes no arguments and so fits a changed signal that carries a
    // field as well as one that does not.
    const auto follows = [this](auto* feature) {
        connect(feature, &std::remove_pointer_t<decltype(feature)>::changed, this, [this] { followBoardCommand(); });
    };
    follows(&model.printing());
    follows(&model.shots());
    follows(&model.handoff());  // a move starting or ending
    // Shots are followed twice: the viewer also stops the board's zoom, which followBoardCommand()
    // does not set.
    connect(&model.shots(), &BoardShots::changed, this, &WendleMenus::followZoom);
    if (ClientPreview* preview = root_.clientPreview())
        connect(preview, &ClientPreview::shownChanged, this, &WendleMenus::followZoom);
    follows(&model.videos());
    follows(&model.writeUps());
    follows(&model.briefs());
    follows(&model.documents());
    // Whether a text has the focus decides the text edits on an away board, so each move of the
    // focus looks again.
    connect(qApp, &QApplication::focusChanged, this, &WendleMenus::followBoard);
    // Arrange's items follow what is picked.
    ModelFields::follow(model, this, {WendleModel::Field::marked, WendleModel::Field::selection},
                        [this] { followBoard(); });
}

WendleMenus::~WendleMenus() {
    // The list of owned keys lives in a shared object that outlasts these menus, so it is emptied
    // here, but only if this object is the one that filled it.
    if (active_) MenuKeys::shared().setOwned({});
    // The menus have no parent and a menu bar does not own what is inserted into it, so they are
    // deleted by hand. Deleting a menu also takes its action out of the bar.
    for (QMenu* menu : {file_, edit_, format_, arrange_, view_}) delete menu;
}

void WendleMenus::build() {
    file_ = new QMenu(MenuWords::file());
    edit_ = new QMenu(MenuWords::edit());
    format_ = new QMenu(MenuWords::format());
    arrange_ = new QMenu(MenuWords::arrange());
    view_ = new QMenu(MenuWords::view());
    for (QMenu* menu : {file_, edit_, format_, arrange_, view_}) menu->menuAction()->setObjectName(menu->title());
    addFile();
    addEdit();
    addFormat();
    addArrange();
    addView();
    // This action and its separator belong to no menu yet; setActive() places them in Help, or in
    // View when the bar has no Help.
    shortcuts_ = new QAction(MenuWords::shortcuts(), this);
    shortcuts_->setShortcuts(KeyBindings::binding(Command::shortcuts).also);
    connect(shortcuts_, &QAction::triggered, this, [this] {
        // With no usable board in front the sheet opens over the window instead, so the item works
        // on the other screens too.
        if (BoardView* view = board()) return view->openShortcuts();
        ShortcutsSheet::openOver(root_.window());
    });
    helpSeparator_ = new QAction(this);
    helpSeparator_->setSeparator(true);
}

// Without a command the item has no shortcut, and so adds nothing to the owned keys. The act is
// copied into the connection and may outlive the caller's own.
QAction* WendleMenus::add(QMenu* menu, const QString& title, std::optional<Command> keys, std::function<void()> act) {
    QAction* action = menu->addAction(title);
    if (keys) action->setShortcuts(KeyBindings::sequences(*keys));
    connect(action, &QAction::triggered, this, [act] { act(); });
    return action;
}

void WendleMenus::addFile() {
    // The board on screen moves with its whole project, or its project comes back.
    move_ = add(file_, HandoffViewWords::moveItem(), std::nullopt, [this] {
        WendleModel& model = root_.model();
        const std::optional<QUuid> front = model.boardInFront();
        // The board is looked up when picked, not when the menu was built: it may have changed
        // since, or a sheet may have opened over it.
        if (!front || underSheet()) return;
        const QUuid project = model.handoff().projectID(*front);
        if (model.isAway(*front)) return model.handoff().setAskTakeBack(project);
        // Typing ends before the request is made, so the text is not still being edited when the
        // question comes up. Taking back returns above and leaves typing alone.
        if (BoardView* view = root_.boardView()) view->endTyping();
        model.handoff().setAskSendAway(project);
    });
}

void WendleMenus::addEdit() {
    using Std = QKeySequence::StandardKey;
    // The list an item is put in decides when it is enabled. Those in textEdits_ are off only on
    // an away board with no text focused, those in boardChanges_ need a board in front that is not
    // away, and boardLooks_ needs just a board in front. Copy and Select All are in none of them
    // and stay on while the menus are active.
    textEdits_.push_back(add(edit_, MenuWords::undo(), Command::undo, [this] { routeUndo(false); }));
    textEdits_.push_back(add(edit_, MenuWords::redo(), Command::redo, [this] { routeUndo(true); }));
    edit_->addSeparator();
    textEdits_.push_back(add(edit_, MenuWords::cut(), Command::cut, [this] { routeEdit(Command::cut, Std::Cut); }));
    add(edit_, MenuWords::copy(), Command::copy, [this] { routeEdit(Command::copy, Std::Copy); });
    textEdits_.push_back(add(edit_, MenuWords::paste(), Command::paste, [this] { routeEdit(Command::paste, Std::Paste); }));
    textEdits_.push_back(add(edit_, MenuWords::pasteAndMatchStyle(), Command::pastePlain, [] {
        if (const auto text = FocusedText::find()) FocusedText::pastePlain(*text);
    }));
    // Duplicate passes no standard key: it is an act on the board, and a focused text takes it
    // without effect.
    boardChanges_.push_back(
        add(edit_, MenuWords::duplicate(), Command::duplicate, [this] { routeEdit(Command::duplicate, std::nullopt); }));
    textEdits_.push_back(add(edit_, MenuWords::deleteItem(), std::nullopt, [this] {
        if (const auto text = FocusedText::find()) return FocusedText::send(*text, QKeySequence(Qt::Key_Delete));
        // The board with the keyboard takes it as its Delete key: what is picked goes.
        BoardView* view = board();
        // Picking Delete while something other than the canvas has the keyboard does nothing, so
        // picked cards do not go while the focus is elsewhere.
        if (!view || QApplication::focusWidget() != view->canvas()) return;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        // sendEvent delivers before it returns, so the event can live on the stack.
        QApplication::sendEvent(view->canvas(), &press);
    }));
    add(edit_, MenuWords::selectAll(), Command::selectAll, [this] { routeEdit(Command::selectAll, Std::SelectAll); });
    edit_->addSeparator();
    boardLooks_.push_back(add(edit_, MenuWords::searchThisBoard(), Command::search, [this] {
        if (BoardView* view = board()) view->run(int(Command::search));
    }));
    // A new swatch's colour panel takes the keyboard when the item was reached by keys.
    addNext_ = add(edit_, MenuWords::addAnother(), Command::addNext, [this] {
        // A local object that stands until the act returns, so it has to be made before run()
        // opens anything.
        const ColourPanel::ByKeyboard keys(PickedByKeys::picked(addNext_));
        if (BoardView* view = board()) view->run(int(Command::addNext));
    });
    boardChanges_.push_back(addNext_);
    PickedByKeys::follow(edit_);
    PickedByKeys::follow(addNext_);
}

void WendleMenus::addFormat() {
    WendleModel& model = root_.model();
    // Makes the act for one command. The inner function holds the command by value, as each item
    // keeps its own after this method has ended.
    const auto format = [this, &model](RichFormatCommand command) {
        return [this, &model, command] {
            // The keyboard on a tool of the format strip, away from the words being typed.
            if (FormatStrip* strip = FormatStrip::withKeyboard()) return strip->format(command);
            // Away from the strip the command goes to the model's formatting, unless a sheet
            // covers the window.
            if (!underSheet()) model.formatting().format(command);
        };
    };
    using F = RichFormatCommand;
    add(format_, MenuWords::bold(), Command::bold, format(F::bold));
    add(format_, MenuWords::italic(), Command::italic, format(F::italic));
    add(format_, MenuWords::underline(), Command::underline, format(F::underline));
    add(format_, MenuWords::strikethrough(), Command::strike, format(F::strike));
    add(format_, MenuWords::highlight(), Command::highlight, format(F::highlight));
    format_->addSeparator();
    add(format_, MenuWords::title(), Command::title, format(F::title));
    add(format_, MenuWords::heading(), Command::heading, format(F::heading));
    add(format_, MenuWords::normal(), Command::body, format(F::body));
    add(format_, MenuWords::small(), Command::small, format(F::small));
    format_->addSeparator();
    add(format_, MenuWords::bullets(), Command::bullets, format(F::bullets));
    add(format_, MenuWords::numbers(), Command::numbers, format(F::numbers));
    add(format_, MenuWords::centre(), std::nullopt, format(F::centre));
    // Walks the items added so far, so it has to stay after the last add(): one added below it
    // would not be switched off on an away board.
    for (QAction* action : format_->actions())
        if (!action->isSeparator()) boardChanges_.push_back(action);
}

void WendleMenus::addArrange() {
    using Edge = CardSnap::Edge;
    const auto align = [this](Edge edge) {
        return [this, edge] {
            if (BoardView* view = board()) view->align(edge);
        };
    };
    // Kept apart from boardChanges_, as a board in front is not enough for these: followBoard()
    // also asks for a least number of loose cards.
    aligns_ = {add(arrange_, MenuWords::alignLeft(), Command::alignLeft, align(Edge::left)),
               add(arrange_, MenuWords::alignCentres(), std::nullopt, align(Edge::centre)),
               add(arrange_, MenuWords::alignRight(), Command::alignRight, align(Edge::right)),
               add(arrange_, MenuWords::alignTops(), Command::alignTop, align(Edge::top)),
               add(arrange_, MenuWords::alignMiddles(), std::nullopt, align(Edge::middle)),
               add(arrange_, MenuWords::alignBottoms(), Command::alignBottom, align(Edge::bottom))};
    arrange_->addSeparator();
    // The first item spreads across, the second down; both share one least number, which differs
    // from that of the aligning items.
    for (const bool across : {true, false})
        spreads_.push_back(add(arrange_, across ? MenuWords::distributeAcross() : MenuWords::distributeDown(),
                               std::nullopt, [this, across] {
                                   if (BoardView* view = board()) view->distribute(across);
                               }));
}

void WendleMenus::addView() {
    // One item answers Ctrl++, Ctrl+= and Ctrl+Shift++; the menu shows the first.
    QAction* zoomIn = add(view_, MenuWords::zoomIn(), Command::zoomIn, [this] { zoom(Command::zoomIn); });
    QAction* zoomOut = add(view_, MenuWords::zoomOut(), Command::zoomOut, [this] { zoom(Command::zoomOut); });
    QAction* fit = add(view_, MenuWords::showWholeBoard(), Command::zoomToFit, [this] { zoom(Command::zoomToFit); });
    // followZoom() switches the three together, as they share one target.
    zoomItems_ = {zoomIn, zoomOut, fit};
}

// Lists what setActive() enables and whose keys it claims. The shortcuts item is added by hand
// because it usually sits in the bar's Help menu, which is not one of the five.
QList<QAction*> WendleMenus::items() const {
    QList<QAction*> all;
    for (QMenu* menu : {file_, edit_, format_, arrange_, view_})
        for (QAction* action : menu->actions())
            if (!action->isSeparator()) all << action;
    all << shortcuts_;
    return all;
}

void WendleMenus::setActive(bool active) {
    // A second call with the same state is ignored, so the menus are not inserted twice.
    if (active == active_ || !bar_) return;
    active_ = active;
    QAction* help = barMenu(*bar_, MenuWords::help());
    if (active) {
        // The menus go before Window, else before Help; with neither, the null action makes
        // insertMenu() append them. Inserting each before the same action keeps their order: File,
        // Edit, Format, Arrange, View, Window.
        QAction* before = barMenu(*bar_, QStringLiteral("Window"));
        if (!before) before = help;
        for (QMenu* menu : {file_, edit_, format_, arrange_, view_}) bar_->insertMenu(before, menu);
        if (help) help->menu()->addActions({helpSeparator_, shortcuts_});
        else view_->addActions({helpSeparator_, shortcuts_});
    } else {
        // Only the menu's entry leaves the bar; the menu itself stays alive for the next time.
        for (QMenu* menu : {file_, edit_, format_, arrange_, view_}) bar_->removeAction(menu->menuAction());
        QMenu* holder = help ? help->menu() : view_;
        holder->removeAction(shortcuts_);
        holder->removeAction(helpSeparator_);
    }
    // A disabled action does not answer its shortcut. Enabling them all here is just the start:
    // follow() at the end turns off those that do not apply.
    for (QAction* action : items()) action->setEnabled(active);
    QList<QKeySequence> owned;
    if (active)
        for (QAction* action : items()) owned += action->shortcuts();
    // On leaving, the list is empty, which gives up the keys claimed on entering.
    MenuKeys::shared().setOwned(owned);
    follow();
}

void WendleMenus::follow() {
    if (!active_) return;
    followZoom();
    followBoardCommand();
}

// Names what a zoom would act on now. The order of the tests matters: a preview that zooms is
// asked before the tab and the viewer, so it answers even when the board under it could not be
// zoomed.
WendleMenus::ZoomTarget WendleMenus::zoomTarget() const {
    const WendleModel& model = root_.model();
    if (model.screen().kind != WendleModel::Screen::Kind::board) return ZoomTarget::none;
    const ClientPreview* preview = root_.clientPreview();
    if (preview && preview->zooms()) return ZoomTarget::preview;
    // The Shot list tab hides the board: its zoom is not to change unseen.
    if (model.tab() != WendleModel::BoardTab::board) return ZoomTarget::none;
    // The picture viewer, and the preview's shot-list pages, have no zoom of
    // their own: while one is up the board under it keeps its zoom.
    if (model.shots().viewer() || model.printing().clientPreview()) return ZoomTarget::none;
    return ZoomTarget::board;
}

void WendleMenus::followZoom() {
    if (!active_) return;
    const bool enabled = zoomTarget() != ZoomTarget::none;
    for (QAction* zoom : zoomItems_) zoom->setEnabled(enabled);
}

// Expects one of the three zoom commands: on the board, any command other than zoomIn and zoomOut
// shows the whole board.
void WendleMenus::zoom(Command command) {
    // followZoom() does not look for sheets, so an enabled item can still be picked under one; it
    // is stopped here.
    if (underSheet()) return;
    switch (zoomTarget()) {
        case ZoomTarget::none: return;
        case ZoomTarget::preview: root_.clientPreview()->zoom(command); return;
        case ZoomTarget::board: break;
    }
    Viewport& viewport = root_.model().viewport();
    if (command == Command::zoomIn) viewport.zoomIn();
    else if (command == Command::zoomOut) viewport.zoomOut();
    else viewport.zoomToFit();
}

void WendleMenus::followBoardCommand() {
    if (!active_) return;
    const WendleModel& model = root_.model();
    // Only a board in front, with nothing over it, is moved or taken back.
    const std::optional<QUuid> front = model.boardInFront();
    // With no board in front this is false, so the item reads as the move but is disabled below.
    const bool away = front && model.isAway(*front);
    move_->setText(away ? HandoffViewWords::takeBackItem() : HandoffViewWords::moveItem());
    move_->setObjectName(away ? QStringLiteral("takeBack") : QStringLiteral("sendAway"));
    // A move under way runs to its end: the project is neither taken back nor moved again meanwhile.
    move_->setEnabled(front && !model.handoff().moving(*front));
    // The editing and arranging items depend on the same board, so what calls this method
    // refreshes them as well.
    followBoard();
}

void WendleMenus::followBoard() {
    if (!active_) return;
    const WendleModel& model = root_.model();
    const bool front = model.boardInFront().has_value();
    // Two questions about the board: front is false while something lies over it, but shown still
    // names it, so text edits stay held back on an away board that is covered.
    const std::optional<QUuid> shown = model.boardOnScreen();
    const bool away = shown && model.isAway(*shown);
    for (QAction* action : boardLooks_) action->setEnabled(front);
    for (QAction* action : boardChanges_) action->setEnabled(front && !away);
    // Arrange acts only on enough loose cards picked.
    const std::size_t loose = front && !away ? AlignItems::loosePicked(model) : 0;
    // With no board in front, or an away one, the count is 0, which turns these off however many
    // cards are picked.
    for (QAction* action : aligns_) action->setEnabled(loose >= CardSnap::kFewestAligned);
    for (QAction* action : spreads_) action->setEnabled(loose >= CardSnap::kFewestSpaced);
    // A focused text keeps its undo, cut and paste while an away board is shown; without one those
    // items would act on the board, which is not to change.
    const bool typing = away && FocusedText::find().has_value();
    for (QAction* action : textEdits_) action->setEnabled(!away || typing);
}

// Gives the view only when a command may act on it. Null covers three cases: no view, no board in
// front, or a sheet over the window.
BoardView* WendleMenus::board() const {
    BoardView* view = root_.boardView();
    return view && root_.model().boardInFront() && !underSheet() ? view : nullptr;
}

// Looks for a visible modal window that blocks this one. A window-modal dialog counts only if its
// parent is in this window; one over another window does not stop the commands here, while an
// application-modal one does wherever it belongs.
bool WendleMenus::underSheet() const {
    const QWidget* window = root_.window();
    for (const QWidget* top : QApplication::topLevelWidgets()) {
        if (top == window || !top->isVisible()) continue;
        const Qt::WindowModality modality = top->windowModality();
        if (modality == Qt::ApplicationModal) return true;
        if (modality == Qt::WindowModal && top->parentWidget() && top->parentWidget()->window() == window) return true;
    }
    return false;
}

// Tries three takers in turn: the focused text, the board, then whatever has the keyboard. The
// text ends the search even when the command means nothing to it.
void WendleMenus::routeEdit(Command command, std::optional<QKeySequence::StandardKey> standard) {
    if (const auto text = FocusedText::find()) {
        // The text's own edit; Duplicate has none and does nothing.
        if (standard) FocusedText::send(*text, QKeySequence(*standard));
        return;
    }
    // run() tells whether the board had something to act on; false lets the edit go on to the
    // focused widget.
    if (BoardView* view = board(); view && view->run(int(command))) return;
    // Nothing of the board's to act on (no board, nothing picked, nothing to
    // paste): the standard edit is for what has the keyboard, if it has one
    // (a link shown to be copied). Its own slot, not the key, which would
    // come back here as the item's shortcut.
    QWidget* focus = QApplication::focusWidget();
    const char* slot = standard ? standardSlot(*standard) : nullptr;
    // The slot is looked up with its brackets, as "copy()", since that is how the meta-object
    // lists it, but called by its bare name. A widget without it is left alone.
    if (focus && slot && focus->metaObject()->indexOfSlot(QByteArray(slot).append("()")) >= 0)
        QMetaObject::invokeMethod(focus, slot);
}

void WendleMenus::routeUndo(bool redo) {
    // Typing is undone by its own text, never by the board, even when it has nothing left.
    if (const auto text = FocusedText::find()) {
        FocusedText::send(*text, QKeySequence(redo ? QKeySequence::Redo : QKeySequence::Undo));
        return;
    }
    // The board's answer is not used, so nothing else is undone when it has nothing left. Without
    // a board in front the model undoes directly; under a sheet nothing happens.
    if (BoardView* view = board()) view->run(int(redo ? Command::redo : Command::undo));
    else if (!underSheet()) redo ? root_.model().redo() : root_.model().undo();
}

}  // namespace wendle
