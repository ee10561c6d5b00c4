/*
 * Draws one hero-video place, either as a tile with poster, length, badge and buttons or as a
 * dashed area asking for a video, from the state last given to show(). The rectangles of badge and
 * buttons are worked out on demand and shared by painting, tooltips, the shape and the keyboard
 * steps, so what is seen and what answers agree. From hold() to letGo() a live frame stands in for
 * the shown size. A hosted video lies behind the box as its child, and host(), hold() and letGo()
 * fit it to the box's size.
 */
#include "WendleUI/Canvas/HeroVideoBox.h"

#include "VeskarUI/Kit/Look.h"
#include "WendleUI/Canvas/BoxChrome.h"
#include "WendleUI/Canvas/HeroBoxWords.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QGraphicsSceneHoverEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace wendle {

namespace {

constexpr double kHeroBadgeInset = 6;
constexpr double kRemoveSide = 24;

QColor heroScrim() { return QColor(0, 0, 0, 128); }
QFont heroStripFont() { return planningFont(11, QFont::Medium); }
QFont heroBadgeFont() { return planningFont(10, QFont::DemiBold); }
constexpr double kStripSymbol = 13;
// The least room between the badge and the strip.
constexpr double kStripGap = 4;
constexpr double kDropSymbol = 26;
constexpr double kDropSpacing = 6;
// Shared by the measuring in dropLayout() and the drawing in paintDropArea(), so the words wrap
// alike in both.
constexpr int kDropTextFlags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
QFont dropTitleFont() { return planningFont(15, QFont::DemiBold); }
QFont dropLineFont() { return planningFont(12); }

// The strip's "Find frames" button with its words, or its symbol alone.
double findFramesWidth(bool titled) {
    // The symbol alone takes 8 + 13 + 8 = 29 points. The titled width adds a gap of 4 and the
    // words; paintTile() places symbol and words by the same numbers, so they change together.
    if (!titled) return 8 + kStripSymbol + 8;
    return 8 + kStripSymbol + 4 + QFontMetricsF(heroStripFont()).horizontalAdvance(HeroBoxWords::findFrames()) + 8;
}

}  // namespace

// show() drops a state equal to the last one, so a field missing here could change without a
// repaint. Posters are compared by cache key, not pixel by pixel: equal pictures made separately
// count as different, which costs only a repaint.
bool HeroVideoBox::Shown::operator==(const Shown& o) const {
    const bool samePoster = poster.has_value() == o.poster.has_value() && (!poster || poster->cacheKey() == o.poster->cacheKey());
    return key == o.key && size == o.size && video == o.video && index == o.index && samePoster && cover == o.cover &&
           readOnly == o.readOnly && printing == o.printing && picked == o.picked && lit == o.lit && look == o.look;
}

HeroVideoBox::HeroVideoBox(QGraphicsItem* parent) : QGraphicsItem(parent), chrome_(new BoxChrome(this)) {
    setAcceptHoverEvents(true);
    setFlag(ItemIsFocusable);  // reached with Tab
}

void HeroVideoBox::focusInEvent(QFocusEvent* event) {
    QGraphicsItem::focusInEvent(event);
    update();
}

void HeroVideoBox::focusOutEvent(QFocusEvent* event) {
    QGraphicsItem::focusOutEvent(event);
    // The window or a menu taking the keyboard for a while leaves the button
    // where it was; the keyboard gone elsewhere on the board does not.
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) keyPart_ = KeyPart::tile;
    update();
}

bool HeroVideoBox::stepKeyPart(bool next) {
    // No remove button means no buttons at all, so there is nothing to step through.
    if (removeRect().isEmpty()) return false;
    const int at = int(keyPart_) + (next ? 1 : -1);
    // False at either end tells the caller that the step leaves the box: back from the tile, or on
    // from the remove button. keyPart_ then stays as it was.
    if (at < int(KeyPart::tile) || at > int(KeyPart::remove)) return false;
    keyPart_ = KeyPart(at);
    update();
    return true;
}

void HeroVideoBox::enterKeyParts(bool next) {
    // Coming in forwards starts at the tile, coming in backwards at the last button, if the box
    // has buttons.
    keyPart_ = next || removeRect().isEmpty() ? KeyPart::tile : KeyPart::remove;
    update();
}

QRectF HeroVideoBox::keyPartRect() const {
    switch (keyPart_) {
    case KeyPart::findFrames: return findFramesRect();
    case KeyPart::remove: return removeRect();
    case KeyPart::tile: break;
    }
    // The tile itself has no rectangle here, which paintTile() takes as no ring to draw.
    return {};
}

