/*
 * Draws one picture tile in layers: the picture filling the tile, then the badges and the caption
 * strip, then the remove button and the outline. The boxes of these parts are worked out on demand
 * from the size, the item and the look, and painting uses the same functions that callers can ask;
 * an empty box means the part is not shown. show() takes in new content and asks for a repaint.
 * The hover events keep hovering_, on which both the drawn remove button and its hit test depend.
 */
#include "WendleUI/Canvas/PictureTile.h"

#include "WendleUI/Canvas/LoopTiles.h"
#include "WendleUI/Canvas/TileWords.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsView>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace wendle {

namespace {

constexpr double kInset = 5;
constexpr double kButton = 24;

QColor black(double opacity) {
    QColor c(Qt::black);
    c.setAlphaF(float(opacity));
    return c;
}

constexpr double kStar = 18;
const QMarginsF kGifPadding(5, 1, 5, 1);
const QMarginsF kTimePadding(6, 2, 6, 2);
// The left and right 7 add up to the 14 that captionStrip() takes off the width. Changed apart,
// the strip would be measured for other line breaks than the painted ones.
const QMarginsF kCaptionPadding(7, 5, 7, 5);

QFont gifFont() { return planningFont(9.5, QFont::Bold); }
QFont timeFont() { return planningFont(10, QFont::DemiBold); }
QFont captionFont() { return planningFont(11, QFont::Medium); }

// badge() must be given the same font and padding as this, or the text no longer fits the box
// measured for it.
QSizeF badgeSize(const QString& text, const QFont& font, QMarginsF padding) {
    const QFontMetricsF metrics(font);
    return {metrics.horizontalAdvance(text) + padding.left() + padding.right(),
            metrics.height() + padding.top() + padding.bottom()};
}

// A rounded badge of white text in its box.
void badge(QPainter& p, const QRectF& box, const QString& text, const QFont& font, QMarginsF padding, double radius) {
    p.setPen(Qt::NoPen);
    p.setBrush(black(0.5));
    p.drawRoundedRect(box, radius, radius);
    p.setPen(Qt::white);
    p.setFont(font);
    p.drawText(box.marginsRemoved(padding), Qt::AlignLeft | Qt::AlignVCenter, text);
}

// At most two lines of the caption in the width; the last one elided. A line
// break in the caption starts a new line (the layout breaks only at a line
// separator).
QStringList captionLines(const QString& stored, const QFont& font, double width) {
    QString caption = stored;
    // Pairs go first: otherwise "\r\n" would turn into two separators, with an empty line between
    // them.
    caption.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (QChar& c : caption)
        if (c == u'\n' || c == u'\r') c = QChar::LineSeparator;
    QTextLayout layout(caption, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid() && lines.size() < 2; line = layout.createLine()) {
        line.setLineWidth(width);
        lines << caption.mid(line.textStart(), line.textLength()).trimmed();
        // When text is left over after the second line, that line is built again from its start to
        // the caption's end, and elided only if too wide. simplified() turns the remaining breaks
        // into spaces, so "a\nb\nc" shows as "a" and "b c".
        if (lines.size() == 2 && line.textStart() + line.textLength() < caption.size())
            lines.back() = QFontMetricsF(font).elidedText(caption.mid(line.textStart()).simplified(), Qt::ElideRight, width);
    }
    layout.endLayout();
    return lines;
}

QPainterPath star(const QRectF& box) {
    QPainterPath path;
    const QPointF c = box.center();
    const double outer = box.width() / 2, inner = outer * 0.45;
    // Ten corners 36 degrees apart, starting straight up, with the outer and inner radius in turn.
    // A box 10 wide gives radii of 5 and 2.25.
    for (int i = 0; i < 10; ++i) {
        const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const double r = i % 2 ? inner : outer;
        const QPointF point(c.x() + r * std::cos(angle), c.y() + r * std::sin(angle));
        i == 0 ? path.moveTo(point) : path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

}  // namespace

PictureTile::PictureTile(const MediaItem& item, QSizeF size, Pictures pictures, QGraphicsItem* parent)
    : QGraphicsItem(parent), item_(item), size_(size), pictures_(std::move(pictures)) {
    // Drawn from a picture of itself in device pixels, like the cards: a pan
    // copies it instead of scaling the picture into the tile at every frame.
    setCacheMode(DeviceCoordinateCache);
    setAcceptHoverEvents(true);
}

// Returns whether anything changed; an equal item, size and look cost no repaint.
bool PictureTile::show(const MediaItem& item, QSizeF size, const Look& look) {
    if (item == item_ && size == size_ && look == look_) return false;
    // Must come before size_ is set: boundingRect() is made from it, and the scene needs to hear
    // of the change while the old rect still holds.
    if (size != size_) prepareGeometryChange();
    item_ = item;
    size_ = size;
    look_ = look;
    setAcceptHoverEvents(!look.readOnly);
    // With hover events off no leave event can be counted on to clear this. Left set, it would
    // bring the remove button back on a later writable look with no pointer on the tile.
    if (look.readOnly) hovering_ = false;
    setToolTip(look.cover ? TileWords::coverTip() : QString());
    update();
    return true;
}

void PictureTile::setLifted(bool lifted) {
    if (lifted == lifted_) return;
    lifted_ = lifted;
    followCaching();
    setOpacity(lifted ? 0.3 : 1.0);
}

void PictureTile::setCaching(bool on) {
    caching_ = on;
    followCaching();
}

void PictureTile::followCaching() {
    // Either reason is enough: setCaching(false) leaves a lifted tile cached until it is put down.
    const CacheMode mode = caching_ || lifted_ ? DeviceCoordinateCache : NoCache;
    if (mode != cacheMode()) setCacheMode(mode);
}

void PictureTile::setTargeted(bool targeted) {
    if (targeted == targeted_) return;
    targeted_ = targeted;
    update();
}

// On a tile 200 wide the button spans x from 170 to 194.
QRectF PictureTile::removeButton() const { return QRectF(size_.width() - 6 - kButton, 6, kButton, kButton); }

bool PictureTile::onRemoveButton(QPointF scenePoint) const {
    // The button can be hit only under the conditions paint() draws it in.
    if (!hovering_ || look_.readOnly) return false;
    const QPointF local = mapFromScene(scenePoint);
    const QPointF middle = removeButton().center();
    // Tests the circle of radius 12, so the corners of the button's box do not count.
    return std::hypot(local.x() - middle.x(), local.y() - middle.y()) <= kButton / 2;
}

QRectF PictureTile::captionStrip() const {
    if (!showsCaption(item_.caption)) return {};
    const QRectF rect = boundingRect();
    // Wraps at the width captionText() will have, so the lines counted here are those painted. The
    // max keeps a tile narrower than 14 from giving a negative width.
    const QStringList lines = captionLines(*item_.caption, captionFont(), std::max(0.0, rect.width() - 14));
    const double height =
        QFontMetricsF(captionFont()).lineSpacing() * double(lines.size()) + kCaptionPadding.top() + kCaptionPadding.bottom();
    return {rect.left(), rect.bottom() - height, rect.width(), height};
}

QRectF PictureTile::captionText() const {
    const QRectF strip = captionStrip();
    return strip.isEmpty() ? QRectF() : strip.marginsRemoved(kCaptionPadding);
}

// The bottom edge the bottom badges stand on: the caption strip's top when
// there is one, else the tile's bottom less the inset.
static double badgeFloor(const PictureTile& tile) {
    const QRectF strip = tile.captionStrip();
    return strip.isEmpty() ? tile.boundingRect().bottom() - kInset : strip.top();
}

QRectF PictureTile::timeBadge() const {
    if (!item_.time) return {};
    // Measured with the same text, font and padding that paintBadges() draws it with.
    const QSizeF size = badgeSize(TileWords::time(*item_.time), timeFont(), kTimePadding);
    return {QPointF(kInset, badgeFloor(*this) - size.height()), size};
}

QRectF PictureTile::coverBadge() const {
    if (!look_.cover) return {};
    return {boundingRect().right() - kInset - kStar, badgeFloor(*this) - kStar, kStar, kStar};
}

// False for no caption, an empty one, or one of blanks and tabs alone. captionStrip() relies on it
// before it dereferences the caption.
bool PictureTile::showsCaption(const std::optional<QString>& caption) {
    if (!caption) return false;
    return std::any_of(caption->begin(), caption->end(), [](QChar c) { return c != u' ' && c != u'\t'; });
}

void PictureTile::paintPicture(QPainter& p, const QImage& picture, const QRectF& rect, const CanvasLook& look) {
    // The ground stays on show while there is no picture, and behind a picture's transparent
    // parts.
    p.fillRect(rect, look.muted());
    if (picture.isNull() || picture.width() < 1 || picture.height() < 1) return;
    // The larger ratio makes the picture cover the rect, the overhang cut evenly. A 400 by 200
    // picture in a 100 by 100 rect takes 0.5, becomes 200 by 100 and loses 50 on the left and
    // right.
    const double scale = std::max(rect.width() / picture.width(), rect.height() / picture.height());
    QRectF drawn(0, 0, picture.width() * scale, picture.height() * scale);
    drawn.moveCenter(rect.center());
    p.save();
    p.setClipRect(rect, Qt::IntersectClip);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(drawn, picture);
    p.restore();
}

QRectF PictureTile::boundingRect() const { return QRectF(QPointF(0, 0), size_); }

void PictureTile::hoverEnterEvent(QGraphicsSceneHoverEvent* event) {
    // Set before the move handler runs, since onRemoveButton() answers false while it is unset.
    hovering_ = true;
    hoverMoveEvent(event);
    update();
}

void PictureTile::hoverMoveEvent(QGraphicsSceneHoverEvent* event) {
    // The remove button and the cover star each say what they are.
    const bool onButton = onRemoveButton(event->scenePos());
    setToolTip(onButton ? TileWords::removeTip() : look_.cover ? TileWords::coverTip() : QString());
}

void PictureTile::hoverLeaveEvent(QGraphicsSceneHoverEvent*) {
    hovering_ = false;
    update();
}

void PictureTile::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget* widget) {
    QPainter& p = *painter;
    const QRectF rect = boundingRect();
    p.save();
    p.setClipRect(rect);
    p.setRenderHint(QPainter::Antialiasing);
    // Qt passes no widget when it paints into an item's cache, so the ratio then comes from the
    // painter's device.
    const double dpr = widget ? widget->devicePixelRatioF() : p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const QImage picture = pictures_ ? pictures_(item_, mapRectToScene(rect), dpr) : QImage();
    // paintFitted() draws nothing when it answers false, which leaves the whole rect to
    // paintPicture().
    if (!paintFitted(p, picture, rect)) paintPicture(p, picture, rect, look_.colours);
    paintBadges(p);
    if (hovering_ && !look_.readOnly) {
        const QRectF button = removeButton();
        p.setPen(Qt::NoPen);
        p.setBrush(black(0.6));
        p.drawEllipse(button);
        p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap));
        const QRectF cross = button.adjusted(8.5, 8.5, -8.5, -8.5);
        p.drawLine(cross.topLeft(), cross.bottomRight());
        p.drawLine(cross.topRight(), cross.bottomLeft());
    }
    // A target is outlined on a read-only tile too, a pick only on a writable one.
    if (targeted_ || (!look_.readOnly && look_.picked)) {
        p.setPen(QPen(CanvasLook::pick(), 3));
        p.setBrush(Qt::NoBrush);
        // Pulled in by half the pen's width of 3, so the clip to the tile does not cut the stroke.
        p.drawRect(rect.adjusted(1.5, 1.5, -1.5, -1.5));
    }
    p.restore();
}

