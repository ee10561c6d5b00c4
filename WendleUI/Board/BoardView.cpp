#include "WendleUI/Board/BoardView.h"

#include "WendleModel/Budgets/BoardBudgets.h"
#include "WendleModel/Cards/BoardCards.h"
#include "WendleModel/Formatting/BoardFormatting.h"
#include "WendleModel/Clipboard/BoardClipboard.h"
#include "WendleModel/Phones/PhoneTicks.h"
#include "WendleModel/Printing/BoardPrinting.h"
#include "WendleModel/Shots/BoardShots.h"
#include "WendleModel/SubBoards/SubBoards.h"
#include "WendleModel/DocumentCards/BoardDocuments.h"
#include "WendleModel/SystemPasteboard.h"
#include "WendleUI/Board/AddBar.h"
#include "WendleUI/Board/AddBarWords.h"
#include "WendleUI/Board/BarButton.h"
#include "WendleUI/Board/BoardMenu.h"
#include "WendleUI/Board/BoardTopBar.h"
#include "WendleUI/Handoff/AwayBanner.h"
#include "WendleUI/Board/BoardWords.h"
#include "WendleUI/Board/ShortcutsSheet.h"
#include "WendleUI/Board/ToolUse.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Colours/ColourPanel.h"
#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/Colours/ScreenSampler.h"
#include "WendleUI/Following/ModelFields.h"
#include "WendleUI/HomeView/HomeWords.h"
#include "WendleUI/Keys/KeyBindings.h"
#include "WendleUI/Layouts/SaveLayoutPrompt.h"
#include "WendleUI/Menus/MenuKeys.h"
#include "WendleUI/PhoneViews/PhonePanel.h"
#include "WendleUI/Search/SearchPanel.h"
#include "WendleUI/Share/InWindowPanel.h"
#include "WendleUI/Share/SharePanel.h"
#include "WendleUI/ShotList/ShotListView.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace wendle {

namespace {

using Command = KeyBindings::Command;
using Tab = WendleModel::BoardTab;

constexpr int kAddColumnWidth = 76;
// The search panel's space below the canvas's top edge.
constexpr int kSearchTop = 60;

// A picture of the board, wherever it lies (a section, a card).
std::optional<MediaItem> boardPicture(const WendleModel& model, const QUuid& picture, const QUuid& board) {
    const WendleModel::BoardHandle shown = model.boardHandle(board);
    if (!shown) return std::nullopt;
    for (const MediaItem& item : shown->allMedia())
        if (item.id == picture) return item;
    return std::nullopt;
}

// The column beside the main area, with its hairline along the trailing edge.
class AddColumn final : public QWidget {
public:
    explicit AddColumn(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("addColumn"));
        setFixedWidth(kAddColumnWidth);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Planning::page().in(this));
        p.fillRect(QRectF(width() - 0.5, 0, 0.5, height()), Planning::edge().in(this));
    }
};

}  // namespace

