/*
 * Fills the Background and Grid submenus, marking the current choice from the board as stored at
 * that moment. The handlers keep the board's id and a pointer to the model, not the stored board,
 * and send the choice to the model's colours. A built menu doesn't update its marks, so it has to
 * be built anew to show a later choice.
 */
#include "WendleUI/Styling/BackdropItems.h"

#include "WendleModel/Colours/Backdrops.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Colours/ColourPanel.h"
#include "WendleUI/Colours/ColourWords.h"
#include "WendleUI/Colours/SwatchDot.h"
#include "WendleUI/Small/PickedByKeys.h"
#include "WendleUI/Styling/StylingWords.h"

#include <QMenu>

namespace wendle::BackdropItems {

namespace {

// The dot that stands for the user's own colour when the board has none.
const QString kOwnColourDot = QStringLiteral("#B9A68C");

QString marked(const QString& label, bool chosen) { return chosen ? ColourWords::chosen(label) : label; }

QIcon dot(const QString& hex, const QMenu& menu) { return QIcon(swatchDot(hex, menu.devicePixelRatioF())); }

}  // namespace

void addTo(QMenu& menu, WendleModel& model, const QUuid& board) {
    addBackground(menu, model, board);
    addGrid(menu, model, board);
}

QMenu* addBackground(QMenu& menu, WendleModel& model, const QUuid& board) {
    const WendleModel::BoardHandle stored = model.boardHandle(board);
    // A board that isn't found and a board without a backdrop both give nullopt, and then Usual is
    // the marked item.
    const std::optional<QString> current = stored ? stored->backdrop : std::nullopt;
    QMenu* sub = menu.addMenu(StylingWords::background());
    WendleModel* m = &model;
    // Makes a handler with its own copies of the id and value, since it runs after addBackground
    // has returned. nullopt clears the backdrop back to the usual one.
    const auto choose = [m, board](std::optional<QString> value) {
        return [m, board, value] { m->colours().setBackdrop(value, board); };
    };
    QObject::connect(sub->addAction(dot(Backdrops::kUsual, *sub), marked(StylingWords::usual(), !current)),
                     &QAction::triggered, sub, choose(std::nullopt));
    const std::vector<Palette::Swatch>& swatches = Palette::backdrops();
    for (std::size_t i = 0; i < swatches.size(); ++i) {
        // Neutrals, tints and deep colours.
        if (i == 6 || i == 12) sub->addSeparator();
        const Palette::Swatch& swatch = swatches[i];
        QObject::connect(sub->addAction(dot(swatch.hex, *sub), marked(swatch.name, current == swatch.key)),
                         &QAction::triggered, sub, choose(swatch.key));
    }
    sub->addSeparator();
    // A swatch is stored by its key and an own colour as text starting with '#', so this one
    // character tells them apart.
    const bool own = current && current->startsWith(u'#');
    QAction* any = sub->addAction(dot(own ? *current : kOwnColourDot, *sub), marked(StylingWords::anyColour(), own));
    // Picked with keys, the panel takes the keyboard.
    PickedByKeys::follow(sub);
    QObject::connect(any, &QAction::triggered, sub, [m, board, sub] {
        // Must stay a named object: it lasts to the end of the handler and so covers the
        // chooseBackdrop call, where a temporary would already be gone.
        const ColourPanel::ByKeyboard keys(PickedByKeys::picked(sub));
        m->colours().chooseBackdrop(board);
    });
    return sub;
}

QMenu* addGrid(QMenu& menu, WendleModel& model, const QUuid& board) {
    const WendleModel::BoardHandle stored = model.boardHandle(board);
    const Palette::Grid current = stored && stored->grid ? *stored->grid : Palette::Grid::dots;
    QMenu* sub = menu.addMenu(StylingWords::grid());
    WendleModel* m = &model;
    for (std::size_t i = 0; i < Palette::allGrids.size(); ++i) {
        const Palette::Grid grid = Palette::allGrids[i];
        // The same index picks the grid and its name, so both lists must keep one order.
        QAction* item = sub->addAction(marked(StylingWords::gridName(int(i)), grid == current));
        QObject::connect(item, &QAction::triggered, sub, [m, board, grid] { m->colours().setGrid(grid, board); });
    }
    return sub;
}

}  // namespace wendle::BackdropItems
