#include "WendleUI/VideoPlayer/PlayingVideoItem.h"

#include "VeskarUI/Kit/FittedText.h"
#include "VeskarUI/Kit/Look.h"
#include "WendleModel/Pictures/PictureSharpness.h"
#include "WendleModel/Videos/VideoControl.h"
#include "WendleUI/Small/PlanningLabel.h"
#include "WendleUI/VideoPlayer/VideoBarItem.h"
#include "WendleUI/VideoPlayer/VideoButtonItem.h"
#include "WendleUI/VideoPlayer/VideoGlyphs.h"
#include "WendleUI/VideoPlayer/VideoPillItem.h"
#include "WendleUI/VideoPlayer/VideoPlayerWords.h"

#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>
#include <QPaintDevice>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <utility>

namespace wendle {

namespace {

constexpr double kVideoCorner = 6;

PlayingVideoItem::Making& videoMaking() {
    static PlayingVideoItem::Making making = [](const QString& file, double length) {
        return VideoControl::make(file, length);
    };
    return making;
}

void drawAspectFilled(QPainter& p, const QRectF& box, const QImage& image) {
    if (image.isNull()) return;
    const QSizeF size = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
    p.drawImage(QRectF(box.center() - QPointF(size.width() / 2, size.height() / 2), size), image);
}

// The player's picture, made at the size it is drawn at: copied to whole
// device pixels as it is, with no filtering at every picture; anything else
// (a rotated view, a picture of another size) is aspect-filled as any image.
void drawVideoPicture(QPainter& p, const QRectF& box, const QImage& image) {
    const QTransform world = p.worldTransform();
    if (world.type() <= QTransform::TxScale) {
        const qreal ratio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
        const QSizeF size = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target = world.mapRect(QRectF(box.center() - QPointF(size.width() / 2, size.height() / 2), size));
        if (std::abs(target.width() * ratio - image.width()) < 1 && std::abs(target.height() * ratio - image.height()) < 1) {
            const QPointF at(std::round(target.left() * ratio) / ratio, std::round(target.top() * ratio) / ratio);
            p.save();
            p.resetTransform();
            p.setRenderHint(QPainter::SmoothPixmapTransform, false);
            p.drawImage(QRectF(at, QSizeF(image.size()) / ratio), image);
            p.restore();
            return;
        }
    }
    drawAspectFilled(p, box, image);
}

// The height `count` lines of `font` take, one under the other.
double linesHeight(const QFont& font, qsizetype count) {
    const QFontMetricsF metrics(font);
    return count > 0 ? metrics.height() + static_cast<double>(count - 1) * metrics.lineSpacing() : 0;
}

struct Wrapped {
    QStringList lines;
    bool cut = false;  // some of the text is left out
};

// The lines `text` wraps to at `width`, as many as fit in `height`; the last
// one kept ends in "…" when more of the text is left out.
Wrapped wrappedLines(const QString& text, const QFont& font, double width, double height) {
    const QFontMetricsF metrics(font);
    if (width <= 0 || height < metrics.height()) return {{}, !text.isEmpty()};
    const int most = static_cast<int>(std::floor((height - metrics.height()) / metrics.lineSpacing())) + 1;
    return {FittedText::lines(text, font, width, most), FittedText::lines(text, font, width, 0).size() > most};
}

}  // namespace

bool PlayingVideoItem::Shown::operator==(const Shown& o) const {
    const bool sameStill = still.has_value() == o.still.has_value() && (!still || still->cacheKey() == o.still->cacheKey());
    return file == o.file && length == o.length && size == o.size && label == o.label && printing == o.printing &&
           sameStill && fixedZoom == o.fixedZoom;
}

void PlayingVideoItem::setMaking(Making making) { videoMaking() = std::move(making); }

PlayingVideoItem::PlayingVideoItem(QGraphicsItem* parent, const PictureSharpness* sharpness)
    : QGraphicsObject(parent), sharpness_(sharpness) {
    // The picture takes no button: presses reach the card or box beneath, wheels and keys the canvas.
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(true);
    setFlag(ItemClipsChildrenToShape);
    play_ = new VideoButtonItem(this, VideoButtonItem::Shape::circle, QSizeF(kPlaySide, kPlaySide));
    play_->setGlyph([](QPainter& p, QPointF centre) { VideoGlyphs::play(p, centre, 20); });
    play_->setToolTip(VideoPlayerWords::play());
    // Played once the press has ended: the button hides as the video plays, and an
    // item hidden inside its own release leaves the scene's hover in disorder.
    play_->setAction([this] {
        QTimer::singleShot(0, this, [this] {
            if (control_ && !control_->playing()) control_->togglePlay();
        });
    });
    sound_ = new VideoButtonItem(this, VideoButtonItem::Shape::box, QSizeF(26, 22));
    sound_->setAction([this] {
        if (control_) control_->setMuted(!control_->muted());
    });
    pill_ = new VideoPillItem(this);
    retry_.setSingleShot(true);
    retry_.setInterval(static_cast<int>(kRetrySeconds * 1000));
    connect(&retry_, &QTimer::timeout, this, [this] {
        if (face() != Face::missing || !isVisible() || !scene()) return;
        if (!tryAgain()) retry_.start();
    });
    if (sharpness_) connect(sharpness_, &PictureSharpness::changed, this, &PlayingVideoItem::followReach);
}

PlayingVideoItem::~PlayingVideoItem() {
    // The bar watches the control's clock: it goes before the control does.
    delete bar_;
    bar_ = nullptr;
}

void PlayingVideoItem::show(Shown shown) {
    if (shown == shown_ && (control_ || shown_.printing)) return;
    const bool reopen = shown.file != shown_.file || shown.printing != shown_.printing || (!control_ && !shown.printing);
    prepareGeometryChange();
    shown_ = std::move(shown);
    if (reopen) open();
    layOut();
    follow();
    update();
}

void PlayingVideoItem::open() {
    // A drag under way ends first: its pause is not the user's wish, and the bar goes.
    if (bar_) bar_->endDrag();
    std::optional<std::pair<bool, bool>> wish;  // playing, muted
    if (control_ && !control_->unplayable()) wish = std::pair{control_->playing(), control_->muted()};
    delete bar_;
    bar_ = nullptr;
    control_.reset();
    frame_ = QImage();
    frameKey_ = 0;
    frameSize_ = QSize();
    taking_ = false;
    farKnown_ = false;
    far_ = false;
    retry_.stop();
    if (shown_.printing || shown_.file.isEmpty()) {
        follow();
        return;
    }
    control_ = videoMaking()(shown_.file, shown_.length);
    // The same video from another file (its copy landed): the user's wishes carry over.
    if (wish) {
        if (!wish->first) control_->togglePlay();
        if (!wish->second) control_->setMuted(false);
    }
    bar_ = new VideoBarItem(this, *control_);
    bar_->setScrubbing([this](bool on) {
        scrubbing_ = on;
        follow();
    });
    bar_->setKeyed([this] { follow(); });
    connect(control_.get(), &VideoControl::changed, this, [this] {
        follow();
        update();
    });
    // Unseen, it opens nothing until a view shows it.
    if (seen()) startPlayer();
    followReach();
    layOut();
    follow();
}

void PlayingVideoItem::startPlayer() {
    control_->start();
    LoopPlayer* player = control_->player();
    if (!player || player == picturesFrom_) return;
    // Each picture is taken as it comes due, told by the player; a new player
    // is told the size pictures are drawn at by the next paint.
    picturesFrom_ = player;
    connect(player, &LoopPlayer::pictureDue, this, &PlayingVideoItem::tick);
    frameSize_ = QSize();
    update();
}

void PlayingVideoItem::retry() {
    if (face() == Face::missing) tryAgain();
}

bool PlayingVideoItem::tryAgain() {
    // Another try would only add one more thread stuck in the same read, and
    // letting the stuck player go waits on this thread.
    if (LoopPlayer* player = control_ ? control_->player() : nullptr; player && !player->ended()) return false;
    open();
    return true;
}

PlayingVideoItem::Face PlayingVideoItem::face() const {
    if (shown_.printing) return Face::printing;
    if (control_ && control_->unplayable())
        return *control_->unplayable() == Unplayable::unreadable ? Face::missing : Face::unplayable;
    return Face::live;
}

void PlayingVideoItem::layOut() {
    const QSizeF size = shown_.size;
    play_->setPos(size.width() / 2 - kPlaySide / 2, size.height() / 2 - kPlaySide / 2);
    sound_->setPos(6, size.height() - 6 - sound_->size().height());
    // The pill keeps to the room beside the sound button, which shows with it.
    const double soundRight = 6 + sound_->size().width();
    if (shown_.label) pill_->setText(*shown_.label, size.width() - 6 - soundRight - 6);
    pill_->setPos(size.width() - 6 - pill_->size().width(), size.height() - 6 - pill_->size().height());
    if (bar_) {
        bar_->setWidth(size.width());
        bar_->setPos(0, size.height() - VideoBarItem::kHeight);
    }
}

void PlayingVideoItem::follow() {
    const bool live = face() == Face::live && control_;
    const bool playing = live && control_->playing();
    play_->setVisible(live && !playing && !scrubbing_);
    // The keyboard in the bar keeps it shown, as the pointer over the video does.
    const bool keyed = bar_ && bar_->keyPart();
    const bool corners = live && playing && !over_ && !scrubbing_ && !keyed;
    sound_->setVisible(corners);
    pill_->setVisible(corners && shown_.label.has_value());
    if (bar_) bar_->setVisible(live && (over_ || scrubbing_ || keyed || !playing));
    if (control_) {
        const bool muted = control_->muted();
        sound_->setGlyph([muted](QPainter& p, QPointF centre) { VideoGlyphs::speaker(p, centre, 12, muted); });
        sound_->setToolTip(muted ? VideoPlayerWords::soundOn() : VideoPlayerWords::soundOff());
    }
    // Shown, the item takes the player's pictures; hidden, the player's queue
    // fills and its decoding waits. Shown again, the newest is taken next, from
    // the event loop as every picture is.
    const bool taking = live && isVisible() && scene();
    const bool resumed = taking && !taking_;
    taking_ = taking;
    if (resumed) QMetaObject::invokeMethod(this, &PlayingVideoItem::tick, Qt::QueuedConnection);
    if (face() == Face::missing && isVisible() && scene() && !retry_.isActive()) retry_.start();
    followSeen();
}

bool PlayingVideoItem::keyIntoBar(bool next) {
    if (!bar_ || face() != Face::live) return false;
    bar_->enterKeyParts(next);
    return true;
}

bool PlayingVideoItem::seen() const {
    const QList<QGraphicsView*> views = scene() ? scene()->views() : QList<QGraphicsView*>();
    return views.isEmpty() || std::any_of(views.begin(), views.end(), [](const QGraphicsView* v) { return v->isVisible(); });
}

void PlayingVideoItem::followSeen() {
    if (!control_) return;
    LoopPlayer* player = control_->player();
    if (!seen()) {
        // Unseen, no file stays open (a card holding one could not be ejected).
        // A missing file's player stays: its read may stick on a stalled mount,
        // and it is tried again only once that read has ended.
        if (face() == Face::missing) {
            if (player) player->pause();
        } else {
            control_->letGo();
        }
    } else if (!control_->muted() || (!far_ && inSight())) {
        startPlayer();
    } else if (!far_ && player) {
        // Shown only in a minimised window: nobody sees a silent video there,
        // and it stops decoding as one far away does.
        player->pause();
    }
}

bool PlayingVideoItem::inSight() const {
    const QList<QGraphicsView*> views = scene() ? scene()->views() : QList<QGraphicsView*>();
    return views.isEmpty() || std::any_of(views.begin(), views.end(), [](const QGraphicsView* v) {
               return v->isVisible() && !v->window()->isMinimized();
           });
}

void PlayingVideoItem::tick() {
    LoopPlayer* player = control_ ? control_->player() : nullptr;
    if (!player || !taking_) return;
    const QImage& newest = player->frame();
    if (newest.cacheKey() == frameKey_) return;
    frame_ = newest;
    frameKey_ = newest.cacheKey();
    update();
}

void PlayingVideoItem::followReach() {
    if (!control_) return;
    const std::optional<QRectF> reach = sharpness_ ? sharpness_->reach() : std::nullopt;
    const bool far = !shown_.fixedZoom && reach && scene() && !sceneBoundingRect().intersects(*reach);
    const bool known = farKnown_;
    const bool was = far_;
    far_ = far;
    farKnown_ = true;
    if (!known || far == was) return;
    if (far) {
        // Far away: a silent video stops decoding; one with its sound on goes on.
        if (control_->muted() && control_->player()) control_->player()->pause();
    } else {
        followSeen();
    }
}

QVariant PlayingVideoItem::itemChange(GraphicsItemChange change, const QVariant& value) {
    if (change == ItemVisibleHasChanged || change == ItemSceneHasChanged) {
        // Shown again: a missing file may be back.
        const bool shownAgain = change == ItemVisibleHasChanged ? value.toBool() : scene() != nullptr;
        if (!(shownAgain && face() == Face::missing && tryAgain())) follow();
    }
    return QGraphicsObject::itemChange(change, value);
}

void PlayingVideoItem::hoverEnterEvent(QGraphicsSceneHoverEvent* event) {
    over_ = true;
    follow();
    QGraphicsObject::hoverEnterEvent(event);
}

void PlayingVideoItem::hoverLeaveEvent(QGraphicsSceneHoverEvent* event) {
    over_ = false;
    follow();
    QGraphicsObject::hoverLeaveEvent(event);
}

bool PlayingVideoItem::takesPress(const QList<QGraphicsItem*>& items) {
    if (items.isEmpty()) return false;
    QGraphicsItem* top = items.front();
    return top->isVisible() && (dynamic_cast<VideoButtonItem*>(top) || dynamic_cast<VideoBarItem*>(top));
}

QRectF PlayingVideoItem::boundingRect() const { return QRectF(QPointF(0, 0), shown_.size); }

void PlayingVideoItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    QPainter& p = *painter;
    const QRectF box = boundingRect();
    p.save();
    p.setClipRect(box, Qt::IntersectClip);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const Face shownFace = face();
    // A live picture fills the box: nothing beneath it is painted first.
    if (shownFace != Face::live) p.fillRect(box, Qt::black);
    switch (shownFace) {
    case Face::printing:
        if (shown_.still) drawAspectFilled(p, box, *shown_.still);
        break;
    case Face::missing: paintNotice(p, VideoPlayerWords::missingTitle(), VideoPlayerWords::missingLine()); break;
    case Face::unplayable: paintNotice(p, VideoPlayerWords::unplayableTitle(), VideoPlayerWords::unplayableLine()); break;
    case Face::live: {
        // The player decodes at the size the picture is drawn at.
        if (LoopPlayer* player = control_ ? control_->player() : nullptr) {
            const QTransform world = p.worldTransform();
            const double scale = std::hypot(world.m11(), world.m12()) * (p.device() ? p.device()->devicePixelRatioF() : 1.0);
            const QSize wanted(static_cast<int>(std::ceil(box.width() * scale)), static_cast<int>(std::ceil(box.height() * scale)));
            if (wanted != frameSize_ && !wanted.isEmpty()) {
                frameSize_ = wanted;
                player->setFrameSize(wanted);
            }
        }
        // Until the first picture the poster, or, before it is read, the film's frame.
        const QImage& picture = frame_.isNull() && shown_.still ? *shown_.still : frame_;
        if (picture.isNull()) paintWaiting(p);
        else drawVideoPicture(p, box, picture);
        break;
    }
    }
    p.restore();
}