BoardView::BoardView(WendleModel& model, QWidget* parent)
    : QWidget(parent), model_(model), pasteboard_(std::make_shared<SystemPasteboard>(QApplication::clipboard())) {
    setObjectName(QStringLiteral("boardView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    BoardTopBar::Actions actions;
    actions.endTyping = [this] { endTyping(); };
    actions.saveAsLayout = [this] { openSaveLayout(); };
    actions.heights = [this] { return canvas_->cardHeights(); };
    actions.copyCsv = [this](bool budget) {
        if (budget) model_.budgets().copyBudgetCSV(board_, *pasteboard_);
        else model_.shots().copyShotListCSV(board_, *pasteboard_);
    };
    actions.toggleShare = [this] { setShareOpen(!shareOpen()); };
    bar_ = new BoardTopBar(model_, std::move(actions), this);
    column->addWidget(bar_);
    banner_ = new AwayBanner(model_, this);
    column->addWidget(banner_);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    addColumn_ = new AddColumn(this);
    row->addWidget(addColumn_);
    main_ = new QStackedWidget(this);
    canvas_ = new BoardCanvas(model_, main_);
    main_->addWidget(canvas_);
    addBar_ = new AddBar(model_, addColumn_);
    // The trash sheet is the presenter's: the bar only asks for it.
    addBar_->setOpenTrash([this](const QUuid& board) { model_.trash().setTrashFor(board); });
    auto* bar = new QVBoxLayout(addColumn_);
    bar->setContentsMargins(0, 0, 1, 0);
    bar->addWidget(addBar_);
    connectTools();
    row->addWidget(main_, 1);
    column->addLayout(row, 1);
    bindKeys();
    canvas_->installEventFilter(this);
    // The board, its tab and the search; the top bar's undo follows the screen's scope and the saves.
    using F = WendleModel::Field;
    ModelFields::follow(model_, this, {F::boards, F::tab, F::screen, F::saveState}, [this] { follow(); });
    connect(&model_.search(), &BoardSearch::changed, this, &BoardView::followSearch);
}

BoardView::~BoardView() { tickFollow_.cancel(); }

void BoardView::connectTools() {
    CardHooks hooks;
    // A swatch's colour: the shared colour panel, and the screen sampler where there is one.
    hooks.chooseColour = [this](const QUuid& card, const QUuid& board) { model_.colours().chooseColour(card, board); };
    // A photo from the clipboard; the model says so itself when there is none.
    hooks.pastePhoto = [this](const QUuid& card, const QUuid& board) { model_.pictures().pastePhoto(card, board, *pasteboard_); };
    hooks.viewPicture = [this](const QUuid& card, const QUuid& board) {
        if (const auto shown = pictureCard(card, board)) model_.shots().setViewer(Viewer{board, shown->media->id});
    };
    hooks.makeShot = [this](const QUuid& card, const QUuid& board) {
        if (const auto shown = pictureCard(card, board)) model_.shots().makeShot(*shown->media, board);
    };
    hooks.cropPicture = [this](const QUuid& card, const QUuid& board) {
        if (const auto shown = pictureCard(card, board)) model_.pictures().cropPicture(shown->media->id, board);
    };
    hooks.takeColours = [this](const QUuid& card, const QUuid& board) {
        std::optional<FreeCard> shown = pictureCard(card, board);
        if (!shown) return;
        // A card in a column lies where the column lays it out, not at the
        // place it kept from before: the row comes beside it as drawn.
        if (const std::optional<QPointF> drawn = shown->parent ? canvas_->cardDrawnAt(card) : std::nullopt) {
            shown->x = drawn->x();
            shown->y = drawn->y();
        }
        model_.colours().takeColours(*shown->media, shown, board);
    };
    // A board card's board, made the first time it is opened.
    hooks.openSubBoard = [this](const QUuid& card, const QUuid& board) { model_.subBoards().openSubBoard(card, board); };
    // A document card opens the document viewer.
    hooks.openFile = [this](const QUuid& card, const QUuid& board) { model_.documents().setOpenFile(OpenFile{board, card}); };
    canvas_->setCardHooks(hooks);
    // Whether the desktop has a sampler is asked of the bus, and the
    // eyedropper shows once it answers.
    ScreenSampler::askAvailable(this, [this, hooks](bool there) mutable {
        if (!there) return;
        hooks.sampleColour = [this](const QUuid& card, const QUuid& board) { model_.colours().sampleColour(card, board); };
        canvas_->setCardHooks(hooks);
    });
    // A section's pictures: the crop sheet, and colours taken from one set at the view's middle.
    TileHooks tiles;
    tiles.cropPicture = [this](const QUuid& picture, const QUuid& board) { model_.pictures().cropPicture(picture, board); };
    tiles.viewPicture = [this](const QUuid& picture, const QUuid& board) { model_.shots().setViewer(Viewer{board, picture}); };
    tiles.takeColours = [this](const QUuid& picture, const QUuid& board) {
        if (const auto item = boardPicture(model_, picture, board)) model_.colours().takeColours(*item, std::nullopt, board);
    };
    // A shot at the end of the shot list, framed by a copy of the picture.
    tiles.makeShot = [this](const QUuid& picture, const QUuid& board) {
        if (const auto item = boardPicture(model_, picture, board)) model_.shots().makeShot(*item, board);
    };
    canvas_->setTileHooks(tiles);
    ToolUse::Reach reach;
    reach.chooseMovie = [this] { return canvas_->askForMovie(AddBarWords::chooseAVideo()); };
    reach.chooseColour = hooks.chooseColour;
    addBar_->setReach(reach);
    canvas_->setBoardMenu([this, reach](QWidget* parent) -> QMenu* {
        if (board_.isNull()) return nullptr;
        return BoardMenu::build(model_, board_, BoardMenu::Reach{reach, pasteboard_}, parent);
    });
    canvas_->setToolDrop([this, reach](const QString& tag, Point at) {
        if (!board_.isNull() && !model_.isAway(board_)) ToolUse::useTool(tag, at, model_, board_, reach);
    });
}

std::optional<FreeCard> BoardView::pictureCard(const QUuid& card, const QUuid& board) const {
    const WendleModel::BoardHandle shown = model_.boardHandle(board);
    if (!shown) return std::nullopt;
    for (const FreeCard& c : shown->free)
        if (c.id == card && c.media) return c;
    return std::nullopt;
}

void BoardView::setPasteboard(std::shared_ptr<Pasteboard> pasteboard) { pasteboard_ = std::move(pasteboard); }

void BoardView::showBoard(const QUuid& board) {
    if (!model_.boardHandle(board)) return;
    if (board != board_) {
        setShareOpen(false);
        board_ = board;
        shownTab_ = model_.tab();
        bar_->showBoard(board);
        addBar_->showBoard(board);
        canvas_->showBoard(board);
    }
    follow();
}

QString BoardView::displayTitle() const {
    const WendleModel::BoardHandle board = model_.boardHandle(board_);
    return board && !board->title.isEmpty() ? board->title : HomeWords::untitledBoard();
}

QWidget* BoardView::shownMain() const { return main_->currentWidget(); }

ShotListView* BoardView::shotList() const { return shots_; }

void BoardView::followTicks() {
    const bool wanted = !board_.isNull() && model_.boardHandle(board_) && model_.screen() == WendleModel::Screen::board(board_);
    if (wanted && followed_ == board_) return;
    tickFollow_.cancel();
    followed_ = QUuid();
    if (!wanted) return;
    followed_ = board_;
    tickFollow_ = model_.phoneTicks().followPhoneTicks(board_);
}

void BoardView::follow() {
    // The phones' ticks of the board on screen come in while it shows.
    followTicks();
    const WendleModel::BoardHandle board = model_.boardHandle(board_);
    if (!board) return;
    const Tab tab = model_.tab();
    if (tab != shownTab_) {
        // A tab change closes the share panel and lets go of the picked shot;
        // the canvas leaving lets go of what was marked on it.
        shownTab_ = tab;
        setShareOpen(false);
        model_.setPickedShot(std::nullopt);
        if (tab == Tab::shots) model_.setMarked({});
    }
    bar_->follow();
    banner_->setBoard(board_);
    const bool away = model_.isAway(board_);
    // A board on the other computer is not shared from here: an open share panel goes with its button.
    if (away) setShareOpen(false);
    addColumn_->setEnabled(!away);
    // The Shot list tab leaves the column empty.
    addBar_->setVisible(tab == Tab::board);
    setAccessibleName(displayTitle());
    followShots(tab == Tab::shots);
    QWidget* shown = tab == Tab::shots && shots_ ? static_cast<QWidget*>(shots_) : canvas_;
    if (main_->currentWidget() != shown) main_->setCurrentWidget(shown);
    followSearch();
}

void BoardView::followSearch() {
    const bool wanted = model_.search().searching() && model_.tab() == Tab::board && !board_.isNull();
    if (search_ && (!wanted || search_->board() != board_)) {
        // It may be the panel's own key or click that closed it: it goes once that is over.
        SearchPanel* going = search_;
        search_ = nullptr;
        const bool hadFocus = going->isAncestorOf(QApplication::focusWidget());
        going->hide();
        going->deleteLater();
        if (hadFocus) canvas_->setFocus(Qt::OtherFocusReason);
    }
    if (!wanted || search_) return;
    search_ = new SearchPanel(model_, board_, canvas_);
    placeSearch();
    search_->show();
    search_->raise();
}

SearchPanel* BoardView::searchPanel() const { return search_; }

void BoardView::placeSearch() {
    if (!search_) return;
    search_->adjustSize();
    search_->move(std::max(0, (canvas_->width() - search_->width()) / 2), kSearchTop);
}

// A key nothing on the screen took that stands for the shortcuts sheet as the
// desktop's layout delivers "/" (Shift+"/" as "?"): text typed in keeps it.
void BoardView::keyPressEvent(QKeyEvent* event) {
    if (KeyBindings::commandFor(*event) == Command::shortcuts && run(int(Command::shortcuts))) return;
    QWidget::keyPressEvent(event);
}

bool BoardView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == canvas_ && event->type() == QEvent::Resize) placeSearch();
    return QWidget::eventFilter(watched, event);
}

