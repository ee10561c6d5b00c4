/*
 * Puts a shot grid under the strip of each shown section of the shots kind, and turns presses,
 * menus, drops and typing on it into model changes. The grids are children of the section items
 * and are found through them, so follow has to run once those items exist. Typing runs through the
 * model's active box: focusBox sets it, followEditor answers with the one FieldEditor, whose words
 * go to the model and whose end clears the box again. fromKeys_ carries over, from the opening of
 * a field by keyboard to the making of its editor, which item gets the keyboard back.
 */
#include "WendleUI/Canvas/ShotGrids.h"

#include "WendleCore/Layout/ShotGrid.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/FieldEditor.h"
#include "WendleUI/Canvas/SectionItem.h"
#include "WendleUI/ShotGrid/SceneHeadingItem.h"
#include "WendleUI/ShotGrid/ShotImageChange.h"
#include "WendleUI/ShotGrid/ShotGridItem.h"
#include "WendleCore/Layout/ShotGridKeys.h"
#include "WendleUI/ShotGrid/ShotGridTones.h"
#include "WendleUI/ShotGrid/ShotGridWords.h"
#include "WendleUI/ShotGrid/ShotTileItem.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QFileInfo>
#include <QGraphicsTextItem>
#include <QMenu>
#include <QMimeDatabase>
#include <QTextCursor>

namespace wendle {

namespace {

// The one shape handed to the change menu, to reframing and to dropped photos alike, so a picture
// is fitted to the same shape whichever way it comes in.
constexpr double kTileShape = 4.0 / 3.0;

// The grid is looked for among the section's direct children, where follow puts it, so no list of
// grids has to be kept in step with deleted sections.
ShotGridItem* shotGridOf(const QGraphicsItem& section) {
    for (QGraphicsItem* child : section.childItems())
        if (auto* grid = dynamic_cast<ShotGridItem*>(child)) return grid;
    return nullptr;
}

// The first local file whose type by its name is a picture's.
std::optional<QString> firstPhotoByName(const QList<QUrl>& urls) {
    const QMimeDatabase types;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile()) continue;
        const QString path = url.toLocalFile();
        const QMimeType type = types.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
        // allAncestors leaves out the type itself, hence the prepend; the ancestors let in a type
        // that isn't named image/ but descends from one that is. For a web link, notes.txt and
        // still.png the answer is still.png.
        QStringList names = type.allAncestors();
        names.prepend(type.name());
        for (const QString& name : names)
            if (name.startsWith(QStringLiteral("image/"))) return path;
    }
    return std::nullopt;
}

}  // namespace

ShotGrids::ShotGrids(WendleModel& model, BoardScene& scene) : model_(model), scene_(scene) {}

ShotGrids::~ShotGrids() = default;

FieldEditor* ShotGrids::editor() const { return editor_; }

void ShotGrids::follow() {
    const WendleModel::BoardHandle handle = scene_.shownBoard();
    if (!handle) return;
    const Board& board = *handle;
    const bool readOnly = scene_.readOnly();
    for (const BoardSection& stored : board.sections) {
        SectionItem* item = scene_.sectionItem(stored.id);
        if (!item) continue;
        ShotGridItem* grid = shotGridOf(*item);
        if (stored.kind != SectionKind::shots) {
            // A section that is no longer of the shots kind loses its grid; with none there,
            // deleting null does nothing.
            delete grid;
            continue;
        }
        if (!grid) {
            grid = new ShotGridItem(item, scene_.shotPictures(), scene_.lostPictures());
            grid->setPos(0, SectionItem::kStrip);
            // A grid made late takes on the caching last asked for, which setCaching could not
            // give it.
            grid->setCaching(caching_);
        }
        ShotGridItem::Input in;
        in.board = &board;
        in.section = stored.id;
        const QSizeF size = item->frame().size();
        // The grid gets what the strip leaves: a frame shorter than the strip gives 0, not a
        // negative height.
        in.content = QSizeF(size.width(), std::max(0.0, size.height() - SectionItem::kStrip));
        in.dark = scene_.look().dark;
        in.readOnly = readOnly;
        // For clients the active box and the picked shot stay empty, so a grid has no typing or
        // pick to show.
        if (!scene_.forClients()) {
            in.active = model_.activeBox();
            in.picked = model_.pickedShot();
        }
        grid->follow(in);
    }
    // Last, because the editor is placed by the tiles and headings the grids have just been given.
    followEditor();
}

