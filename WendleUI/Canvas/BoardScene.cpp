/*
 * Keeps the graphics items of one board in line with the model. A change in the model runs
 * follow(), which takes the board's current handle and brings sections, tiles, cards, lines and
 * field editors up to date by id, so items that stay keep their state. The steps build on each
 * other: cards are laid out before their heights are measured, and the extent is worked out last
 * from those heights and the title. What was last drawn is remembered, so that changes which leave
 * it alone can be skipped. Edits go the other way, from the items through callbacks into the
 * model.
 */
#include "WendleUI/Canvas/BoardScene.h"

#include "WendleCore/Layout/SectionFrames.h"
#include "WendleModel/Budgets/BoardBudgets.h"
#include "WendleModel/Links/BoardLinks.h"
#include "WendleModel/Pictures/BoardPictures.h"
#include "WendleModel/Shots/BoardShots.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Budget/BudgetCustomiseButton.h"
#include "WendleUI/Budget/BudgetItem.h"
#include "WendleUI/Canvas/BoardExtent.h"
#include "WendleUI/Canvas/BoardTitleItem.h"
#include "WendleUI/Canvas/CardItem.h"
#include "WendleUI/Canvas/CardFields.h"
#include "WendleUI/Canvas/CardPill.h"
#include "WendleUI/Canvas/CardVideo.h"
#include "WendleUI/Canvas/DragState.h"
#include "WendleUI/Canvas/PictureGhost.h"
#include "WendleUI/Canvas/PictureTile.h"
#include "WendleUI/HomeView/Covers.h"
#include "WendleUI/Canvas/FieldEditor.h"
#include "WendleUI/Canvas/HeroHintItem.h"
#include "WendleUI/Canvas/CallSheets.h"
#include "WendleUI/Canvas/SectionPlaces.h"
#include "WendleUI/Canvas/HeroVideoBoxes.h"
#include "WendleUI/Canvas/LineItem.h"
#include "WendleUI/Canvas/LoopTiles.h"
#include "WendleUI/Canvas/NoteEditing.h"
#include "WendleUI/Canvas/PanZoom.h"
#include "WendleUI/Canvas/SectionItem.h"
#include "WendleUI/Canvas/SectionWriting.h"
#include "WendleUI/Canvas/ShotGrids.h"
#include "WendleUI/Canvas/SnapGuides.h"

#include <QGraphicsRectItem>
#include <QGraphicsView>
#include <QPen>
#include <QTextCursor>
#include <QSet>
#include <algorithm>

