#pragma once
#include "WendleCore/Layout/CropEditing.h"

#include <QImage>
#include <QWidget>
#include <optional>

namespace wendle {

// The picture area of the crop sheet: the turned and mirrored picture fitted
// into 640 × 440 on near-black, and over it the crop box with the outside
// dimmed, a thirds grid and four corner handles. The box and each handle take
// a drag once the pointer has gone 10 points; arrow keys move the box by 1 %
// of the picture (10 % with Ctrl), Shift with arrow keys moves its bottom
// right corner. Without a picture it shows a busy indicator and takes no drags.
class CropArea final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 440;
    static constexpr int kHandle = 12;
    static constexpr double kDragStart = 10;

    CropArea(CropEditing& editing, QWidget* parent = nullptr);
    // The picture as shown (turned and mirrored, never cropped); null: none yet.
    void setPreview(const QImage& preview);
    const QImage& preview() const { return preview_; }
    // Where the picture is drawn, and the box on it, in widget points.
    QRectF shownRect() const;
    QRectF boxRect() const;
    QSize sizeHint() const override { return {kWidth, kHeight}; }

signals:
    // The box changed through a drag or a key.
    void boxChanged();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void timerEvent(QTimerEvent*) override;

private:
    // What a press took hold of: a handle's corner, the box (-1), nothing.
    std::optional<int> grabbedAt(QPointF at) const;
    void paintBusy(QPainter& p);
    void paintBox(QPainter& p);

    CropEditing& editing_;
    QImage preview_;
    std::optional<int> grabbed_;
    QPointF pressAt_;
    bool dragging_ = false;
    int busyTimer_ = 0;
    int busyStep_ = 0;
};

}  // namespace wendle