void BoardView::followShots(bool shown) {
    if (shots_ && (!shown || shots_->board() != board_)) {
        main_->removeWidget(shots_);
        shots_->hide();
        shots_->deleteLater();
        shots_ = nullptr;
    }
    if (!shown) return;
    if (!shots_) {
        shots_ = new ShotListView(model_, board_, pasteboard_,
                                  [this](const QString& message) { return canvas_->askForPhoto(message); }, main_);
        main_->addWidget(shots_);
    }
}

bool BoardView::shareOpen() const { return shareFrame_ != nullptr; }
InWindowPanel* BoardView::shareFrame() const { return shareFrame_; }
SharePanel* BoardView::sharePanel() const { return sharePanel_; }
PhonePanel* BoardView::phonePanel() const { return phonePanel_; }

void BoardView::setShareOpen(bool open) {
    if (open == shareOpen()) return;
    if (!open) {
        InWindowPanel* going = shareFrame_;
        shareFrame_ = nullptr;
        sharePanel_ = nullptr;
        phonePanel_ = nullptr;
        // It may be the panel's own key or click that closed it: it goes once that is over.
        if (going) {
            going->giveBackFocus();
            going->deleteLater();
        }
        return;
    }
    if (board_.isNull()) return;
    shareFrame_ = new InWindowPanel(this, bar_->shareButton(), [this] { setShareOpen(false); });
    const auto heights = [this] { return canvas_->cardHeights(); };
    const auto openSettings = [this] {
        setShareOpen(false);
        if (openSettings_) openSettings_();
        else model_.setScreen({WendleModel::Screen::Kind::settings, {}});
    };
    if (model_.tab() == Tab::shots) {
        phonePanel_ = new PhonePanel(model_, board_, PhonePanel::Reach{heights, openSettings});
        shareFrame_->setContent(phonePanel_);
    } else {
        sharePanel_ = new SharePanel(model_, board_, SharePanel::Reach{heights, openSettings});
        shareFrame_->setContent(sharePanel_);
    }
    shareFrame_->open();
}

