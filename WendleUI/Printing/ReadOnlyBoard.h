#pragma once
#include "WendleCore/Layout/SheetLayout.h"

#include <QRectF>
#include <memory>

class QPainter;

namespace wendle {

class BoardScene;
class WendleModel;

// The board a client sees: a sheet drawn read-only by a scene of its own, in
// the light appearance, over the board's backdrop or the paper colour. The
// preview, the shared page's picture and every printed board draw it.
class ReadOnlyBoard final {
public:
    ReadOnlyBoard(WendleModel& model, Sheet sheet);
    // The sheet of a board as it is drawn for clients: each call sheet as tall
    // as the rows they see, on the sheet's copy (the board stays as stored).
    static Sheet sheetOf(const WendleModel& model, const Board& board, const CardHeights& heights);
    ~ReadOnlyBoard();
    ReadOnlyBoard(const ReadOnlyBoard&) = delete;
    ReadOnlyBoard& operator=(const ReadOnlyBoard&) = delete;

    BoardScene& scene() const { return *scene_; }
    const Sheet& sheet() const { return sheet_; }
    // The sheet's page, reaching as far as the board's title is drawn.
    QRectF page() const;
    // The backdrop and the sheet's page over `target`, fitted with its aspect
    // kept and centred.
    void draw(QPainter& painter, const QRectF& target) const;
    // Where the page lands in `target`.
    QRectF fitted(const QRectF& target) const;

private:
    Sheet sheet_;
    std::unique_ptr<BoardScene> scene_;
};

}  // namespace wendle
