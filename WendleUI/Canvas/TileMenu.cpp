/*
 * Builds a picture's context menu, wiring each entry either to a hook from outside the canvas or
 * straight to the model. The entries act later, when triggered, so they carry what they need with
 * them.
 */
#include "WendleUI/Canvas/TileMenu.h"

#include "WendleModel/PictureDrops.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Canvas/TileWords.h"

#include <QMenu>

namespace wendle::TileMenu {

QMenu* build(WendleModel& model, const TileHooks& hooks, const MediaItem& item, const QUuid& board,
             const std::function<void()>& caption, QWidget* parent) {
    auto* menu = new QMenu(parent);
    const QUuid id = item.id;
    const auto hook = [&](const QString& title, const TileHooks::Act& act) {
        // The hook and both ids are copied, since this function's references may be gone by the
        // time the entry is triggered. With the menu as context, the connection ends with it.
        if (act) QObject::connect(menu->addAction(title), &QAction::triggered, menu, [act, id, board] { act(id, board); });
    };
    const auto action = [&](const QString& title, std::function<void()> run) {
        QObject::connect(menu->addAction(title), &QAction::triggered, menu, std::move(run));
    };
    // Held as a bare pointer by the entries below, so the model must outlive the menu.
    WendleModel* m = &model;
    hook(TileWords::viewFullSize(), hooks.viewPicture);
    hook(TileWords::makeShot(), hooks.makeShot);
    action(TileWords::setAsCover(), [m, id, board] { PictureDrops::setCover(*m, id, board); });
    // A caption of spaces is still a caption here.
    const bool captioned = item.caption && !item.caption->isEmpty();
    action(captioned ? TileWords::editCaption() : TileWords::addCaption(), caption);
    if (!item.isLoop) hook(TileWords::cropAndTurn(), hooks.cropPicture);
    hook(TileWords::takeColours(), hooks.takeColours);
    menu->addSeparator();
    action(TileWords::remove(), [m, id, board] { PictureDrops::removePicture(*m, id, board); });
    return menu;
}

}  // namespace wendle::TileMenu