ShotGridItem* ShotGrids::grid(const QUuid& section) const {
    SectionItem* item = scene_.sectionItem(section);
    return item ? shotGridOf(*item) : nullptr;
}

ShotTileItem* ShotGrids::tileAt(QPointF scenePoint) const {
    for (QGraphicsItem* item : scene_.items(scenePoint))
        if (auto* tile = dynamic_cast<ShotTileItem*>(item);
            tile && QRectF(QPointF(0, 0), tile->shown().size).contains(tile->mapFromScene(scenePoint)))
            return tile;
    return nullptr;
}

SceneHeadingItem* ShotGrids::headingAt(QPointF scenePoint) const {
    for (QGraphicsItem* item : scene_.items(scenePoint))
        if (auto* heading = dynamic_cast<SceneHeadingItem*>(item)) return heading;
    return nullptr;
}

ShotTileItem* ShotGrids::editableTileAt(QPointF scenePoint) const {
    ShotTileItem* tile = tileAt(scenePoint);
    return tile && !tile->shown().readOnly && !model_.isAway(scene_.board()) ? tile : nullptr;
}

void ShotGrids::setCaching(bool on) {
    caching_ = on;
    if (const WendleModel::BoardHandle handle = scene_.shownBoard())
        for (const BoardSection& stored : handle->sections)
            if (ShotGridItem* g = grid(stored.id)) g->setCaching(on);
}

void ShotGrids::redrawPictures() {
    const WendleModel::BoardHandle handle = scene_.shownBoard();
    if (!handle) return;
    for (const BoardSection& stored : handle->sections)
        if (ShotGridItem* g = grid(stored.id)) g->redrawPictures();
}

QRegion ShotGrids::opaqueArea(const QTransform& sceneToView, const QRect& view) const {
    QRegion covered;
    const WendleModel::BoardHandle handle = scene_.shownBoard();
    if (!handle) return covered;
    for (const BoardSection& stored : handle->sections)
        if (stored.kind == SectionKind::shots)
            if (const ShotGridItem* g = grid(stored.id)) covered += g->opaqueArea(sceneToView, view);
    return covered;
}

void ShotGrids::prepare(const QRectF& seen, const QPainter& painter) {
    const WendleModel::BoardHandle handle = scene_.shownBoard();
    if (!handle) return;
    for (const BoardSection& stored : handle->sections)
        if (stored.kind == SectionKind::shots)
            if (ShotGridItem* g = grid(stored.id)) g->prepare(seen, painter);
}

std::vector<QGraphicsItem*> ShotGrids::readingOrder(const QUuid& section) const {
    std::vector<QGraphicsItem*> order;
    const ShotGridItem* g = grid(section);
    if (!g) return order;
    // Each heading, then the tiles below it down to the next heading.
    const std::vector<ShotTileItem*> tiles = g->tiles();
    const std::vector<SceneHeadingItem*>& heads = g->headings();
    // t runs on through the headings without going back, so the tiles must come from the grid
    // sorted downwards. Headings at y 0 and 300 with tiles at 40, 40 and 340 give heading, two
    // tiles, heading, tile.
    std::size_t t = 0;
    for (std::size_t h = 0; h < heads.size(); ++h) {
        order.push_back(heads[h]);
        const double until = h + 1 < heads.size() ? heads[h + 1]->pos().y() : 1e300;
        for (; t < tiles.size() && tiles[t]->pos().y() < until; ++t) order.push_back(tiles[t]);
    }
    // Tiles remain here just when the grid has no headings, since the last heading takes all that
    // are left.
    for (; t < tiles.size(); ++t) order.push_back(tiles[t]);
    return order;
}

QGraphicsItem* ShotGrids::itemFor(const QUuid& id) const {
    const WendleModel::BoardHandle handle = scene_.shownBoard();
    if (!handle || id.isNull()) return nullptr;
    for (const BoardSection& stored : handle->sections)
        if (const ShotGridItem* g = grid(stored.id)) {
            if (ShotTileItem* tile = g->tile(id)) return tile;
            for (SceneHeadingItem* heading : g->headings())
                if (heading->shown().scene == id) return heading;
        }
    return nullptr;
}

