#include "WendleUI/ShotGrid/ShotTileItem.h"

#include "WendleUI/ShotGrid/FrameButtonStyle.h"
#include "WendleUI/ShotGrid/ShotImageChange.h"
#include "WendleUI/ShotGrid/ShotGridTones.h"
#include "WendleUI/ShotGrid/ShotGridWords.h"
#include "WendleUI/ShotGrid/ShotPicture.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QFontMetricsF>
#include <QGraphicsSceneHoverEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QStyleOptionGraphicsItem>
#include <QTextLayout>

namespace wendle {

namespace {

constexpr double kTileBadgePad = 6;
// The most a grid keeps of its tiles' let-go pictures: about a screen of tiles
// at 1× (the benchmark's tiles are 0.8 MB each), fewer at 2×.
constexpr qsizetype kTileSparesBytes = qsizetype(32) << 20;

QFont tileBadgeFont() {
    QFont font = planningFont(10, QFont::DemiBold);
    font.setStyleHint(QFont::Monospace);
    return font;
}

// The text cut to at most two lines of `width`, the last ending in an ellipsis when cut.
QString twoLinesOf(const QString& text, const QFont& font, double width) {
    const QFontMetricsF metrics(font);
    QTextLayout layout(text, font);
    layout.beginLayout();
    QString shown;
    for (int line = 0; line < 2; ++line) {
        QTextLine row = layout.createLine();
        if (!row.isValid()) break;
        row.setLineWidth(width);
        const QString part = text.mid(row.textStart(), row.textLength());
        const bool more = row.textStart() + row.textLength() < text.size();
        if (line == 1 && more) {
            shown += metrics.elidedText(text.mid(row.textStart()).simplified(), Qt::ElideRight, width);
            break;
        }
        shown += part;
    }
    layout.endLayout();
    return shown;
}

}  // namespace

ShotTileItem::ShotTileItem(QGraphicsItem* parent) : QGraphicsItem(parent) {
    // Its grid draws the tiles in view; a change of the shot redraws its tile alone.
    setFlag(ItemHasNoContents);
    setAcceptHoverEvents(true);
    setAcceptedMouseButtons(Qt::NoButton);  // the canvas routes the presses
}

bool ShotTileItem::sameShot(const Shot& a, const Shot& b) {
    const auto sameFrame = [](const std::optional<MediaItem>& x, const std::optional<MediaItem>& y) {
        if (!x || !y) return !x && !y;
        return x->id == y->id && x->file == y->file && x->aspect == y->aspect && x->edits == y->edits;
    };
    return a.id == b.id && a.number == b.number && a.summary == b.summary && a.framing == b.framing &&
           a.angle == b.angle && a.movement == b.movement && a.lens == b.lens && a.fps == b.fps &&
           a.length == b.length && a.audio == b.audio && a.talent == b.talent && a.mustHave == b.mustHave &&
           a.done == b.done && a.setup == b.setup && sameFrame(a.frame, b.frame);
}

bool ShotTileItem::show(Shown shown) {
    if (shown == shown_) return false;
    if (shown.size != shown_.size) {
        redraw();  // where it was
        prepareGeometryChange();
    }
    shown_ = std::move(shown);
    setAcceptHoverEvents(!shown_.readOnly);
    if (shown_.readOnly) {
        over_ = false;
        setToolTip(QString());
        unsetCursor();
    }
    redraw();
    return true;
}

void ShotTileItem::forgetPicture() {
    if (spares_) picture_.giveTo(*spares_, kTileSparesBytes);
    else picture_.forget();
}

void ShotTileItem::redraw() {
    forgetPicture();
    if (QGraphicsItem* grid = parentItem()) grid->update(mapRectToParent(boundingRect()));
}

bool ShotTileItem::pictureChanged() const {
    if (!shown_.shot.frame || !pictures_ || drawnRatio_ <= 0) return false;
    const QImage now = pictures_(*shown_.shot.frame, mapRectToScene(pictureArea()), drawnRatio_);
    return (now.isNull() ? 0 : now.cacheKey()) != drawnPicture_;
}

QString ShotTileItem::badge(const QString& number) {
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    if (!whole.match(number).hasMatch()) return QStringLiteral("00");
    bool ok = false;
    const qlonglong value = number.toLongLong(&ok);
    if (!ok) return QStringLiteral("00");
    return QString::asprintf("%02lld", value);
}

QString ShotTileItem::accessibleName() const {
    return ShotGridWords::shotName(badge(shown_.shot.number), shown_.shot.summary);
}

QRectF ShotTileItem::boundingRect() const {
    // The picked outline reaches 1.5 points past the edge.
    return QRectF(QPointF(0, 0), shown_.size).adjusted(-2, -2, 2, 2);
}

QRectF ShotTileItem::descriptionArea() const {
    const double h = shown_.typing ? kDescriptionTyping : kDescription;
    return QRectF(0, std::max(0.0, shown_.size.height() - h), shown_.size.width(), std::min(h, shown_.size.height()));
}

QRectF ShotTileItem::pictureArea() const {
    return QRectF(0, 0, shown_.size.width(), descriptionArea().top());
}

QRectF ShotTileItem::badgeRect() const {
    const QFontMetricsF metrics(tileBadgeFont());
    const QString text = badge(shown_.shot.number);
    return QRectF(kTileBadgePad, kTileBadgePad, metrics.horizontalAdvance(text) + 12, metrics.height() + 4);
}

bool ShotTileItem::controlsShown() const {
    return shown_.shot.frame && !shown_.readOnly && (over_ || shown_.frameFocus);
}

QRectF ShotTileItem::removeRect() const {
    if (!controlsShown()) return {};
    const QRectF area = pictureArea();
    return QRectF(area.right() - 6 - FrameButtonStyle::kWidth, area.top() + 6, FrameButtonStyle::kWidth,
                  FrameButtonStyle::kHeight);
}

QRectF ShotTileItem::cropRect() const {
    const QRectF remove = removeRect();
    if (remove.isNull()) return {};
    return remove.translated(-(FrameButtonStyle::kWidth + 4), 0);
}

QRectF ShotTileItem::changeRect() const {
    const QRectF crop = cropRect();
    if (crop.isNull()) return {};
    const QRectF change = ShotImageChange::rect(QPointF(0, crop.top()));
    return change.translated(crop.left() - 4 - change.width(), 0);
}

ShotTileItem::Spot ShotTileItem::spotAt(QPointF local) const {
    if (shown_.readOnly || !QRectF(QPointF(0, 0), shown_.size).contains(local)) return Spot::none;
    if (changeRect().contains(local)) return Spot::change;
    if (cropRect().contains(local)) return Spot::crop;
    if (removeRect().contains(local)) return Spot::remove;
    if (badgeRect().contains(local)) return Spot::badge;
    if (pictureArea().contains(local)) return Spot::picture;
    return Spot::description;
}

void ShotTileItem::setDropOn(bool on) {
    if (on == dropOn_) return;
    dropOn_ = on;
    redraw();
}

void ShotTileItem::setOver(bool over) {
    if (over == over_) return;
    over_ = over;
    redraw();
}

void ShotTileItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event) {
    setOver(!shown_.readOnly && pictureArea().contains(event->pos()));
    followPointer(event->pos());
}

