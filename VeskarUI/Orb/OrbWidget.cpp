/*
 * Drives the orb: a timer calls tick(), which asks player_ for the picture at the current clock
 * time, keeps it in picture_ and requests a repaint, and paintEvent then draws it. Showing starts
 * the timer, hiding stops it, and awaitingExposure_ records a pause made in between so pause and
 * resume stay paired. With stillFrames set, showing starts no timer and paintEvent fetches the
 * picture itself.
 */
#include "VeskarUI/Orb/OrbWidget.h"

#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/DesktopLook.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <cmath>

std::function<double()> OrbWidget::clock = [] {
    static QElapsedTimer started = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return 1.0 + double(started.nsecsElapsed()) / 1e9;
};

std::function<bool()> OrbWidget::reduceMotion = [] { return DesktopLook::session().reduceMotion(); };

OrbWidget::OrbWidget(OrbMood mood, double side, double stillTime, QWidget* parent)
    : QWidget(parent), side_(side), stillTime_(stillTime), player_(mood, side), timer_(new QTimer(this)) {
    // A side of 20.5 gives a widget of 21 while the picture is still drawn 20.5 wide.
    setFixedSize(int(std::ceil(side)), int(std::ceil(side)));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    timer_->setTimerType(Qt::PreciseTimer);
    connect(timer_, &QTimer::timeout, this, &OrbWidget::tick);
}

QSize OrbWidget::sizeHint() const { return size(); }

void OrbWidget::setMood(OrbMood mood) {
    if (mood == player_.mood()) return;
    player_.setMood(mood);
    if (stillFrames) update();
}

bool OrbWidget::running() const { return timer_->isActive(); }

bool OrbWidget::exposed() const {
    const QWindow* w = window()->windowHandle();
    return isVisible() && w && w->isExposed();
}

void OrbWidget::tick() {
    const double now = clock();
    // A window is often exposed only after it is shown, and can be covered
    // while shown: the orb pauses then and the timer keeps asking, so it
    // moves again once the window is exposed.
    if (!exposed()) {
        if (!awaitingExposure_) player_.pause(now);
        awaitingExposure_ = true;
        return;
    }
    if (awaitingExposure_) {
        player_.resume(now);
        awaitingExposure_ = false;
    }
    const bool dark = Look::isDark(palette());
    picture_ = player_.picture(now, dark, reduceMotion(), side_, devicePixelRatioF());
    ++frames_;
    update();
}

void OrbWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (stillFrames) return;
    const double now = clock();
    // Only the first showing plays the appearance; later ones carry on from the pause made in
    // hideEvent.
    if (!appeared_) {
        player_.appear(now, Look::isDark(palette()));
        appeared_ = true;
    } else {
        player_.resume(now);
    }
    const QScreen* s = screen();
    // A screen reporting 1 Hz or less counts as 60, which gives 1000 / 60 = 16 ms after
    // truncation; the floor of 1 ms keeps rates above 1000 Hz from giving an interval of 0.
    const double hz = s && s->refreshRate() > 1 ? s->refreshRate() : 60.0;
    timer_->start(std::max(1, int(1000.0 / hz)));
}

void OrbWidget::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // If tick() already paused the player for a covered window, a second pause is skipped.
    // Clearing the flag leaves the resume to the next showEvent.
    if (!awaitingExposure_) player_.pause(clock());
    awaitingExposure_ = false;
    timer_->stop();
}

void OrbWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (stillFrames) {
        picture_ = OrbRenderer::shared().still(player_.mood(), Look::isDark(palette()), side_, 2, stillTime_);
    }
    if (!picture_.isNull()) p.drawImage(QRectF(0, 0, side_, side_), picture_);
}