bool HeroVideoBox::show(Shown shown) {
    if (shown == shown_) return false;
    // Must come before shown_ changes, as the scene needs to know the old bounds, and
    // boundingRect() follows the size.
    prepareGeometryChange();
    shown_ = std::move(shown);
    if (shown_.readOnly) setToolTip(QString());
    else setToolTip(isTile() ? HeroBoxWords::tileTip() : HeroBoxWords::dropTip());
    // A place without a video has nothing to offer a reader, so it is hidden when read-only.
    setVisible(isTile() || !shown_.readOnly);
    followChrome();
    update();
    return true;
}

void HeroVideoBox::followChrome() {
    chrome_->show({size(), !shown_.readOnly && !shown_.printing, shown_.picked}, shown_.look);
}

void HeroVideoBox::hold(const QRectF& frame, bool lifted) {
    // Asked before live_ is set, while the old size still holds; a frame that only moves leaves
    // the bounds alone.
    if (size() != frame.size()) prepareGeometryChange();
    live_ = frame;
    chrome_->hold(frame, lifted);
    followChrome();
    followVideoSize();
    update();
}

void HeroVideoBox::letGo(QGraphicsItem* section) {
    // Without a hold there is nothing to undo, so a second call does nothing.
    if (!live_) return;
    if (size() != shown_.size) prepareGeometryChange();
    // Cleared before chrome and video are brought up to date, so that both take the shown size
    // again.
    live_.reset();
    chrome_->letGo(section);
    followChrome();
    followVideoSize();
    update();
}

void HeroVideoBox::followVideoSize() {
    if (!video_ || video_->shown().size == size()) return;
    // A copy of what the video already shows, with only the size replaced, so the rest of its
    // state is kept.
    PlayingVideoItem::Shown playing = video_->shown();
    playing.size = size();
    video_->show(std::move(playing));
}

void HeroVideoBox::hoverEnterEvent(QGraphicsSceneHoverEvent* event) {
    chrome_->setOver(true);
    QGraphicsItem::hoverEnterEvent(event);
}

void HeroVideoBox::hoverLeaveEvent(QGraphicsSceneHoverEvent* event) {
    chrome_->setOver(false);
    QGraphicsItem::hoverLeaveEvent(event);
}

QRectF HeroVideoBox::badgeRect() const {
    if (!isTile() || shown_.readOnly) return {};
    const QString badge = HeroBoxWords::badge(shown_.index);
    // The badge is as wide as its text plus 6 points on each side.
    return QRectF(kHeroBadgeInset, kHeroBadgeInset, QFontMetricsF(heroBadgeFont()).horizontalAdvance(badge) + 12, 18);
}

QRectF HeroVideoBox::removeRect() const {
    if (!isTile() || shown_.readOnly) return {};
    const double side = kRemoveSide;
    // In a box 300 wide the button spans 270 to 294 across and 6 to 30 down. Its empty rectangle
    // is also the sign, for the other methods, that the strip is absent.
    return QRectF(size().width() - kHeroBadgeInset - side, kHeroBadgeInset, side, side);
}

bool HeroVideoBox::findFramesTitled() const {
    const QRectF remove = removeRect();
    // Say the titled button is 103 wide and the badge ends at 58. In a box 300 wide, 270 - 103 =
    // 167 clears 58 + 4 = 62, so the words show; at 180 wide, 150 - 103 = 47 doesn't, and only the
    // symbol is left.
    return !remove.isEmpty() && remove.left() - findFramesWidth(true) >= badgeRect().right() + kStripGap;
}

QRectF HeroVideoBox::findFramesRect() const {
    const QRectF remove = removeRect();
    if (remove.isEmpty()) return {};
    const double width = findFramesWidth(findFramesTitled());
    // Ends exactly where the remove button begins, so the two join into one strip.
    return QRectF(remove.left() - width, remove.top(), width, remove.height());
}

void HeroVideoBox::hoverMoveEvent(QGraphicsSceneHoverEvent* event) {
    const QPointF at = event->pos();
    QString tip = shown_.readOnly ? QString() : isTile() ? HeroBoxWords::tileTip() : HeroBoxWords::dropTip();
    // An empty rectangle contains no point, so a box without buttons keeps the tip chosen above.
    if (findFramesRect().contains(at)) tip = HeroBoxWords::findFramesTip();
    else if (removeRect().contains(at)) tip = HeroBoxWords::removeTip();
    if (toolTip() != tip) setToolTip(tip);
    QGraphicsItem::hoverMoveEvent(event);
}

