/*
 * Stores the board's backdrop and grid, and links the colour panel to the board. Menu choices go
 * through update after lastRecord_ is cleared, while colours from the panel come back later
 * through updateMerging.
 */
#include "WendleModel/Backdrops.h"

#include "WendleCore/Board/Palette.h"
#include "WendleModel/WendleModel.h"
#include "WendleModel/WendleWords.h"

#include <QPointer>

// The board's background colour and pattern: menu choices are fresh undo
// steps, a drag in the colour panel one merged step.
namespace wendle {

QString Backdrops::shownColour(const std::optional<QString>& backdrop) {
    // Falls back to kUsual both when no swatch is found and when its hex can't be read as a
    // colour.
    const std::optional<Palette::Swatch> swatch = Palette::backdrop(backdrop);
    return swatch && Palette::rgb(swatch->hex) ? swatch->hex : kUsual;
}

void WendleModel::setBackdrop(const std::optional<QString>& backdrop, const QUuid& board) {
    onModelThread();
    lastRecord_.reset();
    update(board, [&](Board& b) { b.backdrop = backdrop; });
}

void WendleModel::setGrid(Palette::Grid grid, const QUuid& board) {
    onModelThread();
    lastRecord_.reset();
    update(board, [&](Board& b) {
        b.grid = grid == Palette::Grid::dots ? std::nullopt : std::optional<Palette::Grid>(grid);
    });
}

void WendleModel::chooseBackdrop(const QUuid& board) {
    onModelThread();
    // Cleared once on opening and not in the callback, so the first colour starts a fresh step and
    // later ones can join it.
    lastRecord_.reset();
    const BoardHandle shown = boardHandle(board);
    const QString start = Backdrops::shownColour(shown ? shown->backdrop : std::nullopt);
    if (!colourHooks_.openPanel) return;
    // The panel may still call back after the model is gone; the pointer is then null and the
    // colour is dropped.
    QPointer<WendleModel> self(this);
    colourHooks_.openPanel(ColourRequest{WendleWords::backdropPanelTitle(), start, std::nullopt, [self, board](const QString& hex) {
                                             if (self) self->updateMerging(board, [&](Board& b) { b.backdrop = hex; });
                                         }});
}

}  // namespace wendle
