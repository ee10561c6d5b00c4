#include "WendleUI/Styling/AlignItems.h"

#include "WendleModel/WendleModel.h"
#include "WendleUI/Styling/StylingWords.h"

#include <QMenu>

namespace wendle::AlignItems {

namespace {

// The board in front and its picked cards: the marked ones and the selection.
template <class Arrange>
void onPicked(WendleModel& model, const std::function<CardHeights()>& heights, Arrange arrange) {
    const std::optional<QUuid> board = model.boardInFront();
    if (!board) return;
    std::set<QUuid> picked = model.marked();
    if (model.selection()) picked.insert(*model.selection());
    arrange(*board, picked, heights ? heights() : CardHeights{});
}

}  // namespace

void addTo(QMenu& menu, WendleModel& model, std::function<CardHeights()> heights) {
    using Edge = CardSnap::Edge;
    QMenu* align = menu.addMenu(StylingWords::align());
    const auto edge = [&](const QString& title, Edge to) {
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
}

}  // namespace wendle::AlignItems
