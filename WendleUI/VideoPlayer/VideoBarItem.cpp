#include "WendleUI/VideoPlayer/VideoBarItem.h"

#include "WendleModel/Videos/VideoControl.h"
#include "WendleUI/Small/PlanningLabel.h"
#include "WendleUI/VideoPlayer/VideoGlyphs.h"
#include "WendleUI/VideoPlayer/VideoPlayerWords.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace wendle {

namespace {
constexpr double kBarButton = 22;
constexpr double kBarGap = 8;
constexpr double kKeyStep = 1;  // seconds a key steps the track
constexpr double kLeastTrack = 40;  // narrower, the track could hardly be dragged
QFont videoBarFont() { return planningFont(11, QFont::DemiBold); }
}  // namespace

VideoBarItem::VideoBarItem(QGraphicsItem* parent, VideoControl& control) : QGraphicsObject(parent), control_(control) {
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptHoverEvents(true);
    connect(&control_, &VideoControl::clockChanged, this, [this] { update(); });
    connect(&control_, &VideoControl::changed, this, [this] { update(); });
    setWatching(true);
}

VideoBarItem::~VideoBarItem() { setWatching(false); }

void VideoBarItem::setWatching(bool on) {
    if (on == watching_) return;
    watching_ = on;
    control_.watch(on);
}

QVariant VideoBarItem::itemChange(GraphicsItemChange change, const QVariant& value) {
    if (change == ItemVisibleHasChanged) setWatching(value.toBool());
    return QGraphicsObject::itemChange(change, value);
}

void VideoBarItem::setWidth(double width) {
    if (width == width_) return;
    prepareGeometryChange();
    width_ = width;
}

QRectF VideoBarItem::boundingRect() const { return QRectF(0, 0, width_, kHeight); }

// Room for the longest time the bar shows, the length's (digits counted as
// noughts), and never less than "00:00": a film of 100 minutes or more has
// more digits. Past "0000:00" (a week of footage) the length is no film's,
// and the track keeps its room.
double VideoBarItem::timeTextWidth() const {
    QString widest = VideoControl::minutesSecondsText(control_.clock().length);
    for (QChar& c : widest)
        if (c.isDigit()) c = QLatin1Char('0');
    if (widest.size() > 7) widest = QStringLiteral("0000:00");
    const QFontMetricsF metrics(videoBarFont());
    return std::max(metrics.horizontalAdvance(QStringLiteral("00:00")), metrics.horizontalAdvance(widest));
}

QRectF VideoBarItem::playRect() const { return QRectF(kBarGap, (kHeight - kBarButton) / 2, kBarButton, kBarButton); }

QRectF VideoBarItem::soundRect() const {
    return QRectF(width_ - kBarGap - kBarButton, (kHeight - kBarButton) / 2, kBarButton, kBarButton);
}

// On a narrow video (the narrowest card) the two times leave the track no
// room to be dragged and would run over the buttons: the bar then shows none,
// and the track takes their room. The bubble still says the time while dragged.
bool VideoBarItem::timesShown() const {
    return soundRect().left() - playRect().right() - 4 * kBarGap - 2 * timeTextWidth() >= kLeastTrack;
}

QRectF VideoBarItem::trackRect() const {
    const double times = timesShown() ? timeTextWidth() + kBarGap : 0;
    const double left = playRect().right() + kBarGap + times;
    const double right = soundRect().left() - kBarGap - times;
    return QRectF(left, (kHeight - kBarButton) / 2, std::max(1.0, right - left), kBarButton);
}

QString VideoBarItem::helpAt(QPointF at) const {
    if (playRect().contains(at)) return control_.playing() ? VideoPlayerWords::barPause() : VideoPlayerWords::barPlay();
    if (soundRect().contains(at)) return control_.muted() ? VideoPlayerWords::soundOn() : VideoPlayerWords::soundOff();
    if (trackRect().contains(at)) return VideoPlayerWords::track();
    return {};
}

void VideoBarItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event) {
    const QString tip = helpAt(event->pos());
    if (toolTip() != tip) setToolTip(tip);
    QGraphicsObject::hoverMoveEvent(event);
}

void VideoBarItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    QPainter& p = *painter;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(boundingRect(), QColor(0, 0, 0, 140));
    const QRectF play = playRect();
    if (control_.playing()) VideoGlyphs::pause(p, play.center(), 11);
    else VideoGlyphs::play(p, play.center(), 11);
    VideoGlyphs::speaker(p, soundRect().center(), 12, control_.muted());

    const VideoControl::Clock& clock = control_.clock();
    const double time = at_ ? *at_ : clock.time;
    p.setFont(videoBarFont());
    const QRectF track = trackRect();
    if (timesShown()) {
        const double textWidth = timeTextWidth();
        p.setPen(Qt::white);
        p.drawText(QRectF(play.right() + kBarGap, 0, textWidth, kHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   VideoControl::minutesSecondsText(time));
        p.setPen(QColor(255, 255, 255, 191));
        p.drawText(QRectF(track.right() + kBarGap, 0, textWidth, kHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   VideoControl::minutesSecondsText(clock.length));
    }

    // The track: rail, progress, knob, and the bubble while dragged.
    const double w = track.width();
    const double length = std::max(clock.length, 0.01);
    const double f = std::clamp(time / length, 0.0, 1.0);
    const double railY = track.center().y() - 2;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 89));
    p.drawRoundedRect(QRectF(track.left(), railY, w, 4), 2, 2);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(track.left(), railY, w * f, 4), 2, 2);
    const double knob = at_ ? 15 : 11;
    const QPointF knobCentre(track.left() + w * f, track.center().y());
    p.setBrush(QColor(0, 0, 0, 89));
    p.drawEllipse(QRectF(knobCentre - QPointF(knob / 2, knob / 2 - 1), QSizeF(knob, knob)));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(knobCentre - QPointF(knob / 2, knob / 2), QSizeF(knob, knob)));
    if (const QRectF keyed = keyPartRect(); hasFocus() && !keyed.isEmpty()) {
        // The part with the keyboard: a ring around it.
        p.setPen(QPen(Qt::white, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(keyed.adjusted(0.75, 0.75, -0.75, -0.75), 5, 5);
    }
    if (at_) {
        const QString text = VideoControl::minutesSecondsText(*at_);
        const QFontMetricsF metrics(videoBarFont());
        const QSizeF bubble(metrics.horizontalAdvance(text) + 12, metrics.height() + 4);
        const QRectF box(knobCentre.x() - bubble.width() / 2, track.center().y() - 26 - bubble.height() / 2, bubble.width(),
                         bubble.height());
        p.setBrush(Qt::white);
        p.drawRoundedRect(box, 5, 5);
        p.setPen(QColor(0x1D, 0x1D, 0x1F));
        p.drawText(box, Qt::AlignCenter, text);
    }
    p.restore();
}

void VideoBarItem::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    event->accept();
    trackPressed_ = trackRect().contains(event->pos());
    if (trackPressed_) dragTo(event->pos().x());
}

void VideoBarItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event) {
    event->accept();
    if (trackPressed_) dragTo(event->pos().x());
}

void VideoBarItem::dragTo(double x) {
    if (!at_) {
        // The drag's first change: the video pauses through its control, so its clock and state agree.
        wasPlaying_ = control_.playing();
        if (wasPlaying_) control_.togglePlay();
        at_ = 0.0;
        if (told_) told_(true);
    }
    const QRectF track = trackRect();
    const double length = std::max(control_.clock().length, 0.01);
    const double t = length * std::clamp((x - track.left()) / std::max(track.width(), 1.0), 0.0, 1.0);
    at_ = control_.clock().length > 0 ? t : 0.0;
    control_.seek(*at_);
    update();
}

void VideoBarItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
    event->accept();
    const QPointF at = event->pos();
    if (trackPressed_) {
        endDrag();
        return;
    }
    if (playRect().contains(at)) control_.togglePlay();
    else if (soundRect().contains(at)) control_.setMuted(!control_.muted());
}

// The press is lost without its release (the bar hidden, another window took
// the pointer): the drag ends all the same.
bool VideoBarItem::sceneEvent(QEvent* event) {
    if (event->type() == QEvent::UngrabMouse) endDrag();
    return QGraphicsObject::sceneEvent(event);
}

void VideoBarItem::endDrag() {
    trackPressed_ = false;
    if (!at_) return;
    at_.reset();
    if (told_) told_(false);
    if (wasPlaying_ && !control_.playing()) control_.togglePlay();
    update();
}

void VideoBarItem::enterKeyParts(bool next) {
    keyPart_ = next ? KeyPart::play : KeyPart::sound;
    // Shown first: a hidden item takes no focus. Focusable only while the
    // keyboard is in the strip, so a click on it leaves the keyboard where it was.
    if (keyed_) keyed_();
    setFlag(ItemIsFocusable);
    setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    update();
}

bool VideoBarItem::stepKeyPart(bool next) {
    if (!keyPart_) return false;
    const int at = int(*keyPart_) + (next ? 1 : -1);
    if (at < int(KeyPart::play) || at > int(KeyPart::sound)) return false;
    keyPart_ = KeyPart(at);
    update();
    return true;
}

void VideoBarItem::focusOutEvent(QFocusEvent* event) {
    QGraphicsObject::focusOutEvent(event);
    // The window or a menu taking the keyboard for a while leaves it in the strip.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return;
    keyPart_.reset();
    setFlag(ItemIsFocusable, false);
    if (keyed_) keyed_();
    update();
}

QRectF VideoBarItem::keyPartRect() const {
    if (!keyPart_) return {};
    switch (*keyPart_) {
    case KeyPart::play: return playRect();
    case KeyPart::track: return trackRect();
    case KeyPart::sound: return soundRect();
    }
    return {};
}

bool VideoBarItem::takeKey(const QKeyEvent& event) {
    if (!keyPart_ || (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) return false;
    const int key = event.key();
    const bool press = key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    switch (*keyPart_) {
    case KeyPart::play:
    case KeyPart::sound:
        if (!press) return arrow;
        if (event.isAutoRepeat()) return true;
        if (*keyPart_ == KeyPart::play) control_.togglePlay();
        else control_.setMuted(!control_.muted());
        return true;
    case KeyPart::track: {
        const VideoControl::Clock& clock = control_.clock();
        if (key == Qt::Key_Left || key == Qt::Key_Right) control_.seek(clock.time + (key == Qt::Key_Left ? -kKeyStep : kKeyStep));
        else if (key == Qt::Key_Home || key == Qt::Key_End) control_.seek(key == Qt::Key_Home ? 0 : clock.length);
        else return arrow;
        return true;
    }
    }
    return false;
}

}  // namespace wendle
