#pragma once
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <optional>
#include <vector>

class QAbstractItemView;
class QWidget;

// Windows open centred on the screen under the pointer and keep their centre
// when their content makes them grow or shrink. Where the display server does
// not let a program place its windows (Wayland) all of it does nothing.
namespace Centring {

// The top-left corner for a window of `size` proposed at `proposed` inside the
// visible area: clamped so it stays inside; a window wider than the area sits at
// its left edge, one taller than the area at its top. Halves round away from zero.
QPoint place(const QRect& visible, const QSize& size, const QPointF& proposed);

// The screen to centre on: the first whose geometry holds the pointer, else the
// window's own, else the primary; nothing without screens.
std::optional<std::size_t> chooseScreen(const std::vector<QRect>& screens, const QPoint& pointer,
                                        std::optional<std::size_t> own, std::optional<std::size_t> primary);

// The top-left corner that centres `size` in `visible` (before placing).
QPointF centreIn(const QRect& visible, const QSize& size);

// Every table-like view (an item view other than a header) among the widgets and their
// descendants, depth first: each widget, then what its children hold.
std::vector<QAbstractItemView*> tableViews(const std::vector<QWidget*>& widgets);

}  // namespace Centring

// Kept with one top-level window (its child), it centres the window each time
// it is shown after being closed, and keeps its centre across size changes the
// user did not make by dragging an edge.
class KeepCentred : public QObject {
    Q_OBJECT
public:
    // Gives the window its KeepCentred (once) and centres it now when it is hidden.
    static KeepCentred* opening(QWidget* window);
    // Whether windows can be placed here at all.
    static bool canPlace();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit KeepCentred(QWidget* window);
    void centre();
    void keepCentreAfterResize();
    void noteFrame();
    void stateChanged(Qt::WindowStates old);
    // The window still has about its screen's size, as maximised or full screen.
    bool hasSystemFrame() const;

    QWidget* window_;
    bool reopening_ = true;
    bool centreOnShow_ = false;  // asked to open while hidden: centred again as it shows, at the size it shows with
    QRect lastFrame_;
    bool systemSizeDue_ = false;  // restored, and the window system's size for it is still to come
    bool restoredEarly_ = false;  // still maximised or full screen, the window system gave back a smaller frame
};