void BoardView::endTyping() {
    if (QWidget* focus = window()->focusWidget()) focus->clearFocus();
    model_.setEditing(std::nullopt);
    model_.setActiveBox(std::nullopt);
}

void BoardView::bindKeys() {
    for (Command command : {Command::shortcuts, Command::addNext, Command::copy, Command::cut, Command::paste,
                            Command::pastePlain, Command::duplicate, Command::selectAll, Command::undo, Command::redo,
                            Command::zoomIn, Command::zoomOut, Command::zoomToFit, Command::bold, Command::italic,
                            Command::underline, Command::strike, Command::highlight, Command::title, Command::heading,
                            Command::body, Command::small, Command::bullets, Command::numbers, Command::alignLeft,
                            Command::alignRight, Command::alignTop, Command::alignBottom, Command::search}) {
        for (const QKeySequence& keys : KeyBindings::sequences(command)) {
            auto* shortcut = new QShortcut(keys, this);
            shortcut->setContext(Qt::WidgetWithChildrenShortcut);
            // A key's command: the colour panel it opens (a new swatch's) takes the keyboard.
            connect(shortcut, &QShortcut::activated, this, [this, command] {
                const ColourPanel::ByKeyboard keys(true);
                run(int(command));
            });
        }
    }
    // While the planning menus carry a key, the key is theirs alone.
    const auto share = [this] {
        for (QShortcut* shortcut : findChildren<QShortcut*>(Qt::FindDirectChildrenOnly))
            shortcut->setEnabled(!MenuKeys::shared().owns(shortcut->key()));
    };
    connect(&MenuKeys::shared(), &MenuKeys::changed, this, share);
    share();
}