QUuid ShotGrids::idOf(const QGraphicsItem* item) {
    if (auto* tile = dynamic_cast<const ShotTileItem*>(item)) return tile->shown().shot.id;
    if (auto* heading = dynamic_cast<const SceneHeadingItem*>(item)) return heading->shown().scene;
    return {};
}

QString ShotGrids::nameOf(const QGraphicsItem* item) {
    if (auto* tile = dynamic_cast<const ShotTileItem*>(item)) return tile->accessibleName();
    if (auto* heading = dynamic_cast<const SceneHeadingItem*>(item)) {
        const QString& title = heading->shown().title;
        return ShotGridWords::sceneLabel(heading->shown().index) + QStringLiteral(": ") +
               (title.isEmpty() ? ShotGridWords::nameScene() : title);
    }
    return {};
}

bool ShotGrids::pickedIn(const QGraphicsItem* item) {
    auto* tile = dynamic_cast<const ShotTileItem*>(item);
    return tile && tile->shown().picked;
}

void ShotGrids::press(const QUuid& id) {
    if (dynamic_cast<ShotTileItem*>(itemFor(id))) pick(id);
}

// True means the press was used up here. The open editor is asked first, then tiles, then
// headings, and the grids' add areas last, so an item lying over an add area wins.
bool ShotGrids::press(QPointF scenePoint) {
    if (scene_.readOnly()) return false;
    if (editor_ && editor_->contains(editor_->mapFromScene(scenePoint))) return false;  // the editor's own
    if (ShotTileItem* tile = editableTileAt(scenePoint)) {
        pressTile(*tile, scenePoint);
        return true;
    }
    if (SceneHeadingItem* heading = headingAt(scenePoint); heading && !heading->shown().readOnly) {
        pressHeading(*heading, scenePoint);
        return true;
    }
    const WendleModel::BoardHandle handle = scene_.shownBoard();
    if (!handle) return false;
    for (const BoardSection& stored : handle->sections) {
        ShotGridItem* g = grid(stored.id);
        if (!g) continue;
        const QPointF local = g->mapFromScene(scenePoint);
        if (g->addShotRect().contains(local)) {
            addShotToGrid(*g);
            return true;
        }
        if (g->addSceneRect().contains(local)) {
            model_.shots().addScene(scene_.board());
            return true;
        }
    }
    return false;
}

void ShotGrids::pick(const QUuid& shot) {
    if (scene_.readOnly()) return;
    // Typing anywhere on the board ends first.
    if (auto* typing = dynamic_cast<QGraphicsTextItem*>(scene_.focusItem())) typing->clearFocus();
    model_.setPickedShot(shot);
}

// The other picks are cleared first, then the box is set. With typing false the box is just
// focused, because followEditor makes an editor for a box that is typed in and for no other.
void ShotGrids::focusBox(const QUuid& section, const QString& key, bool typing) {
    model_.setSelection(std::nullopt);
    model_.setEditing(std::nullopt);
    model_.setMarked({});
    model_.setActiveBox(ActiveBox{section, key, typing});
}

void ShotGrids::pressTile(ShotTileItem& tile, QPointF scenePoint) {
    const ShotTileItem::Shown& shown = tile.shown();
    const QUuid board = scene_.board();
    const Shot shot = shown.shot;
    switch (tile.spotAt(tile.mapFromScene(scenePoint))) {
    case ShotTileItem::Spot::none: return;
    case ShotTileItem::Spot::badge: return pick(shot.id);
    case ShotTileItem::Spot::change: {
        // The menu has no parent, so closing it is what frees it; popUp_, when set, shows it in
        // place of the popup at the cursor.
        QMenu* menu = ShotImageChange::menu(model_, board, shot, kTileShape, ask_, nullptr);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        if (popUp_) return popUp_(menu, scenePoint);
        menu->popup(QCursor::pos());
        return;
    }
    case ShotTileItem::Spot::crop: return model_.shots().reframeShot(shot.id, kTileShape, board);
    case ShotTileItem::Spot::remove: return model_.shots().removeShotFrame(shot.id, board);
    case ShotTileItem::Spot::picture:
        // A first click focuses a framed picture, a second picks the shot.
        if (!shot.frame || shown.frameFocus) return pick(shot.id);
        return focusBox(shown.section, ShotGridKeys::frameKey(shot.id), false);
    case ShotTileItem::Spot::description:
        if (shown.typing) return;
        return focusBox(shown.section, ShotGridKeys::shotKey(shot.id), true);
    }
}

