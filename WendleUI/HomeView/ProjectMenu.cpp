#include "WendleUI/HomeView/ProjectMenu.h"

#include "WendleUI/HomeView/HomeWords.h"
#include "WendleUI/HomeView/ProjectCard.h"

#include <QMenu>

#include <functional>
#include <utility>
#include <vector>

namespace wendle {

QMenu* projectMenu(WendleModel& model, const PlanningHost& host, const Board& board, std::function<void()> askDelete,
                   QWidget* parent) {
    auto* menu = new QMenu(parent);
    const QUuid id = board.id;
    WendleModel* m = &model;
    menu->addAction(HomeWords::menuOpen(), [m, id] { ProjectCard::open(*m, id, WendleModel::BoardTab::board); });
    menu->addAction(HomeWords::menuOpenShotList(), [m, id] { ProjectCard::open(*m, id, WendleModel::BoardTab::shots); });
    // Moving a board to another computer is offered only where the program
    // answers it: an item with nothing behind it would do nothing when chosen.
    std::vector<std::pair<QString, std::function<void()>>> handoff;
    if (!board.away) {
        if (host.askSendAway) handoff.push_back({HomeWords::menuSendAway(), [ask = host.askSendAway, id] { ask(id); }});
    } else {
        if (host.bringHere && host.waitingFor(id))
            handoff.push_back({HomeWords::menuBringHere(), [bring = host.bringHere, id] { bring(id); }});
        if (host.askTakeBack) handoff.push_back({HomeWords::menuTakeBack(), [ask = host.askTakeBack, id] { ask(id); }});
    }
    menu->addSeparator();
    for (auto& [text, act] : handoff) menu->addAction(text, std::move(act));
    if (!handoff.empty()) menu->addSeparator();
    QAction* remove = menu->addAction(HomeWords::menuDelete(), std::move(askDelete));
    remove->setEnabled(!board.away);
    return menu;
}

}  // namespace wendle