void ShotTileItem::hoverLeaveEvent(QGraphicsSceneHoverEvent*) { setOver(false); }

QString ShotTileItem::help(Spot spot) {
    switch (spot) {
    case Spot::badge: return ShotGridWords::badgeHelp();
    case Spot::crop: return ShotGridWords::cropHelp();
    case Spot::remove: return ShotGridWords::removeHelp();
    case Spot::change: return ShotImageChange::help();
    default: return {};
    }
}

void ShotTileItem::followPointer(QPointF local) {
    const Spot spot = spotAt(local);
    const QString text = help(spot);
    if (toolTip() != text) setToolTip(text);
    if (spot == Spot::description && !shown_.typing) setCursor(Qt::IBeamCursor);
    else if (spot == Spot::none || spot == Spot::description) unsetCursor();
    else setCursor(Qt::PointingHandCursor);
}

void ShotTileItem::draw(QPainter& p, bool steady) {
    // The shot's picture is asked for at the screen's pixel ratio, also when the tile is drawn into its own picture.
    screenRatio_ = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    if (!steady) forgetPicture();
    // The tile's own rectangle is opaque: its picture is copied, not blended,
    // and the picked outline around it is drawn over it.
    const SteadyPicture::Keeping keeping{opaqueFill(), true, spares_};
    const auto body = [this](QPainter& q, const QRectF&) { paintBody(q); };
    if (steady && keeping.fill && picture_.paint(p, QRectF(QPointF(0, 0), shown_.size), body, keeping)) paintPicked(p);
    else paint(&p, nullptr, nullptr);
    screenRatio_ = 0;
}

std::optional<QColor> ShotTileItem::opaqueFill() const {
    const QColor fill = shotGridTone(Planning::surface(), shown_.dark);
    if (fill.alpha() != 255 || shown_.size.isEmpty()) return std::nullopt;
    return fill;
}

void ShotTileItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    paintBody(*painter);
    paintPicked(*painter);
}

void ShotTileItem::paintBody(QPainter& p) const {
    const bool look = shown_.dark;
    const QRectF tile(QPointF(0, 0), shown_.size);
    p.fillRect(tile, shotGridTone(Planning::surface(), look));
    paintPicture(p);
    paintDescription(p);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(shotGridTone(Planning::edge(), look), 0.5));
    p.drawRect(tile.adjusted(0.25, 0.25, -0.25, -0.25));
}

