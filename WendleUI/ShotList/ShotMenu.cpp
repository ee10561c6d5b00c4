/*
 * Builds a shot's context menu, whose actions keep ids and a guarded model pointer rather than the
 * shot itself, and shows it without waiting for a choice.
 */
#include "WendleUI/ShotList/ShotMenu.h"

#include "WendleModel/Shots/BoardShots.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/ShotList/ShotListWords.h"

#include <QMenu>
#include <QPointer>

namespace wendle::ShotMenu {

QMenu* build(WendleModel& model, const QUuid& board, const Shot& shot, QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("shotMenu"));
    // The menu outlives this call, so every action checks that the model still exists before using
    // it.
    QPointer<WendleModel> m(&model);
    const QUuid id = shot.id;
    menu->addAction(shot.done ? ShotListWords::markNotShot() : ShotListWords::markShot(), menu, [m, id, board] {
        if (m) m->shots().toggleDone(id, board);
    });
    menu->addAction(shot.mustHave ? ShotListWords::makeOptional() : ShotListWords::markMustHave(), menu, [m, id, board] {
        // Flips the value found at the click, even if it has changed since the words were chosen.
        if (m) m->shots().updateShot(id, board, [](Shot& s) { s.mustHave = !s.mustHave; });
    });
    menu->addSeparator();
    QAction* remove = menu->addAction(ShotListWords::deleteShot(), menu, [m, id, board] {
        if (m) m->shots().removeShot(id, board);
    });
    remove->setObjectName(QStringLiteral("deleteShot"));
    return menu;
}

void popUp(WendleModel& model, const QUuid& board, const Shot& shot, QWidget* parent, QPoint at) {
    QMenu* menu = build(model, board, shot, parent);
    // popup returns at once, so the menu has to delete itself on closing.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(at);
}

}  // namespace wendle::ShotMenu
