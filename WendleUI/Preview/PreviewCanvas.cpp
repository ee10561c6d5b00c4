/*
 * Shows a read-only copy of a board in a scrolling view whose zoom is simply the view's own
 * transform. showBoard swaps in a freshly built sheet; painting, fitting and the video follow-up
 * ask that sheet and do without it while there is none. Ctrl+wheel scales about the pointer,
 * whereas the zoom steps and the fit go through zoomTo, about the middle. The sheet supplies the
 * scene, so the view lets go of the scene before the sheet goes.
 */
#include "WendleUI/Preview/PreviewCanvas.h"

#include "WendleModel/WendleModel.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/PanZoom.h"
#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/Printing/ReadOnlyBoard.h"

#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace wendle {

namespace {

// Hundredths, halves away from zero, as the board's own zoom steps.
double hundredths(double zoom) { return std::round(zoom * 100) / 100; }

}  // namespace

PreviewCanvas::PreviewCanvas(WendleModel& model, QWidget* parent) : QGraphicsView(parent), model_(model) {
    setObjectName(QStringLiteral("previewCanvas"));
    setInteractive(false);
    setDragMode(QGraphicsView::ScrollHandDrag);
    setFrameShape(QFrame::NoFrame);
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    // Ctrl+wheel relies on this anchor: scale() then keeps the point under the mouse still. zoomTo
    // swaps it out for a moment.
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setFocusPolicy(Qt::StrongFocus);
    setTransform(QTransform::fromScale(kZoom, kZoom));
}

PreviewCanvas::~PreviewCanvas() {
    setScene(nullptr);
}

void PreviewCanvas::showBoard(const QUuid& board, const CardHeights& heights) {
    const WendleModel::BoardHandle handle = model_.boardHandle(board);
    setScene(nullptr);
    sheet_.reset();
    if (!handle) return;
    sheet_ = std::make_unique<ReadOnlyBoard>(model_, ReadOnlyBoard::sheetOf(model_, *handle, heights));
    sheet_->scene().setPictureZoom(kPictureZoom);
    // Room around the page, so its edge never sits at the window's.
    setScene(&sheet_->scene());
    setSceneRect(sheet_->page().adjusted(-80, -80, 80, 80));
}

void PreviewCanvas::showEvent(QShowEvent* event) {
    QGraphicsView::showEvent(event);
    if (sheet_) sheet_->scene().followVideosSeen();
}

void PreviewCanvas::hideEvent(QHideEvent* event) {
    QGraphicsView::hideEvent(event);
    if (sheet_) sheet_->scene().followVideosSeen();
}

void PreviewCanvas::zoomToStart() { setTransform(QTransform::fromScale(kZoom, kZoom)); }

void PreviewCanvas::drawBackground(QPainter* painter, const QRectF& rect) {
    const std::optional<QColor> backdrop = sheet_ ? sheet_->scene().backdrop() : std::nullopt;
    painter->fillRect(rect, Planning::well().in(this));
    if (!sheet_) return;
    // Without a backdrop the page takes the light colour even in a dark window.
    painter->fillRect(sheet_->page(), backdrop ? *backdrop : Planning::page().light);
}

void PreviewCanvas::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QGraphicsView::wheelEvent(event);
        return;
    }
    // Pixel deltas go through as they are; a wheel's angle is cut to notches, so 120 becomes 1 and
    // 60 becomes 0.5.
    const bool precise = !event->pixelDelta().isNull();
    const double deltaY = precise ? event->pixelDelta().y() : event->angleDelta().y() / 120.0;
    const double wanted = PanZoom::clampZoom(zoom() * PanZoom::wheelZoomScale(deltaY, precise));
    if (wanted > 0 && wanted != zoom()) {
        // scale() multiplies the present transform, so it takes the ratio: going from 0.5 to 0.6
        // is 1.2.
        const double by = wanted / zoom();
        scale(by, by);
    }
    event->accept();
}

// From 0.72, times 1.2 is 0.864, kept as 0.86. The limit is applied after the rounding.
void PreviewCanvas::zoomIn() { zoomTo(std::min(hundredths(zoom() * 1.2), PanZoom::kZoomMax)); }

void PreviewCanvas::zoomOut() { zoomTo(std::max(hundredths(zoom() / 1.2), PanZoom::kZoomMin)); }

void PreviewCanvas::zoomToFit() {
    if (!sheet_) return;
    const QRectF page = sheet_->page();
    zoomTo(PanZoom::fitZoom(viewport()->size(), page.size()));
    centerOn(page.center());
}

void PreviewCanvas::zoomTo(double wanted) {
    // Written as a negation so that NaN is turned away along with zero and less.
    if (!(wanted > 0) || wanted == zoom()) return;
    const ViewportAnchor anchor = transformationAnchor();
    setTransformationAnchor(AnchorViewCenter);
    setTransform(QTransform::fromScale(wanted, wanted));
    setTransformationAnchor(anchor);
}

}  // namespace wendle
