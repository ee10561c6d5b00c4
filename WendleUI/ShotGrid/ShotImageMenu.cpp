/*
 * Fills a menu with the actions for one shot's picture and passes each choice on to the model's
 * shots. The upload path asks for a file first and is callable without the menu.
 */
#include "WendleUI/ShotGrid/ShotImageMenu.h"

#include "WendleModel/WendleModel.h"

#include <QMenu>

namespace wendle::ShotImageMenu {

QString chooseFromBoard() { return QStringLiteral("Choose Image from the Board…"); }
QString uploadNew() { return QStringLiteral("Upload a New Image…"); }
QString crop() { return QStringLiteral("Crop Image…"); }
QString remove() { return QStringLiteral("Remove Image"); }
QString askMessage() {
    return QStringLiteral("Choose an image for this shot. It's copied into Veskar Wendle; the original isn't touched.");
}

void fill(QMenu& menu, WendleModel& model, const QUuid& board, const Shot& shot, double shape, AskForPhoto ask) {
    // The actions fire after fill() has returned, so they hold copies of the ids, the shape and
    // ask, never the shot itself. The model is held by pointer and has to outlive the menu; with
    // the menu as context the connections end with it.
    WendleModel* m = &model;
    const QUuid id = shot.id;
    QObject::connect(menu.addAction(chooseFromBoard()), &QAction::triggered, &menu,
                     [m, board, id, shape] { m->shots().setShotImagePick(ShotImagePick(board, id, shape)); });
    QObject::connect(menu.addAction(uploadNew()), &QAction::triggered, &menu,
                     [m, board, id, shape, ask] { uploadShotImage(*m, board, id, shape, ask); });
    // Without a frame there is nothing to crop or remove, so the menu ends after two items.
    if (!shot.frame) return;
    QObject::connect(menu.addAction(crop()), &QAction::triggered, &menu,
                     [m, board, id, shape] { m->shots().reframeShot(id, shape, board); });
    menu.addSeparator();
    QObject::connect(menu.addAction(remove()), &QAction::triggered, &menu,
                     [m, board, id] { m->shots().removeShotFrame(id, board); });
}

void uploadShotImage(WendleModel& model, const QUuid& board, const QUuid& shot, double shape, const AskForPhoto& ask) {
    // A missing ask and a cancelled question both end as an empty path, and the model is left
    // alone.
    const QString photo = ask ? ask(askMessage()) : QString();
    if (photo.isEmpty()) return;
    model.shots().dropShotFrame(shot, photo, shape, board);
}

}  // namespace wendle::ShotImageMenu
