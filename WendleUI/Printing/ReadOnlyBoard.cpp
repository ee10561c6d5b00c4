/*
 * Pairs a laid-out sheet with a private scene and paints it into whatever rectangle a caller
 * gives. sheetOf prepares the sheet the constructor takes; page, fitted and draw then all measure
 * by the scene's drawn bounds, so they agree on where the board lands.
 */
#include "WendleUI/Printing/ReadOnlyBoard.h"

#include "WendleModel/WendleModel.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/CallSheets.h"
#include "WendleUI/Canvas/SectionPlaces.h"
#include "WendleUI/Colours/PlanningPalette.h"

#include <QPainter>

namespace wendle {

ReadOnlyBoard::ReadOnlyBoard(WendleModel& model, Sheet sheet)
    : sheet_(std::move(sheet)), scene_(std::make_unique<BoardScene>(model)) {
    scene_->setWindowDark(false);
    scene_->showSheet(sheet_.board);
}

// Defined here because the header only declares BoardScene, and the unique_ptr needs the whole
// type to delete it.
ReadOnlyBoard::~ReadOnlyBoard() = default;

Sheet ReadOnlyBoard::sheetOf(const WendleModel& model, const Board& board, const CardHeights& heights) {
    const Board roomy = SectionPlaces::withRoomForStackedBoxes(CallSheets::withRoomForRows(board, model.settings(), true));
    return SheetLayout::of(roomy, model.settings(), heights);
}

QRectF ReadOnlyBoard::page() const { return scene_->drawnBounds(QRectF(0, 0, sheet_.width, sheet_.height)); }

QRectF ReadOnlyBoard::fitted(const QRectF& target) const {
    // An 800 × 400 page in a 400 × 400 target becomes 400 × 200, starting 100 below the top.
    const QSizeF size = page().size().scaled(target.size(), Qt::KeepAspectRatio);
    return QRectF(target.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

void ReadOnlyBoard::draw(QPainter& painter, const QRectF& target) const {
    const std::optional<QColor>& backdrop = scene_->backdrop();
    painter.fillRect(target, backdrop ? *backdrop : Planning::page().light);
    // An empty page leaves just the backdrop; given a null source, render would fall back to the
    // scene's own rectangle.
    if (page().isEmpty()) return;
    scene_->render(&painter, fitted(target), page(), Qt::KeepAspectRatio);
}

}  // namespace wendle