void PlayingVideoItem::paintWaiting(QPainter& p) const {
    const QRectF box = boundingRect();
    p.fillRect(box, QColor(0x1D, 0x1D, 0x1F));
    const qreal scale = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    p.drawPixmap(box.center() - QPointF(14, 14), Look::tinted(QStringLiteral("film"), QColor(255, 255, 255, 110), 28, scale));
}

void PlayingVideoItem::paintNotice(QPainter& p, const QString& title, const QString& line) const {
    const QRectF box = boundingRect();
    p.fillRect(box, QColor(0, 0, 0, 217));
    const QRectF inner = box.adjusted(12, 12, -12, -12);
    if (inner.isEmpty()) return;
    const QFont titleFont = planningFont(12, QFont::DemiBold);
    const QFont lineFont = planningFont(11);
    // The title first; the advice takes the room left, cut with "…" where it
    // runs out; the film symbol only when all of it fits beside them.
    const QStringList titleLines = wrappedLines(title, titleFont, inner.width(), inner.height()).lines;
    const double titleHeight = linesHeight(titleFont, titleLines.size());
    const double room = inner.height() - titleHeight - 6;
    const Wrapped advice = wrappedLines(line, lineFont, inner.width(), room);
    const QStringList& lineLines = advice.lines;
    const double lineHeight = linesHeight(lineFont, lineLines.size());
    const double symbol = 22;
    double total = titleHeight + (lineLines.isEmpty() ? 0 : 6 + lineHeight);
    const bool withSymbol = !advice.cut && total + symbol + 6 <= inner.height();
    if (withSymbol) total += symbol + 6;
    double y = std::max(inner.top(), box.center().y() - total / 2);
    if (withSymbol) {
        // The film symbol: a frame with its sprocket edges.
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(255, 255, 255, 179), 1.6));
        p.setBrush(Qt::NoBrush);
        const QRectF film(box.center().x() - symbol / 2, y, symbol, symbol);
        p.drawRoundedRect(film.adjusted(1, 1, -1, -1), 2, 2);
        p.drawLine(QPointF(film.left() + 6, film.top() + 1), QPointF(film.left() + 6, film.bottom() - 1));
        p.drawLine(QPointF(film.right() - 6, film.top() + 1), QPointF(film.right() - 6, film.bottom() - 1));
        p.restore();
        y += symbol + 6;
    }
    const auto drawLines = [&](double top, const QFont& font, const QStringList& lines, const QColor& colour) {
        const QFontMetricsF metrics(font);
        p.setPen(colour);
        p.setFont(font);
        for (const QString& text : lines) {
            p.drawText(QRectF(inner.left(), top, inner.width(), metrics.height()), Qt::AlignHCenter | Qt::AlignTop, text);
            top += metrics.lineSpacing();
        }
    };
    drawLines(y, titleFont, titleLines, Qt::white);
    drawLines(y + titleHeight + 6, lineFont, lineLines, QColor(255, 255, 255, 191));
}

}  // namespace wendle
