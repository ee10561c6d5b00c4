/*
 * Lays out the strip above an open board and keeps it in step with the model. The constructor
 * makes the fixed buttons and their connections, and showBoard then names the board, which the
 * click handlers read from board_ as they run. follow takes titles, enabled states and visibility
 * afresh from the model, rebuilds the breadcrumb if the path changed, and ends by fitting the
 * titles to the width. Commands that work on the board's content call endTyping before they go to
 * the model.
 */
#include "WendleUI/Board/BoardTopBar.h"

#include "VeskarUI/Kit/Look.h"
#include "WendleModel/Briefs/BoardBriefs.h"
#include "WendleModel/Handoff/BoardHandoff.h"
#include "WendleModel/Lines/BoardLines.h"
#include "WendleModel/SubBoards/SubBoards.h"
#include "WendleUI/Board/BarButton.h"
#include "WendleUI/Small/BarArrows.h"
#include "WendleUI/Small/ReturnPress.h"
#include "WendleUI/Board/BoardWords.h"
#include "WendleUI/Small/CrumbTitle.h"
#include "WendleUI/Board/ExportItems.h"
#include "WendleUI/Brief/BriefSheetWords.h"
#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/HomeView/HomeWords.h"
#include "WendleUI/Keys/KeyBindings.h"
#include "WendleUI/Keys/KeyWords.h"
#include "WendleUI/PhoneViews/PhonePanelWords.h"
#include "WendleUI/Share/ShareWords.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

namespace wendle {

namespace {

using Tab = WendleModel::BoardTab;

QString shownTitle(const QString& title) { return title.isEmpty() ? HomeWords::untitledBoard() : title; }

QFrame* topBarDivider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFixedSize(1, 18);
    return line;
}

// The button opens its menu on a plain press. The menu is a child of the button, so it goes with
// it, and it starts empty for the caller to fill.
QToolButton* menuButton(const QString& text, const QString& tip, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setFont(planningFont(13, QFont::Medium));
    button->setMenu(new QMenu(button));
    ReturnPress::on(button);
    return button;
}

// A menu item that shows its keys from the binding table.
QAction* boundItem(QMenu* menu, const QString& text, KeyBindings::Command command) {
    QAction* item = menu->addAction(text);
    item->setShortcuts(KeyBindings::binding(command).keys);
    // The board screen takes the keys itself; the item only names them.
    item->setShortcutContext(Qt::WidgetShortcut);
    return item;
}

// Decides whether the export menu offers the budget items; one budget section is enough.
bool hasBudget(const Board& board) {
    return std::any_of(board.sections.begin(), board.sections.end(),
                       [](const BoardSection& s) { return s.kind == SectionKind::budget; });
}

}  // namespace

