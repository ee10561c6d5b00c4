#include "WendleUI/ShotGrid/ShotTileItem.h"

#include "WendleUI/ShotGrid/ShotImageChange.h"
#include "WendleUI/ShotGrid/ShotGridTones.h"
#include "WendleUI/ShotGrid/ShotGridWords.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QGraphicsSceneHoverEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QThreadPool>
#include <QtConcurrent>
#include <array>

namespace wendle {

namespace {

// The most a grid keeps of its tiles' let-go pictures: about a screen of tiles
// at 1× (the benchmark's tiles are 0.8 MB each), fewer at 2×.
constexpr qsizetype kTileSparesBytes = qsizetype(32) << 20;

QThreadPool& tilePictures();

// A tile's picture lays out its texts with the application's fonts: the
// pictures still waiting are dropped and the one being made is let finish
// before the application goes, at the start of its destructor.
void endTilePictures() {
    tilePictures().clear();
    tilePictures().waitForDone();
}

// The tiles' pictures made ahead of a pan: one thread, below the GUI thread's
// priority, so that it takes a core the frames leave idle, never theirs.
QThreadPool& tilePictures() {
    static QThreadPool* pool = [] {
        auto* made = new QThreadPool;
        made->setObjectName(QStringLiteral("wendle-shot-tiles"));
        made->setMaxThreadCount(1);
        made->setThreadPriority(QThread::IdlePriority);
        qAddPostRoutine(&endTilePictures);
        return made;
    }();
    return *pool;
}

}  // namespace

ShotTileItem::ShotTileItem(QGraphicsItem* parent) : QGraphicsItem(parent) {
    // Its grid draws the tiles in view; a change of the shot redraws its tile alone.
    setFlag(ItemHasNoContents);
    setAcceptHoverEvents(true);
    setAcceptedMouseButtons(Qt::NoButton);  // the canvas routes the presses
}

bool ShotTileItem::show(Shown shown) {
    if (shown == shown_) return false;
    if (shown.size != shown_.size) {
        redraw();  // where it was
        prepareGeometryChange();
    }
    shown_ = std::move(shown);
    setAcceptHoverEvents(!shown_.readOnly);
    // The canvas's Tab stops on an editable tile.
    setFlag(ItemIsFocusable, !shown_.readOnly);
    if (shown_.readOnly) {
        over_ = false;
        setToolTip(QString());
        unsetCursor();
    }
    redraw();
    return true;
}

void ShotTileItem::forgetPicture() {
    if (making_) {
        making_->picture.cancel();
        making_.reset();
    }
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
    return (now.isNull() ? 0 : now.cacheKey()) != drawnPicture_ || frameLost(now) != drawnLost_;
}

bool ShotTileItem::frameLost(const QImage& drawn) const {
    return shown_.shot.frame && drawn.isNull() && lost_ && lost_(*shown_.shot.frame);
}

QString ShotTileItem::badge(const QString& number) { return ShotTileLook::badge(number); }

QString ShotTileItem::accessibleName() const {
    return ShotGridWords::shotName(badge(shown_.shot.number), shown_.shot.summary);
}

QRectF ShotTileItem::boundingRect() const {
    // The picked outline reaches 1.5 points past the edge.
    return QRectF(QPointF(0, 0), shown_.size).adjusted(-2, -2, 2, 2);
}

QRectF ShotTileItem::descriptionArea() const { return ShotTileLook::descriptionArea(shown_); }

QRectF ShotTileItem::pictureArea() const { return ShotTileLook::pictureArea(shown_); }

QRectF ShotTileItem::badgeRect() const { return ShotTileLook::badgeRect(badge(shown_.shot.number), ShotTileLook::badgeFontNow()); }

bool ShotTileItem::controlsShown() const {
    return shown_.shot.frame && !shown_.readOnly && (over_ || shown_.frameFocus);
}

QRectF ShotTileItem::removeRect() const { return ShotTileLook::removeRect(shown_, controlsShown()); }

QRectF ShotTileItem::cropRect() const { return ShotTileLook::cropRect(shown_, controlsShown()); }

QRectF ShotTileItem::changeRect() const { return ShotTileLook::changeRect(shown_, controlsShown()); }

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

ShotTileLook ShotTileItem::look(double dpr) const {
    ShotTileLook look;
    look.shown = shown_;
    look.dropOn = dropOn_;
    look.controls = controlsShown();
    if (shown_.shot.frame && pictures_) {
        look.frame = pictures_(*shown_.shot.frame, mapRectToScene(pictureArea()), dpr);
        drawnRatio_ = dpr;
    }
    drawnPicture_ = look.frame.isNull() ? 0 : look.frame.cacheKey();
    look.frameLost = drawnLost_ = frameLost(look.frame);
    look.badgeFont = ShotTileLook::badgeFontNow();
    look.textFont = ShotTileLook::textFontNow();
    look.dropFont = ShotTileLook::dropFontNow();
    look.badgeText = ShotTileLook::badge(shown_.shot.number);
    // Laid out once for each text and width, not at every drawing.
    const QString words = ShotTileLook::describedAs(shown_);
    const double width = ShotTileLook::textArea(shown_).width();
    if (words != cutFrom_ || width != cutWidth_) {
        cutWords_ = ShotTileLook::cut(words, look.textFont, width);
        cutFrom_ = words;
        cutWidth_ = width;
    }
    look.words = cutWords_;
    return look;
}

void ShotTileItem::prepare(double scale, double dpr, QPainter::RenderHints hints) {
    if (scale <= 0 || (making_ && making_->scale == scale) || (picture_.kept() && picture_.scale() == scale)) return;
    const std::optional<QColor> fill = opaqueFill();
    if (!fill || controlsShown()) return;
    const QRectF part(QPointF(0, 0), shown_.size);
    const QSize size = SteadyPicture::pixelSize(part, scale);
    if (size.isEmpty() || size.width() > SteadyPicture::kLargest || size.height() > SteadyPicture::kLargest) return;
    QImage spare = spares_ ? SteadyPicture::takeSpare(*spares_, size, *fill) : QImage();
    ShotTileLook drawing = look(dpr);
    // The fonts described anew, so the pool's thread lays out its own and shares nothing with this one.
    const std::array<QString, 3> fonts{drawing.badgeFont.toString(), drawing.textFont.toString(),
                                       drawing.dropFont.toString()};
    drawing.badgeFont = drawing.textFont = drawing.dropFont = QFont();
    making_ = Making{QtConcurrent::run(&tilePictures(),
                                       [drawing, fonts, spare = std::move(spare), part, scale, hints, fill]() mutable {
                                           ShotTileLook own = drawing;
                                           own.badgeFont.fromString(fonts[0]);
                                           own.textFont.fromString(fonts[1]);
                                           own.dropFont.fromString(fonts[2]);
                                           return SteadyPicture::drawn(
                                               std::move(spare), part, scale, hints, fill,
                                               [&own](QPainter& q, const QRectF&) { own.paintBody(q); });
                                       }),
                     scale};
}

bool ShotTileItem::takeMade(double scale) {
    if (!making_) return true;
    if (making_->scale != scale) {
        making_->picture.cancel();
        making_.reset();
        return true;
    }
    if (!making_->picture.isFinished()) return false;
    const QImage made = making_->picture.result();
    making_.reset();
    if (!made.isNull()) picture_.adopt(made, QRectF(QPointF(0, 0), shown_.size), scale);
    return true;
}

void ShotTileItem::draw(QPainter& p, bool steady) {
    // The shot's picture is asked for at the screen's pixel ratio, also when the tile is drawn into its own picture.
    screenRatio_ = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    if (!steady) {
        forgetPicture();
    } else if (!takeMade(SteadyPicture::screenScale(p))) {
        // Its picture is on its way: drawn as it is meanwhile, only what the painter shows of it.
        paint(&p, nullptr, nullptr);
        screenRatio_ = 0;
        return;
    }
    // The tile's own rectangle is opaque: its picture is copied, not blended,
    // and the picked outline around it is drawn over it.
    const SteadyPicture::Keeping keeping{opaqueFill(), true, spares_};
    const auto body = [this](QPainter& q, const QRectF&) { look(screenRatio_).paintBody(q); };
    if (steady && keeping.fill && picture_.paint(p, QRectF(QPointF(0, 0), shown_.size), body, keeping)) {
        ShotTileLook::paintPicked(p, shown_);
        if (hasFocus()) ShotTileLook::paintFocus(p, shown_);
    } else {
        paint(&p, nullptr, nullptr);
    }
    screenRatio_ = 0;
}

std::optional<QColor> ShotTileItem::opaqueFill() const {
    const QColor fill = shotGridTone(Planning::surface(), shown_.dark);
    if (fill.alpha() != 255 || shown_.size.isEmpty()) return std::nullopt;
    return fill;
}

void ShotTileItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    const double dpr = screenRatio_ > 0 ? screenRatio_ : painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    look(dpr).paintBody(*painter);
    ShotTileLook::paintPicked(*painter, shown_);
    if (hasFocus()) ShotTileLook::paintFocus(*painter, shown_);
}

// The focus ring follows the keyboard; drawn over its picture, which stays.
void ShotTileItem::focusInEvent(QFocusEvent* event) {
    QGraphicsItem::focusInEvent(event);
    if (QGraphicsItem* grid = parentItem()) grid->update(mapRectToParent(boundingRect()));
}

void ShotTileItem::focusOutEvent(QFocusEvent* event) {
    QGraphicsItem::focusOutEvent(event);
    if (QGraphicsItem* grid = parentItem()) grid->update(mapRectToParent(boundingRect()));
}

}  // namespace wendle
