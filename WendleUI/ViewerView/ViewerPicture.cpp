/*
 * Shows one media item fitted into the widget, either as a still painted here or as a loop played
 * by a child widget laid over the same frame. setItem() chooses between the two, and pictureRect()
 * gives the frame for painting, for placing the loop and for telling a click on the picture from
 * one beside it. Stills come from the copies object, whose signal asks for a repaint when another
 * copy lands.
 */
#include "WendleUI/ViewerView/ViewerPicture.h"

#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/HomeView/Covers.h"
#include "WendleUI/Pictures/AnimatedPicture.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace wendle {

ViewerPicture::ViewerPicture(WendleModel& model, QWidget* parent)
    : QWidget(parent), model_(model), copies_(new Covers(model, this)), loop_(new AnimatedPicture(this)) {
    loop_->hide();
    setObjectName(QStringLiteral("viewerPicture"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(40, 40);
    connect(copies_, &Covers::landed, this, qOverload<>(&QWidget::update));
}

void ViewerPicture::setItem(const std::optional<MediaItem>& item) {
    if (item == item_) return;
    item_ = item;
    const bool isLoop = item_ && item_->isLoop;
    if (isLoop) {
        const QString path = model_.storage()->url(item_->file);
        // Each file plays in a view of its own: one that gives no frame, or
        // none yet, never shows the frames of the loop shown before it.
        if (path != loopPath_) {
            // The new view starts hidden, as a child made under a visible parent does;
            // setVisible() below brings it up.
            delete loop_;
            loop_ = new AnimatedPicture(this);
            loopPath_ = path;
        }
        loop_->setGeometry(pictureRect());
        loop_->setSource(path, item_->aspect, false);
    }
    loop_->setVisible(isLoop);
    update();
}

void ViewerPicture::resizeEvent(QResizeEvent*) {
    if (item_ && item_->isLoop) loop_->setGeometry(pictureRect());
}

QRect ViewerPicture::pictureRect() const {
    if (!item_) return {};
    // An aspect that is zero, negative or not finite would break the division below, so it counts
    // as a square.
    const double aspect = std::isfinite(item_->aspect) && item_->aspect > 0 ? item_->aspect : 1.0;
    // Full width is tried first. In an area of 800 by 600, aspect 2 gives 800 by 400 at (0, 100);
    // aspect 1 would be 800 high, so it becomes 600 by 600 at (100, 0).
    double w = width();
    double h = w / aspect;
    if (h > height()) {
        h = height();
        w = h * aspect;
    }
    const int iw = std::max(1, int(std::lround(w)));
    const int ih = std::max(1, int(std::lround(h)));
    return {(width() - iw) / 2, (height() - ih) / 2, iw, ih};
}

void ViewerPicture::paintEvent(QPaintEvent*) {
    // Cleared first, so that each early return below leaves it false.
    showedPicture_ = false;
    if (!item_ || item_->isLoop) return;
    QPainter p(this);
    const QRect frame = pictureRect();
    // Asked for in device pixels: a frame of 400 by 300 at ratio 2 wants a copy of 800 by 600.
    const QImage image = copies_->image(*item_, QSizeF(frame.size()) * devicePixelRatioF());
    if (image.isNull()) {
        p.fillRect(frame, Planning::well().in(this));
        return;
    }
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(frame, image);
    showedPicture_ = true;
}

void ViewerPicture::mousePressEvent(QMouseEvent* event) {
    // The room beside the picture is the backdrop's.
    if (pictureRect().contains(event->position().toPoint())) event->accept();
    else event->ignore();
}

}  // namespace wendle
