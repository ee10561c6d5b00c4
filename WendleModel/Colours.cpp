/*
 * Turns colour choices into edits on one board, named by its id. Menu picks change the board at
 * once through update, while the panel and the sampler answer later through a callback that finds
 * the model by a QPointer and the cards by id. Clearing lastRecord_ first keeps a new choice out
 * of the undo step before it. lastFill_ follows the fills, not a swatch card's colour or a sampled
 * one.
 */
#include "WendleCore/Board/Fills.h"
#include "WendleCore/Board/Palette.h"
#include "WendleModel/WendleModel.h"
#include "WendleModel/WendleWords.h"

#include <QPointer>
#include <algorithm>

// Card and box colours: fills from menus (each pick a fresh undo step), the
// colour panel (a drag in it one undo step, through updateMerging) and the
// screen colour sampler.
namespace wendle {

namespace {

// The panel shows a colour only when it can be read.
std::optional<QString> readable(const QString& colour) {
    // Parsing is only a test here: the text goes on as written, so the panel gets the card's own
    // spelling of the colour.
    if (!Palette::rgb(colour)) return std::nullopt;
    return colour;
}

}  // namespace

void WendleModel::setFill(const std::optional<QString>& fill, const std::set<QUuid>& cards, const QUuid& board) {
    onModelThread();
    lastRecord_.reset();
    update(board, [&](Board& b) { Fills::fillCards(b, cards, fill); });
    // Set whatever fillCards did, so a pick that coloured no card still becomes the last fill, and
    // a fill of none clears it.
    lastFill_ = fill;
}

void WendleModel::setBoxFill(const std::optional<QString>& fill, const QUuid& section, const QString& key,
                             const QUuid& board) {
    onModelThread();
    lastRecord_.reset();
    update(board, [&](Board& b) { Fills::fillBox(b, section, key, fill); });
    lastFill_ = fill;
}

void WendleModel::chooseColour(const QUuid& card, const QUuid& board) {
    onModelThread();
    lastRecord_.reset();
    // Stays empty when the board or card is gone or the card's text is no colour; the panel is
    // still opened then.
    std::optional<QString> shown;
    if (const BoardHandle b = boardHandle(board)) {
        const auto found = std::find_if(b->free.begin(), b->free.end(), [&](const FreeCard& c) { return c.id == card; });
        if (found != b->free.end()) shown = readable(found->text);
    }
    if (!colourHooks_.openPanel) return;
    QPointer<WendleModel> self(this);
    colourHooks_.openPanel(ColourRequest{WendleWords::colourPanelTitle(), shown, std::nullopt, [self, card, board](const QString& hex) {
                                             if (!self) return;
                                             self->updateMerging(board, [&](Board& b) { Fills::setCardText(b, card, hex); });
                                         }});
}

void WendleModel::chooseFill(const std::set<QUuid>& cards, const std::optional<ActiveBox>& box,
                             const std::optional<QString>& current, const QString& title,
                             const std::optional<QString>& target, const QUuid& board) {
    onModelThread();
    lastRecord_.reset();
    const std::optional<Palette::Swatch> swatch = Palette::fill(current);
    const QString shown = swatch ? swatch->hex : QStringLiteral("#FFFFFF");
    if (!colourHooks_.openPanel) return;
    QPointer<WendleModel> self(this);
    auto change = [self, cards, box, board](const QString& hex) {
        if (!self) return;
        self->updateMerging(board, [&](Board& b) {
            // fillBox is tried anew for every colour of the drag, and when it returns false the
            // cards take that colour instead.
            if (!box || !Fills::fillBox(b, box->section, box->key, hex)) Fills::fillCards(b, cards, hex);
        });
        self->lastFill_ = hex;
    };
    colourHooks_.openPanel(ColourRequest{title, readable(shown), target, std::move(change)});
}

void WendleModel::sampleColour(const QUuid& card, const QUuid& board) {
    onModelThread();
    if (!colourHooks_.sampleScreen) return;
    QPointer<WendleModel> self(this);
    colourHooks_.sampleScreen([self, card, board](std::optional<QString> hex) {
        // A cancelled or unreadable pick ends before lastRecord_ is cleared, so it touches neither
        // the board nor the undo record.
        if (!self || !hex || !Palette::rgb(*hex)) return;
        self->lastRecord_.reset();
        self->update(board, [&](Board& b) { Fills::setCardText(b, card, *hex); });
    });
}

void WendleModel::setColourHooks(ColourHooks hooks) {
    onModelThread();
    colourHooks_ = std::move(hooks);
}

}  // namespace wendle