bool PictureTile::paintFitted(QPainter& p, const QImage& frame, const QRectF& rect) const {
    if (!item_.isLoop || frame.isNull()) return false;
    // The tile in the device's own pixels; only moved and scaled there.
    const QTransform toPixels = p.deviceTransform();
    // A rotated, sheared or mirrored tile cannot take a straight copy of pixels.
    if (toPixels.type() > QTransform::TxScale || toPixels.m11() <= 0 || toPixels.m22() <= 0) return false;
    const QRectF pixels = toPixels.mapRect(rect);
    const std::optional<LoopTiles::Fit> fit = LoopTiles::fit(pixels.size(), item_.aspect);
    // Only a frame cut for this very size is copied. A tile of 200 by 100 pixels and a loop of
    // aspect 1.5 give a cover of 200 by 134 and a crop of 200 by 101; a frame of another size,
    // such as one decoded before a zoom, is scaled by paintPicture() instead.
    if (!fit || fit->crop != frame.size()) return false;
    p.fillRect(rect, look_.colours.muted());
    const QPointF corner = pixels.center() - QPointF(frame.width() / 2.0, frame.height() / 2.0);
    // Drawn in those pixels: the device's own scale undone as well.
    p.save();
    p.setViewTransformEnabled(false);
    // The world transform is cleared first so that deviceTransform() then holds only the device's
    // own scale. Inverting it with the tile's transform still in would not bring the painter back
    // to plain pixels.
    p.setWorldTransform(QTransform());
    p.setWorldTransform(p.deviceTransform().inverted());
    // Whole-pixel corners keep the frame from being resampled. The spare pixel covers the edge the
    // rounding may uncover, and the clip set in paint() cuts what sticks out.
    p.drawImage(QPoint(qRound(corner.x()), qRound(corner.y())), frame);
    p.restore();
    return true;
}

