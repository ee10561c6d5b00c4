// The scene drawn for clients and paper: a sheet's board followed read-only,
// and the printing switch that every item reads through its scene.
#include "WendleModel/WendleModel.h"
#include "WendleUI/Budget/BudgetTextCell.h"
#include "WendleUI/Budget/MoneyFieldItem.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/PrintedSize.h"
#include "WendleUI/Canvas/SectionItem.h"
#include "WendleUI/Canvas/SectionTextItem.h"
#include "WendleUI/Canvas/SnapGuides.h"

#include <QGraphicsRectItem>

namespace wendle {

void BoardScene::setPrinting(std::optional<VideoStills> stills) {
    printing_ = std::move(stills);
    marquee_->setVisible(false);
    guides_->setVisible(!printing_);
    // Faces drawn anew for paper, never from pictures of them.
    setCaching(!printing_);
    shown_.reset();
    follow();
    followPaperCaching();
    redrawPictures();
}

void BoardScene::followPaperCaching() {
    // Paper keeps every text a text: nothing is drawn from a picture of itself.
    for (QGraphicsItem* item : items()) {
        if (printing_) item->setCacheMode(QGraphicsItem::NoCache);
        else if (auto* section = dynamic_cast<SectionItem*>(item)) item->setCacheMode(section->cachedMode());
        else if (dynamic_cast<SectionTextItem*>(item) || dynamic_cast<BudgetTextCell*>(item) ||
                 dynamic_cast<MoneyFieldItem*>(item))
            item->setCacheMode(QGraphicsItem::DeviceCoordinateCache);
    }
}

std::optional<QImage> BoardScene::still(const HeroVideo& video) const {
    if (!printing_) return std::nullopt;
    const auto found = printing_->find(model_.videos().videoFile(video));
    if (found == printing_->end() || found->second.isNull()) return std::nullopt;
    return found->second;
}

void BoardScene::setPrintedPictures(CardFaces::PictureSource source) {
    printedPictures_ = std::move(source);
    if (printing_) redrawPictures();
}

void BoardScene::showSheet(std::shared_ptr<const Board> handle) {
    sheet_ = std::move(handle);
    if (sheet_) board_ = sheet_->id;
    shown_.reset();
    follow();
}

std::shared_ptr<const Board> BoardScene::shownBoard() const { return sheet_ ? sheet_ : model_.boardHandle(board_); }

bool BoardScene::readOnly() const { return sheet_ || printing_ || model_.isAway(board_); }

QImage BoardScene::printedPicture(const MediaItem& item, const QRectF& spot) const {
    if (printedPictures_) return printedPictures_(item, spot, 1);
    // The whole stored picture (a moving picture's first frame), read on the
    // picture pool: until it is there, its tile is drawn without it.
    return PrintedSize::capped(model_.pictures().fullImage(item), spot.size());
}

}  // namespace wendle