namespace wendle {

namespace {

// A shot's description keeps its lines, as its shot grid's field does; every other field is one line.
FieldEditor::Lines linesOf(const FreeCard& card, const QString& key) {
    return card.kind == FreeKind::shot && key == QLatin1String("text") ? FieldEditor::Lines::many : FieldEditor::Lines::one;
}

// The field takes the keyboard with the caret after its text.
void typeAtEnd(FieldEditor& editor, Qt::FocusReason reason) {
    editor.setFocus(reason);
    QTextCursor cursor = editor.textCursor();
    cursor.movePosition(QTextCursor::End);
    editor.setTextCursor(cursor);
}

// The rubber band lies over everything.
constexpr double kMarqueeLayer = 3'000'000;

// Brings `items` in line with `things` (in board order): `show` updates an
// item or, given none, makes one. Items of things no longer there go.
template <class Item, class Thing, class Show>
void sync(QGraphicsScene& scene, QHash<QUuid, Item*>& items, const std::vector<const Thing*>& things, Show show) {
    // Two passes: the first updates or makes an item for each thing and notes its id, the second
    // deletes the items whose id was not noted. The index handed to `show` is the place in
    // `things`, which is not the place in the board when the caller left some out.
    QSet<QUuid> seen;
    for (std::size_t i = 0; i < things.size(); ++i) {
        const Thing& thing = *things[i];
        seen.insert(thing.id);
        if (Item* item = items.value(thing.id)) {
            show(item, thing, i);
        } else {
            // A new item is not in the scene yet while `show` runs, so `show` must not count on
            // item->scene() for it.
            Item* made = show(nullptr, thing, i);
            scene.addItem(made);
            items.insert(thing.id, made);
        }
    }
    for (auto it = items.begin(); it != items.end();) {
        if (seen.contains(it.key())) {
            ++it;
            continue;
        }
        // Deleting a graphics item also takes it, with its child items, out of the scene. The
        // iterator goes on from what erase returns, as the erased one is no longer valid.
        delete it.value();
        it = items.erase(it);
    }
}

// The single selection and the multi-pick together; being a set, it holds a card that is in both
// once.
std::set<QUuid> pickedIds(const WendleModel& model) {
    std::set<QUuid> picked = model.marked();
    if (model.selection()) picked.insert(*model.selection());
    return picked;
}

}  // namespace

BoardScene::BoardScene(WendleModel& model, QObject* parent)
    : QGraphicsScene(parent), model_(model), drag_(new DragState(this)), covers_(new Covers(model, this)) {
    setItemIndexMethod(BspTreeIndex);
    makeGhost();
    // The title is written to whichever board board_ names when the callback runs, which is why
    // showBoard ends the typing before it changes board_.
    title_ = new BoardTitleItem([this](const QString& text) {
        if (board_.isNull()) return;
        model_.update(board_, [&](Board& b) { b.title = text; });
    });
    addItem(title_);
    hint_ = new HeroHintItem(look_);
    hint_->setVisible(false);
    addItem(hint_);
    marquee_ = new QGraphicsRectItem;
    marquee_->setZValue(kMarqueeLayer);
    marquee_->setBrush(QColor(10, 132, 255, 20));
    marquee_->setVisible(false);
    // Without mouse buttons the band lets presses through to the items below it, though it lies on
    // top.
    marquee_->setAcceptedMouseButtons(Qt::NoButton);
    addItem(marquee_);
    guides_ = new SnapGuides;
    addItem(guides_);
    pill_ = new CardPill;
    addItem(pill_);
    notes_ = std::make_unique<NoteEditing>(model_, *this);
    writing_ = std::make_unique<SectionWriting>(model_, *this);
    heroBoxes_ = std::make_unique<HeroVideoBoxes>(model_, *this);
    shotGrids_ = std::make_unique<ShotGrids>(model_, *this);
    callSheets_ = std::make_unique<CallSheets>(model_, *this);
    // A copy that came in, or a new sharpness, redraws the pictures.
    connect(covers_, &Covers::landed, this, &BoardScene::redrawPictures);
    connect(&model_.viewport().pictures(), &PictureSharpness::changed, this, &BoardScene::redrawPictures);
    // Loops play while a view shows them, on a tile or on a free card; a
    // minimised window counts as visible, yet nobody sees it.
    loops_ = new LoopTiles([this](const QString& file) { return model_.storage()->url(file); },
                           [this](const QUuid& picture) {
                               // One picture may be drawn by several items, and the scene may have
                               // several views: one item within the visible part of one view is
                               // enough to count as shown.
                               for (const QGraphicsItem* item : loopItems(picture)) {
                                   const QRectF spot = item->sceneBoundingRect();
                                   for (const QGraphicsView* view : views())
                                       if (view->isVisible() && !view->window()->isMinimized() &&
                                           view->mapToScene(view->viewport()->rect()).boundingRect().intersects(spot))
                                           return true;
                               }
                               return false;
                           },
                           [this](const QUuid& picture) {
                               // Each item that draws the picture is repainted, not just the first
                               // one found.
                               for (QGraphicsItem* item : loopItems(picture)) item->update();
                           },
                           this);
    // The picture viewer laid over the board hides its loops as well.
    connect(&model_.shots(), &BoardShots::changed, loops_,
            [this] { loops_->setHeld(model_.shots().viewer().has_value()); });
    // The connection tells of later changes only, so a viewer that is already open is taken into
    // account here.
    loops_->setHeld(model_.shots().viewer().has_value());
    for (const auto said : {&BoardVideos::postersRead, &BoardVideos::copiesFound})
        connect(&model_.videos(), said, this, [this] {
            heroBoxes_->follow();
            followCardVideos();
        });
    connect(&model_.links(), &BoardLinks::changed, this, &BoardScene::followFetching);
    // The early return needs shown_: while it is null, a change of the boards goes through to
    // follow(), so a board that had no handle before is drawn once it has one.
    connect(&model_, &WendleModel::changed, this, [this](WendleModel::Field field) {
        using F = WendleModel::Field;
        // Another board's change leaves this one's handle as it was; only its
        // board cards may show it, when it is a board they hold.
        if (field == F::boards && shown_ && model_.boardHandle(board_) == shown_ && linkedNow() == linked_) return;
        if (field == F::boards || field == F::selection || field == F::marked || field == F::pickedSection ||
            field == F::editing || field == F::settings || field == F::activeBox)
            follow();
    });
}

// Defined here, where the helper types held by unique_ptr are complete, as deleting them requires.
BoardScene::~BoardScene() = default;

void BoardScene::showBoard(const QUuid& board) {
    if (board == board_) return;
    // Typing belongs to the board it began on: it ends there.
    if (title_->typing()) title_->clearFocus();
    // sectionItem still looks among the old board's items here, since follow() has not run. A text
    // being written in a section this scene does not show is left alone.
    if (const std::optional<ActiveBox>& active = model_.activeBox();
        active && active->typing && !forClients() && sectionItem(active->section))
        model_.setActiveBox(std::nullopt);
    board_ = board;
    // A cleared shown_ marks that nothing of this board is drawn yet. If follow() finds no handle,
    // it stays null and the old items stay in place.
    shown_.reset();
    follow();
}

// The window's shade tells in the look only when the board has no backdrop swatch; followBackdrop
// decides that during the pass.
void BoardScene::setWindowDark(bool dark) {
    if (dark == windowDark_) return;
    windowDark_ = dark;
    shown_.reset();
    follow();
}

// The whole pass from model to items. It may run at any change, so each step has to cope with
// being repeated when nothing it draws has changed.
void BoardScene::follow() {
    const WendleModel::BoardHandle handle = shownBoard();
    if (!handle) return;
    ++reads_;
    const Followed now = followedNow();
    // When followCardEdits deals with the change by itself, the rest of the pass is left out.
    // linked_ is renewed even so, because the change handler compares against it.
    if (followCardEdits(handle, now)) {
        linked_ = linkedNow();
        return;
    }
    // Set before linkedNow(), which reads the cards of shown_, and before followCards, which hands
    // shown_ to the cards' faces.
    shown_ = handle;
    linked_ = linkedNow();
    followed_ = now;
    const Board& board = *handle;
    followBackdrop(board);
    // A sheet and paper show nothing picked.
    const std::set<QUuid> picked = forClients() ? std::set<QUuid>() : pickedIds(model_);
    // A board away on the other computer cannot take the room its call
    // sheets' rows and its stacked briefs need: its sections are drawn from a
    // copy that has it.
    const std::optional<Board> roomy =
        model_.isAway(board_) && !forClients()
            ? std::optional(SectionPlaces::withRoomForStackedBoxes(CallSheets::withRoomForRows(board, model_.settings(), false)))
            : std::nullopt;
    const Board& drawn = roomy ? *roomy : board;
    // Only the sections and the extent use the copy with added room; tiles, cards, lines and title
    // come from the board itself. Sections come first, since the texts, budgets and grids of the
    // following steps belong to them.
    followSections(drawn);
    writing_->follow();
    heroBoxes_->follow();
    shotGrids_->follow();
    callSheets_->follow();
    followTiles(board, picked);
    followCards(board, picked);
    keepShownLoops();
    followLines(board, picked);
    followEditors(board);
    notes_->follow();
    // Comes after followCards, which lays the cards out. The extent below reads the heights
    // gathered here.
    measureCards();
    followPill(board);
    // A board that takes no change takes no name either: nothing typed shows
    // as kept, nor lands once the board is back.
    const Qt::TextInteractionFlags titleTyping = readOnly() ? Qt::NoTextInteraction : Qt::TextEditorInteraction;
    if (title_->textInteractionFlags() != titleTyping) {
        if (title_->typing()) title_->clearFocus();
        title_->setTextInteractionFlags(titleTyping);
    }
    // A client's board shows no invented name in place of an empty one.
    title_->setHinting(!forClients());
    title_->show(board.title, QPointF(board.titlePoint().x, board.titlePoint().y), look_);
    hint_->setLook(look_);
    // A board on the other computer takes nothing here: nothing invites it.
    hint_->setVisible(board.sections.empty() && board.free.empty() && !sheet_ && !printing_ && !model_.isAway(board_));
    // Last of the measuring steps: it needs the new card heights and the title's final place.
    followExtent(drawn);
    if (printing_) followPaperCaching();
}

// The handles of the boards that board cards link to. Maps of shared pointers compare by address,
// so a linked board counts as changed when the model holds another handle for it, without its
// content being compared. Two cards linking to one board share an entry.
std::map<QUuid, std::shared_ptr<const Board>> BoardScene::linkedNow() const {
    std::map<QUuid, std::shared_ptr<const Board>> linked;
    if (shown_)
        for (const FreeCard& card : shown_->free)
            if (card.kind == FreeKind::board && card.link) linked[*card.link] = model_.boardHandle(*card.link);
    return linked;
}

// Two sizes are followed: the content's extent, which sets the scene rect, and the drawn bounds,
// which take in the title as well. Either one changing sends the signal.
void BoardScene::followExtent(const Board& board) {
    const QSizeF extent = boardExtent(board, heights_);
    const QRectF drawn = drawnBounds(QRectF(QPointF(), extent));
    if (extent == extent_ && drawn == drawn_) return;
    if (extent != extent_) {
        extent_ = extent;
        // Subtracting the floor from the size keeps the right and bottom edges on the extent. Were
        // the floor -500 and the extent 1600 by 1100, the rect would start at -500, -500, measure
        // 2100 by 1600 and end at 1600, 1100.
        setSceneRect(QRectF(QPointF(PanZoom::kCameraFloor, PanZoom::kCameraFloor), extent + QSizeF(-PanZoom::kCameraFloor, -PanZoom::kCameraFloor)));
    }
    drawn_ = drawn;
    emit extentChanged();
}

// The title may reach beyond the content, so its rect is united with it; a hidden title adds
// nothing.
QRectF BoardScene::drawnBounds(const QRectF& content) const {
    return title_->isVisible() ? content.united(title_->sceneBoundingRect()) : content;
}

void BoardScene::setPillTools(std::function<std::vector<CardActions::Tool>(const FreeCard&)> tools) {
    pillTools_ = std::move(tools);
    // The pill is refreshed at once, as setting the tools changes nothing in the model that would
    // lead to follow().
    if (const WendleModel::BoardHandle board = shownBoard()) followPill(*board);
}

// The returned function holds plain pointers to the covers, the sharpness and this scene, so it
// must not be called after the scene is gone. It reads the printing, caching and zoom state at
// each call, so an item keeps the same source while these change. On paper the printed picture
// comes first, then a loop's frame, then the still cover.
CardFaces::PictureSource BoardScene::pictures() const {
    Covers* covers = covers_;
    const PictureSharpness* sharpness = &model_.viewport().pictures();
    const BoardScene* scene = this;
    return [covers, sharpness, scene](const MediaItem& item, const QRectF& spot, double dpr) {
        if (scene->printing_) return scene->printedPicture(item, spot);
        // The checks on aspect and spot also guard the divisions below against zero.
        if (item.isLoop && item.aspect > 0 && !spot.isEmpty()) {
            // The loop's frames at the size that covers the spot.
            const QSizeF px = spot.size() * scene->pictureZoomFor(*sharpness, spot) * dpr;
            // Covers the spot without distortion, letting one side overflow. For a spot of 200 by
            // 100 pixels, an aspect of 3 is wider than 2 and gives 300 by 100; an aspect of 1
            // gives 200 by 200.
            const bool wider = item.aspect > px.width() / px.height();
            const QSize cover = wider ? QSizeF(px.height() * item.aspect, px.height()).toSize()
                                      : QSizeF(px.width(), px.width() / item.aspect).toSize();
            // While the zoom rests on a view: cut to the tile at its size on screen.
            std::optional<LoopTiles::Fit> fitted;
            if (scene->caching_ && !scene->views().isEmpty())
                fitted = LoopTiles::fit(spot.size() * scene->model_.zoom() * dpr, item.aspect);
            // A tiny spot can round to a side of 0, so at least one pixel each way is asked for.
            const QImage frame = scene->loops_->frame(item, cover.expandedTo({1, 1}), fitted);
            if (!frame.isNull()) return frame;
        }
        // Also reached by a loop that has no frame to give: it shows its still cover meanwhile.
        return covers->image(item, spot.size() * scene->pictureZoomFor(*sharpness, spot) * dpr);
    };
}

// Asks BoardPictures at each call, so a file found lost later is told without handing out a new
// function.
std::function<bool(const MediaItem& item)> BoardScene::lostPictures() const {
    const BoardPictures* pictures = &model_.pictures();
    return [pictures](const MediaItem& item) { return pictures->unreadable(item.file); };
}

// A zoom fixed through setPictureZoom goes before the sharpness worked out for the spot; an empty
// one hands the choice back.
double BoardScene::pictureZoomFor(const PictureSharpness& sharpness, const QRectF& spot) const {
    return pictureZoom_ ? *pictureZoom_ : sharpness.zoomFor(spot);
}

void BoardScene::setPictureZoom(std::optional<double> zoom) {
    if (zoom == pictureZoom_) return;
    pictureZoom_ = zoom;
    redrawPictures();
}

// Repaints whatever shows pictures, without a pass over the board. Cards that show none are
// skipped, and budgets are found among the children of the section items, as the scene keeps no
// list of them here.
void BoardScene::redrawPictures() {
    for (PictureTile* tile : std::as_const(tiles_)) tile->update();
    ghost_->redraw();
    shotGrids_->redrawPictures();
    for (const auto* items : {&cards_, &children_})
        for (CardItem* item : *items)
            if (item->showsPictures()) item->update();
    for (SectionItem* section : std::as_const(sections_))
        for (QGraphicsItem* child : section->childItems())
            if (auto* budget = dynamic_cast<BudgetItem*>(child)) budget->redrawPictures();
    // A link card whose picture was found lost, or back, lays its face out again.
    followFetching();
}

void BoardScene::setCanSample(bool can) {
    if (can == canSample_) return;
    canSample_ = can;
    // The cards learn of canSample_ through the face context that followCards fills in, so a pass
    // is needed.
    follow();
}

// Shows the pill at the single selected card, and not while that card is being edited or the board
// is read-only. A selection that is no card, such as a line, finds no card item and so gets none.
void BoardScene::followPill(const Board&) {
    const std::optional<QUuid>& picked = model_.selection();
    const CardItem* item = picked ? cardItem(*picked) : nullptr;
    const bool shown = item && pillTools_ && model_.editing() != picked && !readOnly();
    // The rect uses the laid-out height, which may differ from the height stored in the card, so
    // the pill sits by the card as drawn.
    pill_->show(shown ? &item->card() : nullptr, shown ? pillTools_(item->card()) : std::vector<CardActions::Tool>{},
                shown ? item->mapRectToScene(QRectF(0, 0, item->card().width, item->laidOutHeight())) : QRectF(), look_);
}

void BoardScene::dropEditors() {
    // An editor may be the one whose key ended the editing: it goes once its event is over.
    for (FieldEditor* editor : editors_) {
        // Hidden at once, so that it neither shows nor takes input until the event loop deletes
        // it.
        editor->hide();
        editor->deleteLater();
    }
    editors_.clear();
    editedCard_ = QUuid();
}

// Gives each editable piece of the edited card's face an editor, matched by field and row. An
// editor that matches is reused, which keeps its caret and focus while the model changes under it.
void BoardScene::followEditors(const Board&) {
    const std::optional<QUuid>& editing = model_.editing();
    const CardItem* item = editing && !readOnly() ? cardItem(*editing) : nullptr;
    // A note is written in its own editor.
    if (item && item->card().kind == FreeKind::note) item = nullptr;
    // Editors are matched by field and row, not by card, so those of another card must go first or
    // they would be taken over with callbacks that write to the old card.
    if (!item || item->card().id != editedCard_) dropEditors();
    if (!item) return;
    editedCard_ = item->card().id;
    const FreeCard& card = item->card();
    const CanvasLook look = CardFaces::contentLook(card, look_);
    const QUuid boardId = board_;
    std::vector<FieldEditor*> kept;
    bool made = false;
    // Where the card is drawn, moved by a drag too; not its lifted look's growth.
    const QPointF cardAt = item->parentItem() ? item->parentItem()->mapToScene(item->pos()) : item->pos();
    for (const FacePiece& piece : item->face().pieces) {
        if (piece.field.isEmpty()) continue;
        const bool row = piece.row >= 0;
        // A piece whose row lies past the end of the card's items is skipped, as the next line
        // would read out of range.
        if (row && std::size_t(piece.row) >= card.items.size()) continue;
        const QString value = row ? card.items[std::size_t(piece.row)].text : CardFields::read(card, piece.field, item->context());
        auto found = std::find_if(editors_.begin(), editors_.end(), [&](FieldEditor* e) {
            return e->field() == piece.field && e->row() == piece.row;
        });
        FieldEditor* editor = found != editors_.end() ? *found : nullptr;
        if (editor) {
            // Taking the reused editor out of editors_ leaves there, after the loop, just those
            // whose piece is gone.
            editors_.erase(found);
        } else {
            // The callbacks hold copies of the ids, the field and the row, so a late write still
            // names the card it began on, even if the item has been replaced.
            const QUuid id = card.id;
            const QString key = piece.field;
            const int index = piece.row;
            editor = new FieldEditor(
                piece, value,
                [this, boardId, id, key, index](const QString& text) {
                    if (index >= 0) CardFields::writeItem(model_, boardId, id, std::size_t(index), text);
                    else CardFields::write(model_, boardId, id, key, text);
                },
                [this] { model_.setEditing(std::nullopt); }, linesOf(card, key));
            editor->setTabbed([this, editor](bool next) { tabToField(*editor, next); });
            addItem(editor);
            made = true;
        }
        // The value typed here is real text, so a piece drawn in the placeholder's colour is
        // edited in ink.
        const FaceRole role = piece.role == FaceRole::placeholder ? FaceRole::ink : piece.role;
        editor->follow(piece, cardAt, value, CardFaces::colour(role, look));
        kept.push_back(editor);
    }
    for (FieldEditor* gone : editors_) {
        gone->hide();
        gone->deleteLater();
    }
    editors_ = std::move(kept);
    // Focus moves only when an editor was made. Otherwise each pass would pull the keyboard back
    // to the first field while someone types in another.
    if (!made || editors_.empty()) return;
    // The keyboard goes to the first field, or to the row "Add item" just
    // added; the click's point is a note's only.
    RichEditor::takePendingClick();
    // An item with focus receives keys only while a view of the scene has the keyboard, so the
    // view is focused first.
    if (const QList<QGraphicsView*> shown = views(); !shown.isEmpty()) shown.front()->setFocus(Qt::OtherFocusReason);
    const std::optional<std::size_t> row = CardFields::takeRowToType(card.id);
    // If the wanted row has no editor, typeInRow returns false and the first field takes the
    // keyboard after all.
    if (!row || !typeInRow(int(*row))) editors_.front()->setFocus(Qt::OtherFocusReason);
}

void BoardScene::placeEditors() {
    // Moves the editors along with a card whose place has changed without a new board handle;
    // existing ones are reused, so typing goes on.
    if (shown_) followEditors(*shown_);
}

bool BoardScene::typeInRow(int row) {
    const auto found = std::find_if(editors_.begin(), editors_.end(), [&](const FieldEditor* e) { return e->row() == row; });
    if (found == editors_.end()) return false;
    typeAtEnd(**found, Qt::OtherFocusReason);
    return true;
}

void BoardScene::tabToField(const FieldEditor& from, bool next) {
    const auto at = std::find(editors_.begin(), editors_.end(), &from);
    // An editor already dropped but not yet deleted is no longer in the list, and its Tab goes
    // nowhere.
    if (at == editors_.end()) return;
    // Round the card's fields, past the last back to the first.
    const std::ptrdiff_t count = std::ptrdiff_t(editors_.size());
    // Stepping back adds count - 1 instead of subtracting 1, which keeps the remainder from
    // turning negative. With three fields, back from index 0 gives (0 + 2) % 3 = 2, and on from
    // index 2 gives 3 % 3 = 0.
    FieldEditor* to = editors_[std::size_t(((at - editors_.begin()) + (next ? 1 : count - 1)) % count)];
    typeAtEnd(*to, next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

void BoardScene::followBackdrop(const Board& board) {
    const auto swatch = Palette::backdrop(board.backdrop);
    const auto rgb = swatch ? Palette::rgb(swatch->hex) : std::nullopt;
    std::optional<QColor> fill;
    // No swatch leaves the fill empty; a swatch whose hex gives no colour is filled white, and
    // counts as light below even in a dark window.
    if (swatch) fill = rgb ? QColor::fromRgbF(float(rgb->r), float(rgb->g), float(rgb->b)) : QColor(Qt::white);
    // The weighted sum is the colour's brightness from 0 to 1, with green counting most. Red 0.2,
    // green 0.3, blue 0.4 give about 0.29, below 0.5, so the dark look is used.
    const bool darkBackdrop = rgb && 0.2126 * rgb->r + 0.7152 * rgb->g + 0.0722 * rgb->b < 0.5;
    const CanvasLook look = CanvasLook::forAppearance(darkBackdrop || (!swatch && windowDark_));
    const Palette::Grid grid = board.grid.value_or(Palette::Grid::dots);
    if (look == look_ && grid == grid_ && fill == backdrop_) return;
    look_ = look;
    grid_ = grid;
    backdrop_ = fill;
    emit backdropChanged();
}

void BoardScene::followSections(const Board& board) {
    const SectionFrameMap frames = sectionFrames(board.sections, board);
    std::vector<const BoardSection*> shown;
    // A section without a frame is left out, and its item goes. The index passed on counts the
    // shown sections, so it leaves no gap for the others.
    for (const BoardSection& section : board.sections)
        if (frames.contains(section.id)) shown.push_back(&section);
    const std::optional<QUuid> pickedSection = forClients() ? std::nullopt : model_.pickedSection();
    const bool readOnly = this->readOnly();
    sync(*this, sections_, shown, [&](SectionItem* item, const BoardSection& section, std::size_t i) {
        const Rect frame = frames.value(section.id);
        if (!item) item = new SectionItem(section, frame, i, look_);
        else item->show(section, frame, i, pickedSection == section.id, look_);
        // Set at each pass, on new and kept items alike, since a board can turn read-only while it
        // is shown.
        item->setReadOnly(readOnly);
        followBudget(*item, section, board, frame);
        return item;
    });
}

void BoardScene::followBudget(SectionItem& item, const BoardSection& section, const Board& board, const Rect& frame) {
    const bool readOnly = this->readOnly();
    // A board away or read-only still opens its receipts; one drawn for clients takes nothing.
    // Only a client's view leaves out what the share hides: a board away on
    // the other computer shows every cost line and receipt it holds.
    const std::optional<BudgetShare> share =
        readOnly && !forClients() ? std::optional(BudgetShare::make(true, true)) : board.budgetShare;
    BudgetItem* budget = BudgetItem::follow(item, SectionItem::kStrip, section, share, readOnly,
                                            BudgetLook::forAppearance(look_.dark), frame.w(),
                                            forClients() ? nullptr : &model_.budgets(), board.id);
    BudgetCustomiseButton::follow(budget, readOnly ? nullptr : &model_, board.id, section.id);
    // The budget item outlives the pass, so its picture source and receipt callback are handed
    // over just while it lacks them.
    if (budget && !budget->hasPictures()) budget->setPictures(pictures());
    if (budget && !budget->askForReceipt()) budget->setAskForReceipt(askForReceipt_);
}

void BoardScene::followCards(const Board& board, const std::set<QUuid>& picked) {
    std::vector<const FreeCard*> shown;
    std::vector<std::size_t> indexes;
    // Cards inside a column are left to followChildren. `indexes` keeps each card's place in
    // board.free: for A, B inside A, and C, the shown cards are A and C with indexes 0 and 2.
    for (std::size_t i = 0; i < board.free.size(); ++i)
        if (!board.free[i].parent) {
            shown.push_back(&board.free[i]);
            indexes.push_back(i);
        }
    FaceContext base;
    base.board = shown_;
    base.readOnly = readOnly();
    base.showTalentSizes = model_.settings().showTalentSizes;
    base.canSample = canSample_;
    // The children come first, because a column's context below takes in their heights.
    const QHash<QUuid, CardHeights> childHeights = followChildren(board, base, picked);
    sync(*this, cards_, shown, [&](CardItem* item, const FreeCard& card, std::size_t i) {
        FaceContext context = base;
        context.editing = model_.editing() == card.id;
        context.picked = picked.count(card.id) > 0;
        context.shownHeight = card.height;
        if (card.kind == FreeKind::column) context.childHeights = childHeights.value(card.id);
        if (card.kind == FreeKind::board && card.link) context.inside = model_.boardHandle(*card.link);
        linkContext(card, context);
        const bool fresh = !item;
        if (!item) {
            item = new CardItem(card, indexes[i], look_, context);
            item->setPictures(pictures(), lostPictures());
            if (!caching_) item->setCacheMode(QGraphicsItem::NoCache);
        }
        // show() must stand left of the ||: with `fresh` first, a new item would skip show() and
        // miss its state.
        if (item->show(card, indexes[i], context.picked, look_, context) || fresh) askPreview(card, context);
        // The handle belongs to the one selected card; cards that are merely marked get none.
        item->setHandle(model_.selection() == card.id && !base.readOnly);
        CardVideo::follow(*item, model_, *this);
        return item;
    });
    // Runs after the columns have been laid out, as the cards inside take their places from them.
    placeChildren();
}

void BoardScene::measureCards() {
    // The cards inside columns too: the client's page stacks them in their
    // columns at these heights.
    CardHeights heights;
    for (const auto* items : {&cards_, &children_})
        for (auto it = items->cbegin(); it != items->cend(); ++it) heights.insert(it.key(), it.value()->laidOutHeight());
    // The signal goes out only when a height changed or a card came or went, so a repeated pass
    // stays quiet.
    if (heights != heights_) {
        heights_ = std::move(heights);
        emit heightsChanged();
    }
}

void BoardScene::followLines(const Board& board, const std::set<QUuid>& picked) {
    // Ends on cards lie on the cards as drawn, at a live size too, and on the
    // marked cards carried by a group drag; a marked line is carried whole.
    const std::set<QUuid>& carried = model_.marked();
    const QSizeF group = drag_->group();
    const auto rect = [&](const std::optional<QUuid>& card, bool lineCarried) -> std::optional<Rect> {
        // cards_ holds the top-level cards, so an end tied to a card inside a column gets no rect
        // here.
        const CardItem* item = card ? cards_.value(*card) : nullptr;
        if (!item) return std::nullopt;
        // A marked card at x 100 in a group drag of 30 puts the end at 130. If the line is marked
        // too, its end is worked out at 100, since the drag's distance must not be counted twice.
        const bool moves = !lineCarried && carried.count(*card) > 0;
        return Rect(item->card().x + (moves ? group.width() : 0), item->card().y + (moves ? group.height() : 0),
                    item->card().width, item->laidOutHeight());
    };
    const bool handles = !readOnly();
    std::vector<const Line*> shown;
    for (const Line& line : board.lines) shown.push_back(&line);
    sync(*this, lines_, shown, [&](LineItem* item, const Line& line, std::size_t i) {
        if (!item) item = new LineItem(line, i, look_);
        const bool isPicked = picked.count(line.id) > 0;
        const bool lineCarried = carried.count(line.id) > 0;
        item->show(line, LineShape::resolve(line, rect(line.from, lineCarried), rect(line.to, lineCarried)), i, isPicked,
                   isPicked && handles, look_);
        return item;
    });
}

void BoardScene::followLinesLive() {
    if (shown_) followLines(*shown_, pickedIds(model_));
}

// The order in which the items are read out: each section followed by its shots, then the
// top-level cards row by row, each column followed by its visible cards.
std::vector<QGraphicsItem*> BoardScene::readingOrder() const {
    std::vector<QGraphicsItem*> order;
    const WendleModel::BoardHandle board = shownBoard();
    if (!board) return order;
    for (const BoardSection& section : board->sections)
        if (SectionItem* item = sections_.value(section.id)) {
            order.push_back(item);
            const std::vector<QGraphicsItem*> shots = shotGrids_->readingOrder(section.id);
            order.insert(order.end(), shots.begin(), shots.end());
        }
    std::vector<CardItem*> cards;
    for (CardItem* item : cards_) cards.push_back(item);
    // The hash has no useful order. Sorting by top edge first is what lets a row be cut off at the
    // first card that lies too low.
    std::sort(cards.begin(), cards.end(), [](const CardItem* a, const CardItem* b) {
        return std::pair(a->card().y, a->card().x) < std::pair(b->card().y, b->card().x);
    });
    // Rows: cards whose tops lie within 40 points of the row's first card, each row read left to right.
    for (auto row = cards.begin(); row != cards.end();) {
        const double top = (*row)->card().y;
        // Measured from the row's first card, not from its neighbour: tops at 0, 30 and 50 make a
        // row of the first two, and 50 begins the next. The first card never fails its own test,
        // so each round moves on by at least one card.
        const auto end = std::find_if(row, cards.end(), [&](const CardItem* c) { return c->card().y - top > 40; });
        std::stable_sort(row, end, [](const CardItem* a, const CardItem* b) { return a->card().x < b->card().x; });
        row = end;
    }
    // A column's cards come right after it, in the column's order.
    for (CardItem* card : cards) {
        order.push_back(card);
        if (card->card().kind != FreeKind::column) continue;
        for (const FreeCard& child : board->free)
            if (child.parent == card->card().id)
                if (CardItem* item = children_.value(child.id); item && item->isVisible()) order.push_back(item);
    }
    return order;
}

void BoardScene::setCaching(bool on) {
    if (on == caching_) return;
    caching_ = on;
    shotGrids_->setCaching(on);
    for (const auto* items : {&cards_, &children_})
        for (CardItem* item : *items) {
            // With the cache a card is painted once into a device-sized pixmap and reused; without
            // it, each repaint draws the face anew.
            item->setCacheMode(on ? QGraphicsItem::DeviceCoordinateCache : QGraphicsItem::NoCache);
            if (on) item->sharpen();
        }
    for (PictureTile* tile : std::as_const(tiles_)) tile->setCaching(on);
}

void BoardScene::redrawStandIns() {
    for (const auto* items : {&cards_, &children_})
        for (CardItem* item : *items) item->redrawStandIn();
}

void BoardScene::setMarquee(const std::optional<QRectF>& area, double zoom) {
    marquee_->setVisible(area.has_value());
    if (!area) return;
    // Dividing by the zoom keeps the outline equally thick on screen: at zoom 2 it is 0.75 board
    // points, which shows as 1.5 pixels. The zoom must not be 0.
    marquee_->setPen(QPen(CanvasLook::pick(), 1.5 / zoom));
    marquee_->setRect(*area);
}

}  // namespace wendle