bool BoardView::run(int which) {
    if (!model_.boardHandle(board_)) return false;
    const auto command = Command(which);
    const bool onBoard = model_.tab() == Tab::board;
    using BC = BoardClipboard::Command;
    switch (command) {
    case Command::shortcuts:
        openShortcuts();
        return true;
    case Command::undo:
    case Command::redo:
        endTyping();
        command == Command::undo ? model_.undo() : model_.redo();
        return true;
    case Command::addNext:
        return onBoard && model_.cards().addNext(canvas_->cardHeights());
    case Command::copy: return model_.clipboard().command(BC::copy, pasteboard_);
    case Command::cut: return model_.clipboard().command(BC::cut, pasteboard_);
    case Command::paste: return model_.clipboard().command(BC::paste, pasteboard_);
    case Command::duplicate: return model_.clipboard().command(BC::duplicate, pasteboard_);
    case Command::selectAll: return model_.clipboard().command(BC::selectAll, pasteboard_);
    case Command::zoomIn:
    case Command::zoomOut:
    case Command::zoomToFit: {
        // Not through the picture viewer or the client preview over the board:
        // the viewer has no zoom of its own, the preview takes its own keys.
        const bool zooms = onBoard && !model_.shots().viewer() && !model_.printing().clientPreview();
        if (!zooms) return false;
        if (command == Command::zoomIn) model_.viewport().zoomIn();
        else if (command == Command::zoomOut) model_.viewport().zoomOut();
        else model_.viewport().zoomToFit();
        return true;
    }
    case Command::alignLeft: return align(CardSnap::Edge::left);
    case Command::alignRight: return align(CardSnap::Edge::right);
    case Command::alignTop: return align(CardSnap::Edge::top);
    case Command::alignBottom: return align(CardSnap::Edge::bottom);
    case Command::search:
        // Only over the board itself; pressed again, the open panel's field takes the keyboard.
        if (model_.boardInFront() != board_) return false;
        model_.search().setSearching(true);
        if (search_) search_->focusField();
        return true;
    default:
        if (const std::optional<RichFormatCommand> format = formatFor(which)) return model_.formatting().format(*format);
        return false;
    }
}

std::optional<RichFormatCommand> BoardView::formatFor(int which) {
    using F = RichFormatCommand;
    switch (Command(which)) {
    case Command::bold: return F::bold;
    case Command::italic: return F::italic;
    case Command::underline: return F::underline;
    case Command::strike: return F::strike;
    case Command::highlight: return F::highlight;
    case Command::title: return F::title;
    case Command::heading: return F::heading;
    case Command::body: return F::body;
    case Command::small: return F::small;
    case Command::bullets: return F::bullets;
    case Command::numbers: return F::numbers;
    default: return std::nullopt;
    }
}

std::set<QUuid> BoardView::picked() const {
    std::set<QUuid> picked = model_.marked();
    if (model_.selection()) picked.insert(*model_.selection());
    return picked;
}

bool BoardView::align(CardSnap::Edge edge) {
    return model_.tab() == Tab::board && model_.arranging().align(edge, board_, picked(), canvas_->cardHeights());
}

bool BoardView::distribute(bool across) {
    return model_.tab() == Tab::board && model_.arranging().distribute(across, board_, picked(), canvas_->cardHeights());
}

void BoardView::openShortcuts() {
    if (shortcuts_) return;
    shortcuts_ = ShortcutsSheet::openOver(window());
    connect(shortcuts_, &QObject::destroyed, this, [this] { shortcuts_ = nullptr; });
}

void BoardView::openSaveLayout() {
    const WendleModel::BoardHandle board = model_.boardHandle(board_);
    if (!board) return;
    auto* prompt = new SaveLayoutPrompt(model_, board_, SaveLayoutPrompt::startName(board->title), window());
    prompt->setAttribute(Qt::WA_DeleteOnClose);
    prompt->setWindowModality(Qt::WindowModal);
    prompt->open();
}

}  // namespace wendle
