#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Small/CopyDrop.h"

#include "WendleModel/Lines/BoardLines.h"
#include "WendleModel/Sharing/BoardSharing.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/CanvasAccessible.h"
#include "WendleUI/Canvas/CanvasLook.h"
#include "WendleUI/Canvas/CanvasWords.h"
#include "WendleUI/Canvas/DragState.h"
#include "WendleUI/Canvas/DropReader.h"
#include "WendleUI/Canvas/FaceCache.h"
#include "WendleUI/Canvas/FaceWarmer.h"
#include "WendleUI/Canvas/GridTile.h"
#include "WendleUI/Canvas/HeroHintItem.h"
#include "WendleUI/Canvas/HeroVideoBoxes.h"
#include "WendleUI/Canvas/LineItem.h"
#include "WendleUI/Canvas/NoteEditing.h"
#include "WendleUI/Canvas/PanZoom.h"
#include "WendleUI/Canvas/PictureTile.h"
#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/ToolBar/ToolButton.h"

#include <QApplication>
#include <QGraphicsTextItem>
#include <QMimeData>
#include <QKeyEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QRegion>
#include <QTimer>
#include <utility>
#include "WendleUI/Canvas/ShotGrids.h"

namespace wendle {

namespace {

// The cards' faces are cached in device pixels; a full board at 2× needs room.
constexpr int kPixmapCacheKiB = 256 * 1024;
// While the zoom moves the faces are drawn from pictures; this long after, sharp and cached again.
constexpr int kZoomRestMs = 300;

bool windowIsDark(const QWidget* widget) { return widget->palette().color(QPalette::Window).lightnessF() < 0.5; }

// A text on the board has the keyboard to be typed in (a note, a card's field, the title).
bool writingText(const QGraphicsScene& scene) {
    const auto* text = dynamic_cast<const QGraphicsTextItem*>(scene.focusItem());
    return text && text->hasFocus() && text->textInteractionFlags().testFlag(Qt::TextEditable);
}

}  // namespace

BoardCanvas::BoardCanvas(WendleModel& model, QWidget* parent)
    : QGraphicsView(parent), model_(model), actions_(model, QUuid(), hooks_) {
    CanvasAccessible::install();
    setObjectName(QStringLiteral("boardCanvas"));
    setAccessibleName(CanvasWords::canvasName());
    setAccessibleDescription(CanvasWords::canvasHelp());
    scene_ = new BoardScene(model, this);
    // The board the user works on: its notes answer the model's typing
    // check and Format commands (the scenes drawn for paper never do).
    scene_->notes().takeModelHooks();
    scene_->setPillTools([this](const FreeCard& card) { return actions_.pillTools(card); });
    scene_->setAskForReceipt([this] { return askForReceipt(); });
    scene_->heroHint()->setPress([this] { chooseHeroVideo(); });
    setScene(scene_);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTransformationAnchor(NoAnchor);
    setResizeAnchor(NoAnchor);
    setAlignment(Qt::AlignCenter);
    setViewportUpdateMode(MinimalViewportUpdate);
    // The backdrop covers the whole viewport: its own fill under it would be
    // a second full-screen fill every frame.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setRenderHint(QPainter::Antialiasing);
    setOptimizationFlag(DontAdjustForAntialiasing);
    setDragMode(NoDrag);
    setAcceptDrops(true);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->grabGesture(Qt::PinchGesture);
    if (QPixmapCache::cacheLimit() < kPixmapCacheKiB) QPixmapCache::setCacheLimit(kPixmapCacheKiB);
    scene_->setWindowDark(windowIsDark(this));

    zoomRest_ = new QTimer(this);
    zoomRest_->setSingleShot(true);
    zoomRest_->setInterval(kZoomRestMs);
    connect(zoomRest_, &QTimer::timeout, this, &BoardCanvas::zoomRested);
    warmer_ = new FaceWarmer(*scene_, this);

    Viewport& camera = model_.viewport();
    connect(&camera, &Viewport::zoomChanged, this, &BoardCanvas::followCamera);
    connect(&camera, &Viewport::cameraChanged, this, &BoardCanvas::followCamera);
    connect(scene_, &BoardScene::extentChanged, this, [this] { fit(false); });
    connect(scene_, &BoardScene::backdropChanged, this, [this] { viewport()->update(); });
    // The live updates of shared boards lay the page out with the cards as measured here.
    connect(scene_, &BoardScene::heightsChanged, this, [this] { model_.sharing().mergeCardHeights(scene_->heights()); });
    connect(&model_.lines(), &BoardLines::changed, this, &BoardCanvas::updateCursor);
    // Once the window leaves the board, the camera is no longer its own.
    connect(&model_, &WendleModel::changed, this, [this](WendleModel::Field field) {
        if (field == WendleModel::Field::screen && !(model_.screen() == WendleModel::Screen::board(fittedFor_)))
            fittedFor_ = QUuid();
    });
    followCamera();
}

BoardCanvas::~BoardCanvas() {
    if (filtering_) qApp->removeEventFilter(this);
}

const QUuid& BoardCanvas::board() const { return scene_->board(); }

const CardHeights& BoardCanvas::cardHeights() const { return scene_->heights(); }

void BoardCanvas::showBoard(const QUuid& board) {
    if (board == this->board()) return;
    actions_.setBoard(board);
    scene_->showBoard(board);
    if (isVisible()) fit(true);
}

Point BoardCanvas::boardPoint(QPointF viewportPoint) const {
    return PanZoom::boardPoint(viewportPoint, viewport()->size(), model_.zoom(), model_.camera());
}

QPointF BoardCanvas::viewportPoint(Point board) const {
    return PanZoom::viewPoint(board, viewport()->size(), model_.zoom(), model_.camera());
}

// The view shows zoom × (board − camera) + size / 2: the scale is the view's
// transform, and a scene rectangle centred on the camera and smaller than the
// view puts the camera in the middle (the view centres what it can hold whole).
void BoardCanvas::followCamera() {
    const double zoom = model_.zoom();
    const Point camera = model_.camera();
    if (zoom != shownZoom_) {
        shownZoom_ = zoom;
        warmer_->stop();
        scene_->setCaching(false);
        zoomRest_->start();
    }
    setTransform(QTransform::fromScale(zoom, zoom));
    setSceneRect(QRectF(camera.x - 0.5, camera.y - 0.5, 1, 1));
    // The pictures' reach is three of these screens; it is used from the next pan or zoom on.
    model_.viewport().pictures().setScreen(viewport()->size());
    scene_->setMarquee(marquee_, zoom);
}

bool BoardCanvas::atRest() const { return !zoomRest_->isActive() && !warmer_->busy(); }

void BoardCanvas::zoomRested() {
    scene_->setCaching(true);
    warmer_->start(mapToScene(viewport()->rect()).boundingRect(), model_.zoom() * devicePixelRatioF());
}

void BoardCanvas::fit(bool move) {
    if (board().isNull() || !isVisible()) return;
    const QRectF content = scene_->drawnBounds(QRectF(QPointF(), scene_->extent()));
    const double zoom = PanZoom::fitZoom(viewport()->size(), content.size());
    if (zoom != model_.viewport().fitZoom()) model_.viewport().setFitZoom(zoom);
    model_.viewport().setBoardMiddle({content.center().x(), content.center().y()});
    // Only the first showing of a board since it was opened moves the view;
    // later fits are kept for "Show Whole Board".
    if (move && fittedFor_ != board()) {
        fittedFor_ = board();
        model_.viewport().zoomToFit();
    }
}

void BoardCanvas::showEvent(QShowEvent* event) {
    QGraphicsView::showEvent(event);
    if (!filtering_) {
        qApp->installEventFilter(this);
        filtering_ = true;
    }
    followCamera();
    fit(false);
    scene_->followVideosSeen();
    // A page just put in front is shown before its layout gives it its size:
    // the first fit of a board waits for that, or it would fit a board to a
    // canvas of a few points and open it at the smallest zoom.
    QMetaObject::invokeMethod(this, [this] { fit(true); }, Qt::QueuedConnection);
}

void BoardCanvas::hideEvent(QHideEvent* event) {
    QGraphicsView::hideEvent(event);
    if (filtering_) {
        qApp->removeEventFilter(this);
        filtering_ = false;
    }
    spaceHeld_ = false;
    panStart_.reset();
    // Hidden, the canvas hears no release of its drags.
    letGoOfCardDrag();
    letGoOfOtherDrags();
    // Gone from its window (another tab or page shown there; not the window
    // minimised, closed or taken down): what was picked on it, and line mode,
    // are let go of, so nothing is deleted or drawn from a pick the user no
    // longer sees when the board comes back.
    if (!event->spontaneous() && window()->isVisible()) {
        model_.setSelection(std::nullopt);
        model_.setEditing(std::nullopt);
        model_.setMarked({});
        model_.lines().setLineMode(false);
        model_.setActiveBox(std::nullopt);
    }
    updateCursor();
    scene_->followVideosSeen();
}

void BoardCanvas::letGoOfOtherDrags() {
    if (!sectionDrag_ && !boxDrag_ && !tilePress_ && !drawing_) return;
    if (sectionDrag_) {
        const QUuid section = sectionDrag_->section();
        sectionDrag_.reset();
        dropSectionLive(section);
    }
    if (boxDrag_) {
        showBoxLive(false);
        boxDrag_.reset();
    }
    tilePress_.reset();
    drawing_.reset();
    viewport()->update();
}

void BoardCanvas::resizeEvent(QResizeEvent* event) {
    QGraphicsView::resizeEvent(event);
    followCamera();
    fit(false);
}

bool BoardCanvas::event(QEvent* event) {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        scene_->setWindowDark(windowIsDark(this));
    // The window lost the keyboard: the space bar's release goes elsewhere, so its hold ends here.
    if (event->type() == QEvent::WindowDeactivate && spaceHeld_) {
        spaceHeld_ = false;
        updateCursor();
    }
    // Nor will the mouse button's release come here.
    if (event->type() == QEvent::WindowDeactivate || event->type() == QEvent::WindowBlocked) {
        letGoOfCardDrag();
        letGoOfOtherDrags();
    }
    if (event->type() == QEvent::NativeGesture) {
        pinch(static_cast<QNativeGestureEvent*>(event));
        return true;
    }
    // Tab types a tab in a text being written on the board: Ctrl+Tab (with
    // Shift, backwards) takes the keyboard on to the window's next control
    // (the add bar and its format strip), the text still being written.
    if (event->type() == QEvent::KeyPress && writingText(*scene_)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (tab && (key->modifiers() & Qt::ControlModifier)) {
            QWidget::focusNextPrevChild(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
            return true;
        }
    }
    // With nothing of the scene focused, the scene would hand Tab back to the
    // item it last focused: Tab goes on from the pick instead.
    if (event->type() == QEvent::KeyPress && !scene_->focusItem()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            focusNextPrevChild(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
            return true;
        }
    }
    return QGraphicsView::event(event);
}

bool BoardCanvas::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::NativeGesture) {
        pinch(static_cast<QNativeGestureEvent*>(event));
        return true;
    }
    return QGraphicsView::viewportEvent(event);
}