// toggleShare is the only action tested before it is called. The others are called outright, so
// the caller must supply them.
BoardTopBar::BoardTopBar(WendleModel& model, Actions actions, QWidget* parent)
    : QWidget(parent), model_(model), actions_(std::move(actions)) {
    setObjectName(QStringLiteral("boardTopBar"));
    setFixedHeight(48);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 0, 10, 0);
    row->setSpacing(4);

    // followCrumbs inserts by index into this row and counts on its order: Home first, then one
    // "/", then the title. A widget added in between would shift the crumbs.
    crumbRow_ = new QHBoxLayout;
    crumbRow_->setSpacing(6);
    home_ = new BarButton(BoardWords::home(), QStringLiteral("house"), BoardWords::homeTip(), false, this);
    home_->setObjectName(QStringLiteral("home"));
    crumbRow_->addWidget(home_);
    title_ = new CrumbTitle(planningFont(15, QFont::Bold, -0.2), Planning::ink(), this);
    title_->setObjectName(QStringLiteral("boardTitle"));
    crumbRow_->addWidget(new PlanningLabel(BoardWords::separator(), planningFont(13, QFont::Medium), Planning::inkFaint(), this));
    // The breadcrumb keeps its whole width first; the free room goes to the
    // stretch that pushes the menus to the right.
    crumbRow_->addWidget(title_);
    row->addLayout(crumbRow_);
    row->addSpacing(6);
    row->addWidget(topBarDivider(this));
    row->addSpacing(6);
    undo_ = new BarButton(QString(), QStringLiteral("arrow.uturn.backward"), BoardWords::undoTip(), false, this);
    redo_ = new BarButton(QString(), QStringLiteral("arrow.uturn.forward"), BoardWords::redoTip(), false, this);
    row->addWidget(undo_);
    row->addWidget(redo_);

    row->addSpacing(12);
    boardTab_ = new BarButton(BoardWords::boardTab(), QString(), BoardWords::boardTab(), false, this);
    shotsTab_ = new BarButton(BoardWords::shotListTab(), QString(), BoardWords::shotListTab(), false, this);
    // A button group is exclusive by default, so checking one tab unchecks the other, and a click
    // on the checked tab leaves it checked.
    auto* tabs = new QButtonGroup(this);
    for (BarButton* tab : {boardTab_, shotsTab_}) {
        tab->setCheckable(true);
        tab->setMinimumWidth(90);
        tabs->addButton(tab);
        row->addWidget(tab);
    }
    row->addSpacing(12);

    row->addStretch(1);
    brief_ = new BarButton(BriefSheetWords::fromABrief(), QStringLiteral("doc.text"), BriefSheetWords::fromABriefHelp(),
                           false, this);
    brief_->setObjectName(QStringLiteral("fromABrief"));
    row->addWidget(brief_);
    tidy_ = new BarButton(BoardWords::tidyUp(), QStringLiteral("wand.and.stars"), BoardWords::tidyUpTip(), false, this);
    row->addWidget(tidy_);
    row->addSpacing(4);
    row->addWidget(topBarDivider(this));
    row->addSpacing(6);
    // No board is set yet at this point. That is fine, because the screen passed here holds
    // functions that read board_ when called, not its present value.
    preview_ = ExportItems::previewButton(model_, exportScreen(), this);
    row->addWidget(preview_);
    row->addSpacing(8);
    share_ = new BarButton(ShareWords::shareButton(), QString(), ShareWords::shareTip(), true, this);
    share_->setObjectName(QStringLiteral("shareButton"));
    row->addWidget(share_);
    row->addSpacing(4);
    export_ = menuButton(BoardWords::exportMenu(), BoardWords::exportTip(), this);
    export_->setObjectName(QStringLiteral("exportMenu"));
    row->addWidget(export_);
    zoom_ = menuButton(QString(), BoardWords::zoomTip(), this);
    zoom_->setObjectName(QStringLiteral("zoomMenu"));
    row->addWidget(zoom_);

    // The selection, the open editor and line mode are let go before the screen changes, so none
    // of them carries over. The tab goes back to the board as well, so a shot list isn't what the
    // next board opens on.
    connect(home_, &QAbstractButton::clicked, this, [this] {
        model_.setSelection(std::nullopt);
        model_.setEditing(std::nullopt);
        model_.lines().setLineMode(false);
        model_.setTab(Tab::board);
        model_.setScreen(WendleModel::Screen::home());
    });
    // Typing ends first, so that undo acts on a finished edit and not beneath an open editor. Redo
    // does the same.
    connect(undo_, &QAbstractButton::clicked, this, [this] {
        actions_.endTyping();
        model_.undo();
    });
    connect(redo_, &QAbstractButton::clicked, this, [this] {
        actions_.endTyping();
        model_.redo();
    });
    connect(boardTab_, &QAbstractButton::clicked, this, [this] { chooseTab(Tab::board); });
    connect(shotsTab_, &QAbstractButton::clicked, this, [this] { chooseTab(Tab::shots); });
    connect(brief_, &QAbstractButton::clicked, this, [this] { model_.briefs().openBrief(board_); });
    // The heights are asked for only after typing has ended, so the tidying works from the cards
    // as the finished text leaves them.
    connect(tidy_, &QAbstractButton::clicked, this, [this] {
        actions_.endTyping();
        model_.arranging().tidyBoard(actions_.heights(), board_);
    });
    connect(share_, &QAbstractButton::clicked, this, [this] {
        actions_.endTyping();
        if (actions_.toggleShare) actions_.toggleShare();
    });
    // Filled again at each opening, so its items match the board as it is then, even if it changed
    // since showBoard.
    connect(export_->menu(), &QMenu::aboutToShow, this, &BoardTopBar::fillExportMenu);
    QMenu* zoomMenu = zoom_->menu();
    connect(boundItem(zoomMenu, KeyWords::zoomIn(), KeyBindings::Command::zoomIn), &QAction::triggered, this,
            [this] { model_.viewport().zoomIn(); });
    connect(boundItem(zoomMenu, KeyWords::zoomOut(), KeyBindings::Command::zoomOut), &QAction::triggered, this,
            [this] { model_.viewport().zoomOut(); });
    connect(boundItem(zoomMenu, KeyWords::showWholeBoard(), KeyBindings::Command::zoomToFit), &QAction::triggered,
            this, [this] { model_.viewport().zoomToFit(); });
    connect(&model_.viewport(), &Viewport::zoomChanged, this,
            [this] { zoom_->setText(BoardWords::zoomLabel(model_.zoom())); });
    // The signal reports only later changes, so the first label is set by hand.
    zoom_->setText(BoardWords::zoomLabel(model_.zoom()));
    // Comes once the fixed buttons exist. Crumbs are made later, and followCrumbs signs each of
    // them up for the arrows itself.
    BarArrows::keepIn(this);
}

