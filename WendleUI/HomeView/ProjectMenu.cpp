#include "WendleUI/HomeView/ProjectMenu.h"

#include "WendleUI/HomeView/HomeWords.h"
#include "WendleUI/HomeView/ProjectCard.h"

#include <QMenu>

namespace wendle {

QMenu* projectMenu(WendleModel& model, const PlanningHost& host, const Board& board, std::function<void()> askDelete,
                   QWidget* parent) {
    auto* menu = new QMenu(parent);
    const QUuid id = board.id;
    WendleModel* m = &model;
    menu->addAction(HomeWords::menuOpen(), [m, id] { ProjectCard::open(*m, id, WendleModel::BoardTab::board); });
    menu->addAction(HomeWords::menuOpenShotList(), [m, id] { ProjectCard::open(*m, id, WendleModel::BoardTab::shots); });
    menu->addSeparator();
    if (!board.away) {
        menu->addAction(HomeWords::menuSendAway(), [ask = host.askSendAway, id] {
            if (ask) ask(id);
        });
    } else {
        if (host.waitingFor(id))
            menu->addAction(HomeWords::menuBringHere(), [bring = host.bringHere, id] {
                if (bring) bring(id);
            });
        menu->addAction(HomeWords::menuTakeBack(), [ask = host.askTakeBack, id] {
            if (ask) ask(id);
        });
    }
    menu->addSeparator();
    QAction* remove = menu->addAction(HomeWords::menuDelete(), std::move(askDelete));
    remove->setEnabled(!board.away);
    return menu;
}

}  // namespace wendle
