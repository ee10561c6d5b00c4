#pragma once
#include "WendleUI/ShotGrid/ShotImageMenu.h"

#include <QList>
#include <QPointer>
#include <QPointF>
#include <QRect>
#include <QPainter>
#include <QRegion>
#include <QTransform>
#include <QUrl>
#include <QUuid>
#include <functional>
#include <optional>
#include <vector>

class QGraphicsItem;

class QMenu;
class QWidget;

namespace wendle {

class BoardScene;
class FieldEditor;
class SceneHeadingItem;
class ShotGridItem;
class ShotTileItem;
class WendleModel;

// The grids of the shown board's shots sections, kept as children of the
// sections' items in line with the board, the focus and the pick, with the one
// editor of the description or scene title being typed in. Presses, menus and
// drops the canvas routes here act on the model.
class ShotGrids final {
public:
    // How a drop over the grids went.
    enum class Drop { elsewhere, refused, taken };
    // Shows a menu for a press at a scene point (the "Change" button's).
    using PopUp = std::function<void(QMenu* menu, QPointF scenePoint)>;

    ShotGrids(WendleModel& model, BoardScene& scene);
    ~ShotGrids();

    // After the section items are drawn.
    void follow();
    ShotGridItem* grid(const QUuid& section) const;
    ShotTileItem* tileAt(QPointF scenePoint) const;
    SceneHeadingItem* headingAt(QPointF scenePoint) const;
    // Tiles and headings keep their drawing in device pixels unless off.
    void setCaching(bool on);
    // The editor of the description or title being typed in, if any.
    FieldEditor* editor() const;
    void redrawPictures();
    // The view's pixels the grids' tiles cover opaquely (see ShotGridItem::opaqueArea).
    QRegion opaqueArea(const QTransform& sceneToView, const QRect& view) const;
    // Before a frame of the view showing `seen` (scene points) with `painter`:
    // the tiles' pictures near it are made ahead (see ShotGridItem::prepare).
    void prepare(const QRectF& seen, const QPainter& painter);
    // For the canvas's accessible children: a section's headings and tiles in
    // reading order, the tile or heading of a shot or scene id, its name, and
    // its press (a tile's picks its shot).
    std::vector<QGraphicsItem*> readingOrder(const QUuid& section) const;
    QGraphicsItem* itemFor(const QUuid& id) const;
    static QUuid idOf(const QGraphicsItem* item);
    static QString nameOf(const QGraphicsItem* item);
    static bool pickedIn(const QGraphicsItem* item);
    void press(const QUuid& id);

    // A left press on an editable board: false when it hit nothing of a grid.
    bool press(QPointF scenePoint);
    // The menu of a tile's picture, a tile or a heading; none elsewhere and read-only.
    QMenu* menuAt(QPointF scenePoint, QWidget* parent);
    // Files dragged over the board: the editable tile under the point lights up.
    void setDragAt(std::optional<QPointF> scenePoint);
    // Files let go over a tile's picture: the first photo by name becomes its frame.
    Drop drop(const QList<QUrl>& urls, QPointF scenePoint);

    void setAskForPhoto(ShotImageMenu::AskForPhoto ask) { ask_ = std::move(ask); }
    void setPopUp(PopUp popUp) { popUp_ = std::move(popUp); }
    // Ends typing in any text of the scene, then picks the shot.
    void pick(const QUuid& shot);
    // The keyboard opens the description of the shot's editable tile for
    // typing, as a click on it does; the tile gets the keyboard back once the
    // typing ends.
    void typeDescription(const QUuid& shot);

private:
    ShotTileItem* editableTileAt(QPointF scenePoint) const;
    void pressTile(ShotTileItem& tile, QPointF scenePoint);
    void pressHeading(SceneHeadingItem& heading, QPointF scenePoint);
    void addShotToGrid(const ShotGridItem& grid);
    void focusBox(const QUuid& section, const QString& key, bool typing);
    // The keyboard back to a scene's title in its heading, or to a shot's tile.
    void focusBack(const QUuid& section, const QUuid& id);
    // Tab (next) or Shift+Tab in the description or title of `from` being
    // typed in: on to type in the grid's next or previous one.
    void tabToField(const QUuid& section, const QUuid& from, bool next);
    void followEditor();
    void dropEditor();

    WendleModel& model_;
    BoardScene& scene_;
    // Held weakly: a section that goes takes its grid and the editor with it.
    QPointer<FieldEditor> editor_;
    QString editorKey_;
    QUuid fromKeys_;  // the scene whose title, or the shot whose description, the keyboard is opening for typing
    ShotImageMenu::AskForPhoto ask_;
    PopUp popUp_;
    QUuid lit_;  // the shot whose tile files are dragged over
    bool caching_ = true;
};

}  // namespace wendle
