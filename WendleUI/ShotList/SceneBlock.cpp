#include "WendleUI/ShotList/SceneBlock.h"

#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/ShotList/SceneAddButton.h"
#include "WendleUI/ShotList/SceneHeader.h"
#include "WendleUI/ShotList/ShotListWords.h"
#include "WendleUI/ShotList/ShotRow.h"
#include "WendleUI/ShotList/ShotTableTitles.h"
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

}  // namespace

SceneBlock::SceneBlock(ShotListContext& context, std::function<void(const QUuid&)> remove, QWidget* parent)
    : QWidget(parent), context_(context) {
    setObjectName(QStringLiteral("sceneBlock"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    header_ = new SceneHeader(context, std::move(remove), this);
    column->addWidget(header_);
}

void SceneBlock::build(bool storyboard) {
    for (auto& [id, row] : rows_) row->deleteLater();
    for (auto& [id, tile] : tiles_) tile->deleteLater();
    rows_.clear();
    tiles_.clear();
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

void SceneBlock::follow(const ShotScene& scene, int index, Date created, bool storyboard) {
    header_->follow(scene, index, created);
    if (!built_ || storyboard != storyboard_) build(storyboard);
    add_->setIndex(index);
    if (storyboard) showTiles(scene);
    else showRows(scene);
}

void SceneBlock::showRows(const ShotScene& scene) {
    std::vector<QUuid> order;
    std::map<QUuid, ShotRow*> kept;
    QWidget* table = add_->parentWidget();
    for (std::size_t i = 0; i < scene.shots.size(); ++i) {
        const Shot& shot = scene.shots[i];
        order.push_back(shot.id);
        const auto found = rows_.find(shot.id);
        ShotRow* row = found != rows_.end() ? found->second : new ShotRow(context_, shot, table);
        if (found != rows_.end()) rows_.erase(found);
        row->follow(shot, i % 2 == 1);
        kept.emplace(shot.id, row);
    }
    for (auto& [id, row] : rows_) {
        rowsLayout_->removeWidget(row);
        row->hide();
        row->deleteLater();
    }
    rows_ = std::move(kept);
    empty_->setVisible(scene.shots.empty());
    if (order == order_) return;
    order_ = std::move(order);
    // The rows between the empty line and the add row, in the scene's order.
    for (auto& [id, row] : rows_) rowsLayout_->removeWidget(row);
    int at = rowsLayout_->indexOf(empty_) + 1;
    for (const QUuid& id : order_) rowsLayout_->insertWidget(at++, rows_.at(id));
}

void SceneBlock::showTiles(const ShotScene& scene) {
    std::vector<QUuid> order;
    std::map<QUuid, StoryTile*> kept;
    for (const Shot& shot : scene.shots) {
        order.push_back(shot.id);
        const auto found = tiles_.find(shot.id);
        StoryTile* tile = found != tiles_.end() ? found->second : new StoryTile(context_, shot, grid_);
        if (found != tiles_.end()) tiles_.erase(found);
        tile->follow(shot);
        kept.emplace(shot.id, tile);
    }
    for (auto& [id, tile] : tiles_) {
        grid_->grid()->removeWidget(tile);
        tile->hide();
        tile->deleteLater();
    }
    tiles_ = std::move(kept);
    if (order == order_) return;
    order_ = std::move(order);
    StoryGridLayout* grid = grid_->grid();
    while (QLayoutItem* item = grid->takeAt(0)) delete item;
    for (const QUuid& id : order_) grid->addWidget(tiles_.at(id));
    grid->addWidget(add_);
    for (const QUuid& id : order_) tiles_.at(id)->show();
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

std::vector<QWidget*> SceneBlock::shown() const {
    std::vector<QWidget*> out;
    for (const QUuid& id : order_) {
        if (storyboard_) out.push_back(tiles_.at(id));
        else out.push_back(rows_.at(id));
    }
    return out;
}

}  // namespace wendle
