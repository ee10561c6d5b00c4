/*
 * Runs the nudge's window through its phases and paints it. Showing sets the floating phase and
 * starts the frame timer; hiding keeps the current pose, switches to an exit phase and starts a
 * one-shot timer that at last hides the window and stops the frames. Poses are worked out from the
 * clock and two stored times whenever they are needed, so a late frame never slows the motion.
 * Hover and presses reach the prompt through its callbacks, and hover reports and presses count
 * only while the nudge floats.
 */
#include "VeskarUI/MenuBar/OrbNudgePanel.h"

#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/MenuBar/OrbNudgeAccessible.h"
#include "VeskarUI/Orb/OrbWidget.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>
#include <QScreen>
#include <QTimer>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <xcb/xcb.h>

namespace {

constexpr double frameMs = 1000.0 / 60;

}  // namespace

OrbNudgePanel::OrbNudgePanel(NudgePrompt prompt, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint),
      prompt_(std::move(prompt)),
      orb_(OrbMood::download, NudgeMotion::orbSide),
      frames_(new QTimer(this)),
      away_(new QTimer(this)),
      pointerCheck_(new QTimer(this)) {
    setObjectName(QStringLiteral("downloadNudge"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_QuitOnClose, false);
    // Its window never takes the focus by itself; given it, the keys press the orb.
    setFocusPolicy(Qt::TabFocus);
    OrbNudgeAccessible::install();
    setMouseTracking(true);
    setFixedSize(NudgeMotion::panelWidth, NudgeMotion::panelHeight);
    // One clock serves the motion and the orb player: shownAt_, hiddenAt_ and the times given to
    // orb_ must share a scale.
    clock = [] { return OrbWidget::clock(); };
    pointer = [] { return QCursor::pos(); };
    frames_->setInterval(int(frameMs));
    connect(frames_, &QTimer::timeout, this, &OrbNudgePanel::tick);
    away_->setSingleShot(true);
    connect(away_, &QTimer::timeout, this, &OrbNudgePanel::putAway);
    pointerCheck_->setInterval(1000);
    connect(pointerCheck_, &QTimer::timeout, this, &OrbNudgePanel::checkPointer);
}

QString OrbNudgePanel::label() const {
    QString title = prompt_.title();
    if (title.isEmpty()) title = QStringLiteral("New download");
    const bool one = prompt_.count() <= 1;
    return title + QStringLiteral(". Click to move ") + (one ? QStringLiteral("it") : QStringLiteral("them")) +
           QStringLiteral(" to a project.");
}

void OrbNudgePanel::showNudge() {
    // Without this, a nudge shown again during its exit would still be hidden when the timer
    // fires.
    away_->stop();
    // A prompt that grew while floating says so: its title and count are read again.
    setAccessibleName(label());
    // Returning here keeps a second call from restarting the entrance and the bob.
    if (isVisible() && phase_ == Phase::floating) return;
    QScreen* screen = QGuiApplication::screenAt(pointer());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    move(NudgeMotion::place(screen->availableGeometry()));
    setHovered(false);
    phase_ = Phase::floating;
    const double now = clock();
    shownAt_ = now;
    // A nudge called back during its exit is still visible: its entrance restarts, but the orb's
    // own animation runs on.
    if (!isVisible()) orb_.appear(now, Look::isDark(palette()));
    onEveryDesktop();
    show();
    frames_->start();
    // Makes the picture at once rather than a frame interval later.
    tick();
}

void OrbNudgePanel::hideNudge(bool opened) {
    if (!isVisible() || phase_ != Phase::floating) return;
    pointerCheck_->stop();
    hovered_ = false;
    // Taken before the phase changes, since pose() answers by phase; the exit then starts exactly
    // where the nudge is.
    leftFrom_ = pose();
    hiddenAt_ = clock();
    phase_ = opened ? Phase::opening : Phase::leaving;
    // About 260 ms when opened, 490 ms otherwise. The motion holds its end pose for the extra 0.04
    // s.
    away_->start(int((NudgeMotion::leaveSeconds(opened) + 0.04) * 1000));
}

void OrbNudgePanel::putAway() {
    hide();
    frames_->stop();
    orb_.pause(clock());
    phase_ = Phase::away;
}

NudgeMotion::Pose OrbNudgePanel::pose() const {
    const double now = clock();
    switch (phase_) {
    case Phase::floating:
        return NudgeMotion::entering(now - shownAt_);
    case Phase::leaving:
    case Phase::opening:
        return NudgeMotion::leaving(leftFrom_, phase_ == Phase::opening, now - hiddenAt_);
    case Phase::away:
        break;
    }
    return {1, 0, 0};
}

void OrbNudgePanel::setHovered(bool hovered) {
    if (hovered_ == hovered) return;
    hovered_ = hovered;
    // The timer runs only while hovered. Past the equality check above, the prompt hears of
    // changes only, not of each mouse move.
    pointerCheck_->stop();
    if (hovered) pointerCheck_->start();
    prompt_.hover(hovered);
}

void OrbNudgePanel::checkPointer() {
    if (!hovered_) {
        pointerCheck_->stop();
        return;
    }
    // Tested against the orb's resting square, as the mouse handlers do, whatever the bob or the
    // spring's scale.
    const bool onOrb = isVisible() && NudgeMotion::orbRect().contains(mapFromGlobal(pointer()));
    if (phase_ == Phase::floating && onOrb) return;
    setHovered(false);
}

void OrbNudgePanel::tick() {
    if (phase_ == Phase::away) return;
    picture_ = orb_.picture(clock(), Look::isDark(palette()), OrbWidget::reduceMotion(), NudgeMotion::orbSide,
                            devicePixelRatioF());
    update();
}

void OrbNudgePanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const NudgeMotion::Pose now = pose();
    p.setOpacity(now.opacity);
    // The bob still counts from shownAt_ during an exit, so it carries on without a jump when the
    // phase changes.
    p.setTransform(NudgeMotion::transform(now, NudgeMotion::bob(clock() - shownAt_)));
    const QRectF orb = NudgeMotion::orbRect();
    const double s = orb.width();
    // A soft halo behind the orb, then a faint disc, then the orb.
    QRadialGradient halo(orb.center(), 0.52 * s);
    const double strength = Look::isDark(palette()) ? 0.45 : 0.16;
    halo.setColorAt(0, QColor(0, 0, 0, int(strength * 255)));
    // Stops are fractions of the halo's radius: with a 52 point orb, full strength reaches 10.4
    // points from the centre and fades to nothing at 27.04.
    halo.setColorAt(0.2 / 0.52, QColor(0, 0, 0, int(strength * 255)));
    halo.setColorAt(1, Qt::transparent);
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(orb.center(), 0.52 * s, 0.52 * s);
    p.setBrush(QColor(0, 0, 0, 3));
    p.drawEllipse(orb.adjusted(0.1 * s, 0.1 * s, -0.1 * s, -0.1 * s));
    if (!picture_.isNull()) p.drawImage(orb, picture_);
}