void BoardCanvas::drawBackground(QPainter* painter, const QRectF&) {
    FaceCache::newFrame();
    const QSize area = viewport()->size();
    if (area.isEmpty()) return;
    const std::optional<QColor>& backdrop = scene_->backdrop();
    const QColor fill = backdrop ? *backdrop : Planning::page().in(this);
    const bool darkBackdrop = backdrop && scene_->look().dark;
    const Palette::Grid grid = scene_->grid();
    // The dots of the board's own look: a light backdrop in a dark window
    // takes the light appearance's, as its cards do (white would vanish on it).
    const QColor dot = scene_->look().dark ? Planning::dot().dark : Planning::dot().light;
    const QColor colour = gridColour(grid, darkBackdrop, scene_->look().dark, dot);
    // Its strip made once for its colours, grid, width and pixel ratio: a
    // brush of the grid's tile over the whole view is many spans a frame, a
    // copy of a strip's rows is not.
    backdrop_.follow(fill, grid, colour, area.width(), painter->device()->devicePixelRatioF());
    // Not under the shot tiles in view: they cover their pixels wholly. The
    // rest is drawn a rectangle at a time (a clip of many rectangles would
    // have the copy go span by span).
    const QRect whole(QPoint(0, 0), area);
    // The shot tiles near the view start making their pictures now, on their
    // own thread, while this frame is drawn.
    bool invertible = false;
    const QTransform viewToScene = painter->worldTransform().inverted(&invertible);
    if (invertible) scene_->shotGrids().prepare(viewToScene.mapRect(QRectF(whole)), *painter);
    const QRegion covered = scene_->shotGrids().opaqueArea(painter->worldTransform(), whole);
    painter->save();
    painter->resetTransform();
    if (covered.isEmpty()) {
        backdrop_.paint(*painter, whole);
    } else {
        for (const QRect& part : QRegion(whole) - covered) backdrop_.paint(*painter, part);
    }
    painter->restore();
}

