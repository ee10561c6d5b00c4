/*
 * Shows one found frame as a clickable picture with its caption and GIF toggle below. Clicks on
 * the two buttons come out as the tile's signals and change nothing here; the owner passes the
 * resulting state back in through show, which hands it on to both. The picture's height follows
 * from its width and the video's shape, so tiles in equal columns get equal pictures.
 */
#include "WendleUI/Video/FrameTile.h"

#include "VeskarUI/Kit/Look.h"
#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/Small/PlanningLabel.h"
#include "WendleUI/Video/GifTag.h"
#include "WendleUI/Video/VideoSheetWords.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace wendle {

namespace {

constexpr double kTickBadge = 18;
constexpr double kTickInset = 6;

}  // namespace

// The frame's picture filling a box of the video's shape, as wide as the column.
class FrameTile::Picture final : public QAbstractButton {
public:
    // The aspect is width over height and must be finite and above zero, as heightForWidth divides
    // by it; FrameTile's constructor sees to that.
    Picture(QImage image, double aspect, QWidget* parent) : QAbstractButton(parent), image_(std::move(image)), aspect_(aspect) {
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    void showTicks(bool ticked, bool looped) {
        ticked_ = ticked;
        looped_ = looped;
        update();
    }
    bool hasHeightForWidth() const override { return true; }
    // A width of 160 at 16:9 gives 90. The floor of 1 keeps a very narrow or very wide shape from
    // losing its height altogether.
    int heightForWidth(int width) const override { return std::max(1, static_cast<int>(std::lround(width / aspect_))); }
    QSize sizeHint() const override { return QSize(160, heightForWidth(160)); }
    // A small minimum lets the columns shrink well below the 160 points of the size hint.
    QSize minimumSizeHint() const override { return QSize(10, heightForWidth(10)); }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QAbstractButton::resizeEvent(event);
        // Fixes the height to suit the new width. That can bring a second resize event, but the
        // width is then the same, so the height is too and it settles.
        setFixedHeight(heightForWidth(width()));
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF box(rect());
        p.save();
        p.setClipRect(box);
        p.setOpacity(ticked_ || looped_ ? 1.0 : 0.4);
        // Scaled to cover the box, with the overhang cut by the clip: a 1920 by 1080 picture in a
        // 100 by 100 box becomes about 178 by 100, losing some 39 at either side.
        const QSizeF size = QSizeF(image_.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
        p.drawImage(QRectF(box.center() - QPointF(size.width() / 2, size.height() / 2), size), image_);
        // Ends the clip and the fading, so the badge and frame lines are drawn at full strength
        // even over a faded picture.
        p.restore();
        const QColor blue = Planning::systemBlue(palette());
        const QRectF badge(box.right() - kTickInset - kTickBadge, kTickInset, kTickBadge, kTickBadge);
        p.setPen(Qt::NoPen);
        if (ticked_) {
            p.setBrush(blue);
            p.drawEllipse(badge);
            p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            const QPointF o = badge.topLeft();
            // The tick's points are measured from the corner of the 18-point badge and would need
            // to change along with kTickBadge.
            p.drawPolyline(QPolygonF{o + QPointF(5, 9.5), o + QPointF(8, 12.5), o + QPointF(13, 6)});
            p.setPen(QPen(blue, 2));
            p.setBrush(Qt::NoBrush);
            // Inset by half the 2-point pen, so the blue edge stays wholly inside the widget.
            p.drawRect(box.adjusted(1, 1, -1, -1));
        } else {
            // Reached for a frame picked only as a GIF too: its picture is at full strength, but
            // its badge stays an empty ring.
            p.setBrush(QColor(0, 0, 0, 51));
            p.drawEllipse(badge);
            p.setPen(QPen(Qt::white, 1.4));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(badge.adjusted(1.5, 1.5, -1.5, -1.5));
        }
        if (hasFocus()) {
            p.setPen(QPen(blue, 1, Qt::DotLine));
            p.setBrush(Qt::NoBrush);
            // Set further in than the blue edge, so focus can be seen on a ticked frame as well.
            p.drawRect(box.adjusted(4, 4, -4, -4));
        }
    }

private:
    QImage image_;
    double aspect_;
    bool ticked_ = false;
    bool looped_ = false;
};

FrameTile::FrameTile(QImage picture, double aspect, int position, double time, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    // A shape that is zero, negative, infinite or not a number falls back to a square.
    picture_ = new Picture(std::move(picture), std::isfinite(aspect) && aspect > 0 ? aspect : 1.0, this);
    column->addWidget(picture_);
    auto* caption = new QHBoxLayout;
    caption->setSpacing(6);
    caption_ = new PlanningLabel(VideoSheetWords::sceneCaption(position, time), planningFont(11), Planning::inkSoft(), this);
    // Seven portrait frames to a row leave the caption less room than its
    // line: it goes onto two rather than pushing the row past the sheet.
    caption_->setWordWrap(true);
    gif_ = new GifTag(this);
    caption->addWidget(caption_);
    caption->addStretch(1);
    caption->addWidget(gif_);
    column->addLayout(caption);
    connect(picture_, &QAbstractButton::clicked, this, &FrameTile::tickPressed);
    connect(gif_, &QAbstractButton::clicked, this, &FrameTile::gifPressed);
}

// Defined here because the conversion to QAbstractButton needs the full Picture class, which this
// source file defines.
QAbstractButton* FrameTile::pictureButton() const { return picture_; }

void FrameTile::show(bool ticked, bool looped, bool frozen) {
    ticked_ = ticked;
    picture_->showTicks(ticked, looped);
    picture_->setToolTip(VideoSheetWords::tickTip(ticked));
    // Frozen stops clicks on both buttons, but the picture looks the same, as its painting doesn't
    // depend on being enabled.
    picture_->setEnabled(!frozen);
    gif_->setOn(looped);
    gif_->setToolTip(VideoSheetWords::gifTip(looped));
    gif_->setEnabled(!frozen);
}

}  // namespace wendle
