#include "WendleUI/ShotList/SceneBlock.h"

#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/ShotList/SceneAddButton.h"
#include "WendleUI/ShotList/PlainField.h"
#include "WendleUI/ShotList/SceneHeader.h"
#include "WendleUI/ShotList/ShotListWords.h"
#include "WendleUI/ShotList/ShotRow.h"
#include "WendleUI/ShotList/ShotStandIn.h"
#include "WendleUI/ShotList/ShotTableTitles.h"
#include "WendleUI/ShotList/ShotTick.h"
#include "WendleUI/ShotList/StoryGrid.h"
#include "WendleUI/ShotList/StoryGridLayout.h"
#include "WendleUI/ShotList/StoryTile.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QPainter>
#include <QVBoxLayout>

namespace wendle {

namespace {

// The table's surface with its half-point edge.
class ShotTableBox final : public QWidget {
public:
    explicit ShotTableBox(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Planning::surface().in(this));
        p.setPen(QPen(Planning::edge().in(this), 0.5));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25));
    }
};

// The storyboard's drop bars lie outside the tiles: the table and header keep as much room.
constexpr int kBlockSide = 8;
// What the room given is spent by, before the block is laid out.
constexpr int kGuessedTableWidth = 1200;
// These guesses only decide how many real widgets a fresh build makes, not how anything is laid
// out.
constexpr int kGuessedTileWidth = 260;
constexpr int kGuessedTileColumns = 4;

// The rows, tiles or stand-ins of shots no longer in the scene leave it.
template <class Shown>
void sceneBlockLetGo(const std::map<QUuid, Shown*>& gone, QLayout& from) {
    // What is left in a map after matching belongs to shots that are gone. Deletion waits for the
    // event loop, so the widget is hidden at once and taken out of the layout.
    for (const auto& [id, shown] : gone) {
        from.removeWidget(shown);
        shown->hide();
        shown->deleteLater();
    }
}

}  // namespace

