#pragma once
#include "WendleCore/Board/Board.h"
#include "WendleModel/ActiveBox.h"
#include "WendleUI/ShotGrid/ShotTileItem.h"

#include <QGraphicsItem>
#include <QPainter>
#include <QHash>
#include <QRegion>
#include <QTransform>
#include <QUuid>
#include <optional>
#include <utility>
#include <vector>

namespace wendle {

class SceneHeadingItem;
class ShotGridButton;
class ShotTileItem;
namespace ShotGrid { struct Layout; }

// The shot list drawn in a shots section below its title strip: a tile per
// shot of the scenes shown, a heading over each scene from two scenes on, and
// (editable) the row that adds a shot or a scene under the lowest of them.
// It follows the board by difference: tiles are kept by shot id and drawn
// again only when what they show changed. It draws the tiles in view itself,
// each from a picture of it while the zoom rests; the scene then passes over
// the tiles out of view without visiting each.
class ShotGridItem final : public QGraphicsItem {
public:
    static constexpr double kAddRowHeight = 20;

    struct Input {
        const Board* board = nullptr;
        QUuid section;
        QSizeF content;  // the section's frame less its title strip
        bool dark = false;
        bool readOnly = false;
        std::optional<ActiveBox> active;
        std::optional<QUuid> picked;
    };

    ShotGridItem(QGraphicsItem* parent, ShotPictureSource pictures, ShotPictureLost lost);
    void follow(const Input& input);
    const QUuid& section() const { return section_; }
    // The tiles in the order shown, and one by shot id.
    std::vector<ShotTileItem*> tiles() const;
    // The tile of the first shot with this id.
    ShotTileItem* tile(const QUuid& shot) const { return tiles_.value({shot, 0}); }
    const std::vector<SceneHeadingItem*>& headings() const { return headings_; }
    // The index of the heading's scene among the board's scenes (all shown when editable).
    std::int64_t sceneIndex(const QUuid& scene) const;
    // The add row's two buttons in the grid's coordinates; empty read-only.
    QRectF addShotRect() const;
    QRectF addSceneRect() const;
    QPointF addRowAt() const { return addRow_; }
    // The keyboard's stops on the add row's two buttons; none read-only.
    std::vector<QGraphicsItem*> keyStops() const;
    // Redraws the tiles whose picture is another now (a copy came in, or a sharper one is wanted).
    void redrawPictures();
    // Tiles and headings keep their drawing in device pixels unless off (while
    // the zoom moves, and on paper).
    void setCaching(bool on);
    // The view's pixels (by `sceneToView`, within `view`) that tiles in view
    // cover wholly and opaquely: nothing drawn under them there shows.
    QRegion opaqueArea(const QTransform& sceneToView, const QRect& view) const;
    using QGraphicsItem::opaqueArea;
    // Before a frame showing `seen` (scene points) with `painter`, while the
    // zoom rests: the tiles out of view but within half a screen of it that
    // have no picture at the painter's scale start making one on a thread of
    // their own, so a tile coming into view is copied, not drawn (those in
    // view make theirs as they are drawn); the pictures of tiles more than a
    // screen away are let go.
    void prepare(const QRectF& seen, const QPainter& painter);
    // How many tiles keep a picture of themselves now, and make one.
    std::size_t keptPictures() const;
    std::size_t preparingPictures() const;
    std::size_t preparedPictures() const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    // Following the board: the tiles by shot id (new ones made, gone ones
    // deleted, the rest shown anew), and the headings by position among the
    // scenes shown, each where the layout puts it.
    void followTiles(const Input& in, const std::vector<ShotScene>& scenes, const ShotGrid::Layout& layout);
    void followHeadings(const Input& in, const std::vector<ShotScene>& scenes, const ShotGrid::Layout& layout);
    // The tiles meeting `seen` (the grid's points), each at its place; the
    // pictures of those far out of `reach` let go.
    void paintTiles(QPainter& p, const QRectF& seen, const QRectF& reach);
    void paintAddRow(QPainter& p) const;

    ShotPictureSource pictures_;
    ShotPictureLost lost_;
    QUuid section_;
    QSizeF content_;
    QRectF drawn_;  // the content box and all the grid draws, below it too
    bool dark_ = false;
    bool readOnly_ = false;
    bool caching_ = true;
    QPointF addRow_;
    ShotGridButton* addShotStop_;
    ShotGridButton* addSceneStop_;
    // A tile's key: its shot's id and how many shots before it carry that id
    // (a stored board may hold two with one), so each shot has a tile in its place.
    using TileKey = std::pair<QUuid, int>;
    std::vector<TileKey> order_;
    QHash<TileKey, ShotTileItem*> tiles_;
    std::vector<SceneHeadingItem*> headings_;
    std::vector<QUuid> sceneIDs_;
    // Pictures let go by tiles far out of view, drawn over by tiles coming
    // into view (all tiles of a grid are of one size).
    std::vector<QImage> spares_;
};

}  // namespace wendle
