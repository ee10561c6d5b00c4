/*
 * Draws one large radio-style choice: a picture box on top, and under it a tick, a symbol, a title
 * and a wrapped line. show() takes all of the changing content as one value, drops it if nothing
 * differs, and otherwise asks for a new layout and a repaint. wordsRect is the shared measure:
 * heightForWidth takes the tile's height from it and paintEvent places the words by it, so the two
 * agree. The ring is turned by a timer that runs while reading is set.
 */
#include "WendleUI/Video/PlaceTile.h"

#include "VeskarUI/Kit/Look.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTimerEvent>

namespace wendle {

namespace {

constexpr double kPlaceTilePad = 10;
constexpr double kPlaceTick = 16;

QFont placeTitleFont() { return planningFont(14, QFont::DemiBold); }
QFont placeLineFont() { return planningFont(12); }

}  // namespace

bool PlaceTile::Shown::operator==(const Shown& o) const {
    // Posters are compared by cache key, not pixel by pixel: copies of one QImage match at once,
    // while the same picture loaded twice counts as different and costs one more update.
    const bool samePoster = poster.has_value() == o.poster.has_value() && (!poster || poster->cacheKey() == o.poster->cacheKey());
    return title == o.title && line == o.line && samePoster && reading == o.reading;
}

PlaceTile::PlaceTile(QString symbol, QWidget* parent) : QAbstractButton(parent), symbol_(std::move(symbol)) {
    setCheckable(true);
    // Tiles under the same parent act as radio buttons: checking one unchecks the others, and a
    // click cannot untick the chosen one.
    setAutoExclusive(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void PlaceTile::show(Shown shown) {
    if (shown == shown_) return;
    shown_ = std::move(shown);
    setText(shown_.title);
    setAccessibleName(shown_.title);
    setAccessibleDescription(shown_.line);
    // timer_ is 0 while no timer runs, so repeated calls during reading do not start a second one.
    if (shown_.reading && !timer_) timer_ = startTimer(60);
    if (!shown_.reading && timer_) {
        killTimer(timer_);
        timer_ = 0;
    }
    updateGeometry();
    update();
}

QRectF PlaceTile::wordsRect(double width) const {
    const double left = kPlaceTilePad + kPlaceTick + 8;
    const double inner = std::max(10.0, width - left - kPlaceTilePad);
    const double titleHeight = QFontMetricsF(placeTitleFont()).height();
    const QRectF line = QFontMetricsF(placeLineFont()).boundingRect(QRectF(0, 0, inner, 1e4), Qt::TextWordWrap, shown_.line);
    return QRectF(left, kPlaceTilePad + kPictureHeight + 10, inner, titleHeight + 2 + line.height());
}

int PlaceTile::heightForWidth(int width) const {
    return static_cast<int>(std::ceil(wordsRect(width).bottom() + kPlaceTilePad));
}

QSize PlaceTile::sizeHint() const { return QSize(480, heightForWidth(480)); }

void PlaceTile::timerEvent(QTimerEvent* event) {
    if (event->timerId() != timer_) return QAbstractButton::timerEvent(event);
    // 30 degrees every 60 ms: a full turn in 12 steps, about 0.72 seconds.
    turn_ = (turn_ + 30) % 360;
    update();
}

void PlaceTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QColor blue = Planning::systemBlue(palette());
    const QRectF tile = QRectF(rect());
    p.fillRect(tile, isChecked() ? QColor(Planning::pickFill().in(this)) : Planning::surface().in(this));
    const QRectF picture(kPlaceTilePad, kPlaceTilePad, tile.width() - 2 * kPlaceTilePad, kPictureHeight);
    p.fillRect(picture, Planning::well().in(this));
    const qreal scale = devicePixelRatioF();
    if (shown_.poster && !shown_.poster->isNull()) {
        p.save();
        p.setClipRect(picture);
        // Scaled to cover the box, with the overhang clipped: a 1920x1080 poster over a 460x150
        // box becomes 460x258.75 and loses about 54 at top and bottom.
        const QSizeF size = QSizeF(shown_.poster->size()).scaled(picture.size(), Qt::KeepAspectRatioByExpanding);
        p.drawImage(QRectF(picture.center() - QPointF(size.width() / 2, size.height() / 2), size), *shown_.poster);
        p.restore();
    } else if (shown_.reading) {
        p.setPen(QPen(Planning::inkFaint().in(this), 2.5, Qt::SolidLine, Qt::RoundCap));
        // drawArc counts in sixteenths of a degree, anticlockwise when positive: the minus turns
        // the ring clockwise, and 270 leaves a quarter of it open.
        p.drawArc(QRectF(picture.center() - QPointF(9, 9), QSizeF(18, 18)), -turn_ * 16, 270 * 16);
    } else {
        p.drawPixmap(picture.center() - QPointF(14, 14), Look::tinted(QStringLiteral("film"), Planning::inkFaint().in(this), 28, scale));
    }

    const QRectF words = wordsRect(tile.width());
    const QRectF tick(kPlaceTilePad, words.top() + 1, kPlaceTick, kPlaceTick);
    if (isChecked()) {
        p.setPen(Qt::NoPen);
        p.setBrush(blue);
        p.drawEllipse(tick);
        p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF{tick.topLeft() + QPointF(4.5, 8.5), tick.topLeft() + QPointF(7, 11), tick.topLeft() + QPointF(11.5, 5.5)});
    } else {
        p.setPen(QPen(Planning::inkFaint().in(this), 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(tick.adjusted(0.6, 0.6, -0.6, -0.6));
    }
    p.drawPixmap(QPointF(words.left(), words.top() + 1), Look::tinted(symbol_, Planning::ink().in(this), 15, scale));
    p.setPen(Planning::ink().in(this));
    p.setFont(placeTitleFont());
    const double titleHeight = QFontMetricsF(placeTitleFont()).height();
    p.drawText(QRectF(words.left() + 20, words.top(), words.width() - 20, titleHeight), Qt::AlignLeft | Qt::AlignVCenter, shown_.title);
    p.setPen(Planning::inkSoft().in(this));
    p.setFont(placeLineFont());
    p.drawText(words.adjusted(0, titleHeight + 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, shown_.line);

    p.setBrush(Qt::NoBrush);
    if (isChecked()) {
        // A pen is centred on its line, so the 2-wide border is drawn 1 inside the edge to stay
        // whole; the 0.5-wide one below goes 0.25 in.
        p.setPen(QPen(blue, 2));
        p.drawRect(tile.adjusted(1, 1, -1, -1));
    } else {
        p.setPen(QPen(Planning::edge().in(this), 0.5));
        p.drawRect(tile.adjusted(0.25, 0.25, -0.25, -0.25));
    }
    if (hasFocus()) {
        p.setPen(QPen(blue, 1, Qt::DotLine));
        p.drawRect(tile.adjusted(3, 3, -3, -3));
    }
}

}  // namespace wendle
