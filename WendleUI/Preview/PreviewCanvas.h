#pragma once
#include "WendleCore/Layout/CardSnap.h"

#include <QGraphicsView>
#include <QUuid>
#include <memory>

namespace wendle {

class ReadOnlyBoard;
class WendleModel;

// The board's sheet as the client preview shows it: read-only, in a view of
// its own at its own zoom (the model's camera and zoom stay as they are),
// its pictures asked at the sharpness of zoom 2. The wheel and the arrow
// keys scroll it, a drag pans it and Ctrl+wheel zooms it about the pointer;
// nothing reaches the board. The zoom keys step it about its middle.
class PreviewCanvas final : public QGraphicsView {
    Q_OBJECT
public:
    static constexpr double kZoom = 0.5;
    static constexpr double kPictureZoom = 2;

    explicit PreviewCanvas(WendleModel& model, QWidget* parent = nullptr);
    ~PreviewCanvas() override;
    // The board's sheet as it stands now; an unknown board shows nothing.
    void showBoard(const QUuid& board, const CardHeights& heights);
    double zoom() const { return transform().m11(); }
    // Times 1.2, or divided by it, to hundredths, within the board's zooms.
    void zoomIn();
    void zoomOut();
    // The whole page in view, at most at full size, in the middle.
    void zoomToFit();
    // Back to the half size a preview opens at.
    void zoomToStart();
    ReadOnlyBoard* sheet() const { return sheet_.get(); }

protected:
    void drawBackground(QPainter* painter, const QRectF& rect) override;
    void wheelEvent(QWheelEvent* event) override;
    // Its videos decode only while it is shown.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // About the middle of the view.
    void zoomTo(double zoom);

    WendleModel& model_;
    std::unique_ptr<ReadOnlyBoard> sheet_;
};

}  // namespace wendle