void ShotGrids::pressHeading(SceneHeadingItem& heading, QPointF scenePoint) {
    const SceneHeadingItem::Shown& shown = heading.shown();
    const QPointF local = heading.mapFromScene(scenePoint);
    if (heading.addRect().contains(local)) {
        const WendleModel::BoardHandle board = model_.boardHandle(scene_.board());
        if (!board) return;
        // The scene's position is looked up by id at the time of the press, so the shot goes to
        // the right scene even if scenes have moved since the heading was drawn. The heading of
        // the third scene gives index 2.
        const auto found = std::find_if(board->scenes.begin(), board->scenes.end(),
                                        [&](const ShotScene& s) { return s.id == shown.scene; });
        if (found == board->scenes.end()) return;
        model_.shots().addShot(Board::blankShot(), std::int64_t(found - board->scenes.begin()), board->id);
        return;
    }
    if (heading.titleRect().contains(local) && !shown.typing) {
        // A title the keyboard opened gets the keyboard back once its typing ends.
        const std::vector<QGraphicsItem*> stops = heading.keyStops();
        // Set before focusBox, because the making of the editor reads it. A title opened any other
        // way stores the null id, which also wipes a leftover from an earlier field.
        fromKeys_ = !stops.empty() && scene_.focusItem() == stops.front() ? shown.scene : QUuid();
        focusBox(shown.section, ShotGridKeys::sceneKey(shown.scene), true);
    }
}

void ShotGrids::focusBack(const QUuid& section, const QUuid& id) {
    ShotGridItem* g = grid(section);
    if (!g) return;
    // A tile takes the keyboard itself, a heading through its first key stop, the same one
    // pressHeading compares with. If the item has gone by now, the focus is left alone.
    if (ShotTileItem* tile = g->tile(id)) return tile->setFocus(Qt::OtherFocusReason);
    for (SceneHeadingItem* h : g->headings()) {
        if (h->shown().scene != id) continue;
        const std::vector<QGraphicsItem*> stops = h->keyStops();
        if (!stops.empty()) stops.front()->setFocus(Qt::OtherFocusReason);
        return;
    }
}

void ShotGrids::tabToField(const QUuid& section, const QUuid& from, bool next) {
    // The grid's fields in reading order: each scene's title, then its shots' descriptions.
    std::vector<std::pair<QUuid, QString>> fields;
    for (QGraphicsItem* item : readingOrder(section)) {
        if (auto* tile = dynamic_cast<ShotTileItem*>(item); tile && !tile->shown().readOnly)
            fields.emplace_back(tile->shown().shot.id, ShotGridKeys::shotKey(tile->shown().shot.id));
        else if (auto* heading = dynamic_cast<SceneHeadingItem*>(item); heading && !heading->shown().readOnly)
            fields.emplace_back(heading->shown().scene, ShotGridKeys::sceneKey(heading->shown().scene));
    }
    const auto at = std::find_if(fields.begin(), fields.end(), [&](const auto& field) { return field.first == from; });
    if (at == fields.end()) return;
    // Round the grid's fields, past the last back to the first.
    const std::ptrdiff_t count = std::ptrdiff_t(fields.size());
    // Going back adds count - 1 rather than taking 1 away, so the sum never falls below zero. With
    // three fields, next from index 2 gives 3 % 3 = 0, and back from index 0 gives 2 % 3 = 2.
    const auto& [to, key] = fields[std::size_t(((at - fields.begin()) + (next ? 1 : count - 1)) % count)];
    // Reached from the keyboard: its tile or title gets the keyboard back once the typing ends.
    fromKeys_ = to;
    focusBox(section, key, true);
}

void ShotGrids::typeDescription(const QUuid& shot) {
    auto* tile = dynamic_cast<ShotTileItem*>(itemFor(shot));
    // The id may be a scene's, or of nothing shown; the cast then gives null. A description
    // already being typed in is left as it is.
    if (scene_.readOnly() || !tile || tile->shown().readOnly || tile->shown().typing) return;
    fromKeys_ = shot;
    focusBox(tile->shown().section, ShotGridKeys::shotKey(shot), true);
}