void BoardCanvas::drawForeground(QPainter* painter, const QRectF&) {
    if (FaceCache::frameHadStandIns() && !standInsQueued_) {
        standInsQueued_ = true;
        QTimer::singleShot(0, this, [this] {
            standInsQueued_ = false;
            scene_->redrawStandIns();
        });
    }
    if (!drawing_) return;
    // The line being drawn, 2 points wide, blue once its end snapped to 45 degrees.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(drawingSnapped_ ? CanvasLook::pick() : scene_->look().ink(), 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter->drawLine(QPointF(drawing_->first.x, drawing_->first.y), QPointF(drawing_->second.x, drawing_->second.y));
    painter->restore();
}

void BoardCanvas::dragEnterEvent(QDragEnterEvent* event) {
    // A board away on the other computer takes nothing dropped on it.
    if (model_.isAway(board())) return event->ignore();
    event->ignore();
    leaveText();
    const QMimeData* data = event->mimeData();
    if ((data->hasUrls() || data->hasImage() || data->hasText()) && acceptAsCopy(event)) {
        scene_->heroHint()->setLit(true);
    }
}

void BoardCanvas::dragMoveEvent(QDragMoveEvent* event) {
    if (QGraphicsTextItem* text = textTaking(*event)) {
        targetTile(nullptr);
        targetWell(nullptr);
        targetMosaic(nullptr);
        targetBudgetRow(nullptr);
        passToText(*text, event);
        return;
    }
    leaveText();
    if (!acceptAsCopy(event)) return;
    const QPoint point = event->position().toPoint();
    if (const auto& picture = scene_->dragState().picture(); dragged_ && picture) {
        PictureDrag moved = *picture;
        moved.at = boardPoint(event->position());
        scene_->dragState().setPicture(moved);
    }
    PictureTile* tile = model_.isAway(board()) ? nullptr : tileAt(point);
    // A tool or preset goes on the board under the picture, not into it.
    const QMimeData* offer = event->mimeData();
    const bool tool = tile && !offer->hasUrls() && offer->hasText() && offer->text().startsWith(ToolButton::kPayloadPrefix);
    targetTile(tile && !tool && (!dragged_ || tile->item().id != *dragged_) ? tile : nullptr);
    targetWell(!dragged_ && event->mimeData()->hasUrls() ? photoWellAt(point) : nullptr);
    const bool offered = event->mimeData()->hasUrls() || event->mimeData()->hasImage();
    targetMosaic(!dragged_ && !tile && offered ? mosaicAt(point) : nullptr);
    scene_->heroBoxes().setDragAt(event->mimeData()->hasUrls() ? std::optional<QPointF>(mapToScene(point)) : std::nullopt);
    scene_->shotGrids().setDragAt(event->mimeData()->hasUrls() ? std::optional<QPointF>(mapToScene(point)) : std::nullopt);
    targetBudgetRow(!dragged_ && event->mimeData()->hasUrls() ? budgetRowAt(point) : nullptr);
}