QRectF HeroVideoBox::boundingRect() const { return QRectF(QPointF(0, 0), size()); }

void HeroVideoBox::host(std::optional<PlayingVideoItem::Shown> video, const PictureSharpness* sharpness) {
    if (!video) {
        if (!video_) return;
        // shape() depends on whether there is a video, so the scene is told before video_ changes.
        prepareGeometryChange();
        delete video_;
        video_ = nullptr;
        update();
        return;
    }
    if (!video_) {
        prepareGeometryChange();
        // The sharpness is handed over only when the item is made; a later call with another one
        // doesn't reach a video already hosted.
        video_ = new PlayingVideoItem(this, sharpness);
        // A child is normally drawn over its parent; behind it, the badge and strip stay visible
        // on the picture.
        video_->setFlag(ItemStacksBehindParent);
        update();
    }
    video_->show(std::move(*video));
    // The state just given may carry another size than a held box has.
    followVideoSize();
}

QPainterPath HeroVideoBox::shape() const {
    QPainterPath path;
    if (!video_) {
        path.addRect(boundingRect());
        return path;
    }
    // Over a playing video only the badge and the strip are the box's.
    if (!shown_.readOnly) path.addRect(QRectF(0, 0, 80, 30));
    // Read-only, both rectangles are empty and the shape over a video has no area at all.
    const QRectF strip = findFramesRect().united(removeRect());
    if (!strip.isEmpty()) path.addRect(strip);
    return path;
}

void HeroVideoBox::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    if (isTile()) paintTile(*painter);
    else if (!shown_.readOnly) paintDropArea(*painter);
    painter->restore();
}