// The header is made once and stays through every rebuild; build replaces only what is under it.
SceneBlock::SceneBlock(ShotListContext& context, std::function<void(const QUuid&)> remove, QWidget* parent)
    : QWidget(parent), context_(context) {
    setObjectName(QStringLiteral("sceneBlock"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    header_ = new SceneHeader(context, std::move(remove), this);
    column->addWidget(header_);
}

// Throws the old body away and sets up an empty one with its add button. The maps are cleared with
// it, so no pointer to a dying widget is left to be found.
void SceneBlock::build(bool storyboard) {
    for (auto& [id, row] : rows_) row->deleteLater();
    for (auto& [id, tile] : tiles_) tile->deleteLater();
    for (auto& [id, standIn] : standIns_) standIn->deleteLater();
    rows_.clear();
    tiles_.clear();
    standIns_.clear();
    // With the order empty, the next showRows or showTiles sees a difference and places its
    // widgets. For a scene without shots nothing differs, which is why the add button is already
    // laid out here.
    order_.clear();
    if (body_) {
        layout()->removeWidget(body_);
        body_->hide();
        body_->deleteLater();
    }
    rowsLayout_ = nullptr;
    grid_ = nullptr;
    empty_ = nullptr;
    storyboard_ = storyboard;
    built_ = true;
    if (storyboard) {
        grid_ = new StoryGrid(context_, this);
        body_ = grid_;
        add_ = new SceneAddButton(context_, SceneAddButton::Style::tile, grid_);
        grid_->grid()->addWidget(add_);
    } else {
        body_ = new QWidget(this);
        auto* inset = new QVBoxLayout(body_);
        inset->setContentsMargins(kBlockSide, 0, kBlockSide, 0);
        auto* table = new ShotTableBox(body_);
        inset->addWidget(table);
        rowsLayout_ = new QVBoxLayout(table);
        rowsLayout_->setContentsMargins(0, 0, 0, 0);
        rowsLayout_->setSpacing(0);
        rowsLayout_->addWidget(new ShotTableTitles(table));
        empty_ = new PlanningLabel(ShotListWords::noShotsInScene(), planningFont(12.5), Planning::inkFaint(), table);
        empty_->setFixedHeight(40);
        empty_->setContentsMargins(10, 0, 10, 0);
        rowsLayout_->addWidget(empty_);
        add_ = new SceneAddButton(context_, SceneAddButton::Style::row, table);
        rowsLayout_->addWidget(add_);
    }
    layout()->addWidget(body_);
}

// `room` is the height still to be filled with real widgets. It is passed by reference, so what
// this block uses up is gone for whoever is followed next with the same variable.
void SceneBlock::follow(const ShotScene& scene, int index, Date created, bool storyboard, int& room) {
    header_->follow(scene, index, created);
    const bool fresh = !built_ || storyboard != storyboard_;
    if (fresh) build(storyboard);
    // After build, since a new button does not know its scene yet.
    add_->setIndex(index);
    if (storyboard) showTiles(scene, fresh, room);
    else showRows(scene, fresh, room);
}

ShotStandIn* SceneBlock::newStandIn(const Shot& shot, bool zebra, QWidget* parent) {
    auto* standIn = new ShotStandIn(storyboard_ ? ShotStandIn::Kind::tile : ShotStandIn::Kind::row, shot,
                                    [this](ShotStandIn& s, Qt::FocusReason reason) { make(&s, reason); }, parent);
    standIn->follow(shot, zebra);
    return standIn;
}

void SceneBlock::showRows(const ShotScene& scene, bool fresh, int& room) {
    std::vector<QUuid> order;
    std::map<QUuid, ShotRow*> kept;
    std::map<QUuid, ShotStandIn*> waiting;
    QWidget* table = add_->parentWidget();
    for (std::size_t i = 0; i < scene.shots.size(); ++i) {
        const Shot& shot = scene.shots[i];
        const bool zebra = i % 2 == 1;
        order.push_back(shot.id);
        if (const auto found = standIns_.find(shot.id); found != standIns_.end()) {
            found->second->follow(shot, zebra);
            waiting.emplace(shot.id, found->second);
            standIns_.erase(found);
            continue;
        }
        if (fresh && room <= 0) {
            waiting.emplace(shot.id, newStandIn(shot, zebra, table));
            continue;
        }
        const auto found = rows_.find(shot.id);
        ShotRow* row = found != rows_.end() ? found->second : new ShotRow(context_, shot, table);
        if (found != rows_.end()) rows_.erase(found);
        row->follow(shot, zebra);
        kept.emplace(shot.id, row);
        if (fresh) room -= ShotRow::heightFor(shot, kGuessedTableWidth);
    }
    sceneBlockLetGo(rows_, *rowsLayout_);
    sceneBlockLetGo(standIns_, *rowsLayout_);
    rows_ = std::move(kept);
    standIns_ = std::move(waiting);
    empty_->setVisible(scene.shots.empty());
    // Same shots in the same order: the widgets have been updated in place and need no new layout
    // or keyboard chain.
    if (order == order_) return;
    order_ = std::move(order);
    // The rows between the empty line and the add row, in the scene's order.
    for (const QUuid& id : order_) rowsLayout_->removeWidget(placeOf(id));
    // The titles are at 0 and the empty line at 1, hidden or not, so the first shot goes in at 2
    // and the add row is pushed down.
    int at = rowsLayout_->indexOf(empty_) + 1;
    for (const QUuid& id : order_) rowsLayout_->insertWidget(at++, placeOf(id));
    chainKeys(nullptr);
}

// Works as showRows does, but without stripes and with a quarter of a tile's height taken from the
// room: a tile guessed at 200 costs 50.
void SceneBlock::showTiles(const ShotScene& scene, bool fresh, int& room) {
    std::vector<QUuid> order;
    std::map<QUuid, StoryTile*> kept;
    std::map<QUuid, ShotStandIn*> waiting;
    for (const Shot& shot : scene.shots) {
        order.push_back(shot.id);
        if (const auto found = standIns_.find(shot.id); found != standIns_.end()) {
            found->second->follow(shot, false);
            waiting.emplace(shot.id, found->second);
            standIns_.erase(found);
            continue;
        }
        if (fresh && room <= 0) {
            waiting.emplace(shot.id, newStandIn(shot, false, grid_));
            continue;
        }
        const auto found = tiles_.find(shot.id);
        StoryTile* tile = found != tiles_.end() ? found->second : new StoryTile(context_, shot, grid_);
        if (found != tiles_.end()) tiles_.erase(found);
        tile->follow(shot);
        kept.emplace(shot.id, tile);
        // Tiles stand side by side: a row of the grid holds a few of them.
        if (fresh) room -= StoryTile::heightFor(shot, kGuessedTileWidth) / kGuessedTileColumns;
    }
    sceneBlockLetGo(tiles_, *grid_->grid());
    sceneBlockLetGo(standIns_, *grid_->grid());
    tiles_ = std::move(kept);
    standIns_ = std::move(waiting);
    if (order == order_) return;
    order_ = std::move(order);
    StoryGridLayout* grid = grid_->grid();
    while (QLayoutItem* item = grid->takeAt(0)) delete item;
    // The grid was emptied of its items, which do not own their widgets, so the same tiles can be
    // added again in the new order with the add tile last.
    for (const QUuid& id : order_) grid->addWidget(placeOf(id));
    grid->addWidget(add_);
    // A child made after its parent is on screen stays hidden until it is shown.
    for (const QUuid& id : order_) placeOf(id)->show();
    chainKeys(nullptr);
}

// The widget itself, if Tab stops there, then its parts. A part with a focus proxy is passed over
// because another widget takes its focus, and a window because it has a keyboard order of its own.
std::vector<QWidget*> SceneBlock::keyStopsOf(QWidget* w) {
    std::vector<QWidget*> stops;
    if (w->focusPolicy() & Qt::TabFocus) stops.push_back(w);
    for (QWidget* part : w->findChildren<QWidget*>())
        if ((part->focusPolicy() & Qt::TabFocus) && !part->focusProxy() && !part->isWindow()) stops.push_back(part);
    return stops;
}

// Links header, shots and add button one after the other behind `before`. With null the header's
// first stop just begins the chain. The last stop is returned, so that a following block can be
// chained on to it.
QWidget* SceneBlock::chainKeys(QWidget* before) {
    // A row made for a shot added, or one moved, would otherwise keep its place in the
    // window's keyboard order: the order it was made in.
    std::vector<QWidget*> places{header_};
    for (const QUuid& id : order_) places.push_back(placeOf(id));
    places.push_back(add_);
    for (QWidget* place : places)
        for (QWidget* stop : keyStopsOf(place)) {
            if (before) QWidget::setTabOrder(before, stop);
            before = stop;
        }
    return before;
}

// `at` throws for an unknown shot, so ask only for ids in order_, and only once the maps have been
// brought up to date.
QWidget* SceneBlock::placeOf(const QUuid& shot) const {
    if (const auto found = standIns_.find(shot); found != standIns_.end()) return found->second;
    if (storyboard_) return tiles_.at(shot);
    return rows_.at(shot);
}

void SceneBlock::makeNear(const QRect& near) {
    std::vector<ShotStandIn*> due;
    for (const auto& [id, standIn] : standIns_)
        if (standIn->placed() && QRect(standIn->mapTo(this, QPoint(0, 0)), standIn->size()).intersects(near))
            due.push_back(standIn);
    // Made in a second pass, because make erases from standIns_ and would spoil the loop above.
    for (ShotStandIn* standIn : due) make(standIn, std::nullopt);
}

void SceneBlock::make(ShotStandIn* standIn, std::optional<Qt::FocusReason> reason) {
    const auto found = standIns_.find(standIn->shot().id);
    if (found == standIns_.end() || found->second != standIn) return;
    standIns_.erase(found);
    const Shot shot = standIn->shot();
    QWidget* made = nullptr;
    if (storyboard_) {
        auto* tile = new StoryTile(context_, shot, grid_);
        tile->follow(shot);
        tiles_.emplace(shot.id, tile);
        made = tile;
        grid_->grid()->put(standIn, tile);
    } else {
        auto* row = new ShotRow(context_, shot, add_->parentWidget());
        row->follow(shot, standIn->zebra());
        rows_.emplace(shot.id, row);
        made = row;
        delete rowsLayout_->replaceWidget(standIn, row);
    }
    // In the stand-in's place at once, so nothing is drawn where it is not yet laid out.
    made->setGeometry(standIn->geometry());
    // Made last, its parts close the window's keyboard order: those that take the focus move to the
    // stand-in's place in it (the order is kept only between widgets that take it).
    std::vector<QWidget*> parts;
    // Follows the focus chain from the new widget for as long as it stays among its descendants.
    for (QWidget* w = made->nextInFocusChain(); w != made && made->isAncestorOf(w); w = w->nextInFocusChain())
        if (w->focusPolicy() != Qt::NoFocus) parts.push_back(w);
    QWidget* before = standIn;
    for (QWidget* part : parts) {
        QWidget::setTabOrder(before, part);
        before = part;
    }
    made->show();
    // Tab reaches its first part, Shift+Tab its last.
    if (reason && !parts.empty()) (*reason == Qt::BacktabFocusReason ? parts.back() : parts.front())->setFocus(*reason);
    standIn->hide();
    standIn->deleteLater();
}

void SceneBlock::redraw() {
    header_->update();
    for (auto& [id, row] : rows_) row->update();
    for (auto& [id, tile] : tiles_) tile->update();
}

ShotRow* SceneBlock::row(const QUuid& shot) const {
    const auto found = rows_.find(shot);
    return found == rows_.end() ? nullptr : found->second;
}

StoryTile* SceneBlock::tile(const QUuid& shot) const {
    const auto found = tiles_.find(shot);
    return found == tiles_.end() ? nullptr : found->second;
}

ShotStandIn* SceneBlock::standIn(const QUuid& shot) const {
    const auto found = standIns_.find(shot);
    return found == standIns_.end() ? nullptr : found->second;
}

std::vector<QWidget*> SceneBlock::shown() const {
    std::vector<QWidget*> out;
    for (const QUuid& id : order_) out.push_back(placeOf(id));
    return out;
}

}  // namespace wendle
