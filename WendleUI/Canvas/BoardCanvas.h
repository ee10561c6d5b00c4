#pragma once
#include "WendleCore/Layout/CardSnap.h"
#include "WendleCore/Layout/Geometry.h"
#include "WendleUI/Canvas/BoxDrag.h"
#include "WendleUI/Canvas/CardActions.h"
#include "WendleUI/Canvas/CardDrag.h"
#include "WendleUI/Canvas/CardHooks.h"
#include "WendleUI/Canvas/CardSizing.h"
#include "WendleUI/Canvas/SectionDrag.h"
#include "WendleUI/Canvas/TileHooks.h"
#include "WendleUI/Canvas/ViewBackdrop.h"

#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QPixmap>
#include <QPointer>
#include <QUuid>
#include <functional>
#include <optional>
#include <set>
#include <utility>
#include <vector>

class QDrag;
class QGraphicsSceneDragDropEvent;
class QMenu;
class QNativeGestureEvent;
class QTimer;

namespace wendle {

class BoardScene;
class BudgetRowItem;
class CallSheetItem;
class CardItem;
struct DroppedItems;
class CaptionPopup;
class FaceWarmer;
class HeroVideoBox;
class PictureTile;
class SectionItem;
class ShotGridButton;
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
    // Where the scene draws a card (a card in a column lies where the column
    // lays it out, not at the place it kept); none when it draws no such card.
    std::optional<QPointF> cardDrawnAt(const QUuid& card) const;
    // The cards' laid-out heights, as the scene measured them.
    const CardHeights& cardHeights() const;
    WendleModel& model() const { return model_; }
    const QUuid& board() const;
    // The board point shown at a point of the viewport, and back.
    Point boardPoint(QPointF viewportPoint) const;
    QPointF viewportPoint(Point board) const;
    bool spaceHeld() const { return spaceHeld_; }
    // The zoom has rested and the face pictures it caches then are drawn.
    bool atRest() const;

    // Asks for the hero video's movie file; empty: cancelled. A file dialog for videos unless set.
    void setMovieChooser(std::function<QString()> choose) { chooseMovie_ = std::move(choose); }
    // The movie file the user chooses, with the message as the dialog's title; empty: cancelled.
    QString askForMovie(const QString& message);
    // Asks for a shot's photo file, with the message as the dialog's caption;
    // empty: cancelled. A file dialog for images unless set.
    void setPhotoChooser(std::function<QString(const QString&)> choose) { choosePhoto_ = std::move(choose); }
    QString askForPhoto(const QString& message);
    // Asks for a budget line's receipt (a photo or PDF); empty: cancelled. A
    // file dialog over the window unless set.
    void setReceiptChooser(std::function<QString()> choose) { chooseReceipt_ = std::move(choose); }
    QString askForReceipt();

    // The menu of a section's title strip; none for an unknown section, or on a
    // board away on the other computer, which is only read.
    QMenu* sectionMenu(const QUuid& section, QWidget* parent);

    // What the cards' tools reach outside the canvas; tools without a hook are not shown.
    void setCardHooks(CardHooks hooks);
    CardActions& cardActions() { return actions_; }
    // The context menu of a top-level card; none for an unknown card or a board away.
    QMenu* cardMenu(const QUuid& card, QWidget* parent);
    // The context menu of a line; none for an unknown line or a board away.
    QMenu* lineMenu(const QUuid& line, QWidget* parent);
    // Opens the field the line's label is written in; the editor, none for an unknown line.
    QWidget* editLineLabel(const QUuid& line);
    // A tool tag dropped at a viewport point ("veskar-wendle-tool:" payloads).
    void setToolDrop(std::function<void(const QString& tag, Point at)> drop) { toolDrop_ = std::move(drop); }