void HeroVideoBox::paintTile(QPainter& p) {
    const QRectF box = boundingRect();
    // The poster may be larger than the box, and this clip is what cuts it.
    p.setClipRect(box);
    const qreal scale = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    // A playing video beneath draws the picture and its length itself.
    if (!video_) {
        p.fillRect(box, shown_.printing ? QColor(Qt::black) : QColor(0x1D, 0x1D, 0x1F));
        if (shown_.poster && !shown_.poster->isNull()) {
            // Filling the box, cut to it.
            const QSizeF picture = QSizeF(shown_.poster->size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
            // A 1600 by 900 poster in a 200 by 200 box is scaled to about 356 by 200 and starts
            // near x = -78, so both sides are cut equally.
            p.drawImage(QRectF(box.center() - QPointF(picture.width() / 2, picture.height() / 2), picture), *shown_.poster);
        } else if (!shown_.printing) {
            p.drawPixmap(box.center() - QPointF(14, 14), Look::tinted(QStringLiteral("film"), QColor(255, 255, 255, 110), 28, scale));
        }

        // The length, bottom right.
        p.setFont(planningFont(11, QFont::DemiBold));
        const QString length = HeroBoxWords::length(shown_.video->duration);
        const QFontMetricsF metrics(p.font());
        const QRectF lengthRect(box.right() - kHeroBadgeInset - metrics.horizontalAdvance(length) - 12,
                                box.bottom() - kHeroBadgeInset - 20, metrics.horizontalAdvance(length) + 12, 20);
        p.setPen(Qt::NoPen);
        p.setBrush(heroScrim());
        p.drawRoundedRect(lengthRect, 5, 5);
        p.setPen(Qt::white);
        p.drawText(lengthRect, Qt::AlignCenter, length);
    }

    if (!shown_.readOnly) {
        // The number badge, top left.
        p.setFont(heroBadgeFont());
        const QRectF badge = badgeRect();
        p.setPen(Qt::NoPen);
        p.setBrush(heroScrim());
        p.drawRoundedRect(badge, 5, 5);
        p.setPen(Qt::white);
        p.drawText(badge, Qt::AlignCenter, HeroBoxWords::badge(shown_.index));
        // The strip, top right: "Find frames", and the button that takes the video off the board.
        const QRectF remove = removeRect();
        const QRectF find = findFramesRect();
        const QRectF strip = find.united(remove);
        p.setPen(Qt::NoPen);
        p.setBrush(heroScrim());
        p.drawRoundedRect(strip, strip.height() / 2, strip.height() / 2);
        p.drawPixmap(remove.center() - QPointF(6, 6), Look::tinted(QStringLiteral("xmark"), Qt::white, 12, scale));
        p.drawPixmap(QPointF(find.left() + 8, find.center().y() - kStripSymbol / 2),
                     Look::tinted(QStringLiteral("photo.stack"), Qt::white, static_cast<int>(kStripSymbol), scale));
        if (findFramesTitled()) {
            p.setPen(Qt::white);
            p.setFont(heroStripFont());
            p.drawText(find.adjusted(8 + kStripSymbol + 4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, HeroBoxWords::findFrames());
        }
        // Tested only where the strip is drawn. The ring is inset by 1 and its corner radius is 1
        // less, so a 24-point button keeps fully round ends: 22 high, radius 11.
        if (const QRectF keyed = keyPartRect(); hasFocus() && !keyed.isEmpty()) {
            // The button with the keyboard: a ring around it.
            p.setPen(QPen(CanvasLook::pick(), 2));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(keyed.adjusted(1, 1, -1, -1), keyed.height() / 2 - 1, keyed.height() / 2 - 1);
        }
    }
    if (shown_.lit) {
        p.setPen(QPen(CanvasLook::pick(), 3));
        p.setBrush(Qt::NoBrush);
        // Half the 3-point pen, so the clip above doesn't cut the frame.
        p.drawRect(box.adjusted(1.5, 1.5, -1.5, -1.5));
    }
}

HeroVideoBox::DropLayout HeroVideoBox::dropLayout(QSizeF size, bool cover) {
    // The words wrap at the box's width less 8 each side; a box too low for
    // them all leaves out the symbol, then the line, never cutting words.
    const double width = std::max(0.0, size.width() - 16);
    const auto wrapped = [width](const QFont& font, const QString& text) {
        return QFontMetricsF(font).boundingRect(QRectF(0, 0, width, 1e6), kDropTextFlags, text).height();
    };
    const double titleHeight = wrapped(dropTitleFont(), HeroBoxWords::dropTitle(cover));
    const double lineHeight = wrapped(dropLineFont(), HeroBoxWords::dropLine());
    bool symbol = true, line = true;
    const auto total = [&] { return (symbol ? kDropSymbol + kDropSpacing : 0) + titleHeight + (line ? kDropSpacing + lineHeight : 0); };
    if (total() > size.height()) symbol = false;
    if (total() > size.height()) line = false;
    // Centres what is left: in a box 70 high those 58 points start at 6, with the line at 6 + 20 +
    // 6 = 32. A box lower than its title starts it at the top.
    double y = std::max(0.0, (size.height() - total()) / 2);
    DropLayout layout;
    if (symbol) {
        layout.symbol = QRectF(size.width() / 2 - kDropSymbol / 2, y, kDropSymbol, kDropSymbol);
        y += kDropSymbol + kDropSpacing;
    }
    layout.title = QRectF(8, y, width, titleHeight);
    if (line) layout.line = QRectF(8, y + titleHeight + kDropSpacing, width, lineHeight);
    return layout;
}

void HeroVideoBox::paintDropArea(QPainter& p) {
    const QRectF box = boundingRect();
    const QColor blue = CanvasLook::pick();
    QColor fill = shown_.lit ? shown_.look.paleBlue() : shown_.look.raised();
    // Unlit, the area is mostly see-through; the full colour is kept for the lit state.
    if (!shown_.lit) fill.setAlphaF(0.4);
    p.fillRect(box, fill);
    QPen dashed(shown_.lit ? blue : shown_.look.hairline(), 1.5);
    dashed.setDashPattern({5 / 1.5, 4 / 1.5});
    p.setPen(dashed);
    p.setBrush(Qt::NoBrush);
    p.drawRect(box.adjusted(0.75, 0.75, -0.75, -0.75));
    if (hasFocus()) {
        // Reached with Tab: a ring just inside the area (a tile shows its pick instead).
        p.setPen(QPen(blue, 2));
        p.drawRect(box.adjusted(1, 1, -1, -1));
    }

    const qreal scale = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    // Takes the same cover flag as the title drawn below, since the two titles may wrap to
    // different heights.
    const DropLayout layout = dropLayout(box.size(), shown_.cover);
    if (layout.symbol)
        p.drawPixmap(layout.symbol->topLeft(), Look::tinted(QStringLiteral("film"), blue, int(layout.symbol->width()), scale));
    p.setPen(shown_.look.ink());
    p.setFont(dropTitleFont());
    p.drawText(layout.title, kDropTextFlags, HeroBoxWords::dropTitle(shown_.cover));
    if (layout.line) {
        p.setPen(shown_.look.secondary());
        p.setFont(dropLineFont());
        p.drawText(*layout.line, kDropTextFlags, HeroBoxWords::dropLine());
    }
}

}  // namespace wendle
