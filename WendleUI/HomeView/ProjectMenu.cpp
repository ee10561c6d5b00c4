#include "WendleUI/HomeView/ProjectMenu.h"

#include "WendleUI/HomeView/HomeWords.h"
#include "WendleUI/HomeView/ProjectCard.h"

#include "WendleModel/Handoff/BoardHandoff.h"

#include <QMenu>

#include <functional>
#include <utility>
#include <vector>

namespace wendle {

QMenu* projectMenu(WendleModel& model, const Board& board, std::function<void()> askDelete, QWidget* parent) {
    auto* menu = new QMenu(parent);
    const QUuid id = board.id;
    WendleModel* m = &model;
    menu->addAction(HomeWords::menuOpen(), [m, id] { ProjectCard::open(*m, id, WendleModel::BoardTab::board); });
    menu->addAction(HomeWords::menuOpenShotList(), [m, id] { ProjectCard::open(*m, id, WendleModel::BoardTab::shots); });
    // Moving the project to the other computer, bringing it back here, or taking it back.
    // While it moves, none of them would do anything: they show greyed.
    menu->addSeparator();
    std::vector<QAction*> moves;
    if (!board.away) {
        moves.push_back(menu->addAction(HomeWords::menuSendAway(), [m, id] { m->handoff().setAskSendAway(id); }));
    } else {
        if (m->handoff().waiting(id))
            moves.push_back(menu->addAction(HomeWords::menuBringHere(), [m, id] { m->handoff().bringHere(id); }));
        moves.push_back(menu->addAction(HomeWords::menuTakeBack(), [m, id] { m->handoff().setAskTakeBack(id); }));
    }
    for (QAction* move : moves) move->setEnabled(!m->handoff().moving(id));
    menu->addSeparator();
    QAction* remove = menu->addAction(HomeWords::menuDelete(), std::move(askDelete));
    remove->setEnabled(!board.away);
    return menu;
}

}  // namespace wendle
