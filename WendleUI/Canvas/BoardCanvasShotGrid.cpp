// Presses, menus and file drops on the grids of the shots sections.
#include "WendleModel/Pictures/PhotoIntake.h"
#include "WendleUI/Small/CopyDrop.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/FieldEditor.h"
#include "WendleUI/Canvas/ShotGrids.h"

#include <QDropEvent>
#include <QFileDialog>
#include <QMenu>
#include <QMouseEvent>

namespace wendle {

// A chooser set in choosePhoto_ takes the place of the file dialog. Cancelling the dialog gives an
// empty string, so callers must take empty as no choice.
QString BoardCanvas::askForPhoto(const QString& message) {
    if (choosePhoto_) return choosePhoto_(message);
    return QFileDialog::getOpenFileName(window(), message, QString(),
                                        QStringLiteral("Images (%1)").arg(PhotoIntake::chooserPatterns()));
}

// Run ahead of a press or menu on the grids, which may need a photo or a popup; running it again
// just sets the same two callbacks.
void BoardCanvas::hookShotGrids() {
    ShotGrids& grids = scene_->shotGrids();
    grids.setAskForPhoto([this](const QString& message) { return askForPhoto(message); });
    grids.setPopUp([this](QMenu* menu, QPointF scenePoint) {
        menu->popup(viewport()->mapToGlobal(mapFromScene(scenePoint)));
    });
}

bool BoardCanvas::pressShotGrid(QMouseEvent* event) {
    if (model_.isAway(board())) return false;
    hookShotGrids();
    const QPointF at = mapToScene(event->position().toPoint());
    // A press in the editor being typed in moves its cursor.
    if (FieldEditor* editor = scene_->shotGrids().editor(); editor && editor->contains(editor->mapFromScene(at))) {
        // The base view hands the press on to the editor under the pointer; returning before the
        // grids' own press keeps it from also counting as a press on the grid.
        QGraphicsView::mousePressEvent(event);
        event->accept();
        return true;
    }
    if (!scene_->shotGrids().press(at)) return false;
    event->accept();
    return true;
}

bool BoardCanvas::openShotGridMenu(QPoint viewportPoint, QPoint globalPoint) {
    hookShotGrids();
    QMenu* menu = scene_->shotGrids().menuAt(mapToScene(viewportPoint), this);
    if (!menu) return false;
    // popup() returns at once, so the menu has to outlive this call and deletes itself on closing.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPoint);
    return true;
}

// True means the drop is settled, whether taken or refused; false means it was not for a grid, the
// board is away or there are no files.
bool BoardCanvas::dropOnShotGrid(const QList<QUrl>& urls, QDropEvent* event) {
    if (model_.isAway(board()) || urls.isEmpty()) return false;
    switch (scene_->shotGrids().drop(urls, mapToScene(event->position().toPoint()))) {
    case ShotGrids::Drop::elsewhere: return false;
    case ShotGrids::Drop::refused: event->ignore(); return true;
    case ShotGrids::Drop::taken: acceptAsCopy(event); return true;
    }
    return false;
}

}  // namespace wendle
