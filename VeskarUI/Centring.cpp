#include "VeskarUI/Centring.h"

#include <QAbstractItemView>
#include <QCursor>
#include <QHeaderView>
#include <QEvent>
#include <QWindowStateChangeEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace Centring {

QPoint place(const QRect& visible, const QSize& size, const QPointF& proposed) {
    const double w = size.width(), h = size.height();
    const double left = visible.x(), top = visible.y();
    const double right = left + visible.width(), bottom = top + visible.height();
    const double x = std::min(std::max(left, right - w), std::max(proposed.x(), left));
    const double y = h > visible.height() ? top : std::min(std::max(proposed.y(), top), bottom - h);
    return QPoint(static_cast<int>(std::round(x)), static_cast<int>(std::round(y)));
}

std::optional<std::size_t> chooseScreen(const std::vector<QRect>& screens, const QPoint& pointer,
                                        std::optional<std::size_t> own, std::optional<std::size_t> primary) {
    for (std::size_t i = 0; i < screens.size(); ++i) {
        if (screens[i].contains(pointer)) return i;
    }
    if (own && *own < screens.size()) return own;
    if (primary && *primary < screens.size()) return primary;
    return std::nullopt;
}

QPointF centreIn(const QRect& visible, const QSize& size) {
    return QPointF(visible.x() + visible.width() * 0.5 - size.width() * 0.5,
                   visible.y() + visible.height() * 0.5 - size.height() * 0.5);
}

std::vector<QAbstractItemView*> tableViews(const std::vector<QWidget*>& widgets) {
    std::vector<QAbstractItemView*> out;
    for (QWidget* w : widgets) {
        if (!w) continue;
        // A view's own header is part of it, not a table of its own.
        auto* view = qobject_cast<QAbstractItemView*>(w);
        if (view && !qobject_cast<QHeaderView*>(w)) out.push_back(view);
        std::vector<QWidget*> children;
        for (QObject* o : w->children()) {
            if (auto* c = qobject_cast<QWidget*>(o)) children.push_back(c);
        }
        for (QAbstractItemView* v : tableViews(children)) out.push_back(v);
    }
    return out;
}

}  // namespace Centring

bool KeepCentred::canPlace() {
    return QGuiApplication::platformName() != QStringLiteral("wayland");
}

KeepCentred* KeepCentred::opening(QWidget* window) {
    if (!window) return nullptr;
    KeepCentred* keeper = window->findChild<KeepCentred*>(QString(), Qt::FindDirectChildrenOnly);
    if (!keeper) keeper = new KeepCentred(window);
    if (!window->isVisible()) {
        keeper->centre();
        // Its content may still take another size as it shows (a layout of a
        // fixed size, a page changed meanwhile): it appears centred at that size.
        keeper->centreOnShow_ = true;
    }
    return keeper;
}

KeepCentred::KeepCentred(QWidget* window) : QObject(window), window_(window), lastFrame_(window->frameGeometry()) {
    setObjectName(QStringLiteral("keepCentred"));
    window->installEventFilter(this);
}

void KeepCentred::centre() {
    if (!canPlace()) return;
    const QList<QScreen*> all = QGuiApplication::screens();
    std::vector<QRect> frames;
    std::optional<std::size_t> own, primary;
    for (qsizetype i = 0; i < all.size(); ++i) {
        frames.push_back(all[i]->geometry());
        if (all[i] == window_->screen()) own = static_cast<std::size_t>(i);
        if (all[i] == QGuiApplication::primaryScreen()) primary = static_cast<std::size_t>(i);
    }
    const auto chosen = Centring::chooseScreen(frames, QCursor::pos(), own, primary);
    if (!chosen) return;
    const QRect visible = all[static_cast<qsizetype>(*chosen)]->availableGeometry();
    const QSize size = window_->frameGeometry().size();
    window_->move(Centring::place(visible, size, Centring::centreIn(visible, size)));
    noteFrame();
}

namespace {
// Maximised or full screen: the window system gave the window its frame, and
// gives back the one it had before when the window is restored.
bool framedBySystem(Qt::WindowStates states) { return states & (Qt::WindowMaximized | Qt::WindowFullScreen); }

qint64 area(const QSize& size) { return qint64(size.width()) * size.height(); }

// How much smaller than its screen's free area a frame the window system gave
// may be: the window system's own panels and borders.
constexpr int framedSlack = 64;
}  // namespace

bool KeepCentred::hasSystemFrame() const {
    QScreen* screen = window_->screen() ? window_->screen() : QGuiApplication::primaryScreen();
    if (!screen) return false;
    const QSize frame = window_->frameGeometry().size(), free = screen->availableGeometry().size();
    return frame.width() >= free.width() - framedSlack && frame.height() >= free.height() - framedSlack;
}

void KeepCentred::noteFrame() {
    lastFrame_ = window_->frameGeometry();
    systemSizeDue_ = false;
}

void KeepCentred::keepCentreAfterResize() {
    const QRect now = window_->frameGeometry();
    const bool framed = framedBySystem(window_->windowState());
    // A size change while a mouse button is held is the user dragging an edge;
    // one into or out of a maximised or full-screen frame is the window
    // system's, which puts a restored window back where it was.
    const bool bySystem = framed || systemSizeDue_;
    if (QGuiApplication::mouseButtons() == Qt::NoButton && !bySystem && now.size() != lastFrame_.size() && canPlace()) {
        QScreen* screen = window_->screen() ? window_->screen() : QGuiApplication::primaryScreen();
        if (screen) {
            const QRect visible = screen->availableGeometry();
            const QPointF proposed(lastFrame_.x() + lastFrame_.width() * 0.5 - now.width() * 0.5,
                                   lastFrame_.y() + lastFrame_.height() * 0.5 - now.height() * 0.5);
            window_->move(Centring::place(visible, now.size(), proposed));
        }
    }
    // Still maximised or full screen, a smaller frame is the window system
    // restoring the window ahead of telling it so.
    if (framed && area(now.size()) < area(lastFrame_.size())) restoredEarly_ = true;
    noteFrame();
}

void KeepCentred::stateChanged(Qt::WindowStates old) {
    const bool was = framedBySystem(old), is = framedBySystem(window_->windowState());
    if (is && !was) restoredEarly_ = false;
    // Restored: the size that goes with it is the window system's, unless it
    // came first, or the window never left its own size (no size is to come).
    if (was && !is) {
        systemSizeDue_ = !restoredEarly_ && hasSystemFrame();
        restoredEarly_ = false;
    }
}

bool KeepCentred::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_) {
        switch (event->type()) {
        case QEvent::Resize:
            if (window_->isVisible()) keepCentreAfterResize();
            break;
        case QEvent::Move: lastFrame_ = window_->frameGeometry(); break;
        // The window system tells a window it was maximised or restored either
        // before or after it gives it the frame that goes with it.
        case QEvent::WindowStateChange: stateChanged(static_cast<QWindowStateChangeEvent*>(event)->oldState()); break;
        case QEvent::Show:
            if (centreOnShow_) {
                centreOnShow_ = false;
                centre();
            }
            break;
        case QEvent::Close: reopening_ = true; break;
        case QEvent::WindowActivate:
            if (reopening_) {
                centre();
                reopening_ = false;
            }
            break;
        default: break;
        }
    }
    return QObject::eventFilter(watched, event);
}
