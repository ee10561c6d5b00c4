/*
 * Builds the Align and Distribute submenus and, when an item is chosen, hands the picked cards to
 * the model's arranging. Each handler goes through onPicked, which asks for the board, the picks
 * and the heights at that moment, so the items act on the state as it is then. Whether Distribute
 * can be chosen is settled earlier, while the menu is built.
 */
#include "WendleUI/Styling/AlignItems.h"

#include "WendleCore/Layout/CardArrange.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Styling/StylingWords.h"

#include <QMenu>

namespace wendle::AlignItems {

namespace {

// The picked cards: the marked ones and the selection.
std::set<QUuid> pickedIn(const WendleModel& model) {
    // A copy, so adding the selection leaves the model's marks alone. As a set it holds a card
    // that is both marked and selected once.
    std::set<QUuid> picked = model.marked();
    if (model.selection()) picked.insert(*model.selection());
    return picked;
}

// The board in front and its picked cards.
template <class Arrange>
void onPicked(WendleModel& model, const std::function<CardHeights()>& heights, Arrange arrange) {
    const std::optional<QUuid> board = model.boardInFront();
    if (!board) return;
    // An empty heights function is allowed: calling it would throw, so an empty CardHeights goes
    // in instead.
    arrange(*board, pickedIn(model), heights ? heights() : CardHeights{});
}

}  // namespace

std::size_t loosePicked(const WendleModel& model) {
    const std::optional<QUuid> front = model.boardInFront();
    const WendleModel::BoardHandle board = front ? model.boardHandle(*front) : nullptr;
    return board ? pickedFrames(*board, pickedIn(model), {}).size() : 0;
}

void addTo(QMenu& menu, WendleModel& model, std::function<CardHeights()> heights) {
    using Edge = CardSnap::Edge;
    QMenu* align = menu.addMenu(StylingWords::align());
    const auto edge = [&](const QString& title, Edge to) {
        // The menu is the connection's context, so the handlers end with it. Each copies heights,
        // because the parameter is gone once addTo returns; the model is held by reference and
        // must outlive the menu.
        QObject::connect(align->addAction(title), &QAction::triggered, &menu, [&model, heights, to] {
            onPicked(model, heights, [&](const QUuid& board, const std::set<QUuid>& picked, const CardHeights& h) {
                model.arranging().align(to, board, picked, h);
            });
        });
    };
    edge(StylingWords::leftEdges(), Edge::left);
    edge(StylingWords::centres(), Edge::centre);
    edge(StylingWords::rightEdges(), Edge::right);
    align->addSeparator();
    edge(StylingWords::tops(), Edge::top);
    edge(StylingWords::middles(), Edge::middle);
    edge(StylingWords::bottoms(), Edge::bottom);
    QMenu* distribute = menu.addMenu(StylingWords::distribute());
    const auto spread = [&](const QString& title, bool across) {
        QObject::connect(distribute->addAction(title), &QAction::triggered, &menu, [&model, heights, across] {
            onPicked(model, heights, [&](const QUuid& board, const std::set<QUuid>& picked, const CardHeights& h) {
                model.arranging().distribute(across, board, picked, h);
            });
        });
    };
    spread(StylingWords::evenlyAcross(), true);
    spread(StylingWords::evenlyDown(), false);
    // Two cards have nothing between them to space: shown, not to be chosen.
    distribute->menuAction()->setEnabled(loosePicked(model) >= CardSnap::kFewestSpaced);
}

}  // namespace wendle::AlignItems