void OrbNudgePanel::mouseMoveEvent(QMouseEvent* event) {
    if (phase_ == Phase::floating) setHovered(NudgeMotion::orbRect().contains(event->position().toPoint()));
}

void OrbNudgePanel::leaveEvent(QEvent*) {
    if (phase_ == Phase::floating) setHovered(false);
}

void OrbNudgePanel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    if (NudgeMotion::orbRect().contains(event->position().toPoint())) press();
}

void OrbNudgePanel::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // The keypad's Enter arrives with KeypadModifier, so that one is let through; Shift+Return,
    // say, goes to the base class.
    if (event->modifiers() & ~Qt::KeypadModifier ||
        (key != Qt::Key_Space && key != Qt::Key_Return && key != Qt::Key_Enter))
        return QWidget::keyPressEvent(event);
    press();
}

void OrbNudgePanel::press() {
    // Ignored once an exit has begun, so a second click during the motion does not accept the
    // prompt again. The phase is left as it is: the exit starts only with hideNudge().
    if (phase_ == Phase::floating) prompt_.open();
}

void OrbNudgePanel::onEveryDesktop() {
    // Null when Qt runs on another platform than X11; the nudge is then shown without this
    // property.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return;
    xcb_connection_t* c = x11->connection();
    static const char name[] = "_NET_WM_DESKTOP";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof(name) - 1, name), nullptr);
    if (!atom) return;
    // The window manager convention's value for all desktops. showNudge() sets it before show(),
    // so it is in place when the window is mapped; winId() creates the native window if there is
    // none yet.
    const uint32_t all = 0xFFFFFFFF;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(winId()), atom->atom, XCB_ATOM_CARDINAL, 32, 1, &all);
    // xcb hands the reply over to the caller, who must free it.
    free(atom);
    xcb_flush(c);
}