    // What the picture tiles' menus reach outside the canvas; entries without a hook are not shown.
    void setTileHooks(TileHooks hooks) { tileHooks_ = std::move(hooks); }
    // The menu of a section picture; none for an unknown picture or a board away.
    QMenu* tileMenu(const QUuid& picture, QWidget* parent);
    // The caption field of a section picture, open under its tile.
    void openCaption(const QUuid& picture);
    CaptionPopup* captionPopup() const;
    // Runs a picture tile's drag; by default the desktop's drag and drop.
    void setDragRunner(std::function<void(QDrag&)> run) { runDrag_ = std::move(run); }
    // Where the drag being let go began, for a stand-in of the desktop's drag
    // (which alone tells a drop where its drag began); none: the desktop tells.
    void setDragSource(QObject* source) { dragSource_ = source; }
    // The tile under a viewport point.
    PictureTile* tileAt(QPoint viewportPoint) const;
    // The menu of the empty board, made fresh for each opening; unset: none.
    void setBoardMenu(std::function<QMenu*(QWidget* parent)> make) { boardMenu_ = std::move(make); }
    // Opens the empty board's menu at a viewport point; false when there is none.
    bool openBoardMenu(QPoint viewportPoint);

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
    bool writePicked();
    void escape();
    void updateCursor();
    // The thing under a viewport point: a card, section or line id; none: the empty board.
    std::optional<QUuid> thingAt(QPoint viewportPoint) const;
    // The band from where it began to the board point under the viewport point.
    void stretchRubberBand(QPointF viewportPoint);
    void endRubberBand();
    // Free cards (BoardCanvasCards.cpp): the pill, the buttons on faces, clicks, double-clicks and menus.
    bool pressCard(QMouseEvent* event, const std::optional<QUuid>& thing);
    // On a board that cannot be edited only a link's "Open" and a talent's profile take a press.
    bool pressOpenLink(QMouseEvent* event, const std::optional<QUuid>& thing);
    bool doubleClickCard(QMouseEvent* event, const std::optional<QUuid>& thing);
    // Whether a field or note being typed in is under a viewport point.
    bool typingAt(QPoint viewportPoint) const;
    bool openCardMenu(const std::optional<QUuid>& card, QPoint globalPoint);
    bool takeMenuKey(QKeyEvent* event);
    // What the Menu key opens when the window system asks for a menu from the
    // keyboard; false when nothing opened.
    bool openKeyboardMenu();
    // Tab stops and the controls the keyboard reaches in sections (BoardCanvasTabStops.cpp).
    std::vector<QGraphicsItem*> tabStops() const;
    // The keyboard onto one of those stops, forwards or back.
    void tabOnto(QGraphicsItem& to, bool next);
    // A button on the board that takes Space and Return itself once Tab stopped on it.
    static bool takesItsOwnPress(const QGraphicsItem* item);
    // An item of a section the keyboard reached: a button, a shot's tile, a budget's field or cell.
    bool isControl(QGraphicsItem* item) const;
    bool takeControlKey(QKeyEvent* event);
    bool takeGridButtonKey(ShotGridButton& button, QKeyEvent* event);
    // Escape from such a control: the keyboard back to the board, the section picked.
    bool leaveControl();
    // Sections moved and sized by hand (BoardCanvasSections.cpp).
    bool pressSectionHandle(QMouseEvent* event);
    bool pressSection(QMouseEvent* event, const std::optional<QUuid>& thing);
    bool dragSection(QMouseEvent* event);
    bool releaseSection(QMouseEvent* event);
    // The section drawn at its stored frame again, its words, tiles and rows with it.
    void dropSectionLive(const QUuid& section);
    // Free cards moved, copied and sized by the pointer (BoardCanvasCardDrag.cpp).
    void startCardDrag(const FreeCard& card, QMouseEvent* event, bool holdClick);
    bool pressCardHandle(QMouseEvent* event);
    bool dragCard(QMouseEvent* event);
    bool releaseCard(QMouseEvent* event);
    void endCardMove(const CardDrag& drag, Qt::KeyboardModifiers modifiers);
    // A move, a group's move or a sizing of cards, a line end's drag or the
    // rubber band, that will see no release (the window left, another window
    // took it, Escape): nothing is written or picked and everything is drawn
    // back in place.
    void letGoOfCardDrag();
    // Likewise a section's or a box's drag, a press on a picture not yet
    // lifted out of its tile and the line being drawn.
    void letGoOfOtherDrags();
    // The dragged card, or the marked cards and lines, drawn moved by the offset; none: back in place.
    void liftCards(const CardDrag& drag, std::optional<Point> offset);
    // The marked things dragged together (BoardCanvasGroups.cpp): their
    // section pictures lifted out to float with the drag, once at its start;
    // the cards, lines and pictures drawn moved by the translation; none:
    // everything back in place.
    void liftGroup();
    void carryGroup(std::optional<Point> by);
    bool sizeCard(QMouseEvent* event);
    // The resize cursor over the picked card's handle.
    void hoverHandle(QMouseEvent* event);
    bool releaseSizing(QMouseEvent* event);
    // The ends of the picked line dragged by their handles (BoardCanvasLines.cpp).
    bool pressLineHandle(QMouseEvent* event);
    bool dragLineEnd(QMouseEvent* event);
    bool releaseLineEnd(QMouseEvent* event);