void ShotTileItem::paintPicked(QPainter& p) const {
    if (!shown_.picked || shown_.readOnly) return;
    // 2.5 points wide, from 1.5 outside the edge to 1 inside it.
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(shotGridBlue(), 2.5));
    p.drawRect(QRectF(QPointF(0, 0), shown_.size).adjusted(-0.25, -0.25, 0.25, 0.25));
}

void ShotTileItem::paintPicture(QPainter& p) const {
    const bool look = shown_.dark;
    const QRectF area = pictureArea();
    p.save();
    p.setClipRect(area);
    p.fillRect(area, dropOn_ && !shown_.readOnly ? shotGridTone(Planning::pickFill(), look)
                                                 : shotGridTone(Planning::well(), look));
    QImage image;
    if (shown_.shot.frame && pictures_) {
        const double dpr = screenRatio_ > 0 ? screenRatio_ : p.device() ? p.device()->devicePixelRatioF() : 1.0;
        image = pictures_(*shown_.shot.frame, mapRectToScene(area), dpr);
        drawnRatio_ = dpr;
    }
    drawnPicture_ = image.isNull() ? 0 : image.cacheKey();
    if (!image.isNull()) {
        ShotPicture::paint(p, area, image, *shown_.shot.frame);
    } else if (!shown_.readOnly && !shown_.shot.frame) {
        // A picture with a plus, and the words, in the faint ink.
        const QColor faint = shotGridTone(Planning::inkFaint(), look);
        const QPointF mid = area.center();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(faint, 1.2));
        p.setBrush(Qt::NoBrush);
        const QRectF symbol(mid.x() - 10, mid.y() - 20, 18, 14);
        p.drawRoundedRect(symbol, 2, 2);
        p.drawLine(QPointF(symbol.left() + 3, symbol.bottom() - 3), QPointF(symbol.center().x(), symbol.center().y()));
        p.drawLine(QPointF(symbol.right() + 4, symbol.top() - 4), QPointF(symbol.right() + 4, symbol.top() + 2));
        p.drawLine(QPointF(symbol.right() + 1, symbol.top() - 1), QPointF(symbol.right() + 7, symbol.top() - 1));
        p.setFont(planningFont(11));
        p.drawText(QRectF(area.left(), mid.y() - 2, area.width(), 18), Qt::AlignHCenter | Qt::AlignTop,
                   ShotGridWords::dropAFrame());
    }
    // The number badge.
    FrameButtonStyle::paintDarkLabel(p, badgeRect(), badge(shown_.shot.number), tileBadgeFont(), QColor(0, 0, 0, 128));
    p.setRenderHint(QPainter::Antialiasing);
    if (controlsShown()) paintControls(p);
    if (!shown_.readOnly && (dropOn_ || shown_.frameFocus)) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(shotGridBlue(), 2));
        p.drawRect(area.adjusted(1, 1, -1, -1));
    }
    p.restore();
}

void ShotTileItem::paintControls(QPainter& p) const {
    ShotImageChange::paint(p, changeRect());
    const QRectF crop = cropRect();
    FrameButtonStyle::paint(p, crop, QString(), false);
    FrameButtonStyle::paint(p, removeRect(), QString(), false);
    p.save();
    p.setPen(QPen(Qt::white, 1.4));
    // The crop marks: two corners crossing.
    const QPointF c = crop.center();
    p.drawPolyline(QPolygonF({c + QPointF(-3, -6), c + QPointF(-3, 3), c + QPointF(6, 3)}));
    p.drawPolyline(QPolygonF({c + QPointF(-6, -3), c + QPointF(3, -3), c + QPointF(3, 6)}));
    const QPointF x = removeRect().center();
    p.drawLine(x + QPointF(-4, -4), x + QPointF(4, 4));
    p.drawLine(x + QPointF(-4, 4), x + QPointF(4, -4));
    p.restore();
}

void ShotTileItem::paintDescription(QPainter& p) const {
    const QRectF area = descriptionArea();
    if (shown_.typing && !shown_.readOnly) {
        // The editor stands over it; the edge shows where the typing goes.
        p.save();
        p.setPen(QPen(shotGridBlue(), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(area.adjusted(1, 1, -1, -1));
        p.restore();
        return;
    }
    const bool empty = shown_.shot.summary.isEmpty();
    if (empty && shown_.readOnly) return;
    const QFont font = planningFont(12.5);
    const QRectF text = area.adjusted(3 + 5, 4, -3, -2);
    p.save();
    p.setClipRect(area);
    p.setFont(font);
    p.setPen(empty ? shotGridTone(Planning::inkFaint(), shown_.dark) : shotGridTone(Planning::ink(), shown_.dark));
    const QString words = empty ? ShotGridWords::describeShot() : shown_.shot.summary;
    // Laid out once for each text and width, not at every paint.
    if (words != cutFrom_ || text.width() != cutWidth_) {
        cutWords_ = twoLinesOf(words, font, text.width());
        cutFrom_ = words;
        cutWidth_ = text.width();
    }
    p.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, cutWords_);
    p.restore();
}

}  // namespace wendle
