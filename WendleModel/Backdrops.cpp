#include "WendleModel/Backdrops.h"

#include "WendleModel/WendleModel.h"
#include "WendleModel/WendleWords.h"

#include <QPointer>

namespace wendle::Backdrops {

void setBackdrop(WendleModel& model, const std::optional<QString>& backdrop, const QUuid& board) {
    model.clearLastRecord();
    model.update(board, [&](Board& b) { b.backdrop = backdrop; });
}

void setGrid(WendleModel& model, Palette::Grid grid, const QUuid& board) {
    model.clearLastRecord();
    model.update(board, [&](Board& b) {
        b.grid = grid == Palette::Grid::dots ? std::nullopt : std::optional<Palette::Grid>(grid);
    });
}

QString shownColour(const std::optional<QString>& backdrop) {
    const std::optional<Palette::Swatch> swatch = Palette::backdrop(backdrop);
    return swatch && Palette::rgb(swatch->hex) ? swatch->hex : kUsual;
}

void chooseBackdrop(WendleModel& model, const QUuid& board, const std::function<void(ColourRequest)>& openPanel) {
    if (!openPanel) return;
    model.clearLastRecord();
    const WendleModel::BoardHandle shown = model.boardHandle(board);
    const QString start = shownColour(shown ? shown->backdrop : std::nullopt);
    QPointer<WendleModel> self(&model);
    openPanel(ColourRequest{WendleWords::backdropPanelTitle(), start, std::nullopt, [self, board](const QString& hex) {
                                if (self) self->updateMerging(board, [&](Board& b) { b.backdrop = hex; });
                            }});
}

}  // namespace wendle::Backdrops