    WendleModel& model_;
    BoardScene* scene_;
    // The board the camera was last fitted to while it stayed on screen; the
    // camera is one for every board, so a board opened again is fitted again.
    QUuid fittedFor_;
    // The zoom last shown, and the wait after a zoom before faces are cached again.
    double shownZoom_ = 0;
    QTimer* zoomRest_;
    // Once the zoom rests: the face pictures the next zoom draws first.
    FaceWarmer* warmer_;
    void zoomRested();
    // A frame drew faces without their own pictures: the next draws them again.
    bool standInsQueued_ = false;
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
    // A press on the empty board: where in the viewport and on the board, and
    // the rubber band once it moved 3 points. The band begins at the board
    // point, which stays put while the board scrolls or zooms under it.
    std::optional<QPointF> pressAt_;
    Point bandFrom_;
    std::optional<QRectF> marquee_;
    // A line drawn in line mode: its start and current end, on the board.
    std::optional<std::pair<Point, Point>> drawing_;
    // The end of the line being drawn lies on a multiple of 45 degrees.
    bool drawingSnapped_ = false;
    // A section being moved or sized.
    std::optional<SectionDrag> sectionDrag_;
    // A free card being moved or copied, and the click held back until its
    // press ends without a drag (Shift's toggle, a second click).
    std::optional<CardDrag> cardDrag_;
    std::optional<std::pair<bool, QPointF>> heldClick_;
    std::optional<CardSizing> sizing_;
    // A line's end dragged by its handle: the line, which end, the press, and
    // whether it has gone far enough to follow the pointer.
    struct LineEndDrag {
        QUuid line;
        bool start = false;
        Point from;
        bool moving = false;
    };
    std::optional<LineEndDrag> lineEnd_;
    std::function<QString()> chooseMovie_;
    std::function<QString(const QString&)> choosePhoto_;
    std::function<QString()> chooseReceipt_;
    CardHooks hooks_;
    CardActions actions_;
    std::function<void(const QString&, Point)> toolDrop_;
    // The text being written that the drag over the canvas is over, which shows where it lands.
    QPointer<QGraphicsTextItem> overText_;
    // Section pictures (BoardCanvasTiles.cpp): clicks, the remove button, the
    // drag out of the tile, the menu and drops on tiles.
    bool pressTile(QMouseEvent* event);
    bool dragTile(QMouseEvent* event);
    bool releaseTile(QMouseEvent* event);
    bool doubleClickTile(QMouseEvent* event);
    bool openTileMenu(const QUuid& picture, QPoint globalPoint);
    void runTileDrag(const QUuid& picture, QPointF pointer);
    // The tile a drop hovers over shows it; none: no tile does.
    void targetTile(PictureTile* tile);
    // A drop that a tile or a dragged picture takes; false: the canvas's own.
    bool dropPictures(const DroppedItems& items, QPoint viewportPoint);
    // Photo wells of image cards (BoardCanvasPhotoWells.cpp): the card whose
    // well lies under a viewport point, the well a drag of files hovers over,
    // and a drop of files on it; false: not a drop on a well.
    CardItem* photoWellAt(QPoint viewportPoint) const;
    void targetWell(CardItem* item);
    bool dropOnWell(const DroppedItems& items, QDropEvent* event);
    QUuid wellTargeted_;
    // Picture sections (BoardCanvasMosaicDrops.cpp): the editable picture
    // section whose body lies under a viewport point, the one a drag over it
    // lights, and a drop of files or images into it; false: not such a drop.
    SectionItem* mosaicAt(QPoint viewportPoint) const;
    void targetMosaic(SectionItem* item);
    bool dropOnMosaic(const DroppedItems& items, QPoint viewportPoint);
    QUuid mosaicTargeted_;
    // A press on a tile not yet dragged: the picture, where it started, and
    // whether Shift was held for the click it becomes if it does not move.
    struct TilePress {
        QUuid picture;
        QPointF at;
        bool shift = false;
    };
    std::optional<TilePress> tilePress_;
    // The marked things dragged from one of their pictures: where the drag began, on the board.
    std::optional<Point> groupFrom_;
    // The picture being dragged out of its tile.
    std::optional<QUuid> dragged_;
    QUuid targeted_;
    TileHooks tileHooks_;
    std::function<void(QDrag&)> runDrag_;
    QPointer<QObject> dragSource_;
    QPointer<CaptionPopup> caption_;
    // The window's button the user last moved the keyboard to with Tab, while it has it.
    QPointer<QObject> tabbedButton_;
    std::function<QMenu*(QWidget*)> boardMenu_;
    // A press on the hero-video card of an empty board.
    bool pressHeroCard(QMouseEvent* event);
    // What the card does, clicked or pressed from the keyboard: the chooser,
    // then the chosen movie as the board's hero video.
    void chooseHeroVideo();
    // A press on a hero-video box of a hero or cover section (BoardCanvasHeroBoxes.cpp).
    bool pressHeroBox(QMouseEvent* event);
    // Return or Space on a drop area reached with Tab asks for a movie, as a press on it does.
    bool pressHeroBoxKey(HeroVideoBox& box, QKeyEvent* event);
    // Presses, menus and file drops on the shots sections' grids (BoardCanvasShotGrid.cpp).
    bool pressShotGrid(QMouseEvent* event);
    bool openShotGridMenu(QPoint viewportPoint, QPoint globalPoint);
    bool dropOnShotGrid(const QList<QUrl>& urls, QDropEvent* event);
    void hookShotGrids();
    bool pressCallSheet(QMouseEvent* event);
    // Tab on a call sheet's rows: the row at an index picked, the sheet given
    // the keyboard; from a picked row to the next (the previous), false past
    // the last (the first); Return types in the row picked.
    void tabToRow(CallSheetItem& sheet, std::size_t index, bool next);
    bool tabWithinCallSheet(CallSheetItem& sheet, bool next);
    bool typeInPickedRow(CallSheetItem& sheet, QKeyEvent* event);
    // A place the keyboard went to out of sight brings the camera to it.
    void bringIntoSight(const QRectF& place);
    // The boxes of hero, cover and brief sections picked, moved and sized
    // (BoardCanvasBoxDrag.cpp): the drag under way and where its press fell (scene points).
    bool pressBox(QMouseEvent* event);
    bool dragBox(QMouseEvent* event);
    void followBox(QPointF viewportPoint, Qt::KeyboardModifiers modifiers);
    void showBoxLive(bool live);
    bool releaseBox(QMouseEvent* event);
    std::optional<BoxDrag> boxDrag_;
    QPointF boxPressAt_;
    // A press that a budget block's own control takes: its fields, "Add a
    // cost", a receipt, "Customise" (BoardCanvasBudgets.cpp).
    bool pressBudget(QMouseEvent* event);
    // The budget row under a viewport point that takes files (none where
    // another thing lies over it), the one a drag of files over it tints,
    // and a drop of files on it; false: not a drop a row takes.
    BudgetRowItem* budgetRowAt(QPoint viewportPoint) const;
    void targetBudgetRow(BudgetRowItem* row);
    bool dropOnBudgetRow(const QList<QUrl>& urls, QPoint viewportPoint);
    // Drags of words onto the text being written (BoardCanvasTextDrops.cpp).
    // Text alone (no files, pictures or board payloads) over the text being
    // written (a note, a section's text, a card's field, the board's title):
    // that text, which takes it where it is let go; none otherwise.
    QGraphicsTextItem* textTaking(const QDropEvent& event) const;
    // The drag's step (its move or its drop) handed to that text itself, not
    // to whatever lies topmost under the pointer, from where the drag began.
    void passToText(QGraphicsTextItem& text, QDropEvent* event);
    // One step of the drag, as the scene would give it to the text.
    void passed(QGraphicsTextItem& text, const QDropEvent& event, QGraphicsSceneDragDropEvent& step);
    // Where the drag let go began in this program (words out of a note, a
    // tool, a picture out of its tile); none: it began in another.
    QObject* dragSourceOf(const QDropEvent& event) const;
    bool fromThisProgram(const QDropEvent& event) const { return dragSourceOf(event); }
    // The text stops showing where a drag would land, when it did.
    void leaveText();
    // The tinted row, by its section and line: a row may go while a drag is over it.
    std::pair<QUuid, QUuid> budgetRowTargeted_;

    // The backdrop with its grid, fixed to the view: each frame draws it in.
    ViewBackdrop backdrop_;
};

}  // namespace wendle