void PictureTile::paintBadges(QPainter& p) const {
    if (item_.isLoop)
        badge(p, QRectF(QPointF(kInset, kInset), badgeSize(TileWords::gif(), gifFont(), kGifPadding)), TileWords::gif(),
              gifFont(), kGifPadding, 4);
    if (const QRectF strip = captionStrip(); !strip.isEmpty()) {
        const QFont font = captionFont();
        const QStringList lines = captionLines(*item_.caption, font, captionText().width());
        QLinearGradient fade(strip.topLeft(), strip.bottomLeft());
        fade.setColorAt(0, black(0));
        fade.setColorAt(1, black(0.55));
        p.fillRect(strip, fade);
        p.setPen(Qt::white);
        p.setFont(font);
        // The lines are already broken and elided, so they are joined with line breaks and drawn
        // without wrapping.
        p.drawText(captionText(), Qt::AlignLeft | Qt::AlignTop, lines.join(u'\n'));
    }
    if (const QRectF circle = coverBadge(); !circle.isEmpty()) {
        p.setPen(Qt::NoPen);
        p.setBrush(black(0.5));
        p.drawEllipse(circle);
        p.setBrush(Qt::white);
        // An inset of 4 on each side leaves a star 10 wide in the circle of 18.
        p.drawPath(star(circle.adjusted(4, 4, -4, -4)));
    }
    // A box that is not empty means the item has a time, so the dereference below holds.
    if (const QRectF time = timeBadge(); !time.isEmpty())
        badge(p, time, TileWords::time(*item_.time), timeFont(), kTimePadding, 5);
}

}  // namespace wendle
