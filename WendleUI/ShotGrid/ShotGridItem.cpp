/*
 * Turns a board's visible scenes into placed shot tiles, scene headings and an add row, and paints
 * the tiles and the row. follow() computes one layout from its input and updates tiles, headings
 * and add row from it; painting, the button rectangles and prepare() then read what it stored. The
 * tiles are painted from this item's paint(), so moving or removing one has to repaint its area
 * here, while headings are only placed and shown. The pictures tiles keep of themselves are let go
 * by their distance from what is seen.
 */
#include "WendleUI/ShotGrid/ShotGridItem.h"

#include "WendleCore/Layout/ShotGrid.h"
#include "WendleUI/ShotGrid/SceneHeadingItem.h"
#include "WendleUI/ShotGrid/ShotGridButton.h"
#include "WendleCore/Layout/ShotGridKeys.h"
#include "WendleUI/ShotGrid/ShotGridTones.h"
#include "WendleUI/ShotGrid/ShotGridWords.h"
#include "WendleUI/ShotGrid/ShotTileItem.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QPainter>
#include <QPaintDevice>
#include <QStyleOptionGraphicsItem>
#include <algorithm>
#include <cmath>

namespace wendle {

namespace {

// The one font for both measuring and painting the add row, so its buttons stay as wide as their
// words.
QFont gridAddFont() { return planningFont(12, QFont::Medium); }

// False when there is no active box; otherwise section, key and typing must all match, so a box
// typed in and the same box merely active are told apart.
bool activeIs(const std::optional<ActiveBox>& active, const QUuid& section, const QString& key, bool typing) {
    return active && *active == ActiveBox{section, key, typing};
}

}  // namespace

ShotGridItem::ShotGridItem(QGraphicsItem* parent, ShotPictureSource pictures, ShotPictureLost lost)
    : QGraphicsItem(parent), pictures_(std::move(pictures)), lost_(std::move(lost)), addShotStop_(new ShotGridButton(this)),
      addSceneStop_(new ShotGridButton(this)) {
    setAcceptedMouseButtons(Qt::NoButton);  // the canvas routes the presses
    // Only the tiles in view are drawn: the grid may be many screens tall.
    setFlag(ItemUsesExtendedStyleOption);
}

// Scenes, counts and layout share one order, which followTiles() and followHeadings() rely on when
// they pair them by index. Without a board there are no scenes, and the same path empties the
// grid.
void ShotGridItem::follow(const Input& in) {
    const std::vector<ShotScene> scenes = in.board ? ShotGrid::visibleScenes(*in.board, in.readOnly) : std::vector<ShotScene>();
    std::vector<std::int64_t> counts;
    for (const ShotScene& scene : scenes) counts.push_back(std::int64_t(scene.shots.size()));
    // The height handed over is held at 0, as a section lower than kButtonRow would otherwise give
    // a negative one.
    const ShotGrid::Layout layout =
        ShotGrid::layout(counts, in.content.width(), std::max(0.0, in.content.height() - ShotGrid::kButtonRow));

    // The add row, under the lowest tile or heading.
    double lowest = -1;
    for (const Rect& r : layout.tiles) lowest = std::max(lowest, r.maxY());
    for (const Rect& r : layout.headings) lowest = std::max(lowest, r.maxY());
    // lowest is still -1 when nothing was laid out, and the row then sits kGap below the top. With
    // the lowest edge at 300 it starts at 300 + kGap.
    const QPointF row(0, lowest < 0 ? ShotGrid::kGap : lowest + ShotGrid::kGap);
    // At six columns the grid may run on below its section: all of it is drawn,
    // the picked outline past a tile's edge too.
    QRectF drawn(QPointF(0, 0), in.content);
    for (const Rect& r : layout.tiles) drawn |= QRectF(r.minX(), r.minY(), r.w(), r.h()).adjusted(-2, -2, 2, 2);
    for (const Rect& r : layout.headings) drawn |= QRectF(r.minX(), r.minY(), r.w(), r.h());
    drawn |= QRectF(row, QSizeF(in.content.width(), kAddRowHeight));
    // Qt has to be told before boundingRect() answers differently, or the scene's index keeps the
    // old area and leaves parts undrawn.
    if (drawn != drawn_) {
        prepareGeometryChange();
        drawn_ = drawn;
    }
    section_ = in.section;
    content_ = in.content;
    dark_ = in.dark;
    readOnly_ = in.readOnly;

    followTiles(in, scenes, layout);
    followHeadings(in, scenes, layout);

    if (row != addRow_) {
        addRow_ = row;
        update();
    }
    // These come last: both rectangles are worked out from addRow_ and readOnly_, which are set
    // above.
    addShotStop_->place(addShotRect());
    addSceneStop_->place(addSceneRect());
}

// The stop that adds a shot comes before the one that adds a scene, and a hidden one is left out.
std::vector<QGraphicsItem*> ShotGridItem::keyStops() const {
    std::vector<QGraphicsItem*> stops;
    for (ShotGridButton* stop : {addShotStop_, addSceneStop_})
        if (stop->isVisible()) stops.push_back(stop);
    return stops;
}

// Each tile still wanted is taken out of tiles_ and put into kept, so whatever is left in tiles_
// after the loop belongs to shots that are gone.
void ShotGridItem::followTiles(const Input& in, const std::vector<ShotScene>& scenes, const ShotGrid::Layout& layout) {
    std::vector<TileKey> order;
    QHash<TileKey, ShotTileItem*> kept;
    QHash<QUuid, int> copies;
    std::size_t k = 0;
    for (const ShotScene& scene : scenes)
        for (const Shot& shot : scene.shots) {
            // k runs on across the scenes, because the layout lists all tiles in one row of
            // rectangles. A shot beyond its end gets no tile.
            if (k >= layout.tiles.size()) continue;
            const Rect frame = layout.tiles[k++];
            // Shots with the ids A, A, B get the keys (A, 0), (A, 1) and (B, 0). A tile thus finds
            // its shot again after a change, and two shots with one id never share a tile.
            const TileKey key{shot.id, copies[shot.id]++};
            ShotTileItem* tile = tiles_.take(key);
            if (!tile) {
                tile = new ShotTileItem(this);
                tile->setPictures(pictures_, lost_);
                // All tiles of the grid are given the same list.
                tile->setSpares(&spares_);
            }
            ShotTileItem::Shown shown;
            shown.shot = shot;
            shown.section = in.section;
            shown.size = QSizeF(frame.w(), frame.h());
            shown.dark = in.dark;
            shown.readOnly = in.readOnly;
            // Read-only input switches off typing, frame focus and the pick alike, whatever the
            // active box says.
            shown.typing = !in.readOnly && activeIs(in.active, in.section, ShotGridKeys::shotKey(shot.id), true);
            shown.frameFocus = !in.readOnly && shot.frame &&
                               activeIs(in.active, in.section, ShotGridKeys::frameKey(shot.id), false);
            shown.picked = !in.readOnly && in.picked == shot.id;
            if (tile->pos() != QPointF(frame.minX(), frame.minY())) {
                // The grid draws its tiles: where it was and where it goes.
                update(tile->mapRectToParent(tile->boundingRect()));
                tile->setPos(frame.minX(), frame.minY());
                update(tile->mapRectToParent(tile->boundingRect()));
            }
            tile->show(std::move(shown));
            kept.insert(key, tile);
            order.push_back(key);
        }
    // The areas are marked for repainting while the tiles still exist to be asked for them; only
    // then are the tiles deleted and the hash replaced.
    for (ShotTileItem* gone : std::as_const(tiles_)) update(gone->mapRectToParent(gone->boundingRect()));
    qDeleteAll(tiles_);
    tiles_ = std::move(kept);
    order_ = std::move(order);
}

// Because headings are reused by index, the second one may show another scene after a change. The
// focused stop is therefore noted first as a scene id and a stop number, and given back at the end
// to the heading that now shows that scene.
void ShotGridItem::followHeadings(const Input& in, const std::vector<ShotScene>& scenes, const ShotGrid::Layout& layout) {
    // The headings are kept by place: the keyboard on one goes with its scene.
    QUuid keyScene;
    std::size_t keyStop = 0;
    // scene() here is the graphics scene, null while the grid is in none.
    const QGraphicsItem* focus = scene() ? scene()->focusItem() : nullptr;
    for (const SceneHeadingItem* heading : headings_) {
        const std::vector<QGraphicsItem*> stops = heading->keyStops();
        for (std::size_t i = 0; i < stops.size(); ++i)
            if (focus && stops[i] == focus) {
                keyScene = heading->shown().scene;
                keyStop = i;
            }
    }
    while (headings_.size() > layout.headings.size()) {
        delete headings_.back();
        headings_.pop_back();
    }
    // Every scene of the board goes in, shown or not, so sceneIndex() counts in the board's order
    // and not in that of the headings.
    sceneIDs_.clear();
    if (in.board)
        for (const ShotScene& scene : in.board->scenes) sceneIDs_.push_back(scene.id);
    // The layout may have fewer headings than there are scenes. After the trimming above i never
    // passes headings_.size(), so being equal to it is the one case that needs a new heading.
    for (std::size_t i = 0; i < layout.headings.size() && i < scenes.size(); ++i) {
        if (i == headings_.size()) {
            headings_.push_back(new SceneHeadingItem(this));
            // setCaching() reached only the headings there were at the time, so one made while
            // caching is off has to be told here.
            if (!caching_) headings_.back()->setCacheMode(NoCache);
        }
        const Rect frame = layout.headings[i];
        SceneHeadingItem::Shown shown;
        shown.scene = scenes[i].id;
        shown.title = scenes[i].title;
        shown.shots = scenes[i].shots.size();
        shown.index = int(i);
        shown.section = in.section;
        shown.size = QSizeF(frame.w(), frame.h());
        shown.dark = in.dark;
        shown.readOnly = in.readOnly;
        shown.typing = !in.readOnly && activeIs(in.active, in.section, ShotGridKeys::sceneKey(scenes[i].id), true);
        headings_[i]->setPos(frame.minX(), frame.minY());
        headings_[i]->show(std::move(shown));
    }
    // No heading had the keyboard, so the focus is left wherever it is.
    if (keyScene.isNull()) return;
    QGraphicsItem* still = nullptr;
    // The heading may offer fewer stops than before, so the remembered number is checked before it
    // is used.
    for (const SceneHeadingItem* heading : headings_)
        if (heading->shown().scene == keyScene && keyStop < heading->keyStops().size()) still = heading->keyStops()[keyStop];
    if (still) return still->setFocus(Qt::OtherFocusReason);
    // The scene or its stop is gone. Focus still on an item inside the grid may now stand on
    // another scene's heading, as headings are reused, so it is dropped; focus outside the grid is
    // not touched.
    if (QGraphicsItem* left = scene() ? scene()->focusItem() : nullptr; left && isAncestorOf(left)) left->clearFocus();
}

std::vector<ShotTileItem*> ShotGridItem::tiles() const {
    std::vector<ShotTileItem*> shown;
    // order_ gives the sequence, which the hash itself does not keep.
    for (const TileKey& key : order_) shown.push_back(tiles_.value(key));
    return shown;
}

// Answers -1 for a scene that is not on the board followed last.
std::int64_t ShotGridItem::sceneIndex(const QUuid& scene) const {
    const auto found = std::find(sceneIDs_.begin(), sceneIDs_.end(), scene);
    return found == sceneIDs_.end() ? -1 : std::int64_t(found - sceneIDs_.begin());
}

QRectF ShotGridItem::addShotRect() const {
    if (readOnly_) return {};
    // The words start 16 in, past the plus drawn by paintAddRow(), and 2 are left after them:
    // words 60 wide make a button 78 wide.
    const double w = QFontMetricsF(gridAddFont()).horizontalAdvance(ShotGridWords::addShot()) + 18;
    return QRectF(addRow_, QSizeF(w, kAddRowHeight));
}

QRectF ShotGridItem::addSceneRect() const {
    const QRectF shot = addShotRect();
    if (shot.isNull()) return {};
    // The words start 18 in, past the small drawing that reaches 14, with 2 left after them. The
    // button stands 18 from the first one, so a first button ending at 78 puts this one at 96.
    const double w = QFontMetricsF(gridAddFont()).horizontalAdvance(ShotGridWords::addScene()) + 20;
    return QRectF(shot.right() + 18, shot.top(), w, kAddRowHeight);
}

void ShotGridItem::redrawPictures() {
    for (ShotTileItem* tile : std::as_const(tiles_))
        // Only those whose picture is another now: a redrawn tile makes its drawing anew.
        if (tile->pictureChanged()) {
            tile->forgetPicture();
            update(tile->mapRectToParent(tile->boundingRect()));
        }
}

// Switching off lets go of the tiles' pictures at once. Switching on makes none here: paintTiles()
// passes caching_ to each tile as it draws.
void ShotGridItem::setCaching(bool on) {
    caching_ = on;
    const CacheMode mode = on ? DeviceCoordinateCache : NoCache;
    if (!on) {
        // At another scale no picture kept is of use.
        for (ShotTileItem* tile : std::as_const(tiles_)) tile->forgetPicture();
        // Cleared after the tiles have let go, since pictures let go may land in this list.
        spares_.clear();
    }
    for (SceneHeadingItem* heading : headings_) heading->setCacheMode(mode);
}

// A tile is left out unless it surely covers its pixels: it must be visible, filled opaquely, at
// full opacity and not turned. Leaving one out only makes the area smaller, while one too many
// would break the promise that nothing under it shows.
QRegion ShotGridItem::opaqueArea(const QTransform& sceneToView, const QRect& view) const {
    QRegion covered;
    if (!isVisible() || !sceneToView.mapRect(sceneBoundingRect()).intersects(QRectF(view))) return covered;
    for (const ShotTileItem* tile : std::as_const(tiles_)) {
        if (!tile->isVisible() || !tile->opaqueFill() || tile->effectiveOpacity() < 1) continue;
        const QTransform to = tile->sceneTransform() * sceneToView;
        // Qt orders the transform types, so this lets only moves and scalings pass. A rotated or
        // sheared tile would map to a bounding rectangle that it does not fill.
        if (to.type() > QTransform::TxScale) continue;
        const QRectF at = to.mapRect(QRectF(QPointF(0, 0), tile->shown().size));
        if (!at.intersects(QRectF(view))) continue;
        // A pixel in from the edges, whichever way the tile meets the pixels.
        const QRect inside(QPoint(int(std::ceil(at.left())) + 1, int(std::ceil(at.top())) + 1),
                           QPoint(int(std::floor(at.right())) - 2, int(std::floor(at.bottom())) - 2));
        // The second corner of a QRect is its last pixel, hence 2 off there against 1 on at the
        // first: edges at 10.3 and 50.7 leave the pixels 12 to 48. A tile too small for this gives
        // an invalid rectangle and adds nothing.
        if (inside.isValid()) covered += inside & view;
    }
    return covered;
}

// Does nothing while caching is off, the grid is hidden, nothing is seen or the scale is not above
// 0.
void ShotGridItem::prepare(const QRectF& seen, const QPainter& painter) {
    const double scale = SteadyPicture::screenScale(painter);
    if (!caching_ || scale <= 0 || !isVisible() || seen.isEmpty()) return;
    const QRectF shown = mapRectFromScene(seen);
    // With a view from 0 to 1000 down the grid, near runs from -500 to 1500 and reach from -1000
    // to 2000. A tile at 1200 is prepared and one at 2500 let go. One at 1700 is left as it is, so
    // scrolling a little to and fro does not drop and remake its picture.
    const QRectF near = shown.adjusted(-shown.width() / 2, -shown.height() / 2, shown.width() / 2, shown.height() / 2);
    const QRectF reach = shown.adjusted(-shown.width(), -shown.height(), shown.width(), shown.height());
    if (!reach.intersects(boundingRect())) return;
    const double dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    for (const TileKey& key : order_) {
        ShotTileItem* tile = tiles_.value(key);
        if (!tile || !tile->isVisible()) continue;
        const QRectF at(tile->pos(), tile->shown().size);
        // Those in view already make theirs as they are drawn.
        if (at.intersects(near) && !at.intersects(shown)) tile->prepare(scale, dpr, painter.renderHints());
        else if (!at.intersects(reach)) tile->forgetPicture();
    }
}

std::size_t ShotGridItem::preparingPictures() const {
    // Going through a QHash yields its values, so the test gets the tiles directly.
    return std::size_t(std::count_if(tiles_.begin(), tiles_.end(), [](const ShotTileItem* t) { return t->preparing(); }));
}

std::size_t ShotGridItem::preparedPictures() const {
    return std::size_t(std::count_if(tiles_.begin(), tiles_.end(), [](const ShotTileItem* t) { return t->preparedAhead(); }));
}

std::size_t ShotGridItem::keptPictures() const {
    return std::size_t(std::count_if(tiles_.begin(), tiles_.end(), [](const ShotTileItem* t) { return t->keepsPicture(); }));
}

// follow() alone changes this value, after announcing it to Qt.
QRectF ShotGridItem::boundingRect() const { return drawn_; }

void ShotGridItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*) {
    QPainter& p = *painter;
    // What is exposed, and within that what the painter draws at all: a view
    // rendered into a picture exposes every item whole.
    QRectF seen = option ? option->exposedRect : boundingRect();
    if (p.hasClipping()) seen &= p.clipBoundingRect();
    // What the painter's device shows, and as much again around it: the
    // pictures of tiles beyond are let go (a long grid would keep them all).
    QRectF reach = boundingRect();
    if (const QPaintDevice* device = p.device()) {
        bool invertible = false;
        const QTransform back = p.deviceTransform().inverted(&invertible);
        const double ratio = device->devicePixelRatioF();
        // When the transform cannot be inverted, reach stays the grid's whole area, so no tile's
        // picture is let go for being far away.
        if (invertible) {
            const QRectF shown = back.mapRect(QRectF(0, 0, device->width() * ratio, device->height() * ratio));
            reach = shown.adjusted(-shown.width(), -shown.height(), shown.width(), shown.height());
        }
    }
    // Saved and restored so that nothing the tiles set on the painter carries over to the add row.
    p.save();
    paintTiles(p, seen, reach);
    p.restore();
    if (!readOnly_ && seen.intersects(QRectF(addRow_, QSizeF(content_.width(), kAddRowHeight)))) paintAddRow(p);
}