void BoardCanvas::dragLeaveEvent(QDragLeaveEvent* event) {
    scene_->heroHint()->setLit(false);
    scene_->heroBoxes().setDragAt(std::nullopt);
    scene_->shotGrids().setDragAt(std::nullopt);
    targetTile(nullptr);
    targetWell(nullptr);
    targetMosaic(nullptr);
    targetBudgetRow(nullptr);
    leaveText();
    event->accept();
}

void BoardCanvas::dropEvent(QDropEvent* event) {
    scene_->heroHint()->setLit(false);
    scene_->heroBoxes().setDragAt(std::nullopt);
    targetTile(nullptr);
    if (QGraphicsTextItem* text = textTaking(*event)) {
        targetWell(nullptr);
        targetMosaic(nullptr);
        targetBudgetRow(nullptr);
        passToText(*text, event);
        return;
    }
    leaveText();
    if (model_.isAway(board()) || !acceptAsCopy(event)) return event->ignore();
    const QMimeData* data = event->mimeData();
    const DroppedItems items = DropReader::readDroppedFiles(*data);
    targetWell(nullptr);
    targetMosaic(nullptr);
    targetBudgetRow(nullptr);
    // A picture of this board dragged out of its tile offers its stored file
    // too; on a shot it lands as the picture, edits and all, not as that file.
    const bool ownPicture = dragged_ && items.picture == dragged_;
    if (ownPicture) scene_->shotGrids().setDragAt(std::nullopt);
    else if (dropOnShotGrid(items.urls, event)) return;
    // Files from elsewhere, not a picture dragged out of its tile.
    if (!dragged_ && !items.picture && dropOnBudgetRow(items.urls, event->position().toPoint())) return;
    // A tool or preset is applied where it is let go, over a picture too.
    const Point at = boardPoint(event->position());
    if (items.urls.isEmpty() && items.images.isEmpty() && items.tool) {
        if (toolDrop_) toolDrop_(*items.tool, at);
        return;
    }
    if (dropPictures(items, event->position().toPoint())) return;
    if (dropOnWell(items, event)) return;
    if (dropOnMosaic(items, event->position().toPoint())) return;
    QList<QUrl> urls = items.urls;
    if (urls.isEmpty() && items.images.isEmpty() && data->hasText()) {
        // Text naming a file is taken as the file; other text makes no card here.
        const QUrl url = QUrl::fromUserInput(data->text().trimmed());
        if (url.isLocalFile()) urls << url;
    }
    const auto heroSection = scene_->heroBoxes().sectionAt(mapToScene(event->position().toPoint()));
    if (heroSection && !urls.isEmpty()) {
        model_.drops().dropURLs(urls, board(), *heroSection);  // a movie on a hero box is a hero video
        return;
    }
    if (urls.isEmpty() && items.images.isEmpty()) {
        // Nothing a board can keep. A drag begun here (words out of a note) is
        // let go in silence: what follows tells another program's user. A hero
        // box takes web addresses too, to say how a link gets on the board; a
        // picture section lets it go in silence; the board itself says what it takes.
        if (fromThisProgram(*event)) return;
        if (heroSection && data->hasUrls()) model_.drops().dropURLs(data->urls(), board(), *heroSection);
        else if (!mosaicAt(event->position().toPoint())) model_.drops().dropOnCanvas({}, {}, at, board());
        return;
    }
    model_.drops().dropOnCanvas(urls, items.images, at, board());
}

}  // namespace wendle
