/*
 * Draws the current frame of a GifPlayer, fitted into the view or covering it. A new source or a
 * resize hands the player the path and the size to load at; its shown signal then asks for a
 * repaint, which takes whatever frame the player holds.
 */
#include "WendleUI/Pictures/AnimatedPicture.h"

#include "WendleUI/Pictures/GifPlayer.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace wendle {

AnimatedPicture::AnimatedPicture(QWidget* parent) : QWidget(parent), player_(new GifPlayer(LoopFrames::shared(), this)) {
    setObjectName(QStringLiteral("animatedPicture"));
    connect(player_, &GifPlayer::shown, this, qOverload<>(&QWidget::update));
}

void AnimatedPicture::setSource(const QString& path, double aspect, bool fill) {
    path_ = path;
    // frameRect() divides by the aspect, so zero, negative and non-finite values become a square.
    aspect_ = std::isfinite(aspect) && aspect > 0 ? aspect : 1.0;
    fill_ = fill;
    reload();
}

QRect AnimatedPicture::frameRect() const {
    // Starts from the full width and switches to the full height if that misses the goal. Aspect 1
    // in a 200 × 100 view starts at 200 × 200: fitted it becomes 100 × 100 at x 50, filling it
    // stays and begins at y -50.
    double w = width();
    double h = w / aspect_;
    // Fitted: the whole inside; filling: the bounds covered.
    if (fill_ ? h < height() : h > height()) {
        h = height();
        w = h * aspect_;
    }
    const int iw = std::max(1, int(std::lround(w)));
    const int ih = std::max(1, int(std::lround(h)));
    return {(width() - iw) / 2, (height() - ih) / 2, iw, ih};
}

void AnimatedPicture::reload() {
    // A view without a size loads nothing yet; the resize that gives it one comes back here.
    if (path_.isEmpty() || width() < 1 || height() < 1) return;
    player_->load(path_, (QSizeF(frameRect().size()) * devicePixelRatioF()).toSize());
}

void AnimatedPicture::paintEvent(QPaintEvent*) {
    const QImage frame = player_->frame();
    if (frame.isNull()) return;
    QPainter p(this);
    p.setClipRect(rect());
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(frameRect(), frame);
}

void AnimatedPicture::resizeEvent(QResizeEvent*) { reload(); }

void AnimatedPicture::showEvent(QShowEvent*) { player_->setRunning(true); }

void AnimatedPicture::hideEvent(QHideEvent*) { player_->setRunning(false); }

}  // namespace wendle