// board_ has to be set first, since both calls below read it.
void BoardTopBar::showBoard(const QUuid& board) {
    board_ = board;
    fillExportMenu();
    follow();
}

// Clears the selection, editor, active box and line mode before switching, so that nothing begun
// on one tab stays live behind the other.
void BoardTopBar::chooseTab(Tab tab) {
    model_.setSelection(std::nullopt);
    model_.setEditing(std::nullopt);
    model_.setActiveBox(std::nullopt);
    model_.lines().setLineMode(false);
    model_.setTab(tab);
}

// Safe to repeat, as it derives everything from the model. If the board can't be found, the bar is
// left as it was.
void BoardTopBar::follow() {
    const WendleModel::BoardHandle board = model_.boardHandle(board_);
    if (!board) return;
    followCrumbs(*board);
    const QString title = shownTitle(board->title);
    title_->setWhole(title);
    undo_->setEnabled(model_.canUndo());
    redo_->setEnabled(model_.canRedo());
    const bool onBoard = model_.tab() == Tab::board;
    boardTab_->setChecked(onBoard);
    // Any tab other than the board counts as the shot list here.
    shotsTab_->setChecked(!onBoard);
    // The button shows only on a board with something a brief could fill, and is greyed while the
    // board is away.
    brief_->setVisible(!BoardBriefs::targetsOf(*board).empty());
    brief_->setEnabled(!model_.isAway(board_));
    tidy_->setVisible(onBoard);
    tidy_->setEnabled(!model_.isAway(board_));
    zoom_->setVisible(onBoard);
    // Share opens the client panel on the board tab, the phone panel on the shot list.
    share_->setToolTip(onBoard ? ShareWords::shareTip() : PhonePanelWords::shareTip());
    share_->setEnabled(!model_.isAway(board_));
    // Comes last, because the title and the visibility set above both change how much room the row
    // needs.
    fitTitles();
}

// Puts one "/" and one button into the breadcrumb for each ancestor, in the order the model gives
// them. Nothing is rebuilt while names and path are unchanged, so an ordinary refresh leaves the
// buttons, and any keyboard focus on them, alone.
void BoardTopBar::followCrumbs(const Board& board) {
    QStringList texts;
    const std::vector<QUuid> path = model_.subBoards().ancestors(board.id);
    for (const QUuid& id : path) {
        const WendleModel::BoardHandle up = model_.boardHandle(id);
        // An ancestor that can't be found still gets a name, which keeps texts and path the same
        // length; the loop below indexes both with i.
        texts << (up ? shownTitle(up->title) : HomeWords::untitledBoard());
    }
    // Names alike lead elsewhere on another path: the crumbs follow the boards, not their names.
    if (texts == crumbTexts_ && path == crumbPath_) return;
    crumbTexts_ = texts;
    crumbPath_ = path;
    // Deleting the widgets also takes them out of the row, which is then back to Home, "/" and
    // title, as the insertion indices expect. crumbs_ points at some of the same widgets, so it
    // must be emptied too.
    qDeleteAll(crumbParts_);
    crumbParts_.clear();
    crumbs_.clear();
    for (std::size_t i = 0; i < path.size(); ++i) {
        auto* slash = new PlanningLabel(BoardWords::separator(), planningFont(13, QFont::Medium), Planning::inkFaint(), this);
        // The name is the user's: its tip shows it as written, never as markup.
        auto* crumb = new BarButton(texts[qsizetype(i)], QString(), Look::plainTip(texts[qsizetype(i)]), false, this);
        // A long name gives way like the board's own, never widening the window.
        crumb->setShrinks(true);
        const QUuid to = path[i];
        connect(crumb, &QAbstractButton::clicked, this, [this, to] {
            model_.setSelection(std::nullopt);
            model_.setEditing(std::nullopt);
            model_.lines().setLineMode(false);
            model_.setTab(Tab::board);
            model_.setScreen(WendleModel::Screen::board(to));
        });
        // After the Home button and the earlier crumbs, before the last "/" and the title.
        crumbRow_->insertWidget(1 + 2 * int(i), slash);
        crumbRow_->insertWidget(2 + 2 * int(i), crumb);
        crumbParts_ << slash << crumb;
        crumbs_ << crumb;
    }
    // Made after the bar, the crumbs would come last to Tab and the arrows:
    // they follow Home, in the order they read.
    QWidget* before = home_;
    for (BarButton* crumb : crumbs_) {
        BarArrows::on(crumb);
        QWidget::setTabOrder(before, crumb);
        before = crumb;
    }
}