// Tiles outside seen are not drawn. Those still within reach keep their pictures for when they
// scroll back in.
void ShotGridItem::paintTiles(QPainter& p, const QRectF& seen, const QRectF& reach) {
    const bool steady = caching_;
    for (const TileKey& key : order_) {
        ShotTileItem* tile = tiles_.value(key);
        if (!tile || !tile->isVisible()) continue;
        const QRectF at = tile->mapRectToParent(tile->boundingRect());
        if (!at.intersects(seen)) {
            if (!at.intersects(reach)) tile->forgetPicture();
            continue;
        }
        const QPointF origin = tile->pos();
        // A tile draws from its own top-left corner, so the painter is moved there and back again;
        // without the way back the offsets would add up from tile to tile.
        p.translate(origin);
        tile->draw(p, steady);
        p.translate(-origin);
    }
}

void ShotGridItem::paintAddRow(QPainter& p) const {
    p.setRenderHint(QPainter::Antialiasing);
    const QColor blue = shotGridBlue();
    p.setFont(gridAddFont());
    const QRectF shot = addShotRect();
    const QRectF scene = addSceneRect();
    p.setPen(QPen(blue, 1.4));
    // The arms reach 4.5 from a centre 5 in from the left, so the plus spans 0.5 to 9.5 and stays
    // clear of the words at 16.
    const QPointF plus(shot.left() + 5, shot.center().y());
    p.drawLine(plus + QPointF(-4.5, 0), plus + QPointF(4.5, 0));
    p.drawLine(plus + QPointF(0, -4.5), plus + QPointF(0, 4.5));
    p.drawText(shot.adjusted(16, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, ShotGridWords::addShot());
    // Lines of text with a small plus.
    const QPointF lines(scene.left(), scene.center().y());
    for (int i = -1; i <= 1; ++i) p.drawLine(lines + QPointF(0, i * 3.5), lines + QPointF(i == 1 ? 6 : 10, i * 3.5));
    p.drawLine(lines + QPointF(10, 3.5), lines + QPointF(14, 3.5));
    p.drawLine(lines + QPointF(12, 1.5), lines + QPointF(12, 5.5));
    p.drawText(scene.adjusted(18, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, ShotGridWords::addScene());
}

}  // namespace wendle