void ShotGrids::addShotToGrid(const ShotGridItem& g) {
    const QUuid board = scene_.board();
    const WendleModel::BoardHandle handle = model_.boardHandle(board);
    if (!handle) return;
    // The shot goes into the last scene: with three scenes the index is 2. With none it is 0, the
    // place the first scene takes just below.
    const std::int64_t index = handle->scenes.empty() ? 0 : std::int64_t(handle->scenes.size()) - 1;
    if (handle->scenes.empty()) {
        // The first scene is a step of its own, before the shot.
        model_.update(board, [](Board& b) {
            if (!b.scenes.empty()) return;
            ShotScene first;
            first.id = QUuid::createUuid();
            first.title = QStringLiteral("Scene 1");
            b.scenes.push_back(std::move(first));
        });
    }
    (void)g;
    model_.shots().addShot(Board::blankShot(), index, board);
}

// Null means there is nothing to offer at that point; a menu that is returned belongs to parent,
// or to the caller when parent is null.
QMenu* ShotGrids::menuAt(QPointF scenePoint, QWidget* parent) {
    if (scene_.readOnly() || model_.isAway(scene_.board())) return nullptr;
    const QUuid board = scene_.board();
    if (ShotTileItem* tile = editableTileAt(scenePoint)) {
        const Shot shot = tile->shown().shot;
        auto* menu = new QMenu(parent);
        if (tile->pictureArea().contains(tile->mapFromScene(scenePoint))) {
            ShotImageMenu::fill(*menu, model_, board, shot, kTileShape, ask_);
        } else {
            // The action keeps ids and the model, not the tile, which a follow may have replaced
            // by the time it is chosen.
            WendleModel* m = &model_;
            QObject::connect(menu->addAction(ShotGridWords::deleteShot()), &QAction::triggered, menu,
                             [m, board, id = shot.id] { m->shots().removeShot(id, board); });
        }
        return menu;
    }
    if (SceneHeadingItem* heading = headingAt(scenePoint); heading && !heading->shown().readOnly) {
        auto* menu = new QMenu(parent);
        WendleModel* m = &model_;
        const SceneHeadingItem::Shown& scene = heading->shown();
        QObject::connect(menu->addAction(ShotGridWords::removeScene(scene.shots)), &QAction::triggered, menu,
                         [m, board, id = scene.scene] { m->shots().removeScene(id, board); });
        return menu;
    }
    return nullptr;
}

void ShotGrids::setDragAt(std::optional<QPointF> scenePoint) {
    ShotTileItem* tile = scenePoint ? editableTileAt(*scenePoint) : nullptr;
    if (tile && !tile->pictureArea().contains(tile->mapFromScene(*scenePoint))) tile = nullptr;
    const QUuid lit = tile ? tile->shown().shot.id : QUuid();
    // Compared by shot id, so a drag moving about inside one picture changes nothing. A null id
    // means no tile is lit.
    if (lit == lit_) return;
    const WendleModel::BoardHandle handle = scene_.shownBoard();
    // The old tile is searched for by id and not remembered as a pointer, since its grid may have
    // dropped it meanwhile.
    if (handle)
        for (const BoardSection& stored : handle->sections)
            if (ShotGridItem* g = grid(stored.id))
                if (ShotTileItem* old = g->tile(lit_)) old->setDropOn(false);
    lit_ = lit;
    if (tile) tile->setDropOn(true);
}

ShotGrids::Drop ShotGrids::drop(const QList<QUrl>& urls, QPointF scenePoint) {
    // The drag is over whatever comes of the drop, so the light goes out first. Off a picture the
    // answer is elsewhere; on a picture, but with no photo among the files, it is refused.
    setDragAt(std::nullopt);
    ShotTileItem* tile = editableTileAt(scenePoint);
    if (!tile || !tile->pictureArea().contains(tile->mapFromScene(scenePoint))) return Drop::elsewhere;
    const std::optional<QString> photo = firstPhotoByName(urls);
    if (!photo) return Drop::refused;
    model_.shots().dropShotFrame(tile->shown().shot.id, *photo, kTileShape, scene_.board());
    return Drop::taken;
}

void ShotGrids::dropEditor() {
    editorKey_.clear();
    if (!editor_) return;
    // It may be the one whose key press ended the typing: it goes once that press is over.
    FieldEditor* gone = editor_;
    // Cleared before clearFocus, since losing the focus can run the editor's ending, which may
    // come back into followEditor; that call must not find the outgoing editor.
    editor_ = nullptr;
    gone->clearFocus();
    gone->hide();
    gone->deleteLater();
}