// clear() deletes the actions the menu owns, and their connections go with them, so refilling
// never leaves an item wired twice. With no board the menu stays empty.
void BoardTopBar::fillExportMenu() {
    QMenu* menu = export_->menu();
    menu->clear();
    const WendleModel::BoardHandle board = model_.boardHandle(board_);
    if (!board) return;
    const ExportItems::Screen screen = exportScreen();
    ExportItems::addBoardItems(*menu, model_, *board, screen);
    QAction* shots = menu->addAction(BoardWords::copyShotListCsv());
    shots->setEnabled(!board->shots().empty());
    // The flag picks the table: false copies the shot list, true the budget.
    connect(shots, &QAction::triggered, this, [this] { actions_.copyCsv(false); });
    if (hasBudget(*board)) {
        menu->addSeparator();
        ExportItems::addBudgetItem(*menu, model_, screen);
        QAction* budget = menu->addAction(BoardWords::copyBudgetCsv());
        budget->setToolTip(BoardWords::copyBudgetCsvTip());
        connect(budget, &QAction::triggered, this, [this] { actions_.copyCsv(true); });
    }
    menu->addSeparator();
    connect(menu->addAction(BoardWords::saveAsLayout()), &QAction::triggered, this, [this] {
        actions_.endTyping();
        actions_.saveAsLayout();
    });
    // The last item moves the board's whole project to the other computer, or takes it back.
    menu->addSeparator();
    // Read once per filling, so that the item's wording, its object name and what it does all
    // agree.
    const bool away = model_.isAway(board_);
    QAction* move = menu->addAction(away ? HomeWords::menuTakeBack() : HomeWords::menuSendAway());
    move->setObjectName(away ? QStringLiteral("takeBack") : QStringLiteral("sendAway"));
    move->setEnabled(!model_.handoff().moving(board_));  // a move under way runs to its end
    connect(move, &QAction::triggered, this, [this, away] {
        const QUuid project = model_.handoff().projectID(board_);
        // Taking back leaves here without ending any typing. Sending goes on to end it first, so
        // the last words are in the project before the question is put.
        if (away) return model_.handoff().setAskTakeBack(project);
        actions_.endTyping();
        model_.handoff().setAskSendAway(project);
    });
    menu->setToolTipsVisible(true);
}

// The functions capture the bar itself, so they mustn't be called after it is gone. In return they
// give the board and heights of the moment they are called.
ExportItems::Screen BoardTopBar::exportScreen() const {
    return {[this] { return board_; }, [this] { actions_.endTyping(); }, [this] { return actions_.heights(); }};
}

// The answer doesn't depend on whether the titles show now. Say the row needs 900 without them and
// they add 140: hidden, the sum is 900 + 140; shown, the hint is already 1040 and adds 0. At a
// width of 1000 both give "doesn't fit", so the titles don't flicker on and off.
void BoardTopBar::fitTitles() {
    // The brief button and Tidy up keep their titles while the row fits at its
    // ideal size with them and the whole name.
    // The breadcrumb's own row first: it keeps its measure until laid out again.
    crumbRow_->invalidate();
    layout()->invalidate();
    int titled = 0;
    for (BarButton* button : {brief_, tidy_})
        if (button->isVisibleTo(this)) titled += button->sizeFor(true).width() - button->sizeHint().width();
    const bool fits = layout()->sizeHint().width() + titled <= width();
    brief_->setTitleShown(fits);
    tidy_->setTitleShown(fits);
}

void BoardTopBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitTitles();
}

void BoardTopBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Planning::surface().in(this));
    // The bottom edge is half a unit high, which is one physical pixel on a display at double
    // scale.
    p.fillRect(QRectF(0, height() - 0.5, width(), 0.5), Planning::edge().in(this));
}

}  // namespace wendle
