#pragma once
#include "WendleCore/Layout/Geometry.h"
#include "WendleUI/Canvas/CardActions.h"
#include "WendleUI/Canvas/CardHooks.h"
#include "WendleUI/Canvas/SectionDrag.h"

#include <QGraphicsView>
#include <QPixmap>
#include <QUuid>
#include <functional>
#include <optional>
#include <set>

class QMenu;
class QNativeGestureEvent;
class QTimer;

namespace wendle {

class BoardScene;
class WendleModel;

// The board on screen: a view of the board's scene through the model's camera
// and zoom, which it follows and which its gestures alone write. The wheel and
// touchpad pan (Shift: sideways), Ctrl+wheel and pinches zoom about the
// pointer, Space+drag and middle-drag pan; on the empty board a click clears
// the picks, a drag picks by rubber band and a double-click writes a new
// note. Keys go through an application filter that stands aside under a modal
// dialog and while text is typed. The backdrop and its grid stay fixed to the
// view.
class BoardCanvas final : public QGraphicsView {
    Q_OBJECT
public:
    explicit BoardCanvas(WendleModel& model, QWidget* parent = nullptr);
    ~BoardCanvas() override;

    void showBoard(const QUuid& board);
    BoardScene& boardScene() const { return *scene_; }
    WendleModel& model() const { return model_; }
    const QUuid& board() const;
    // The board point shown at a point of the viewport, and back.
    Point boardPoint(QPointF viewportPoint) const;
    QPointF viewportPoint(Point board) const;
    bool spaceHeld() const { return spaceHeld_; }

    // Asks for the hero video's movie file; empty: cancelled. A file dialog for videos unless set.
    void setMovieChooser(std::function<QString()> choose) { chooseMovie_ = std::move(choose); }
    // The movie file the user chooses, with the message as the dialog's title; empty: cancelled.
    QString askForMovie(const QString& message);

    // The menu of a section's title strip; none for an unknown section.
    QMenu* sectionMenu(const QUuid& section, QWidget* parent);

    // What the cards' tools reach outside the canvas; tools without a hook are not shown.
    void setCardHooks(CardHooks hooks);
    CardActions& cardActions() { return actions_; }
    // The context menu of a top-level card; none for an unknown card or a board away.
    QMenu* cardMenu(const QUuid& card, QWidget* parent);
    // A tool tag dropped at a viewport point ("veskar-wendle-tool:" payloads).
    void setToolDrop(std::function<void(const QString& tag, Point at)> drop) { toolDrop_ = std::move(drop); }

    // The keys of the board, as the application filter hands them over; true: taken.
    bool takeKey(QKeyEvent* event);

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void drawBackground(QPainter* painter, const QRectF& rect) override;
    void drawForeground(QPainter* painter, const QRectF& rect) override;
    bool focusNextPrevChild(bool next) override;

private:
    void followCamera();
    void fit(bool move);
    void pinch(QNativeGestureEvent* event);
    bool standsAside(QObject* receiver) const;
    bool takeSpace(QKeyEvent* event);
    bool takeDelete();
    void clearPicks();
    void escape();
    void updateCursor();
    // The thing under a viewport point: a card, section or line id; none: the empty board.
    std::optional<QUuid> thingAt(QPoint viewportPoint) const;
    void endRubberBand();
    // Free cards (BoardCanvasCards.cpp): the pill, the buttons on faces, clicks, double-clicks and menus.
    bool pressCard(QMouseEvent* event, const std::optional<QUuid>& thing);
    bool doubleClickCard(QMouseEvent* event, const std::optional<QUuid>& thing);
    bool openCardMenu(const std::optional<QUuid>& card, QPoint globalPoint);
    bool takeMenuKey(QKeyEvent* event);
    // Sections moved and sized by hand (BoardCanvasSections.cpp).
    bool pressSection(QMouseEvent* event, const std::optional<QUuid>& thing);
    bool dragSection(QMouseEvent* event);
    bool releaseSection(QMouseEvent* event);

    WendleModel& model_;
    BoardScene* scene_;
    std::set<QUuid> fitted_;
    // The zoom last shown, and the wait after a zoom before faces are cached again.
    double shownZoom_ = 0;
    QTimer* zoomRest_;
    bool filtering_ = false;

    // Panning.
    bool spaceHeld_ = false;
    std::optional<Point> panStart_;
    QPointF panFrom_;
    // Pinching.
    std::optional<double> pinchStart_;
    Point pinchCamera_;
    QPointF pinchAt_;
    double magnification_ = 1;
    // A press on the empty board: where, and the rubber band once it moved 3 points.
    std::optional<QPointF> pressAt_;
    std::optional<QRectF> marquee_;
    // A line drawn in line mode: its start and current end, on the board.
    std::optional<std::pair<Point, Point>> drawing_;
    // A section being moved or sized.
    std::optional<SectionDrag> sectionDrag_;
    std::function<QString()> chooseMovie_;
    CardHooks hooks_;
    CardActions actions_;
    std::function<void(const QString&, Point)> toolDrop_;
    // A press on the hero-video card of an empty board.
    bool pressHeroCard(QMouseEvent* event);

    // The grid's tile for the last grid, colour and pixel ratio.
    QPixmap tile_;
    QString tileKey_;
};

}  // namespace wendle