void ShotGrids::followEditor() {
    const std::optional<ActiveBox>& active = model_.activeBox();
    ShotGridItem* g = active && active->typing && !scene_.readOnly() ? grid(active->section) : nullptr;
    ShotTileItem* tile = nullptr;
    SceneHeadingItem* heading = nullptr;
    if (g) {
        for (ShotTileItem* t : g->tiles())
            if (ShotGridKeys::shotKey(t->shown().shot.id) == active->key) tile = t;
        for (SceneHeadingItem* h : g->headings())
            if (ShotGridKeys::sceneKey(h->shown().scene) == active->key) heading = h;
    }
    if (!tile && !heading) return dropEditor();
    // The same key in another grid also needs a new editor, as the old one is a child of the grid
    // it was made in.
    if (editor_ && (editorKey_ != active->key || editor_->parentItem() != g)) dropEditor();
    FacePiece piece;
    piece.field = active->key;
    QString value;
    QColor colour = shotGridTone(Planning::ink(), scene_.look().dark);
    const QColor faint = shotGridTone(Planning::inkFaint(), scene_.look().dark);
    const QString prompt = tile ? ShotGridWords::describeShot() : ShotGridWords::nameScene();
    QPointF at;
    if (tile) {
        // The words sit in from the area's edges: an area of 100 by 50 at 0, 0 becomes 89 by 44 at
        // 8, 4.
        piece.rect = tile->descriptionArea().adjusted(3 + 5, 4, -3, -2);
        piece.font = planningFont(12.5);
        value = tile->shown().shot.summary;
        at = tile->pos();
    } else {
        piece.rect = heading->titleRect();
        piece.font = SceneHeadingItem::titleFont();
        value = heading->shown().title;
        at = heading->pos();
    }
    if (!editor_) {
        const QUuid board = scene_.board();
        WendleModel* m = &model_;
        // The words are written by id to the board shown now, so typing goes on reaching the right
        // shot or scene after its item is redrawn.
        std::function<void(const QString&)> write;
        if (tile)
            write = [m, board, id = tile->shown().shot.id](const QString& text) {
                m->shots().updateShot(id, board, [&](Shot& s) { s.summary = text; });
            };
        else
            write = [m, board, id = heading->shown().scene](const QString& text) {
                m->shots().updateScene(id, board, [&](ShotScene& s) { s.title = text; });
            };
        const QString key = active->key;
        const QUuid section = active->section;
        const QUuid typed = tile ? tile->shown().shot.id : heading->shown().scene;
        // Taken over into the editor's ending and wiped at once. Tab into shot B sets fromKeys_ to
        // B, so typed matches and backTo is B; with fromKeys_ null, backTo is null and no item is
        // handed the keyboard.
        const QUuid backTo = typed == fromKeys_ ? fromKeys_ : QUuid();
        fromKeys_ = QUuid();
        editor_ = new FieldEditor(piece, value, std::move(write), [this, m, key, section, backTo] {
            // When the editor ends because another field took over, the active box is already the
            // new one and must not be cleared.
            if (!m->activeBox() || m->activeBox()->key != key) return;
            // This can lead to dropEditor while the editor's own callback runs; the deleteLater
            // there keeps the captured section and id alive for the next line.
            m->setActiveBox(std::nullopt);
            if (!backTo.isNull()) focusBack(section, backTo);
        }, tile ? FieldEditor::Lines::many : FieldEditor::Lines::one);
        editor_->setTabbed([this, section, typed](bool next) { tabToField(section, typed, next); });
        editor_->setParentItem(g);
        editorKey_ = active->key;
        editor_->follow(piece, at, value, colour);
        editor_->setPrompt(prompt, faint);
        editor_->setFocus(Qt::MouseFocusReason);
        QTextCursor end(editor_->document());
        end.movePosition(QTextCursor::End);
        editor_->setTextCursor(end);
        return;
    }
    // Same field as before: the editor is kept and just brought up to date, so that its caret and
    // focus outlast a follow set off by its own writes.
    editor_->follow(piece, at, value, colour);
    editor_->setPrompt(prompt, faint);
}

}  // namespace wendle
