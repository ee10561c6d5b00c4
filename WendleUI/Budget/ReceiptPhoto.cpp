/*
 * Paints a receipt photo centred in the widget: a paint asks Covers for a copy at the frame's
 * size, draws nothing if it gets a null image, and is run again when Covers signals that one has
 * landed.
 */
#include "WendleUI/Budget/ReceiptPhoto.h"

#include "WendleUI/HomeView/Covers.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace wendle {

ReceiptPhoto::ReceiptPhoto(WendleModel& model, MediaItem photo, QWidget* parent)
    : QWidget(parent), photo_(std::move(photo)), copies_(new Covers(model, this)) {
    setObjectName(QStringLiteral("receiptPhoto"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    connect(copies_, &Covers::landed, this, qOverload<>(&QWidget::update));
}

QRect ReceiptPhoto::photoRect() const {
    const QRectF room = QRectF(rect()).adjusted(kPadding, kPadding, -kPadding, -kPadding);
    if (room.width() <= 0 || room.height() <= 0) return {};
    // An aspect that is zero, negative or not finite is taken as square, so the division below
    // holds.
    const double aspect = std::isfinite(photo_.aspect) && photo_.aspect > 0 ? photo_.aspect : 1.0;
    // Width is tried first: in a 520 by 640 view the room is 488 by 608, so aspect 0.5 gives a
    // height of 976, which is cut to 608 with width 304.
    double w = room.width();
    double h = w / aspect;
    if (h > room.height()) {
        h = room.height();
        w = h * aspect;
    }
    const int iw = std::max(1, int(std::lround(w)));
    const int ih = std::max(1, int(std::lround(h)));
    return {int(std::lround(room.center().x() - iw / 2.0)), int(std::lround(room.center().y() - ih / 2.0)), iw, ih};
}

bool ReceiptPhoto::waiting() const { return copies_->pending() > 0; }

void ReceiptPhoto::paintEvent(QPaintEvent*) {
    showed_ = false;
    const QRect frame = photoRect();
    if (frame.isEmpty()) return;
    // Asked for in device pixels, so a 488 by 244 frame at ratio 2 wants 976 by 488.
    const QImage image = copies_->image(photo_, QSizeF(frame.size()) * devicePixelRatioF());
    if (image.isNull()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(frame, image);
    showed_ = true;
    emit drawn();
}

}  // namespace wendle
